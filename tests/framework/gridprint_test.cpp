// Printed grids, read back from the PDF the printer writes: the view's own looks, wrapped cells
// and grown rows, right-aligned numbers, the header on every page, whole rows per page, the
// preview text, footers only when shown, hidden columns left out, and the whole tree list.
#include "framework/gui/grids/gridprint.h"
#include "framework/gui/grids/grids.h"
#include "framework/gui/modal.h"
#include "framework/gui/grids/gridstyles.h"
#include "framework/gui/grids/treelist.h"
#include "platform/data/clientdataset.h"
#include "platform/data/datasource.h"
#include "platform/fonts/fonts.h"
#include "platform/ui/lookandfeel.h"
#include "tests/framework/gridtestsheet.h"

#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

using namespace casedesk;
using data::FieldType;

namespace {

// The text has no spaces or line breaks, so the paging test can join the wrapped pieces again and
// compare the result with this constant character by character.
const QString kLongNote = QStringLiteral(
    "消防安全設備檢修申報書第三頁的附註說明文字，內容相當長，"
    "必須在狹窄的欄位裡折成好幾行才能完整顯示。");

// Records: key, name, a memo (record 2 long), an amount, a tick, a joined-in name (read-only in
// edit views), a remark (for the preview) and a field the chooser hides.
struct Ledger {
    data::ClientDataSet ds;
    data::Field *id, *name, *note, *amount, *flag, *joined, *remark, *secret;
    data::DataSource* source;

