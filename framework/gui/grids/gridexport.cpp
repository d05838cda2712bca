/*
 * Turns a table of typed cells into an XLSX workbook through libxlsxwriter and asks the user where
 * to save it. A grid's export content is repacked as a plain table, so the writer itself knows
 * nothing of views. The workbook is built in a temporary directory and takes the target's name
 * only after it has closed without error. Every failure the writer detects is thrown with the same
 * wording, file name first and then the reason.
 */
#include "framework/gui/grids/gridexport.h"

#include "framework/gui/grids/grids.h"
#include "framework/gui/messageboxes.h"
#include "framework/gui/modal.h"
#include "platform/data/bcd.h"
#include "platform/data/field.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>

namespace casedesk {

namespace {

QString failure(const QString& fileName, const QString& reason)
{
    // Both values go in with one arg call, so a file name that itself contains "%1" or "%2" is not
    // substituted again.
    return QStringLiteral("無法寫入檔案 %1: %2").arg(QDir::toNativeSeparators(fileName), reason);
}

lxw_datetime toLxw(const QDateTime& dt)
{
    lxw_datetime v{};
    v.year = dt.date().year();
    v.month = dt.date().month();
    v.day = dt.date().day();
    v.hour = dt.time().hour();
    v.min = dt.time().minute();
    // Milliseconds travel as the fraction of the seconds: 5 s and 250 ms become 5.25.
    v.sec = dt.time().second() + dt.time().msec() / 1000.0;
    return v;
}

}  // namespace

void WriteXlsx(const SheetTable& table, const QString& fileName)
{
    // Written beside the target first, so a failure never leaves half a workbook in its place.
    const QFileInfo target(fileName);
    // The directory sits in the target's own folder, which keeps the final rename inside one file
    // system. Its destructor removes it with whatever it still holds, on success and on every
    // throw below.
    QTemporaryDir work(target.absolutePath() + QStringLiteral("/.xlsx-XXXXXX"));
    if (!work.isValid())
        throw std::runtime_error(failure(fileName, work.errorString()).toStdString());
    const QByteArray tempName = QFile::encodeName(work.filePath(QStringLiteral("book.xlsx")));
    lxw_workbook_options options{};
    options.constant_memory = LXW_FALSE;
    options.tmpdir = nullptr;
    lxw_workbook* book = workbook_new_opt(tempName.constData(), &options);
    if (!book)
        throw std::runtime_error(failure(fileName, QStringLiteral("cannot create workbook")).toStdString());
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Sheet1");
    lxw_format* dateFormat = workbook_add_format(book);
    format_set_num_format(dateFormat, "yyyy/mm/dd");
    lxw_format* dateTimeFormat = workbook_add_format(book);
    format_set_num_format(dateTimeFormat, "yyyy/mm/dd hh:mm:ss");
    lxw_format* headerFormat = workbook_add_format(book);
    format_set_bold(headerFormat);

    for (int c = 0; c < table.headers.size(); ++c)
        worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), table.headers[c].toUtf8().constData(),
                               headerFormat);
    // Row 0 holds the headers, so the first record goes to row 1.
    lxw_row_t r = 1;
    for (const auto& row : table.rows) {
        // Each row is walked by its own length; one shorter than the headers just leaves its last
        // cells empty.
        for (size_t c = 0; c < row.size(); ++c) {
            const QVariant& v = row[c];
            const auto col = static_cast<lxw_col_t>(c);
            // An empty value writes no cell but still uses up its column, so later values stay
            // under their headers.
            if (!v.isValid() || v.isNull())
                continue;
            switch (v.typeId()) {
                case QMetaType::Int:
                case QMetaType::LongLong:
                case QMetaType::UInt:
                case QMetaType::ULongLong:
                case QMetaType::Double:
                    worksheet_write_number(sheet, r, col, v.toDouble(), nullptr);
                    break;
                case QMetaType::Bool:
                    worksheet_write_boolean(sheet, r, col, v.toBool() ? 1 : 0, nullptr);
                    break;
                case QMetaType::QDate: {
                    // The library takes one date and time structure for both kinds, so a plain
                    // date is passed as midnight and the format hides the time.
                    lxw_datetime d = toLxw(QDateTime(v.toDate(), QTime(0, 0)));
                    worksheet_write_datetime(sheet, r, col, &d, dateFormat);
                    break;
                }
                case QMetaType::QDateTime: {
                    const QDateTime dt = v.toDateTime();
                    lxw_datetime d = toLxw(dt);
                    // The format is chosen per value: 2024/05/01 00:00:00 shows as a date alone,
                    // 2024/05/01 08:30:00 with its time.
                    worksheet_write_datetime(sheet, r, col, &d,
                                             dt.time() == QTime(0, 0) ? dateFormat : dateTimeFormat);
                    break;
                }
                default:
                    // Bcd is registered at run time and has no constant type id for a case label,
                    // so it is compared here.
                    if (v.metaType() == QMetaType::fromType<data::Bcd>()) {
                        worksheet_write_number(sheet, r, col, v.value<data::Bcd>().toDouble(), nullptr);
                    } else if (v.typeId() == QMetaType::QByteArray) {
                        worksheet_write_string(sheet, r, col, "(2進位檔案)", nullptr);
                    } else {
                        worksheet_write_string(sheet, r, col, v.toString().toUtf8().constData(), nullptr);
                    }
            }
        }
        ++r;
    }
    // Closing is what writes the file, and it frees the workbook, its sheet and formats even when
    // it fails; none of them may be used after this.
    const lxw_error error = workbook_close(book);
    if (error != LXW_NO_ERROR)
        throw std::runtime_error(failure(fileName, QString::fromUtf8(lxw_strerror(error))).toStdString());
    // One step replaces the old file: it stays whole until the new one takes its name.
    if (std::rename(tempName.constData(), QFile::encodeName(fileName).constData()) != 0)
        throw std::runtime_error(failure(fileName, qt_error_string(errno)).toStdString());
}

void ExportViewToXlsx(const TevBaseGridView& view, const QString& fileName)
{
    const TevBaseGridView::ExportTable content = view.ExportContent();
    SheetTable table{content.headers, content.rows};
    WriteXlsx(table, fileName);
}

QString ChooseXlsxFileName(QWidget* parent)
{
    QString name = ChooseSaveFileName(parent, QString(), QString(), QStringLiteral("Excel 活頁簿 (*.xlsx)"),
                                      QStringLiteral("xlsx"), false);
    // An empty name means no file was chosen, and it is handed back as it is.
    if (name.isEmpty())
        return name;
    // "report" becomes "report.xlsx", while "REPORT.XLSX" is kept.
    if (!name.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        name += QStringLiteral(".xlsx");
    // Asked after the suffix is settled, because the completed name may be an existing file that
    // the typed one was not. Declining returns an empty name, the same as cancelling.
    if (QFileInfo::exists(name) &&
        !AskWarningYesNo(QStringLiteral("檔案 %1 已存在，是否覆蓋 ?").arg(QDir::toNativeSeparators(name))))
        return QString();
    return name;
}

}  // namespace casedesk
