/*
 * Converts saved pages to and from the binary table format, in memory or on disk. Both writers
 * build the same table through fillTable; both readers end in DecodeSavedPages, where columnsOf
 * first settles which column holds which field and the rows are then checked one by one. Content
 * is refused through one function, so those messages share an opening and an exception type. Book
 * numbers and form codes are only required to be present here; whether they are known is for the
 * importer to decide.
 */
#include "pages/savedpagesfile.h"

#include "platform/data/binarytable.h"
#include "platform/data/dataerror.h"
#include "platform/data/memdataset.h"
#include "platform/text/cp950.h"

#include <QFile>

#include <array>

namespace casedesk::pages {
namespace {

const QString kSys = QStringLiteral("SYS");
const QString kCode = QStringLiteral("CODEID");
const QString kName = QStringLiteral("PAGENAME");
const QString kData = QStringLiteral("DATA");

[[noreturn]] void refuse(const QString& reason)
{
    throw ESavedPagesFile(QStringLiteral("檔案不是可匯入的自訂頁面檔，未匯入任何頁面: %1").arg(reason));
}

// The column of each of the four fields in the file; every field of the file must be one of them.
std::array<size_t, 4> columnsOf(const data::FieldMetaList& fields)
{
    // This order gives the result's indexes their meaning: 0 and 1 are the integer fields, 2 and 3
    // the text fields. The type check below relies on it.
    const QString names[4] = {kSys, kCode, kName, kData};
    std::array<size_t, 4> columns;
    // fields.size() is never a valid index, so it marks a field as not yet found. For a file with
    // the fields DATA, SYS, CODEID, PAGENAME in that order, the four marks of 4 become {1, 2, 3,
    // 0}.
    columns.fill(fields.size());
    for (size_t i = 0; i < fields.size(); ++i) {
        const data::FieldMeta& f = fields[i];
        int which = -1;
        for (int n = 0; n < 4; ++n)
            if (f.name.compare(names[n], Qt::CaseInsensitive) == 0)
                which = n;
        if (which < 0)
            refuse(QStringLiteral("多出欄位 %1").arg(f.name));
        if (columns[size_t(which)] != fields.size())
            refuse(QStringLiteral("欄位 %1 重複").arg(f.name));
        const bool integer = which < 2;
        if (integer ? f.type != data::FieldType::Integer : !data::IsTextType(f.type))
            refuse(QStringLiteral("欄位 %1 的型態不符").arg(f.name));
        columns[size_t(which)] = i;
    }
    // Extra and repeated fields were refused above, so a mark still standing here means the field
    // is absent.
    for (int n = 0; n < 4; ++n)
        if (columns[size_t(n)] == fields.size())
            refuse(QStringLiteral("缺少欄位 %1").arg(names[n]));
    return columns;
}

}  // namespace

QString SavedPagesFileFilter()
{
    return QStringLiteral("自訂頁面 (*.exp)");
}

QString SavedPagesFileName(const QString& userName)
{
    return userName + QStringLiteral("自訂頁面.exp");
}

ESavedPagesFile::ESavedPagesFile(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

namespace {

// The memory table of the file, holding the rows.
void fillTable(data::TMemDataSet& table, const std::vector<SavedPageRow>& rows)
{
    // The field pointers are taken once and act on whichever record is current, so after each
    // Append they write into the new row.
    data::Field* sys = table.AddIField(kSys, kSys, 0);
    data::Field* code = table.AddIField(kCode, kCode, 0);
    data::Field* name = table.AddSField(kName, kName, kSavedPageNameBytes);
    data::Field* text = table.AddMField(kData, kData, 0);
    table.Open();
    for (const SavedPageRow& row : rows) {
        table.Append();
        sys->setAsInteger(row.sys);
        code->setAsInteger(row.code);
        name->setAsString(row.name);
        text->setAsString(row.data);
        table.Post();
    }
}

}  // namespace

QByteArray EncodeSavedPages(const std::vector<SavedPageRow>& rows)
{
    data::TMemDataSet table;
    fillTable(table, rows);
    return table.SaveToBinary();
}

std::vector<SavedPageRow> DecodeSavedPages(const QByteArray& bytes)
{
    data::DataPacket table;
    // A decoding error is reworded as ESavedPagesFile, so callers have one exception type to
    // handle for a bad file.
    try {
        table = data::DecodeBinaryTable(bytes);
    } catch (const data::PacketError& e) {
        refuse(e.message());
    }
    const std::array<size_t, 4> column = columnsOf(table.fields);
    std::vector<SavedPageRow> rows;
    rows.reserve(table.rows.size());
    int number = 0;
    for (const data::PacketRow& in : table.rows) {
        ++number;
        const QVariant& sys = in.values[column[0]];
        const QVariant& code = in.values[column[1]];
        // A null would become 0 in toInt and pass for a real number, so it is refused before the
        // conversion.
        if (sys.isNull() || code.isNull())
            refuse(QStringLiteral("第 %1 筆沒有案件類別或表單代碼").arg(number));
        SavedPageRow row;
        row.sys = sys.toInt();
        row.code = code.toInt();
        row.name = in.values[column[2]].toString();
        row.data = in.values[column[3]].toString();
        if (row.name.trimmed().isEmpty())
            refuse(QStringLiteral("第 %1 筆沒有頁面名稱").arg(number));
        // The limit counts encoded bytes, not characters: 30 Chinese characters take 60 bytes and
        // pass, 31 take 62 and are refused.
        if (!text::isAnsiEncodable(row.name) || text::ansiLength(row.name) > kSavedPageNameBytes)
            refuse(QStringLiteral("第 %1 筆的頁面名稱「%2」超過 %3 個位元組或含有無法存檔的字")
                       .arg(number)
                       .arg(row.name)
                       .arg(kSavedPageNameBytes));
        rows.push_back(std::move(row));
    }
    return rows;
}

void WriteSavedPagesFile(const QString& path, const std::vector<SavedPageRow>& rows)
{
    data::TMemDataSet table;
    fillTable(table, rows);
    try {
        table.SaveToBinaryFile(path);
    } catch (const data::DataSetError& e) {
        throw ESavedPagesFile(e.message());  // names the file and why; shown in the user's words
    }
}

std::vector<SavedPageRow> ReadSavedPagesFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ESavedPagesFile(QStringLiteral("無法開啟檔案 %1: %2").arg(path, file.errorString()));
    // Checked before readAll, so that an oversized file is not loaded into memory first.
    if (file.size() > data::kMaxBinaryTableSize)
        refuse(QStringLiteral("檔案太大"));
    return DecodeSavedPages(file.readAll());
}

}  // namespace casedesk::pages
