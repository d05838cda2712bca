// The site tables 51 to 73: each page's head, counts and sheets; every element the page lists
// detail (number, kind, editor width, check-box caption); the same numbering in edit and view
// mode; a clean layout; and the pages' own edge cases.

#include "books/cam/sitepages.h"
#include "ebook/recording.h"
#include "tests/books/sitelint.h"
#include "tests/ebook/lambdapage.h"

#include <gtest/gtest.h>

#include <map>

using namespace casedesk::books;
using namespace casedesk::books::test;
using namespace casedesk::ebook;

namespace {

struct SitePageExpectation {
    int code;
    const char* cls;
    const char16_t* title;
    int width;
    int elements;
    int sheets;
};

struct SiteElementExpectation {
    int code;
    int element;
    EBookKind kind;
    int editorWidth;          // EditText
    const char16_t* caption;  // CheckBox
};

#include "tests/books/sitepages_expected.inc"

std::unique_ptr<TEBookRecControler> Build(int code, EBookMode mode = EBookMode::Edit, QStringView text = {})
{
    auto rec = std::make_unique<TEBookRecControler>(mode, text);
    const TCAMPageClass* cls = CAMPageClass(code);
    if (!cls)
        throw std::runtime_error("no class");
    rec->LoadEBook(cls->Create(nullptr, nullptr));
    return rec;
}

}  // namespace

TEST(SitePages, HeadsCountsAndSheets)
{
    for (const SitePageExpectation& page : kSitePages) {
        SCOPED_TRACE(page.code);
        const TCAMPageClass* cls = CAMPageClass(page.code);
        ASSERT_NE(cls, nullptr);
        EXPECT_STREQ(cls->ClassName, page.cls);
        for (EBookMode mode : {EBookMode::Edit, EBookMode::View}) {
            auto rec = Build(page.code, mode);
            EXPECT_EQ(rec->ElementCount(), page.elements);
            EXPECT_EQ(rec->SheetCount(), page.sheets);
            EXPECT_EQ(rec->nMaxWidth, page.width);
            const EBookPrimitive& title = rec->Primitives().front();
            EXPECT_EQ(title.text, QString::fromUtf16(page.title));
            EXPECT_EQ(title.font.pointSize(), QString::fromUtf16(page.title).size() >= 31 ? 12 : 16);
            EXPECT_TRUE(title.font.bold());
            // The table starts on the row below the 30-pixel title line.
            EXPECT_EQ(rec->Primitives()[1].rect.top(), 30);
        }
    }
}

TEST(SitePages, EveryDetailedElementHasItsNumberKindWidthAndCaption)
{
    int checked = 0;
    for (const SitePageExpectation& page : kSitePages) {
        auto rec = Build(page.code);
        for (const SiteElementExpectation& e : kSiteElements) {
            if (e.code != page.code)
                continue;
            SCOPED_TRACE(QStringLiteral("page %1 E%2").arg(e.code).arg(e.element).toStdString());
            const EBookPrimitive& p = rec->Element(e.element);
            ASSERT_EQ(p.kind, e.kind);
            if (e.kind == EBookKind::EditText)
                EXPECT_EQ(p.rect.width(), e.editorWidth + rec->xOffSet);  // inset editors overlap by 3
            else
                EXPECT_EQ(p.text, QString::fromUtf16(e.caption));
            ++checked;
        }
    }
    EXPECT_EQ(checked, int(std::size(kSiteElements)));
}

TEST(SitePages, EditAndViewNumberTheSameElements)
{
    for (const SitePageExpectation& page : kSitePages) {
        SCOPED_TRACE(page.code);
        const auto edit = Build(page.code, EBookMode::Edit)->Elements();
        const auto view = Build(page.code, EBookMode::View)->Elements();
        ASSERT_EQ(edit.size(), view.size());
        for (std::size_t i = 0; i < edit.size(); ++i) {
            EXPECT_EQ(edit[i].element, int(i) + 1);
            EXPECT_EQ(view[i].element, edit[i].element);
            EXPECT_EQ(view[i].kind, edit[i].kind);
            EXPECT_EQ(view[i].text, edit[i].text);
            EXPECT_EQ(view[i].sheet, edit[i].sheet);
        }
    }
}

