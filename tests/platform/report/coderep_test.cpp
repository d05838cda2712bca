// The system's code-built reports: page and band factories, text boxes, the reports the case
// modules build (checked as PDF with poppler's tools), a golden layout, and the grid data source.

#include "framework/gui/coderep/coderep.h"
#include "framework/gui/coderep/reportdatasets.h"
#include "framework/gui/modal.h"
#include "platform/data/clientdataset.h"
#include "platform/data/datasetmodel.h"
#include "platform/report/datasource.h"
#include "platform/report/prepared.h"
#include "platform/report/previewwindow.h"
#include "platform/report/reporterror.h"
#include "tests/platform/report/reporttestsupport.h"
#include "tests/support/documentsfolder.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace casedesk;
using namespace casedesk::test;
using report::BandKind;
using report::HAlign;
using report::PaperOrientation;
using report::StretchMode;
using report::VAlign;

namespace {

constexpr double kTol = 1e-6;

const QRegularExpression kObjectName(QStringLiteral("^x[0-9A-F]{32}$"));

QString lines(const report::PreparedBox& box)
{
    QStringList out;
    for (int i = 0; i < box.lineCount; ++i)
        out << box.text->lineText(box.firstLine + i);
    return out.join(QString());
}

// The design-change self-check report as the plan-review module builds it: title, sixteen table
// rows on child bands stretched to their tallest cell, a closing and a note band.
void buildSelfCheck(TCodeRep& rep, int rows)
{
    rep.AddStyle(QStringLiteral("1"), 18, {}, false);
    rep.AddStyle(QStringLiteral("2"), 14, {}, false);
    rep.AddStyle(QStringLiteral("3"), 12, {}, true);
    rep.AddStyle(QStringLiteral("4"), 12, {}, false);
    TCodeReportPage* page = rep.NewA4PortraitPage();
    report::Band* title = page->NewTitleBand(10);
    NewMemoText(title, QStringLiteral("1"), QStringLiteral("評估消防安全設備變更設計自我檢視報告表"), 0, 0,
                180, 10, HAlign::Center);
    NewMemoText(title, QStringLiteral("2"), QStringLiteral("日期：113年03月05日"), 0, 11, 180, 7,
                HAlign::Right);
    NewMemoText(title, QStringLiteral("3"), QStringLiteral("序號"), 0, 20, 20, 5, HAlign::Center,
                VAlign::Center);
    NewMemoText(title, QStringLiteral("3"), QStringLiteral("檢視項目"), 20, 20, 60, 5, HAlign::Center,
                VAlign::Center);
    NewMemoText(title, QStringLiteral("3"), QStringLiteral("檢視結果說明"), 80, 20, 100, 5, HAlign::Center,
                VAlign::Center);
    const QStringList numbers{"1.1", "1.2", "1.3", "2.1", "2.2", "3",  "4",  "5",
                              "6",   "7",   "8",   "9",   "10",  "11", "12", "13"};
    const QStringList points{"法令依據",
                             "場所用途認定",
                             "應設消防設備種類",
                             "另一場所確認",
                             "有無開口樓層屬性確認",
                             "空間用途概要",
                             "防災中心區劃要件",
                             "消防幫浦室位置及區劃要件",
                             "緊急發電機室位置、區劃要件、進排氣管道或百葉位置",
                             "消防水池及屋頂水箱位置及容量",
                             "化學系統防護區域要件、專用鋼瓶室要件",
                             "避難器具設置開口要件",
                             "有效通風門窗及面積",
                             "自然排煙窗、排煙風管規劃及檢討免設排煙要件",
                             "送水口、採水口位置規劃",
                             "其他須預作溝通事項"};
    for (int i = 0; i < rows; ++i) {
        report::Band* row = page->NewChildBand(1);
        const QString value = i == 15      ? QString()
                              : i % 5 == 2 ? QStringLiteral(
                                                 "依建築技術規則及各類場所消防安全設備設置標準檢討，"
                                                 "本案各樓層用途均已逐一認定並列表說明。")
                                           : QStringLiteral("符合");
        NewMemoText(row, QStringLiteral("3"), numbers[i], 0, 0, 20, 5, HAlign::Center, VAlign::Center,
                    StretchMode::MaxHeight);
        NewMemoText(row, QStringLiteral("3"), points[i], 20, 0, 60, 5, HAlign::Left, VAlign::Top,
                    StretchMode::MaxHeight);
        NewMemoText(row, QStringLiteral("3"), value, 80, 0, 100, 5, HAlign::Left, VAlign::Top,
                    StretchMode::MaxHeight);
    }
    report::Band* closing = page->NewChildBand(1);
    NewMemoText(closing, QStringLiteral("4"), QStringLiteral("經核對相關圖說及書件並依上表自我檢視查核完竣"),
                0, 0, 180, 5);
    NewMemoText(closing, QStringLiteral("4"), QStringLiteral("評估結果須辦理消防安全設備變更設計。"), 0, 10,
                180, 5);
    NewMemoText(closing, QStringLiteral("4"), QStringLiteral("設計人 王大明"), 100, 15, 80, 5);
    NewMemoText(closing, QStringLiteral("4"), QStringLiteral("監造人 李小華"), 100, 25, 80, 5);
    report::Band* note = page->NewChildBand(1);
    NewMemoText(note, QStringLiteral("3"),
                QStringLiteral("※變更設計審查主要為提供施工過程中即早確認適法疑義事項，避免重工損失，"
                               "惟請確實衡量個案變動程度，勿濫用行政資源。"),
                0, 3, 180, 5, HAlign::Left, VAlign::Top, StretchMode::ActualHeight);
    NewMemoText(note, QStringLiteral("3"), QStringLiteral("10207版"), 160, 13, 20, 5, HAlign::Right);
}

std::unique_ptr<report::RowListSource> numberedRows(int count)
{
    std::vector<QVariantList> rows;
    for (int i = 1; i <= count; ++i)
        rows.push_back({i, QStringLiteral("第%1筆缺失").arg(i), QDate(2024, 3, 1).addDays(i)});
    return std::make_unique<report::RowListSource>(
        QStringList{QStringLiteral("SEQ"), QStringLiteral("MEMO"), QStringLiteral("CKDATE")},
        std::move(rows));
}

}  // namespace

