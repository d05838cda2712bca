/*
 * Lays the self-check memo out as a one-page-wide table and answers the finished PDF as bytes. The
 * memo text is parsed once; the rows and the result line then take their values from it by key.
 * Bands are added from top to bottom, so the order of the calls is the order on paper. The report
 * object writes to a file, which is read back at the end.
 */
#include "cases/cam_cbm/widgets/selfcheckreport.h"

#include "cases/cam_cbm/selfcheck.h"
#include "framework/core/dates.h"
#include "framework/core/tempfiles.h"
#include "framework/gui/coderep/coderep.h"

#include <QFile>

namespace casedesk::camrm {

using report::HAlign;
using report::StretchMode;
using report::VAlign;

namespace {

// The cells start at 0, 20 and 80 and are 20, 60 and 100 wide, which fills the 180 of the page and
// matches the three headings in the title band. MaxHeight on all three lets a long explanation
// stretch its neighbours too, so the frames of a row end level.
void AddRow(report::Band* row, const QString& number, const QString& point, const QString& value)
{
    const QString cell = QStringLiteral("3");
    NewMemoText(row, cell, number, 0, 0, 20, 5, HAlign::Center, VAlign::Center, StretchMode::MaxHeight);
    NewMemoText(row, cell, point, 20, 0, 60, 5, HAlign::Left, VAlign::Top, StretchMode::MaxHeight);
    NewMemoText(row, cell, value, 80, 0, 100, 5, HAlign::Left, VAlign::Top, StretchMode::MaxHeight);
}

}  // namespace

QByteArray BuildSelfCheckReportPdf(const SelfCheckReportData& data)
{
    const selfcheck::Memo memo = selfcheck::ParseMemo(data.memo);
    const QString result = selfcheck::Value(memo, selfcheck::ResultKey());

    TCodeRep rep;
    rep.AddStyle(QStringLiteral("1"), 18, {}, false);
    rep.AddStyle(QStringLiteral("2"), 14, {}, false);
    rep.AddStyle(QStringLiteral("3"), 12, {}, true);
    rep.AddStyle(QStringLiteral("4"), 12, {}, false);
    TCodeReportPage* page = rep.NewA4PortraitPage();

    report::Band* title = page->NewTitleBand(10);
    NewMemoText(title, QStringLiteral("1"), selfcheck::Title(), 0, 0, 180, 10, HAlign::Center);
    NewMemoText(title, QStringLiteral("2"), QStringLiteral("日期：") + RocDateText(data.date, false), 0, 11,
                180, 7, HAlign::Right);
    NewMemoText(title, QStringLiteral("3"), QStringLiteral("序號"), 0, 20, 20, 5, HAlign::Center,
                VAlign::Center);
    NewMemoText(title, QStringLiteral("3"), QStringLiteral("檢視項目"), 20, 20, 60, 5, HAlign::Center,
                VAlign::Center);
    NewMemoText(title, QStringLiteral("3"), QStringLiteral("檢視結果說明"), 80, 20, 100, 5, HAlign::Center,
                VAlign::Center);
    for (const selfcheck::Point& point : selfcheck::Points())
        AddRow(page->NewChildBand(1), QString::fromUtf8(point.number), QString::fromUtf8(point.caption),
               selfcheck::Value(memo, QLatin1String(point.key)));
    // This row does not come from Points and has no memo key, so its last cell stays empty.
    AddRow(page->NewChildBand(1), QStringLiteral("13"), QStringLiteral("其他須預作溝通事項"), QString());

    report::Band* closing = page->NewChildBand(1);
    NewMemoText(closing, QStringLiteral("4"), QStringLiteral("經核對相關圖說及書件並依上表自我檢視查核完竣"),
                0, 0, 180, 5);
    // The top depends on the result. With a height of 5 it has to stay at 10 or less, or the line
    // runs into the designer's name at 15.
    NewMemoText(closing, QStringLiteral("4"), selfcheck::ResultReportText(result), 0,
                selfcheck::ResultReportTop(result), 180, 5);
    NewMemoText(closing, QStringLiteral("4"), QStringLiteral("設計人 ") + data.designerName, 100, 15, 80, 5);
    NewMemoText(closing, QStringLiteral("4"), QStringLiteral("監造人 ") + data.supervisorName, 100, 25, 80,
                5);

    report::Band* note = page->NewChildBand(1);
    NewMemoText(note, QStringLiteral("3"),
                QStringLiteral("※變更設計審查主要為提供施工過程中即早確認適法疑義事項，避免重工損失，"
                               "惟請確實衡量個案變動程度，勿濫用行政資源。"),
                0, 3, 180, 5, HAlign::Left, VAlign::Top, StretchMode::ActualHeight);
    NewMemoText(note, QStringLiteral("3"), QStringLiteral("10207版"), 160, 13, 20, 5, HAlign::Right);

    // The name depends on the case alone, so building again for the same case uses the same path.
    // A file that cannot be opened raises here instead of giving empty bytes to be signed.
    const QString path = TempFileName(data.camId);
    rep.ExportToPDF(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TempFileError(file.errorString().toStdString());
    return file.readAll();
}

}  // namespace casedesk::camrm