    // Defines the fields first, then adds records whose values follow from their index. Checks in
    // the tests depend on these rules: at least 2 rows are needed for the long memo and at least 5
    // for a remark.
    explicit Ledger(int rows)
    {
        id = ds.CreateField("ID", FieldType::Integer);
        id->setProviderFlags(data::kKeyProviderFlags);
        id->setDisplayLabel("序號");
        id->setDisplayWidth(4);
        name = ds.CreateField("NAME", FieldType::String);
        name->setSize(10);
        name->setDisplayLabel("名稱");
        note = ds.CreateField("NOTE", FieldType::Memo);
        note->setDisplayLabel("附註");
        // A narrow column, so that the long memo has to wrap over several lines when printed.
        note->setDisplayWidth(6);
        amount = ds.CreateField("AMOUNT", FieldType::Integer);
        amount->setDisplayFormat("#,##0");
        amount->setDisplayLabel("金額");
        flag = ds.CreateField("ISOK", FieldType::Bcd);
        // One digit and no decimals make the grid show this field as a tick box instead of a
        // number.
        flag->setPrecision(1);
        flag->setSize(0);
        flag->setDisplayLabel("合格");
        joined = ds.CreateField("COMPNAME", FieldType::String);
        joined->setSize(10);
        // Empty provider flags mark the field as joined in. An edit view gives such a column the
        // read-only colour that the first test looks for.
        joined->setProviderFlags(data::ProviderFlags());
        joined->setDisplayLabel("公司");
        remark = ds.CreateField("REMARK", FieldType::String);
        remark->setSize(60);
        remark->setDisplayLabel("備註");
        secret = ds.CreateField("SECRET", FieldType::String);
        secret->setSize(10);
        secret->setDisplayLabel("機密");
        // The fields must be set up before this call, since the dataset is created from them and
        // the loop below already appends to it.
        ds.CreateDataSet();
        for (int i = 0; i < rows; ++i) {
            ds.Append();
            id->setAsInteger(i + 1);
            name->setAsString(QStringLiteral("N%1").arg(i + 1));
            if (i == 1)
                note->setAsString(kLongNote);
            // Multiples of 1000 give a sum that is easy to derive: 200 rows make 1000 × (200 × 201
            // / 2) = 20,100,000, the footer text the paging test searches for.
            amount->setAsInteger((i + 1) * 1000);
            flag->setValue(i % 2);
            joined->setAsString(QStringLiteral("公司%1").arg(i + 1));
            // Records 5, 10, 15 and so on get a remark. The others leave it null, which gives them
            // an empty preview.
            if (i % 5 == 4)
                remark->setAsString(QStringLiteral("第%1筆的備註，列印在這一列的下方整列寬度。").arg(i + 1));
            secret->setAsString(QStringLiteral("S%1X").arg(i + 1));
            ds.Post();
        }
        // Folds the appended records into the base data, so the tests start from a dataset without
        // pending changes.
        ds.MergeChangeLog();
        ds.First();
        source = ds.NewDataSource();
    }
};

// Finds a field's position in the view's column list by comparing column pointers. That position
// is what SetColumnVisible and columnWidth are called with. The result is -1 when no column
// matches, and callers pass it on unchecked, so the field needs a column.
int columnOf(const TevBaseGridView& view, const data::Field* field)
{
    const auto& columns = view.Columns();
    for (size_t c = 0; c < columns.size(); ++c)
        if (columns[c] == view.GetColumn(field))
            return static_cast<int>(c);
    return -1;
}

// The PDF a table prints to (A4 landscape, fitted to the page width) and what is read back.
class PrintedPdf {
public:
    // Prints at once, so a constructed object already holds its PDF and page count. The table is
    // used only during construction, and a temporary may be passed.
    explicit PrintedPdf(const PrintTable& table, TevPrintStyles styles = psLandScape | psFit)
    {
        m_file = m_dir.filePath("printed.pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_file);
        // The paper and orientation have to be set before rendering, because the page size decides
        // where the table breaks. The fit flag goes to RenderTable separately, as a bool.
        ConfigurePrinter(printer, 9, styles);
        m_pages = RenderTable(table, printer, (styles & psFit) != 0);
        // To look at the pages: CASEDESK_GRIDPRINT_PDF=FOLDER keeps a copy of each PDF there,
        // named after the test.
        if (qEnvironmentVariableIsSet("CASEDESK_GRIDPRINT_PDF")) {
            // The counter lasts for the whole process and is not reset per test. Several PDFs
            // printed by one test therefore get different names.
            static int printed = 0;
            const QString copy = QString("%1/%2-%3.pdf")
                                     .arg(qEnvironmentVariable("CASEDESK_GRIDPRINT_PDF"),
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name())
                                     .arg(++printed);
            // QFile::copy does not overwrite, so a copy left by an earlier run has to go first.
            QFile::remove(copy);
            QFile::copy(m_file, copy);
        }
    }
    int Pages() const { return m_pages; }

    // The text of one page (1-based) or of all pages (0).
    QString Text(int page = 0) const
    {
        QStringList args;
        // The same number as first and last page limits the output to that page. With 0 neither
        // option is given and the whole document is read.
        if (page > 0)
            args << "-f" << QString::number(page) << "-l" << QString::number(page);
        // The final dash sends the text to standard output, where run() picks it up. The encoding
        // must stay UTF-8, because run() decodes it as such.
        return run("pdftotext", args << "-enc"
                                     << "UTF-8" << m_file << "-");
    }

    struct Word {
        int page;
        QString text;
        QRectF box;  // points, from the page's top left
    };
    // Reads pdftotext's bounding-box output line by line. Word elements carry no page number, so
    // it comes from counting the page tags passed so far. Entities are left undecoded: a text
    // containing an ampersand would not compare equal to its source.
    std::vector<Word> Words() const
    {
        const QString html = run("pdftotext", {"-bbox", "-enc", "UTF-8", m_file, "-"});
        std::vector<Word> words;
        int page = 0;
        // Static, so the pattern is compiled once however often words are read.
        static const QRegularExpression word(
            R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
        for (const QString& line : html.split('\n')) {
            if (line.contains("<page "))
                ++page;
            const QRegularExpressionMatch m = word.match(line);
            if (m.hasMatch())
                words.push_back({page, m.captured(5),
                                 QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                        QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
        }
        return words;
    }

    // A page rendered at the resolution asked.
    QImage Picture(int page, int dpi = 50) const
    {
        // With -singlefile the tool appends just ".png" to this prefix and no page number, which
        // is the name loaded below. A4 landscape at the default 50 dpi comes to about 585 by 413
        // pixels.
        const QString prefix = m_dir.filePath(QString("page%1").arg(page));
        run("pdftoppm", {"-png", "-r", QString::number(dpi), "-f", QString::number(page), "-l",
                         QString::number(page), "-singlefile", m_file, prefix});
        return QImage(prefix + ".png");
    }

private:
    // Runs a tool to its end and returns its standard output. Failures use EXPECT because ASSERT
    // needs a void function, so after a failed run the caller carries on with whatever was read,
    // possibly an empty string.
    static QString run(const QString& program, const QStringList& args)
    {
        QProcess process;
        process.start(program, args);
        EXPECT_TRUE(process.waitForFinished(30000)) << program.toStdString();
        EXPECT_EQ(process.exitCode(), 0)
            << program.toStdString() << " " << process.readAllStandardError().toStdString();
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    // The folder and the PDF in it are removed with this object. Text, words and pictures are
    // returned as values held in memory, so they outlive it.
    QTemporaryDir m_dir;
    QString m_file;
    int m_pages = 0;
};

// Compares whole words, so "N1" does not find "N10". Page 0 searches every page and the first
// match wins. The pointer refers into the vector passed, which must live as long as the result is
// used; no match gives null.
const PrintedPdf::Word* findWord(const std::vector<PrintedPdf::Word>& words, const QString& text,
                                 int page = 0)
{
    for (const auto& w : words)
        if (w.text == text && (page == 0 || w.page == page))
            return &w;
    return nullptr;
}

// The comparison is exact, so a blended edge pixel does not count: a fill must cover at least one
// whole pixel of the rendered page. A null image has no pixels and gives false.
bool hasColor(const QImage& image, const QColor& color)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == color)
                return true;
    return false;
}

}  // namespace

TEST(GridPrint, TableTakesTheViewsColumnsAndLooks)
{
    // Six rows are enough to include record 5, the first with a remark.
    Ledger ledger(6);
    TevGrid grid;
    TevRecordGridEdit* view = grid.NewRecordEdit(ledger.source);
    view->SetColumnVisible(columnOf(*view, ledger.secret), false);
    view->MoveToPreview(ledger.remark);
    const GridTableViewStyleSheet sheet = casedesk::testing::testGridSheet();
    view->SetGridStyles(&sheet);

    const PrintTable table = PrintTableOf(*view);
    EXPECT_EQ(table.headers, QStringList({"序號", "名稱", "附註", "金額", "合格", "公司"}))
        << "the hidden column and the preview's source are left out";
    // Stops here on a wrong count, since the checks below index up to the last column.
    ASSERT_EQ(table.alignments.size(), 6u);
    EXPECT_TRUE(table.alignments[3] & Qt::AlignRight) << "numbers right";
    EXPECT_TRUE(table.alignments[1] & Qt::AlignLeft);
    EXPECT_EQ(table.checkBoxes, std::vector<bool>({false, false, false, false, true, false}));
    // The flag is the row index modulo 2: row 1 holds 1 and prints a tick, row 0 holds 0 and
    // prints an empty cell.
    EXPECT_EQ(table.rows[1][4], "✓");
    EXPECT_TRUE(table.rows[0][4].isEmpty());
    EXPECT_EQ(table.columnColors[5], ui::ReadOnlyColumnColor())
        << "the joined-in column keeps its read-only colour";
    EXPECT_FALSE(table.columnColors[1].isValid());
    ASSERT_EQ(table.previews.size(), 6);
    EXPECT_TRUE(table.previews[0].isEmpty());
    EXPECT_TRUE(table.previews[4].startsWith("第5筆的備註"));
    EXPECT_TRUE(table.footer.isEmpty()) << "no footer on screen, none printed";

    ASSERT_TRUE(table.look);
    EXPECT_EQ(table.look->header.background, sheet.Header.Color);
    EXPECT_EQ(table.look->header.text, sheet.Header.TextColor);
    EXPECT_EQ(table.look->header.font, *sheet.Header.Font);
    EXPECT_EQ(table.look->contentEven.background, sheet.ContentEven.Color);
    EXPECT_EQ(table.look->contentOdd.background, sheet.ContentOdd.Color);
    // The odd rows' background comes from ContentOdd, but their font is compared with the general
    // Content style.
    EXPECT_EQ(table.look->contentOdd.font, *sheet.Content.Font);
    EXPECT_EQ(table.look->preview.text, sheet.Preview.TextColor);
    EXPECT_EQ(table.look->footer.font, *sheet.Footer.Font);

    // The sheet on paper; without one, black on white.
    const QImage styled = PrintedPdf(table).Picture(1);
    EXPECT_TRUE(hasColor(styled, sheet.Header.Color));
    EXPECT_TRUE(hasColor(styled, sheet.ContentEven.Color));
    EXPECT_TRUE(hasColor(styled, sheet.Preview.Color));
    EXPECT_TRUE(hasColor(styled, ui::ReadOnlyColumnColor()));
    view->SetGridStyles(nullptr);
    const PrintTable plain = PrintTableOf(*view);
    ASSERT_TRUE(plain.look);
    for (const PrintStyle* part : {&plain.look->header, &plain.look->contentEven, &plain.look->contentOdd,
                                   &plain.look->footer, &plain.look->preview}) {
        EXPECT_EQ(part->background, QColor(Qt::white));
        EXPECT_EQ(part->text, QColor(Qt::black));
    }
    const QImage image = PrintedPdf(plain).Picture(1);
    EXPECT_FALSE(hasColor(image, sheet.Header.Color));
    EXPECT_FALSE(hasColor(image, sheet.ContentEven.Color));
    // This colour belongs to the column and not to the sheet, so it remains without one. Finding
    // it also proves that the page was rendered, as the two negative checks above would pass on an
    // empty image.
    EXPECT_TRUE(hasColor(image, ui::ReadOnlyColumnColor()));
}

TEST(GridPrint, PagesRepeatTheHeaderAndKeepRowsWhole)
{
    Ledger ledger(200);
    TevGrid grid;
    TevRecordGridView* view = grid.NewRecordView(ledger.source, true);
    view->SetColumnVisible(columnOf(*view, ledger.secret), false);
    view->MoveToPreview(ledger.remark);
    // The empty format leaves the sum in the field's own display format, which is why the footer
    // is searched for with thousands separators.
    view->SetColumnFooter(ledger.amount, skSum, QString());
    const GridTableViewStyleSheet sheet = casedesk::testing::testGridSheet();
    view->SetGridStyles(&sheet);

    const PrintedPdf pdf(PrintTableOf(*view));
    ASSERT_GE(pdf.Pages(), 3);
    // Read once and kept, because each call starts pdftotext and the pointers from findWord below
    // refer into this vector.
    const std::vector<PrintedPdf::Word> words = pdf.Words();
    for (int page = 1; page <= pdf.Pages(); ++page)
        for (const QString caption : {"序號", "名稱", "附註", "金額", "合格", "公司"})
            EXPECT_TRUE(findWord(words, caption, page))
                << "page " << page << " header " << caption.toStdString();

    // Every row once, whole (a split row would print its texts twice), and in order.
    const QString text = pdf.Text();
    // Starting below zero lets the first row pass the order check. After that a name must be lower
    // on the same page or on a later one: the first row of page 2 passes by its page number
    // although its y is smaller.
    double lastY = -1;
    int lastPage = 1;
    for (int i = 1; i <= 200; ++i) {
        const QString name = QStringLiteral("N%1").arg(i);
        int found = 0;
        for (const auto& w : words)
            if (w.text == name) {
                ++found;
                EXPECT_TRUE(w.page > lastPage || w.box.top() > lastY) << name.toStdString();
                lastPage = w.page;
                lastY = w.box.top();
            }
        EXPECT_EQ(found, 1) << name.toStdString();
    }
    EXPECT_FALSE(text.contains("機密")) << "the hidden column is not printed";
    EXPECT_FALSE(text.contains("S17X"));
    // The preview texts contain this caption too, but inside longer words. The whole-word search
    // would match just a column header.
    EXPECT_FALSE(findWord(words, "備註")) << "the preview's source column is not printed as a column";
    EXPECT_TRUE(text.contains("第15筆的備註")) << "the preview text is printed";
    EXPECT_TRUE(pdf.Text(pdf.Pages()).contains("20,100,000")) << "the footer's sum on the last page";
    EXPECT_FALSE(pdf.Text(1).contains("20,100,000"));

    // The preview band spans the row, under its cells.
    const PrintedPdf::Word* preview = nullptr;
    // The prefix includes the character after the number, so records 50 and 15 do not match.
    for (const auto& w : words)
        if (w.text.startsWith("第5筆"))
            preview = &w;
    const PrintedPdf::Word* five = findWord(words, "N5");
    const PrintedPdf::Word* six = findWord(words, "N6");
    ASSERT_TRUE(preview && five && six);
    // y grows downwards, so a greater top means lower on the page. The band must lie between the
    // text of record 5 and that of record 6.
    EXPECT_GT(preview->box.top(), five->box.bottom());
    EXPECT_LT(preview->box.bottom(), six->box.top());
    EXPECT_LT(preview->box.left(), five->box.left()) << "the band starts at the table's left edge";

    // Numbers right: the amounts end at the same x whatever their length.
    const PrintedPdf::Word* small = findWord(words, "9,000");
    const PrintedPdf::Word* large = findWord(words, "10,000");
    ASSERT_TRUE(small && large);
    // Records 9 and 10 differ by one digit. Right alignment gives them the same right edge, within
    // a point, while the longer amount starts further left.
    EXPECT_NEAR(small->box.right(), large->box.right(), 1.0);
    EXPECT_GT(small->box.left(), large->box.left() + 2);

    // The long memo wraps inside its column and its row grows to hold it.
    const PrintedPdf::Word* two = findWord(words, "N2");
    const PrintedPdf::Word* three = findWord(words, "N3");
    const PrintedPdf::Word* amountHeader = findWord(words, "金額", 1);
    const PrintedPdf::Word* one = findWord(words, "N1");
    ASSERT_TRUE(one && two && three && amountHeader);
    double top = 1e9, bottom = 0, right = 0;
    std::vector<PrintedPdf::Word> lines;
    // Collects the memo's printed lines by content. The caption 附註 also occurs in the memo text,
    // so words not below N1 are excluded. The size test skips single characters, so the memo must
    // not wrap to a line of just one.
    for (const auto& w : words)
        if (w.page == 1 && w.box.top() > one->box.bottom() && kLongNote.contains(w.text) &&
            w.text.size() > 1) {
            lines.push_back(w);
            top = std::min(top, w.box.top());
            bottom = std::max(bottom, w.box.bottom());
            right = std::max(right, w.box.right());
        }
    // The tool's word order need not be the reading order, so the pieces are put in order from top
    // to bottom before they are joined.
    std::sort(lines.begin(), lines.end(),
              [](const auto& a, const auto& b) { return a.box.top() < b.box.top(); });
    QString memo;
    for (const auto& w : lines)
        memo += w.text;
    EXPECT_EQ(memo, kLongNote) << "all of the memo, no line limit";
    EXPECT_GT(bottom - top, 4 * (two->box.height())) << "several lines";
    EXPECT_GT(three->box.top(), bottom) << "the next row comes under the whole memo";
    EXPECT_LT(right, amountHeader->box.left()) << "the memo stays in its column";

    // No footer when the view does not show one.
    view->SetFooterShown(false);
    EXPECT_FALSE(PrintedPdf(PrintTableOf(*view)).Text().contains("20,100,000"));
}

TEST(GridPrint, RowTallerThanAPageIsPrintedOverSeveralPages)
{
    // Built by hand with just headers, widths and rows, so the paging is tested without a view,
    // alignments or a look.
    PrintTable table;
    table.headers = {"編號", "內容"};
    table.widths = {60, 200};
    QString longText;
    // A4 landscape is about 595 points high, which would leave 120 lines under 5 points each. The
    // cell therefore cannot fit on one page.
    for (int i = 1; i <= 120; ++i)
        longText += QStringLiteral("第%1行\n").arg(i);
    table.rows = {{"1", "短"}, {"2", longText}, {"3", "尾"}};
    const PrintedPdf pdf(table, psLandScape);  // no fit: the screen size on paper
    ASSERT_GE(pdf.Pages(), 3);
    const QString all = pdf.Text();
    for (int i = 1; i <= 120; ++i)
        EXPECT_TRUE(all.contains(QStringLiteral("第%1行").arg(i))) << i;
    EXPECT_TRUE(pdf.Text(1).contains("第1行")) << "the tall row starts right under the first";
    // The tall cell's own lines read 第2行 and so on, so the whole-word search for "2" can match
    // just the short cell beside it.
    EXPECT_TRUE(findWord(pdf.Words(), "2", 1)) << "its short cells print at its top, on its first page";
    EXPECT_TRUE(pdf.Text(2).contains("編號")) << "the header on the next page";
    EXPECT_TRUE(pdf.Text(pdf.Pages()).contains("尾"));
}

TEST(GridPrint, TreeListPrintsEveryNodeIndentedInItsLook)
{
    data::ClientDataSet ds;
    ds.CreateField("MSGID", FieldType::Integer)->setDisplayLabel("編號");
    // Invisible, so it gets no column or header, yet it still supplies the parent for the tree.
    ds.CreateField("PARENTID", FieldType::Integer)->setVisible(false);
    data::Field* title = ds.CreateField("TITLE", FieldType::String);
    title->setSize(40);
    title->setDisplayWidth(30);
    title->setDisplayLabel("主旨");
    ds.CreateDataSet();
    // 1 ← 2 ← 4, 1 ← 3, 5 alone; then 60 more posts so the tree takes more than a page.
    const std::vector<std::tuple<int, int, QString>> posts{
        {1, 0, "公告"}, {2, 1, "回覆一"}, {3, 1, "回覆二"}, {4, 2, "再回覆"}, {5, 0, "另一則"}};
    // Parent 0 leaves PARENTID null, which makes the post a root.
    auto add = [&](int id, int parent, const QString& text) {
        ds.Append();
        ds.FieldByName("MSGID")->setAsInteger(id);
        if (parent)
            ds.FieldByName("PARENTID")->setAsInteger(parent);
        title->setAsString(text);
        ds.Post();
    };
    for (const auto& [id, parent, text] : posts)
        add(id, parent, text);
    // Ids 6 to 65 are 60 children of post 5; with the five posts above that makes the 65 rows
    // expected below.
    for (int id = 6; id < 66; ++id)
        add(id, 5, QStringLiteral("留言%1").arg(id));
    TevDBTreeList tree;
    tree.KeyField = "MSGID";
    tree.ParentField = "PARENTID";
    tree.SetDataSource(ds.NewDataSource());
    tree.LoadColumn();
    // Collapsed on purpose: the children are off the screen, so their presence in the table shows
    // that printing does not depend on what is expanded.
    tree.collapseAll();

    const PrintTable table = tree.PrintContent();
    EXPECT_EQ(table.headers, QStringList({"編號", "主旨"}));
    ASSERT_EQ(table.rows.size(), 65u) << "every node, collapsed or not";
    // Parents come before their children, depth first: 1, 2, 4, 3, 5. Post 4 is thus at index 2
    // with two levels of indent, and post 3 follows at index 3 with one.
    EXPECT_EQ(table.rows[2], QStringList({"4", "再回覆"})) << "tree order";
    EXPECT_EQ(table.rows[3], QStringList({"3", "回覆二"}));
    EXPECT_EQ(table.indents[0], 0);
    EXPECT_EQ(table.indents[2], 2 * tree.indentation());
    EXPECT_EQ(table.indents[3], tree.indentation());
    ASSERT_TRUE(table.look);
    const TreeListStyleSheetStyles& sheet = TreeListStyleSheet();
    EXPECT_EQ(table.look->header.background, sheet.ColumnHeader.Color);
    EXPECT_EQ(table.look->contentOdd.background, sheet.ContentOdd.Color);
    EXPECT_TRUE(table.footer.isEmpty()) << "the tree shows no footer";

    const PrintedPdf pdf(table, 0);  // A4 portrait at screen size
    ASSERT_GE(pdf.Pages(), 2);
    const std::vector<PrintedPdf::Word> words = pdf.Words();
    EXPECT_TRUE(findWord(words, "主旨", 2)) << "the column headers on every page";
    // The keys compared are single digits of about equal width, so a difference in their left
    // edges comes from the indent.
    const PrintedPdf::Word* root = findWord(words, "1");
    const PrintedPdf::Word* child = findWord(words, "2");
    const PrintedPdf::Word* grandchild = findWord(words, "4");
    ASSERT_TRUE(root && child && grandchild);
    EXPECT_LT(root->box.left(), child->box.left());
    EXPECT_LT(child->box.left(), grandchild->box.left());
    EXPECT_TRUE(findWord(words, "留言65"));
    EXPECT_TRUE(hasColor(pdf.Picture(1), sheet.ColumnHeader.Color));
    EXPECT_FALSE(tree.isExpanded(tree.Nodes()->index(0, 0))) << "printing leaves the screen's tree as it is";

    // Without column headers on screen, none on paper.
    tree.setHeaderHidden(true);
    EXPECT_FALSE(PrintedPdf(tree.PrintContent()).Text().contains("主旨"));
}

TEST(GridPrint, PreviewFitsColumnsWithinTheirBestFitMaximum)
{
    Ledger ledger(3);
    ledger.ds.First();
    ledger.ds.Edit();
    // No break is possible short of the column's edge. At 400 characters the line is wider than
    // 1024 pixels as soon as a character takes more than 2.56, so the maximum has to apply.
    ledger.note->setAsString(QString(400, QChar(0x5b57)));  // one long line
    ledger.ds.Post();
    TevGrid grid;
    TevRecordGridView* view = grid.NewRecordView(ledger.source, true);
    const int note = columnOf(*view, ledger.note);
    TevPrintAction* print = view->NewPrintAction(9, psLandScape | psBestFit | psFit);
    ASSERT_TRUE(print->isEnabled());
    // Must exist before the action is triggered, so that dialogs are answered by the script
    // instead of waiting for a person.
    ModalScript script;
    int pages = 0;
    // Set before the trigger, because the preview is modal and trigger() returns only after it
    // closes. The page count has to be read inside the callback, while the dialog is open; it
    // stays 0 if no preview widget is found, which fails the check below.
    ModalAnswers::setNextAnswer([&pages](QDialog& d) {
        EXPECT_TRUE(qobject_cast<QPrintPreviewDialog*>(&d));
        if (const auto* preview = d.findChild<QPrintPreviewWidget*>())
            pages = preview->pageCount();
        // Closes the preview, without which trigger() would not return.
        d.reject();
    });
    print->trigger();
    EXPECT_TRUE(ModalAnswers::failures().isEmpty()) << ModalAnswers::failures().join("\n").toStdString();
    EXPECT_EQ(pages, 1);
    // The best fit is applied to the view itself and stays after the preview closes, in the
    // widget's column as well as in the column object's Width.
    EXPECT_EQ(view->columnWidth(note), 1024) << "the memo's best-fit maximum";
    EXPECT_EQ(view->Columns()[static_cast<size_t>(note)]->Width, 1024);
    EXPECT_LT(view->columnWidth(columnOf(*view, ledger.name)), 100)
        << "short columns shrink to their content";
}