TEST(CodeRepPages, FactoriesSetPaperMarginsAndUsableSize)
{
    struct Case {
        const char* name;
        TCodeReportPage* (TCodeRep::*factory)();
        int paper;
        PaperOrientation orientation;
        QMarginsF margins;  // left, top, right, bottom
        double pageWidth, pageHeight;
    };
    const Case cases[] = {
        {"A3", &TCodeRep::NewA3Page, 8, PaperOrientation::Portrait, {10, 10, 7, 10}, 280, 400},
        {"A4 portrait",
         &TCodeRep::NewA4PortraitPage,
         9,
         PaperOrientation::Portrait,
         {10, 17, 10, 10},
         190,
         270},
        {"A4 landscape",
         &TCodeRep::NewA4LandscapePage,
         9,
         PaperOrientation::Landscape,
         {14, 10, 13, 10},
         270,
         190},
        {"Letter",
         &TCodeRep::NewLetterPortraitPage,
         1,
         PaperOrientation::Portrait,
         {10, 17, 10, 10},
         195,
         252},
        {"A4", &TCodeRep::NewA4Page, 9, PaperOrientation::Portrait, {10, 17, 10, 10}, 190, 270},
    };
    for (const Case& c : cases) {
        TCodeRep rep;
        TCodeReportPage* page = (rep.*c.factory)();
        EXPECT_EQ(page->setup.paperCode(), c.paper) << c.name;
        EXPECT_EQ(page->setup.orientation(), c.orientation) << c.name;
        EXPECT_EQ(page->setup.margins(), c.margins) << c.name;
        EXPECT_DOUBLE_EQ(rep.PageWidth(), c.pageWidth) << c.name;
        EXPECT_DOUBLE_EQ(rep.PageHeight(), c.pageHeight) << c.name;
        EXPECT_TRUE(kObjectName.match(page->name).hasMatch()) << c.name;
        EXPECT_EQ(page->fontFamily, QStringLiteral("標楷體"));
    }

    // Two pages get different names; the size is the later page's.
    TCodeRep rep;
    TCodeReportPage* first = rep.NewA3Page();
    TCodeReportPage* second = rep.NewA4LandscapePage();
    EXPECT_NE(first->name, second->name);
    EXPECT_EQ(rep.pages().size(), 2u);
    EXPECT_DOUBLE_EQ(rep.PageWidth(), 270);
    EXPECT_DOUBLE_EQ(rep.PageHeight(), 190);
}

