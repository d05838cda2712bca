#pragma once
// Comma text: a list of items in one line, the format memo values, combo-box lists and SQL
// IN lists are written in.
//
// Writing: items are joined by ","; an item holding a character of code 1 to 32, a double quote
// or a comma is written between double quotes with each inner double quote doubled; a list of
// exactly one empty item is written as two double quotes.
// Reading: items are separated by commas and, outside double quotes, by characters of code 1 to 32,
// which are skipped around items; a quoted item is taken whole with a doubled double quote
// standing for one; two commas in a row give an empty item, and a comma at the very end adds
// an empty last item.

#include <QString>
#include <QStringList>
#include <QStringView>

namespace casedesk::text {

QStringList splitCommaText(QStringView text);
QString joinCommaText(const QStringList& items);

}  // namespace casedesk::text