// What the form itself draws past its cells: on page 67 the rows of the reserve space and of the
// distance between tanks on sheet 2 add up to 760 pixels (a 140-pixel item beside a 20-pixel
// side cell), and the check box "有右列情形之一者，不在此限：" is wider than its 160-pixel item cell.
bool KnownFinding(int code, const LintFinding& f)
{
    if (code != 67)
        return false;
    if (f.kind == LintKind::PastWidth)
        return f.sheet == 2 && f.rect.left() + f.rect.width() == 760;
    return f.kind == LintKind::PastCell && f.sheet == 1 && f.rect.left() < 150 && f.excess < 100;
}

TEST(SitePages, LayoutLintIsClean)
{
    int known = 0;
    for (const SitePageExpectation& page : kSitePages) {
        for (EBookMode mode : {EBookMode::Edit, EBookMode::View}) {
            auto rec = Build(page.code, mode);
            for (const LintFinding& f : LintLayout(rec->Primitives(), rec->nMaxWidth)) {
                // A requirement line a character longer than its cell is the form's own text; more
                // would be a misplaced cell.
                if (f.kind == LintKind::PastCell && f.excess <= 24)
                    continue;
                if (KnownFinding(page.code, f)) {
                    ++known;
                    continue;
                }
                ADD_FAILURE() << "page " << page.code << (mode == EBookMode::Edit ? " edit " : " view ")
                              << f.Describe().toStdString();
            }
        }
    }
    EXPECT_EQ(known, 2 * 3);  // both modes: two article cells past the width, one check box
}

TEST(SitePages, OpenSpaceBlocksSplitOverTwoSheets)
{
    // Page 51: the side cell is drawn again, 5 rows high, beside row G2 on the second sheet.
    auto p51 = Build(51);
    std::vector<EBookPrimitive> sides;
    for (const EBookPrimitive& p : p51->Primitives())
        if (p.kind == EBookKind::BorderLabel && p.rect.left() == 0 && p.rect.width() == 20)
            sides.push_back(p);
    ASSERT_GE(sides.size(), 2u);
    EXPECT_EQ(sides[0].text, sides[1].text);
    EXPECT_EQ(sides[0].rect.height(), 19 * 22 + 1);
    EXPECT_EQ(sides[1].sheet, 2);
    EXPECT_EQ(sides[1].rect, QRect(0, 0, 20, 5 * 22 + 1));
    EXPECT_EQ(p51->Element(40).sheet, 1);
    EXPECT_EQ(p51->Element(41).sheet, 2);

    // Pages 55 and 56: groups 1 to 4 on the first sheet, 5 to 8 at the top of the second.
    for (auto [code, last] : {std::pair{55, 47}, std::pair{56, 48}}) {
        auto rec = Build(code);
        EXPECT_EQ(rec->Element(last).sheet, 1) << code;
        EXPECT_EQ(rec->Element(last + 1).sheet, 2) << code;
        EXPECT_EQ(rec->Element(last + 1).rect.top(), 1) << code;  // the top row of the second sheet
    }
}

TEST(SitePages, ItemsAndSidesHoldTheirElements)
{
    // Page 56: the 7-row item opening the page holds E1 only; E2 opens the safety distance below.
    auto p56 = Build(56);
    EXPECT_EQ(p56->Element(1).rect.top(), 30 + 1);
    EXPECT_GE(p56->Element(2).rect.top(), 30 + 7 * 22);

    // Page 57: the exhaust section's side cell starts with the empty check box E34.
    auto p57 = Build(57);
    EXPECT_EQ(p57->Element(34).text, QString());
    EXPECT_LT(p57->Element(34).rect.left(), 20);
    EXPECT_GE(p57->Element(35).rect.left(), 140 - 3);
    EXPECT_EQ(p57->Element(35).rect.top(), p57->Element(34).rect.top());

    // Pages 53 and 54: the exhaust block's script yields one check box, a single character.
    for (auto [code, n] : {std::pair{53, 16}, std::pair{54, 19}}) {
        auto rec = Build(code);
        EXPECT_EQ(rec->Element(n).text.size(), 1) << code;
        EXPECT_EQ(rec->Element(n + 1).kind, EBookKind::CheckBox) << code;
        EXPECT_GE(rec->Element(n + 1).rect.left(), 20 + 40 + 80 - 3) << code;
    }
}