TEST(CodeRepPages, NewPageByPaperCodeAndCustomPages)
{
    TCodeRep rep;
    const TCodeReportPage* viaCode = rep.NewPage(9, PaperOrientation::Landscape);
    const TCodeReportPage* direct = rep.NewA4LandscapePage();
    EXPECT_EQ(viaCode->setup.paperWidth(), direct->setup.paperWidth());
    EXPECT_EQ(viaCode->setup.margins(), direct->setup.margins());
    EXPECT_EQ(rep.NewPage(8, PaperOrientation::Landscape)->setup.orientation(), PaperOrientation::Portrait);
    EXPECT_DOUBLE_EQ(rep.PageWidth(), 280);
    EXPECT_EQ(rep.NewPage(1, PaperOrientation::Portrait)->setup.margins(), QMarginsF(10, 17, 10, 10));

    const TCodeReportPage* letter = rep.NewPage(1, PaperOrientation::Landscape);
    EXPECT_EQ(letter->setup.margins(), QMarginsF(10, 10, 10, 10));
    EXPECT_NEAR(letter->setup.paperWidth(), 279.4, 0.1);
    EXPECT_NEAR(rep.PageWidth(), 259.4, 0.1);
    EXPECT_NEAR(rep.PageHeight(), 195.9, 0.1);

    const TCodeReportPage* a5 = rep.NewPage(11, PaperOrientation::Portrait);
    EXPECT_EQ(a5->setup.paperCode(), 11);
    EXPECT_NEAR(rep.PageWidth(), 128, 0.1);
    EXPECT_NEAR(rep.PageHeight(), 190, 0.1);
    EXPECT_THROW(rep.NewPage(4242, PaperOrientation::Portrait), report::ReportError);

    const TCodeReportPage* tall = rep.NewCustomPage(100, 150);
    EXPECT_EQ(tall->setup.paperCode(), 256);
    EXPECT_EQ(tall->setup.orientation(), PaperOrientation::Landscape);
    EXPECT_EQ(tall->setup.margins(), QMarginsF());
    EXPECT_DOUBLE_EQ(tall->setup.paperWidth(), 100);
    EXPECT_DOUBLE_EQ(tall->setup.paperHeight(), 150);
    EXPECT_DOUBLE_EQ(rep.PageWidth(), 100);
    EXPECT_DOUBLE_EQ(rep.PageHeight(), 150);
    EXPECT_EQ(rep.NewCustomPage(150, 100)->setup.orientation(), PaperOrientation::Portrait);
}

TEST(CodeRepBands, RunningTopNamesAndLastBand)
{
    TCodeRep rep;
    TCodeReportPage* page = rep.NewA4PortraitPage();
    EXPECT_EQ(page->FInc(), 0.0);
    EXPECT_EQ(page->FLastBand(), nullptr);
    report::Band* title = page->NewTitleBand(10);
    EXPECT_EQ(page->FLastBand(), title);
    EXPECT_NEAR(page->FInc(), 10 * 3.77953, kTol);
    report::Band* master = page->NewMasterDataBand();
    EXPECT_EQ(master->height, 1.0);
    EXPECT_EQ(master->dataSource, nullptr);
    report::Band* child = page->NewChildBand(4);
    EXPECT_EQ(master->child(), child);
    EXPECT_EQ(child->kind(), BandKind::Child);
    report::Band* footer = page->NewPageFooterBand(6);
    EXPECT_FALSE(footer->stretches);
    EXPECT_TRUE(child->stretches);
    report::Band* numbers = page->NewPageNumFooter();
    EXPECT_TRUE(numbers->name.isEmpty());
    EXPECT_EQ(page->FLastBand(), footer);
    EXPECT_NEAR(page->FInc(), (10 + 1 + 4 + 6 + 1) * 3.77953, kTol);
    ASSERT_EQ(numbers->boxes().size(), 1u);
    EXPECT_TRUE(numbers->boxes()[0]->name.isEmpty());
    EXPECT_EQ(numbers->boxes()[0]->text, QStringLiteral("------ [PAGE#] / [TotalPages#] ------"));

    QSet<QString> names;
    for (report::Band* band : {title, master, child, footer}) {
        EXPECT_TRUE(kObjectName.match(band->name).hasMatch());
        names.insert(band->name);
    }
    report::TextBox* box = NewMemoText(title, QStringLiteral("1"), QStringLiteral("[PAGE#]"), 0, 0, 10, 0);
    EXPECT_TRUE(kObjectName.match(box->name).hasMatch());
    names.insert(box->name);
    EXPECT_EQ(names.size(), 5);
    EXPECT_FALSE(box->allowExpressions);
    EXPECT_FALSE(box->wordWrap);

    EXPECT_THROW(NewMemoField(title, QStringLiteral("1"), QStringLiteral("F"), 0, 0, 10, 5),
                 report::ReportError);
}

