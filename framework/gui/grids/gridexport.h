#pragma once
// Writing a table of typed cells to an XLSX workbook: a header row, then one row per record
// with numbers as numbers, dates and times as dates, ticks as Booleans and everything else as
// text (Chinese text is written as UTF-8, as the format wants).

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace casedesk {

struct SheetTable {
    QStringList headers;
    std::vector<std::vector<QVariant>> rows;
};

// Throws std::runtime_error("無法寫入檔案 <name>: <reason>") when the file cannot be written;
// an existing file is replaced only when the whole workbook was written.
void WriteXlsx(const SheetTable& table, const QString& fileName);

}  // namespace casedesk
