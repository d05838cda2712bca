#pragma once
// The trace of a laid-out page: one line per primitive in creation order,
//   <element number or ->  <kind>  <sheet>  <x>  <y>  <width>  <height>  <text>
// separated by tabs, then "TOTAL <n> sheets <m>" (n elements, m sheets), each line ending in a
// line feed. Text is the caption (labels, check boxes), the comma-text item list (combo boxes)
// or empty; line breaks inside it are written as "\n".

#include "ebook/primitive.h"

#include <QString>

#include <vector>

namespace casedesk::ebook {

QString FormatTraceLine(const EBookPrimitive& p);
QString FormatTrace(const std::vector<EBookPrimitive>& primitives, int sheets);

}  // namespace casedesk::ebook