TEST(CodeRepBands, ChildPrintsDirectlyBelowAStretchedTitle)
{
    TCodeRep rep;
    rep.AddStyle(QStringLiteral("1"), 12, {}, true);
    TCodeReportPage* page = rep.NewA4PortraitPage();
    report::Band* title = page->NewTitleBand(1);
    NewMemoText(title, QStringLiteral("1"), QString(QStringLiteral("很長的標題文字")).repeated(12), 0, 0, 60,
                5, HAlign::Left, VAlign::Top, StretchMode::ActualHeight);
    report::Band* child = page->NewChildBand(5);
    NewMemoText(child, QStringLiteral("1"), QStringLiteral("子區段"), 0, 0, 60, 5);
    rep.PrepareReport();
    const auto& bands = rep.Prepared()->pages.at(0).bands;
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_GT(bands[0].rect.height(), 20);
    EXPECT_NEAR(bands[1].rect.top(), bands[0].rect.bottom(), kTol);
    EXPECT_EQ(lines(bands[1].boxes[0]), QStringLiteral("子區段"));
}

TEST(CodeRepMemos, WidthZeroFitsTheTextAndAHeightWrapsInsideIt)
{
    TCodeRep rep;
    rep.AddStyle(QStringLiteral("1"), 12, TFontStyle::fsBold, false);
    TCodeReportPage* page = rep.NewA4PortraitPage();
    report::Band* band = page->NewTitleBand(30);
    NewMemoText(band, QStringLiteral("1"), QStringLiteral("設計人委託書"), 10, 0, 0, 0);
    const QString text =
        QStringLiteral("茲委託王大明消防設備師全權代表本人（公司）辦理消防安全設備設計一切手續相關事宜。");
    NewMemoText(band, QStringLiteral("1"), text, 10, 10, 40, 10);
    const auto prepared = rep.Prepared();
    const auto& boxes = prepared->pages.at(0).bands.at(0).boxes;
    // Six 12 pt characters with the side gaps.
    EXPECT_NEAR(boxes[0].rect.width(), 6 * 12 * 25.4 / 72 + 2 * report::kTextGapX, 0.2);
    EXPECT_EQ(boxes[0].lineCount, 1);
    // Wrapped to the 40 mm width, clipped to its 10 mm height.
    EXPECT_GT(boxes[1].lineCount, 2);
    EXPECT_LE(boxes[1].text->naturalWidth(), 40 - 2 * report::kTextGapX + kTol);
    EXPECT_DOUBLE_EQ(boxes[1].rect.height(), 10);
    EXPECT_EQ(lines(boxes[1]), text);
}

