#pragma once
// The trace of a laid-out page: one line per primitive in creation order,
//   <element number or ->  <kind>  <sheet>  <x>  <y>  <width>  <height>  <text>  [<shown>]
// separated by tabs, then "TOTAL <n> sheets <m>" (n elements, m sheets), each line ending in a
// line feed. Text is the caption (labels, check boxes), the comma-text item list (combo boxes)
// or empty. The ninth column, when asked for, is what each element's control shows (empty for
// labels and cells). Line breaks, tabs and backslashes inside a column are written as "\n",
// "\t", "\r" and "\\".

#include "ebook/primitive.h"

#include <QString>

#include <vector>

namespace casedesk::ebook {

QString FormatTraceLine(const EBookPrimitive& p, bool withShown = false);
QString FormatTrace(const std::vector<EBookPrimitive>& primitives, int sheets, bool withShown = false);

// A column's text with its line breaks, tabs and backslashes written as escapes, and back.
QString EscapeTraceText(QString text);
QString UnescapeTraceText(QStringView text);

}  // namespace casedesk::ebook