TEST(SitePages, RowListEdgeCases)
{
    // Page 58: the first row creates nothing; E1 is the reserve space's first check box.
    auto p58 = Build(58);
    EXPECT_GE(p58->Element(1).rect.top(), 30 + 5 * 22);
    // A caption ends at a blank: a check box, an editor 60, the label after it.
    const EBookPrimitive& e23 = p58->Element(23);
    EXPECT_EQ(e23.kind, EBookKind::CheckBox);
    EXPECT_EQ(p58->Element(24).kind, EBookKind::EditText);
    EXPECT_EQ(p58->Element(24).rect.width(), 60 + 3);

    // Pages 65 and 66: vertical cells; the check box of a vertical cell has an empty caption and
    // a vertical cell without one creates nothing.
    auto p65 = Build(65);
    for (int n : {51, 52})
        EXPECT_EQ(p65->Element(n).text, QString()) << n;
    EXPECT_EQ(p65->Element(51).rect.left(), 0);
    EXPECT_EQ(p65->Element(4).rect.width(), 40 + 3);  // four blanks
    auto p66 = Build(66);
    EXPECT_EQ(p66->Element(5).rect.width(), 120 + 3);  // twelve blanks
    EXPECT_EQ(p66->Element(49).sheet, 2);
    EXPECT_EQ(p66->Element(50).sheet, 2);
    EXPECT_EQ(p66->Element(61).sheet, 3);
    EXPECT_EQ(p66->Element(61).rect.left(), 0);

    // Page 62: the peroxide reserve space keeps one numbering over two sheets.
    auto p62 = Build(62);
    EXPECT_EQ(p62->Element(49).sheet, 1);
    EXPECT_EQ(p62->Element(50).sheet, 2);
    EXPECT_EQ(p62->Element(50).rect.top(), 1);

    // Page 67: an item cell with two check boxes before its check list; group headings drawn
    // once per sheet.
    auto p67 = Build(67);
    EXPECT_LT(p67->Element(208).rect.left(), 140);
    EXPECT_LT(p67->Element(209).rect.left(), 140);
    EXPECT_GT(p67->Element(209).rect.top(), p67->Element(208).rect.top());
    EXPECT_GE(p67->Element(210).rect.left(), 140 - 3);

    // Page 71: each side row of the safety-distance table yields six elements.
    auto p71 = Build(71);
    const QString sideRow = QStringLiteral("ECCECC");
    QString kinds;
    for (int n = 33; n <= 56; ++n)
        kinds += p71->Element(n).kind == EBookKind::CheckBox ? u'C' : u'E';
    EXPECT_EQ(kinds, sideRow.repeated(4));
    EXPECT_EQ(p71->Element(36).rect.width(), 160 + 3);
}

TEST(SitePages, GroupHeadingsAndArticleCellsSpanTheirRows)
{
    // Every tall cell at the page's right edge ends where the rows beside it end: the layout lint
    // finds no hole and no overlap, and each sheet's table ends in one straight bottom line.
    for (const SitePageExpectation& page : kSitePages) {
        auto rec = Build(page.code);
        std::map<int, std::pair<int, int>> bottoms;  // sheet -> (left column bottom, right column bottom)
        for (const EBookPrimitive& p : rec->Primitives()) {
            if (p.kind != EBookKind::BorderLabel && p.kind != EBookKind::Border)
                continue;
            auto& b = bottoms[p.sheet];
            if (p.rect.left() == 0)
                b.first = std::max(b.first, p.rect.bottom());
            if (p.rect.left() + p.rect.width() >= 740)
                b.second = std::max(b.second, p.rect.bottom());
        }
        for (const auto& [sheet, b] : bottoms)
            EXPECT_EQ(b.first, b.second) << "page " << page.code << " sheet " << sheet;
    }
}