TEST(CodeRepReports, SixteenChildRowsStretchToTheirTallestCell)
{
    TCodeRep rep;
    buildSelfCheck(rep, 16);
    const auto prepared = rep.Prepared();
    ASSERT_EQ(prepared->pageCount(), 1);
    const auto& bands = prepared->pages[0].bands;
    ASSERT_EQ(bands.size(), 1u + 16u + 2u);
    double previousBottom = bands[0].rect.bottom();
    EXPECT_NEAR(previousBottom, 17 + 25, kTol);  // the title stretched to its table head
    for (size_t i = 1; i <= 16; ++i) {
        const auto& row = bands[i];
        EXPECT_EQ(row.kind, BandKind::Child);
        EXPECT_NEAR(row.rect.top(), previousBottom, kTol);
        ASSERT_EQ(row.boxes.size(), 3u);
        for (const auto& cell : row.boxes) {
            EXPECT_NEAR(cell.rect.top(), row.rect.top(), kTol);
            EXPECT_NEAR(cell.rect.bottom(), row.rect.bottom(), kTol) << "row " << i;
            EXPECT_TRUE(cell.frame);
        }
        previousBottom = row.rect.bottom();
    }
    // Rows with a long value or point are taller than the single-line rows.
    EXPECT_GT(bands[3].rect.height(), bands[1].rect.height() + 4);
    EXPECT_GT(bands[9].rect.height(), bands[1].rect.height() + 4);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("selfcheck"));
    rep.ExportToPDF(path);
    EXPECT_EQ(pdfPageCount(path), 1);
    const QString text = pdfText(path);
    for (const char* expected : {"評估消防安全設備變更設計自我檢視報告表", "序號", "1.1", "法令依據", "13",
                                 "其他須預作溝通事項", "監造人 李小華", "10207版"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_TRUE(isPageSizeMm(pdfPageSize(path, 1), 210, 297));
}

TEST(CodeRepReports, SixtyRowMasterDataReportNumbersItsPages)
{
    QObject owner;
    auto* rep = new TCodeRep(&owner);
    rep->AddStyle(QStringLiteral("1"), 16, TFontStyle::fsBold, false);
    rep->AddStyle(QStringLiteral("3"), 10, {}, true);
    TCodeReportPage* page = rep->NewA4PortraitPage();
    NewMemoText(page->NewTitleBand(10), QStringLiteral("1"), QStringLiteral("缺失清單"), 0, 0, 190, 10,
                HAlign::Center);
    data::ClientDataSet defects;
    defects.CreateField("SEQ", data::FieldType::Integer);
    defects.CreateField("MEMO", data::FieldType::WideString)->setSize(40);
    defects.CreateField("CKDATE", data::FieldType::DateTime)->setDisplayFormat(QStringLiteral("yyyy/mm/dd"));
    defects.CreateDataSet();
    for (int i = 1; i <= 60; ++i) {
        defects.Append();
        defects.FieldByName("SEQ")->setAsInteger(i);
        defects.FieldByName("MEMO")->setAsString(QStringLiteral("第%1筆缺失").arg(i));
        defects.FieldByName("CKDATE")->setAsDateTime(QDate(2024, 3, 1).addDays(i).startOfDay());
        defects.Post();
    }
    TCodeRepDataSet* rows = rep->NewDataSet(&defects);
    EXPECT_EQ(rows->parent(), &owner);
    report::Band* master = page->NewMasterDataBand(rows);
    NewMemoField(master, QStringLiteral("3"), QStringLiteral("SEQ"), 0, 0, 20, 10, HAlign::Right,
                 VAlign::Center, StretchMode::MaxHeight);
    NewMemoField(master, QStringLiteral("3"), QStringLiteral("MEMO"), 20, 0, 120, 10, HAlign::Left,
                 VAlign::Center, StretchMode::MaxHeight);
    NewMemoField(master, QStringLiteral("3"), QStringLiteral("CKDATE"), 140, 0, 50, 10, HAlign::Center,
                 VAlign::Center, StretchMode::MaxHeight);
    page->NewPageNumFooter();

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sixty.pdf"));
    rep->PrepareReport();
    rep->ExportToPDF(path);
    ASSERT_EQ(pdfPageCount(path), 3);
    for (int p = 1; p <= 3; ++p) {
        const QString text = pdfText(path, p, p);
        EXPECT_TRUE(text.contains(QStringLiteral("------ %1 / 3 ------").arg(p))) << text.toStdString();
    }
    const QString all = pdfText(path);
    EXPECT_TRUE(all.contains(QStringLiteral("第1筆缺失")));
    EXPECT_TRUE(all.contains(QStringLiteral("第60筆缺失")));
    EXPECT_TRUE(all.contains(QStringLiteral("2024/04/30")));
    // Page 2 starts with row 26: 25 rows fit under the title on page 1.
    EXPECT_TRUE(pdfText(path, 2, 2).contains(QStringLiteral("第26筆缺失")));
    EXPECT_FALSE(pdfText(path, 2, 2).contains(QStringLiteral("第25筆缺失")));

    // The data source outlives the report as long as its owner lives.
    QPointer<TCodeRepDataSet> alive(rows);
    delete rep;
    EXPECT_FALSE(alive.isNull());
}

TEST(CodeRepReports, LongChineseMemoWrapsInsideItsBoxInThePdf)
{
    TCodeRep rep;
    rep.AddStyle(QStringLiteral("2"), 14, TFontStyle::fsBold, true);
    TCodeReportPage* page = rep.NewA4PortraitPage();
    const QString text = QStringLiteral(
        "親愛的申請人(起造人)"
        "您好：\n消防設計者的職責在於依據相關規範及委託者需求，設計規劃合法、可供估價及施工之"
        "消防圖說，為執行施工過程中設備、材料及裝置等品質管理作業，請於消防圖說審查核定前確實委託消防設備監造"
        "人為"
        "您工程品質把關。");
    NewMemoText(page->NewTitleBand(10), QStringLiteral("2"), text, 10, 15, 160, 35);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("letter.pdf"));
    rep.ExportToPDF(path);

    const auto& box = rep.Prepared()->pages.at(0).bands.at(0).boxes.at(0);
    ASSERT_GE(box.lineCount, 4);
    const QList<PdfWord> words = pdfWords(path, 1);
    ASSERT_FALSE(words.isEmpty());
    // Box: 20..180 mm across, 32..67 mm down on the paper. A word's box starts at the Kai face's
    // ascent, 0.10 em above the em its ideographs fill.
    const double unusedAscent = 0.10 * 14;
    for (const PdfWord& word : words) {
        EXPECT_GE(word.xMin, mmToPt(20) - 0.5) << word.text.toStdString();
        EXPECT_LE(word.xMax, mmToPt(180) + 0.5) << word.text.toStdString();
        EXPECT_GE(word.yMin, mmToPt(32) - 0.5 - unusedAscent) << word.text.toStdString();
        EXPECT_LE(word.yMax, mmToPt(67) + 0.5) << word.text.toStdString();
    }
    QString printed = pdfText(path);
    printed.remove(QRegularExpression(QStringLiteral("\\s")));
    QString expected = text;
    expected.remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_TRUE(printed.contains(expected)) << printed.toStdString();
}

TEST(CodeRepReports, GoldenLayout)
{
    TCodeRep rep;
    buildSelfCheck(rep, 4);
    TCodeReportPage* page = static_cast<TCodeReportPage*>(rep.pages().back().get());
    report::Band* master = page->NewMasterDataBand(rep.NewDataSet(numberedRows(3)));
    NewMemoField(master, QStringLiteral("3"), QStringLiteral("SEQ"), 0, 0, 20, 7, HAlign::Center,
                 VAlign::Center, StretchMode::MaxHeight);
    NewMemoField(master, QStringLiteral("3"), QStringLiteral("MEMO"), 20, 0, 40, 7, HAlign::Block,
                 VAlign::Top, StretchMode::MaxHeight);
    NewMemoField(master, QStringLiteral("3"), QStringLiteral("CKDATE"), 60, 0, 30, 7, HAlign::Right,
                 VAlign::Bottom, StretchMode::None);
    page->NewPageNumFooter();
    expectGolden(QStringLiteral("selfcheck-layout.txt"), rep.Prepared()->layoutText());
}

TEST(CodeRepGrid, PrintsTheRowsTheGridShows)
{
    data::ClientDataSet items;
    items.CreateField("NAME", data::FieldType::String)->setSize(10);
    items.CreateDataSet();
    for (int i = 1; i <= 10; ++i) {
        items.Append();
        items.FieldByName("NAME")->setAsString(QStringLiteral("item%1").arg(i, 2, 10, QChar(u'0')));
        items.Post();
    }
    data::DataSetModel model(&items);
    QSortFilterProxyModel filtered;
    filtered.setSourceModel(&model);
    filtered.setFilterRegularExpression(QStringLiteral("item0[357]"));
    filtered.sort(0, Qt::DescendingOrder);
    QTableView view;
    view.setModel(&filtered);
    ASSERT_EQ(filtered.rowCount(), 3);

    TCodeRep rep;
    TGridDataSet* rows = rep.NewGridDataSet(&view);
    EXPECT_EQ(rows->FGridView(), &view);
    EXPECT_EQ(rows->DataSet(), &items);
    TCodeReportPage* page = rep.NewA4PortraitPage();
    NewMemoField(page->NewMasterDataBand(rows), QString(), QStringLiteral("NAME"), 0, 0, 50, 6);
    rep.PrepareReport();
    QStringList printed;
    for (const auto& band : rep.Prepared()->pages.at(0).bands)
        printed << lines(band.boxes.at(0));
    EXPECT_EQ(printed, (QStringList{"item07", "item05", "item03"}));
    EXPECT_EQ(rows->FRows(), 3);
    EXPECT_EQ(rows->RecordCount(), 4);
    EXPECT_TRUE(rows->Eof());

    // The dataset follows the grid's focused row.
    rows->First();
    EXPECT_EQ(view.currentIndex().row(), 0);
    EXPECT_EQ(items.FieldByName("NAME")->AsString(), QStringLiteral("item07"));
    rows->Next();
    rows->Next();
    EXPECT_EQ(view.currentIndex().row(), 2);
    EXPECT_EQ(items.FieldByName("NAME")->AsString(), QStringLiteral("item03"));
    rows->Prior();
    EXPECT_EQ(rows->FCnt(), 2);
    EXPECT_EQ(items.FieldByName("NAME")->AsString(), QStringLiteral("item05"));
    EXPECT_FALSE(rows->Eof());

    QTableView plain;
    QStandardItemModel notADataSet;
    plain.setModel(&notADataSet);
    EXPECT_THROW(rep.NewGridDataSet(&plain), report::ReportError);
}

TEST(CodeRepPreview, ShowReportOpensTheMaximisedPreview)
{
    TCodeRep rep;
    buildSelfCheck(rep, 16);
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<report::PreviewWindow*>(QApplication::activeModalWidget());
        ASSERT_TRUE(preview);
        seen = true;
        EXPECT_TRUE(preview->windowState() & Qt::WindowMaximized);
        EXPECT_EQ(preview->zoomMode(), report::PreviewOptions::Zoom::PageWidth);
        EXPECT_EQ(preview->pageCount(), 1);
        preview->reject();
    });
    rep.ShowReport();
    EXPECT_TRUE(seen);
}

// The preview opens through the modal seam: a scripted run without an answer for it fails, and
// its "存成PDF" asks for the file through the seam and writes the report there whole; a file
// that cannot be written is reported in the program's error box, the preview staying open.
TEST(CodeRepPreview, ThePreviewOpensThroughTheModalSeamAndSavesAsPdf)
{
    installReportFonts();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("自我檢視.pdf"));
    {
        ModalScript script;
        TCodeRep rep;
        buildSelfCheck(rep, 3);
        rep.name = QStringLiteral("自我檢視報告表");
        rep.ShowReport();
        EXPECT_EQ(ModalAnswers::failures().size(), 1) << "an unscripted preview fails the test";
    }
    const test::DocumentsFolder documents;
    ModalScript script;
    TCodeRep rep;
    buildSelfCheck(rep, 3);
    rep.name = QStringLiteral("自我檢視報告表");
    QString title;
    ModalAnswers::setNextAnswer([&](QDialog& dialog) {
        auto* preview = qobject_cast<report::PreviewWindow*>(&dialog);
        ASSERT_TRUE(preview);
        title = preview->windowTitle();
        auto* save = preview->findChild<QAction*>(QStringLiteral("actSavePdf"));
        ASSERT_TRUE(save);
        ModalAnswers::setNextFileName(folder.filePath(QStringLiteral("沒有這個資料夾/x.pdf")));
        ModalAnswers::setNextAnswer(QMessageBox::Ok);  // the failure's error box
        save->trigger();
        EXPECT_TRUE(preview->isVisible());
        ModalAnswers::setNextFileName(path);
        save->trigger();
        preview->reject();
    });
    rep.ShowReport();
    EXPECT_TRUE(ModalAnswers::failures().isEmpty()) << ModalAnswers::failures().join(u'\n').toStdString();
    EXPECT_EQ(title, u"報表預覽 - 自我檢視報告表");
    QStringList kinds;
    for (const auto& a : ModalAnswers::asked())
        kinds << a.kind;
    EXPECT_EQ(kinds, QStringList({"dialog", "save", "message", "save"}));
    EXPECT_EQ(ModalAnswers::asked().value(1).title, u"存成PDF");
    EXPECT_EQ(ModalAnswers::asked().value(1).text, u"自我檢視報告表.pdf");
    EXPECT_EQ(ModalAnswers::asked().value(1).folder, documents.path());
    EXPECT_EQ(ModalAnswers::asked().value(1).filter, u"PDF檔 (*.pdf)");
    EXPECT_EQ(pdfPageCount(path), 1);
    EXPECT_TRUE(pdfText(path).contains(QStringLiteral("評估消防安全設備變更設計自我檢視報告表")));
}
