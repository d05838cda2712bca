/*
 * Draws the shared parts of review pages for sites that make, store or handle public hazardous
 * materials: the page head, single table rows and whole sections with fixed Chinese requirement
 * texts, plus checks on element numbers. The controller's cursor moves from cell to cell, so the
 * order of calls is the layout. Rows keep to one grid: 140 for the item (or a side cell plus a
 * sub-item), 510 for the requirement and 90 for the article, 740 in all. Where one article covers
 * several rows, the position right of the first row is saved, the other rows are drawn, and the
 * article cell is then placed there at full height. The height given for such a section must
 * therefore equal the sum of its rows, and pushes and pops must pair up.
 */
#include "books/cam/sitebase.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace casedesk::books {

using namespace ebook;
using namespace Qt::Literals::StringLiterals;

namespace {

// The page's class name without its namespaces, for the layout checks' messages.
QString PageClassName(const std::type_info& type)
{
    int status = 0;
    // __cxa_demangle returns a buffer from malloc that the caller owns, so the pointer's deleter
    // is std::free and not delete.
    const std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    // If demangling fails, the raw type name is used, so a layout message still carries some name.
    const QString full = QString::fromLatin1(status == 0 && name ? name.get() : type.name());
    // casedesk::books::TCAM5Base becomes TCAM5Base. Without a colon lastIndexOf gives -1, the
    // start becomes 0 and the whole name is returned.
    return full.mid(full.lastIndexOf(u':') + 1);
}

// The signboard rule: a row of its own, and the last row of the signboard section.
const QString& SignBoardText()
{
    // Built on the first call and shared from then on. The text has seven lines, the height
    // AddSignBoardRow and AddSignBoardSection give its row; a line more or less here means
    // changing both.
    static const QString text =
        u"#設置於主要出入口附近，且由外部可明顯易見處，不須每一個出入口\n"
        u"\u3000均設置。\n"
        u"#應符合「六類公共危險物品製造儲存及處理場所標示板規格及設置要\n"
        u"\u3000點」規定。\n"
        u"#將第一種及第二種標示板合併設置者，應能明確區分各作業區、儲槽\n"
        u"\u3000或建築物所儲存之公共危險物品種類、名稱及數量等內容。\n"
        u"#文字書寫不拘直書或橫書。"_s;
    return text;
}

// A design value in metres: editor 60 and 公尺 (the open-space tables); editor 40 in the
// grouped tables, editor 40 over 公尺 in the peroxide tables.
const QString& Metres60()
{
    // The blanks are part of the value, since they make the space for the editor: six here, four
    // in Metres40. Trimming them would take the editor away.
    static const QString text = u"      公尺"_s;
    return text;
}

// The shorter editor is for the indoor table, whose design cells are only 80 to 95 wide, against
// 120 to 170 where Metres60 is used.
const QString& Metres40()
{
    static const QString text = u"    公尺"_s;
    return text;
}

// With the unit on a second line, editor and unit fit the 55 and 60 wide columns of the peroxide
// table. Cells using it need two rows.
const QString& Metres40Below()
{
    static const QString text =
        u"    \n"
        u"公尺"_s;
    return text;
}

}  // namespace

// For pages that bring no head of their own: it delegates with PlanReviewSiteHead(), so both ways
// of construction end in the same initialisation.
TCAM5Base::TCAM5Base(const BookRecord* xdCAM, const BookRecord* xdCAMPage)
    : TCAM5Base(xdCAM, xdCAMPage, PlanReviewSiteHead())
{
}

// The head decides which page field holds the note and what point size a title gets; PageNote and
// PageTitle read both from FHead.
TCAM5Base::TCAM5Base(const BookRecord* xdCase, const BookRecord* xdPage, const SitePageHead& head)
    : TCAMEBook(xdCase, xdPage), FHead(head)
{
}

// --- page head ----------------------------------------------------------------------------------

void TCAM5Base::PageNote()
{
    // The note belongs to the report only; in any other mode the method returns before it reads
    // the field.
    TEBookControler& c = Controler();
    if (!c.IsReport())
        return;
    const QString note = FieldText(cdCAMPage, FHead.noteField);
    if (note.isEmpty())
        return;
    // The cursor is put back after the note, so what follows starts at the same place whether or
    // not there is a note.
    c.PushXY();
    c.LabelText(note, 0, taLeftJustify, tlCenter);
    c.PopXY();
}

// Writes the title centred over the full width, in bold and in a size the head chooses from the
// title itself. Cell height and font are controller state shared with the rows that follow, so
// both are put back before returning.
void TCAM5Base::PageTitle(const QString& aTitle)
{
    TEBookControler& c = Controler();
    const int savedHeight = c.nCellHeight;
    c.nCellHeight = 30;
    c.GetFont().setBold(true);
    c.GetFont().setPointSize(FHead.TitlePointSize(aTitle));
    c.LabelText(aTitle, c.nMaxWidth, taCenter, tlCenter);
    // RestoreFont undoes the bold face and the size. The cell height is not part of the font and
    // is restored separately from savedHeight.
    c.RestoreFont();
    c.nCellHeight = savedHeight;
}

// --- numbering checks ---------------------------------------------------------------------------

void TCAM5Base::LayoutFault(const QString& what) const
{
    // Does not return: it throws, and callers rely on that to stop before they draw. For a
    // polymorphic class typeid(*this) gives the run-time type, so the message names the derived
    // page. The two-string arg fills both places in one pass, so a percent sign inside what is not
    // taken for a placeholder.
    throw EBookLayoutError(QStringLiteral("%1: %2").arg(PageClassName(typeid(*this)), what));
}

// Checks the numbering between rows: n is the number, counted from 1, that the next element must
// get. With 12 elements on the page ExpectNext(13) passes, while ExpectNext(14) throws and reports
// 13 as the next. It changes nothing on the page.
void TCAM5Base::ExpectNext(int n) const
{
    const int next = Controler().ElementCount() + 1;
    if (next != n)
        LayoutFault(QStringLiteral("element %1 expected next, but the next is %2").arg(n).arg(next));
}

// Meant for the end of a page, since it compares the count so far: with 12 elements
// ExpectTotal(12) passes and any other number throws.
void TCAM5Base::ExpectTotal(int n) const
{
    const int total = Controler().ElementCount();
    if (total != n)
        LayoutFault(QStringLiteral("%1 elements expected, the page has %2").arg(n).arg(total));
}

// --- row builders -------------------------------------------------------------------------------

void TCAM5Base::AddItemRow(int rows, const QString& item, const QString& script, const QString& article)
{
    // A complete row, 140 + 510 + 90 = 740 wide. Rows that reach the article column are not
    // followed by a LineFeed in this code; rows that stop before it need one.
    TEBookControler& c = Controler();
    c.BorderLabel(140, rows, item);
    c.BorderScript(510, rows, script);
    c.BorderLabel(90, rows, article);
}

// Same grid as AddItemRow, but the item itself can be ticked. The # put in front of it is script
// markup, so the cell goes through BorderScript instead of BorderLabel; callers pass the item
// without the mark.
void TCAM5Base::AddCheckItemRow(int rows, const QString& item, const QString& script, const QString& article)
{
    TEBookControler& c = Controler();
    c.BorderScript(140, rows, u"#"_s + item);
    c.BorderScript(510, rows, script);
    c.BorderLabel(90, rows, article);
}

// Opens an item whose cell spans several script rows. rows is the height of the whole item and
// must equal the sum of the rows added up to its end: AddSignBoardSection opens 9 and fills them
// with 2 + 7.
void TCAM5Base::BeginItem(int rows, const QString& item)
{
    TEBookControler& c = Controler();
    c.BorderLabel(140, rows, item);
    // Keeps the following rows to the right of the item cell until EndItem or EndItem2 pops it.
    c.Push();
}

// One requirement with its own article inside an open item. It covers 600 of the 740; the item
// cell to its left supplies the other 140.
void TCAM5Base::AddScriptRow(int rows, const QString& script, const QString& article)
{
    TEBookControler& c = Controler();
    c.BorderScript(510, rows, script);
    c.BorderLabel(90, rows, article);
}

// Writes the last row and closes the item in one call. Calling EndItem2 after it would pop a
// second time.
void TCAM5Base::EndItem(int rows, const QString& script, const QString& article)
{
    AddScriptRow(rows, script, article);
    Controler().Pop();
}

// Pairs with AddScriptRow2 and EndItem2. It opens the item exactly as BeginItem does; the
// difference between the two sets lies in how they end.
void TCAM5Base::BeginItem2(int rows, const QString& item)
{
    BeginItem(rows, item);
}

void TCAM5Base::AddScriptRow2(int rows, const QString& script, const QString& article)
{
    AddScriptRow(rows, script, article);
}

// Only closes the item and draws nothing, so the last row must already have been written with
// AddScriptRow2.
void TCAM5Base::EndItem2()
{
    Controler().Pop();
}

// A complete row inside a side cell: 120 + 510 + 90 = 720, which with the 20 of BeginSide fills
// the 740.
void TCAM5Base::AddSubItemRow(int rows, const QString& subItem, const QString& script, const QString& article)
{
    TEBookControler& c = Controler();
    c.BorderLabel(120, rows, subItem);
    c.BorderScript(510, rows, script);
    c.BorderLabel(90, rows, article);
}

// Starts a run of sub-rows that share one article cell. The run must be closed by EndSubRows,
// which uses the position saved and the height counted here.
void TCAM5Base::BeginSubRows(int rows, const QString& subItem, const QString& script)
{
    TEBookControler& c = Controler();
    c.BorderLabel(120, rows, subItem);
    c.BorderScript(510, rows, script);
    // Saved after the script cell and before the line feed, so it marks the top of the article
    // column. Saving it after the feed would place the article cell one row too low.
    c.StackPushXY();
    c.LineFeed(rows);
    // Assigned, not added, so a new run starts its count afresh. There is one counter per page,
    // which means runs cannot be nested.
    FCode42Line = rows;
}

// A middle row of the run. It feeds its own line and adds its height to FCode42Line, so the caller
// does neither.
void TCAM5Base::AddSubRow(int rows, const QString& subItem, const QString& script)
{
    TEBookControler& c = Controler();
    c.BorderLabel(120, rows, subItem);
    c.BorderScript(510, rows, script);
    c.LineFeed(rows);
    FCode42Line += rows;
}

// Adds the last row first, so that its height is in the total, then returns to the saved corner
// for the article. In AddHighRackSection the count goes 1, 1 + 3 = 4, 4 + 1 = 5, and the article
// cell is 5 rows high.
void TCAM5Base::EndSubRows(int rows, const QString& subItem, const QString& script, const QString& article)
{
    AddSubRow(rows, subItem, script);
    TEBookControler& c = Controler();
    c.StackPopXY();
    c.BorderLabel(90, FCode42Line, article);
}

// Opens the narrow cell at the left of a section; rows must equal the height of everything drawn
// before EndSide. The 20 here and the 120 of the sub-item together take the place of the 140 wide
// item cell.
void TCAM5Base::BeginSide(int rows, const QString& caption, SideBox box)
{
    TEBookControler& c = Controler();
    if (box == WithCheckBox) {
        // The check box mark takes the first line and the caption runs downwards, one character to
        // a line: 架臺 becomes ##, 架, 臺. The cell therefore needs at least one row more than the
        // caption has characters.
        QString script = u"##"_s + u'\n';
        for (const QChar ch : caption)
            script += ch + u'\n';
        c.BorderScript(20, rows, script);
    } else {
        c.BorderLabel(20, rows, caption);
    }
    c.Push();
}

// Ends only the indentation set by BeginSide. The article must have been drawn before, for
// instance by EndSubRows.
void TCAM5Base::EndSide()
{
    Controler().Pop();
}

// --- rows of the open-space sections ------------------------------------------------------------

void TCAM5Base::AddRowC()
{
    // Opens the open-space tables. Like the other shared rows below, it covers 120 + 510 beside
    // the side cell and leaves the article column free, and it feeds no line: the caller must feed
    // 4 rows, after saving the corner if this is the first row.
    TEBookControler& c = Controler();
    c.BorderLabel(120, 4, u"計算方式"_s);
    c.BorderScript(510, 4,
                   u"1.自場所外牆或相當於該外牆之設施外側起算。\n"
                   u"2.以水平距離計算。\n"
                   u"3.依法應設置超過3公尺保留空地寬度之場所，其保留空地面臨海洋、\n"
                   u"\u3000湖泊、水堰或河川者，得縮減為3公尺。"_s);
}

// Three rows high because of the three lines in the left cell, though the requirement has two. The
// indoor table words the same rule in two rows of its own, and the peroxide table uses # marks.
void TCAM5Base::AddRowA1()
{
    TEBookControler& c = Controler();
    c.BorderScript(120, 3,
                   u"□製造、儲存或\n"
                   u"處理場所\n"
                   u"相鄰設置"_s);
    c.BorderScript(510, 3,
                   u"□同一廠區內製造、儲存或處理場所相鄰設置時，其相互間之保留空地，\n"
                   u"\u3000應取二者中保留空地寬度較大者。"_s);
}

// Used by the tables drawn through OpenSpaceFrame, which mark choices with □. The caller feeds 2
// rows.
void TCAM5Base::AddRowL1()
{
    TEBookControler& c = Controler();
    c.BorderLabel(120, 2, u"土地所有權或使用權"_s);
    c.BorderScript(510, 2, u"□以具有土地所有權或土地使用權者為限。"_s);
}

// The # marked twin of AddRowL1 for the indoor and peroxide tables. A change to the wording has to
// be made in both.
void TCAM5Base::AddRowL2()
{
    TEBookControler& c = Controler();
    c.BorderLabel(120, 2, u"土地所有權或使用權"_s);
    c.BorderScript(510, 2, u"#以具有土地所有權或土地使用權者為限。"_s);
}

// Five lines in five rows; the caller feeds 5. AddRowG2 holds the same rule with # marks and
// different line breaks.
void TCAM5Base::AddRowG1()
{
    TEBookControler& c = Controler();
    c.BorderLabel(120, 5, u"地面及其上方"_s);
    c.BorderScript(510, 5,
                   u"□原則上不得有任何建築物或工作物等，但與製程相關之公共危險物\n"
                   u"\u3000品輸送管線及同一事業單位內之水系統管線、非輸送公共危險物品\n"
                   u"\u3000管線及電氣線路(含前揭管線支撐架)等，不在此限。\n"
                   u"□消防幫浦、發電機設備等，不可設置於保留空地內。\n"
                   u"□該空地不得供(兼)作其他用途使用。"_s);
}

void TCAM5Base::AddRowG2()
{
    TEBookControler& c = Controler();
    c.BorderLabel(120, 5, u"地面及其上方"_s);
    c.BorderScript(510, 5,
                   u"#原則上不得有任何建築物或工作物等，但與製程相關之公共危險物品#\n"
                   u"\u3000輸送管線及同一事業單位內之水系統管線、非輸送公共危險物品管線\n"
                   u"\u3000及電氣線路(含前揭管線支撐架)等，不在此限。\n"
                   u"#消防幫浦、發電機設備等，不可設置於保留空地內。#\n"
                   u"#該空地不得供(兼)作其他用途使用。#"_s);
}

// --- open space ---------------------------------------------------------------------------------

template <class Rows>
void TCAM5Base::OpenSpaceFrame(const QString& side, int rows, const QString& ART, Rows ownRows)
{
    // Common frame of the three fixed open-space tables. rows counts the whole table including the
    // four of AddRowC, so ownRows has to draw and feed exactly rows - 4.
    TEBookControler& c = Controler();
    c.BorderLabel(20, rows, side);
    c.Push();
    AddRowC();
    // Marks the top of the article column, to the right of the first row. ownRows may push and pop
    // for itself, but must leave both stacks as it found them, or the article cell lands
    // elsewhere.
    c.StackPushXY();
    c.LineFeed(4);
    ownRows(c);
    c.Pop();
    c.StackPopXY();
    c.BorderLabel(90, rows, ART);
}

void TCAM5Base::AddOutdoorOpenSpace(const QString& ART)
{
    // The 17 rows are 4 for AddRowC, 3 for the quantity table, then 3, 2 and 5 for the shared
    // rows. Three columns of 170 make up the 510; a site at 60 times the controlled quantity falls
    // in the middle one, with 6 metres or more.
    OpenSpaceFrame(u"圍欄四周保留空地"_s, 17, ART, [this](TEBookControler& c) {
        c.BorderLabel(120, 1, u"管制量"_s);
        c.BorderScript(170, 1, u"□未達50倍"_s);
        c.BorderScript(170, 1, u"□50倍以上未達200倍"_s);
        c.BorderScript(170, 1, u"□200倍以上"_s);
        c.LineFeed(1);
        c.BorderLabel(120, 1, u"法定"_s);
        c.BorderLabel(170, 1, u"3公尺以上"_s);
        c.BorderLabel(170, 1, u"6公尺以上"_s);
        c.BorderLabel(170, 1, u"10公尺以上"_s);
        c.LineFeed(1);
        c.BorderLabel(120, 1, u"設計"_s);
        c.BorderScript(170, 1, Metres60());
        c.BorderScript(170, 1, Metres60());
        c.BorderScript(170, 1, Metres60());
        c.LineFeed(1);
        AddRowA1();
        c.LineFeed(3);
        AddRowL1();
        c.LineFeed(2);
        AddRowG1();
        c.LineFeed(5);
    });
}

void TCAM5Base::AddLowRiseOpenSpace(const QString& ART)
{
    // The 19 rows are 4 + 2 + 3 + 3 + 2 + 5. Up to 6 metres of building height no open space is
    // needed; above that, up to 20 metres, the quantity decides, so 25 times falls in the last
    // column with 2 metres or more.
    OpenSpaceFrame(u"保留空地"_s, 19, ART, [this](TEBookControler& c) {
        c.BorderScript(120, 2,
                       u"□建築物高度\n"
                       u"不得超過6公尺"_s);
        c.BorderLabel(510, 2, u"免設"_s);
        c.LineFeed(2);
        c.BorderScript(120, 3,
                       u"□建築物高度\n"
                       u"超過6公尺\n"
                       u"在20公尺以下"_s);
        // Holds the three quantity rows beside the height cell. Their columns 90 + 130 + 140 + 150
        // again make 510, so the right edge stays in line.
        c.Push();
        c.BorderLabel(90, 1, u"管制量"_s);
        c.BorderScript(130, 1, u"□未達5倍"_s);
        c.BorderScript(140, 1, u"□5倍以上未達20倍"_s);
        c.BorderScript(150, 1, u"□20倍以上未達50倍"_s);
        c.LineFeed(1);
        c.BorderLabel(90, 1, u"法定"_s);
        c.BorderLabel(130, 1, u"免設"_s);
        c.BorderLabel(140, 1, u"1公尺以上"_s);
        c.BorderLabel(150, 1, u"2公尺以上"_s);
        c.LineFeed(1);
        c.BorderLabel(90, 1, u"設計"_s);
        c.BorderLabel(130, 1, u"免設"_s);
        c.BorderScript(140, 1, Metres60());
        c.BorderScript(150, 1, Metres60());
        c.LineFeed(1);
        // Popped after the third line feed, so the next shared row starts below the block and at
        // the left edge of the table.
        c.Pop();
        AddRowA1();
        c.LineFeed(3);
        AddRowL1();
        c.LineFeed(2);
        AddRowG1();
        c.LineFeed(5);
    });
}

void TCAM5Base::AddHighFlashOpenSpace(const QString& ART)
{
    // The 24 rows are 4 + 2 + 4 + 4 + 3 + 2 + 5. One quantity header serves both construction
    // blocks: at 30 times the quantity the fire-resistant block asks for 1 metre, the other for
    // 1.5.
    OpenSpaceFrame(u"保留空地"_s, 24, ART, [this](TEBookControler& c) {
        c.BorderLabel(120, 2, u"管制量"_s);
        c.BorderScript(120, 2, u"□未達20倍"_s);
        c.BorderScript(130, 2,
                       u"□20倍以上\n"
                       u"未達50倍"_s);
        c.BorderScript(130, 2,
                       u"□50倍以上\n"
                       u"未達200倍"_s);
        c.BorderScript(130, 2, u"□200倍以上"_s);
        c.LineFeed(2);
        // The construction cell is 100 wide and the 法定 and 設計 cells 20, together the 120 of the
        // header's first cell. This keeps the distance columns exactly under their quantities.
        c.BorderScript(100, 4,
                       u"□牆壁、柱\n"
                       u"及地板為\n"
                       u"防火構造"_s);
        c.Push();
        c.BorderLabel(20, 2, u"法定"_s);
        c.BorderLabel(120, 2, u"免設"_s);
        c.BorderLabel(130, 2, u"1公尺以上"_s);
        c.BorderLabel(130, 2, u"2公尺以上"_s);
        c.BorderLabel(130, 2, u"3公尺以上"_s);
        c.LineFeed(2);
        c.BorderLabel(20, 2, u"設計"_s);
        c.BorderLabel(120, 2, u"免設"_s);
        c.BorderScript(130, 2, Metres60());
        c.BorderScript(130, 2, Metres60());
        c.BorderScript(130, 2, Metres60());
        c.LineFeed(2);
        c.Pop();
        c.BorderScript(100, 4,
                       u"□牆壁、柱\n"
                       u"或地板為\n"
                       u"非防火構造"_s);
        c.Push();
        c.BorderLabel(20, 2, u"法定"_s);
        c.BorderLabel(120, 2, u"0.5公尺以上"_s);
        c.BorderLabel(130, 2, u"1.5公尺以上"_s);
        c.BorderLabel(130, 2, u"3公尺以上"_s);
        c.BorderLabel(130, 2, u"5公尺以上"_s);
        c.LineFeed(2);
        c.BorderLabel(20, 2, u"設計"_s);
        // This block has a design editor in the first column too, because 0.5 metres is required
        // there; the fire-resistant block only states 免設.
        c.BorderScript(120, 2, Metres60());
        c.BorderScript(130, 2, Metres60());
        c.BorderScript(130, 2, Metres60());
        c.BorderScript(130, 2, Metres60());
        c.LineFeed(2);
        c.Pop();
        AddRowA1();
        c.LineFeed(3);
        AddRowL1();
        c.LineFeed(2);
        AddRowG1();
        c.LineFeed(5);
    });
}

namespace {

// Heights of the indoor groups 1 to 8, 29 rows in all. Each entry must match what IndoorGroup
// feeds for that group, since the side and article cells are sized from here.
constexpr int kIndoorGroupRows[] = {4, 2, 4, 4, 6, 2, 2, 5};
// The same for PeroxideGroup, groups 1 to 7, 27 rows in all. Group 3 has 5 because its legal
// distances take three rows and its design values two.
constexpr int kPeroxideGroupRows[] = {4, 4, 5, 4, 3, 2, 5};

// Adds the heights of first to last, both included and counted from 1. For the peroxide groups 3
// to 5 that is 5 + 4 + 3 = 12. The range is not checked here, so callers check it before.
template <std::size_t N>
int GroupRows(const int (&heights)[N], int first, int last)
{
    int rows = 0;
    for (int g = first; g <= last; ++g)
        rows += heights[g - 1];
    return rows;
}

}  // namespace

// The groups call this between the last cell of their first row and its line feed, the one moment
// when the cursor stands at the top of the article column.
void TCAM5Base::SaveCornerIf(bool saveCorner)
{
    if (saveCorner)
        Controler().StackPushXY();
}

// Draws a run of groups as a closed table with its own side and article cells, so the table can be
// split: groups 1 to 4 take 14 rows and 5 to 8 the other 15.
void TCAM5Base::AddIndoorOpenSpace(int first, int last, const QString& ART)
{
    // Must come first: the throw keeps GroupRows from reading outside the array and leaves no
    // half-drawn table behind.
    if (first < 1 || last > 8 || first > last)
        LayoutFault(QStringLiteral("open-space groups %1 to %2 do not exist").arg(first).arg(last));
    TEBookControler& c = Controler();
    const int rows = GroupRows(kIndoorGroupRows, first, last);
    c.BorderLabel(20, rows, u"保留空地"_s);
    c.Push();
    for (int g = first; g <= last; ++g)
        IndoorGroup(g, g == first);
    c.Pop();
    c.StackPopXY();
    c.BorderLabel(90, rows, ART);
}

// Draws one group and feeds its full height, so the next can follow directly. A number outside 1
// to 8 would draw nothing; AddIndoorOpenSpace rules that out.
void TCAM5Base::IndoorGroup(int group, bool saveCorner)
{
    TEBookControler& c = Controler();
    switch (group) {
        case 1:
            AddRowC();
            SaveCornerIf(saveCorner);
            c.LineFeed(4);
            break;
        case 2:
            // The six quantity columns 80, 80, 85, 85, 85 and 95 make 510. Groups 3 and 4 repeat
            // these widths, so a change here has to be made there as well.
            c.BorderLabel(120, 2, u"管制量"_s);
            c.BorderScript(80, 2, u"#未達5倍"_s);
            c.BorderScript(80, 2,
                           u"#5倍以上\n"
                           u"未達10倍"_s);
            c.BorderScript(85, 2,
                           u"#10倍以上\n"
                           u"未達20倍"_s);
            c.BorderScript(85, 2,
                           u"#20倍以上\n"
                           u"未達50倍"_s);
            c.BorderScript(85, 2,
                           u"#50倍以上\n"
                           u"未達200倍"_s);
            c.BorderScript(95, 2, u"#200倍以上"_s);
            SaveCornerIf(saveCorner);
            c.LineFeed(2);
            break;
        case 3:
            // Fire-resistant construction. Read against group 2, 15 times the quantity falls in
            // the third column and asks for 2 metres, and for 3 metres in group 4.
            c.BorderScript(100, 4,
                           u"#牆壁、柱\n"
                           u"及地板為\n"
                           u"防火構造"_s);
            c.Push();
            c.BorderLabel(20, 2, u"法定"_s);
            c.BorderLabel(80, 2, u"免設"_s);
            c.BorderLabel(80, 2, u"1公尺以上"_s);
            c.BorderLabel(85, 2, u"2公尺以上"_s);
            c.BorderLabel(85, 2, u"3公尺以上"_s);
            c.BorderLabel(85, 2, u"5公尺以上"_s);
            c.BorderLabel(95, 2, u"10公尺以上"_s);
            // When the table starts with this group, the corner lies beside the legal row and not
            // after the whole block, as the article cell begins level with the construction cell.
            SaveCornerIf(saveCorner);
            c.LineFeed(2);
            c.BorderLabel(20, 2, u"設計"_s);
            c.BorderLabel(80, 2, u"免設"_s);
            c.BorderScript(80, 2, Metres40());
            c.BorderScript(85, 2, Metres40());
            c.BorderScript(85, 2, Metres40());
            c.BorderScript(85, 2, Metres40());
            c.BorderScript(95, 2, Metres40());
            c.LineFeed(2);
            c.Pop();
            break;
        case 4:
            c.BorderScript(100, 4,
                           u"#牆壁、柱\n"
                           u"或地板為非\n"
                           u"防火構造"_s);
            c.Push();
            c.BorderLabel(20, 2, u"法定"_s);
            c.BorderLabel(80, 2,
                          u"0.5公尺\n"
                          u"以上"_s);
            c.BorderLabel(80, 2,
                          u"1.5公尺\n"
                          u"以上"_s);
            c.BorderLabel(85, 2,
                          u"3公尺\n"
                          u"以上"_s);
            c.BorderLabel(85, 2,
                          u"5公尺\n"
                          u"以上"_s);
            c.BorderLabel(85, 2,
                          u"10公尺\n"
                          u"以上"_s);
            c.BorderLabel(95, 2,
                          u"15公尺\n"
                          u"以上"_s);
            SaveCornerIf(saveCorner);
            c.LineFeed(2);
            c.BorderLabel(20, 2, u"設計"_s);
            c.BorderScript(80, 2, Metres40());
            c.BorderScript(80, 2, Metres40());
            c.BorderScript(85, 2, Metres40());
            c.BorderScript(85, 2, Metres40());
            c.BorderScript(85, 2, Metres40());
            c.BorderScript(95, 2, Metres40());
            c.LineFeed(2);
            c.Pop();
            break;
        case 5:
            c.BorderScript(120, 6,
                           u"#同一建築基地\n"
                           u"相鄰設置"_s);
            c.BorderScript(510, 6,
                           u"#儲存量超過管制量20倍之室內儲存場所，與其他儲存場所間之保留空\n"
                           u"\u3000寬地度，得縮減至上開規定寬度之1/3，最小以3公尺為限。\n"
                           u"#設置二個以上相鄰儲存第一類公共危險物品之氯酸鹽類、過氯酸鹽類\n"
                           u"\u3000、硝酸鹽類、第二類公共危險物品之硫磺、鐵粉、金屬粉、鎂、第五\n"
                           u"\u3000類公共危險物品之硝酸酯類、硝基化合物或含有任一種成分物品之儲\n"
                           u"\u3000存場所，其場所間保留空地寬度，得縮減至50公分。"_s);
            SaveCornerIf(saveCorner);
            c.LineFeed(6);
            break;
        case 6:
            // Written out here instead of calling AddRowA1, since this version has two rows and #
            // marks. Its height of 2 is the sixth entry of kIndoorGroupRows.
            c.BorderScript(120, 2,
                           u"#製造、儲存或\n"
                           u"處理場所相鄰設置"_s);
            c.BorderScript(510, 2,
                           u"#同一廠區內製造、儲存或處理場所相鄰設置時，其相互間之保留空地\n"
                           u"\u3000，應取二者中保留空地寬度較大者。"_s);
            SaveCornerIf(saveCorner);
            c.LineFeed(2);
            break;
        case 7:
            AddRowL2();
            SaveCornerIf(saveCorner);
            c.LineFeed(2);
            break;
        case 8:
            AddRowG2();
            SaveCornerIf(saveCorner);
            c.LineFeed(5);
            break;
    }
}

// Works like AddIndoorOpenSpace, with its own heights and groups 1 to 7. Groups 1 to 4 give 17
// rows and 5 to 7 the other 10.
void TCAM5Base::AddPeroxideOpenSpace(int first, int last, const QString& ART)
{
    if (first < 1 || last > 7 || first > last)
        LayoutFault(QStringLiteral("open-space groups %1 to %2 do not exist").arg(first).arg(last));
    TEBookControler& c = Controler();
    const int rows = GroupRows(kPeroxideGroupRows, first, last);
    c.BorderLabel(20, rows, u"保留空地"_s);
    c.Push();
    for (int g = first; g <= last; ++g)
        PeroxideGroup(g, g == first);
    c.Pop();
    c.StackPopXY();
    c.BorderLabel(90, rows, ART);
}

// Same contract as IndoorGroup: draw the group, save the corner in its first row if asked, and
// feed as many rows as kPeroxideGroupRows states.
void TCAM5Base::PeroxideGroup(int group, bool saveCorner)
{
    TEBookControler& c = Controler();
    // The design row under the legal distances: nine editors 40 over 公尺.
    auto designRow = [&c] {
        // Starts with the 設計 cell and relies on the caller's Push to stand right of the wall cell.
        // It feeds its own 2 rows, so the groups add no line feed after it.
        c.BorderLabel(20, 2, u"設計"_s);
        // Six columns of 55 and three of 60 make 330 + 180 = 510, the same split as in the
        // quantity header and the legal rows.
        for (int i = 0; i < 6; ++i)
            c.BorderScript(55, 2, Metres40Below());
        for (int i = 0; i < 3; ++i)
            c.BorderScript(60, 2, Metres40Below());
        c.LineFeed(2);
    };
    switch (group) {
        case 1:
            AddRowC();
            SaveCornerIf(saveCorner);
            c.LineFeed(4);
            break;
        case 2:
            // Nine quantity columns, read together with groups 3 and 4: 50 times falls in the
            // fifth, which asks for 10 metres with a retaining wall and 30 without.
            c.BorderLabel(120, 4, u"管制量"_s);
            c.BorderLabel(55, 4,
                          u"未達\n"
                          u"5倍"_s);
            c.BorderLabel(55, 4,
                          u"5倍\n"
                          u"以上\n"
                          u"未達\n"
                          u"10倍"_s);
            c.BorderLabel(55, 4,
                          u"10倍\n"
                          u"以上\n"
                          u"未達\n"
                          u"20倍"_s);
            c.BorderLabel(55, 4,
                          u"20倍\n"
                          u"以上\n"
                          u"未達\n"
                          u"40倍"_s);
            c.BorderLabel(55, 4,
                          u"40倍\n"
                          u"以上\n"
                          u"未達\n"
                          u"60倍"_s);
            c.BorderLabel(55, 4,
                          u"60倍\n"
                          u"以上\n"
                          u"未達\n"
                          u"90倍"_s);
            c.BorderLabel(60, 4,
                          u"90倍\n"
                          u"以上\n"
                          u"未達\n"
                          u"150倍"_s);
            c.BorderLabel(60, 4,
                          u"150倍\n"
                          u"以上\n"
                          u"未達\n"
                          u"300倍"_s);
            c.BorderLabel(60, 4,
                          u"300倍\n"
                          u"以上"_s);
            SaveCornerIf(saveCorner);
            c.LineFeed(4);
            break;
        case 3:
            c.BorderScript(100, 5,
                           u"□周圍設置\n"
                           u"擋牆"_s);
            c.Push();
            // Three rows instead of two, because values such as 6.5 put number, unit and 以上 on
            // separate lines.
            c.BorderLabel(20, 3, u"法定"_s);
            c.BorderLabel(55, 3,
                          u"3公尺\n"
                          u"以上"_s);
            c.BorderLabel(55, 3,
                          u"5公尺\n"
                          u"以上"_s);
            c.BorderLabel(55, 3,
                          u"6.5\n"
                          u"公尺\n"
                          u"以上"_s);
            c.BorderLabel(55, 3,
                          u"8公尺\n"
                          u"以上"_s);
            c.BorderLabel(55, 3,
                          u"10公尺\n"
                          u"以上"_s);
            c.BorderLabel(55, 3,
                          u"11.5\n"
                          u"公尺\n"
                          u"以上"_s);
            c.BorderLabel(60, 3,
                          u"13公尺\n"
                          u"以上"_s);
            c.BorderLabel(60, 3,
                          u"15公尺\n"
                          u"以上"_s);
            c.BorderLabel(60, 3,
                          u"16.5\n"
                          u"公尺\n"
                          u"以上"_s);
            SaveCornerIf(saveCorner);
            c.LineFeed(3);
            designRow();
            c.Pop();
            break;
        case 4:
            c.BorderScript(100, 4,
                           u"□周圍未設置\n"
                           u"擋牆"_s);
            c.Push();
            c.BorderLabel(20, 2, u"法定"_s);
            c.BorderLabel(55, 2,
                          u"10公尺\n"
                          u"以上"_s);
            c.BorderLabel(55, 2,
                          u"15公尺\n"
                          u"以上"_s);
            c.BorderLabel(55, 2,
                          u"20公尺\n"
                          u"以上"_s);
            c.BorderLabel(55, 2,
                          u"25公尺\n"
                          u"以上"_s);
            c.BorderLabel(55, 2,
                          u"30公尺\n"
                          u"以上"_s);
            c.BorderLabel(55, 2,
                          u"35公尺\n"
                          u"以上"_s);
            c.BorderLabel(60, 2,
                          u"40公尺\n"
                          u"以上"_s);
            c.BorderLabel(60, 2,
                          u"45公尺\n"
                          u"以上"_s);
            c.BorderLabel(60, 2,
                          u"50公尺\n"
                          u"以上"_s);
            SaveCornerIf(saveCorner);
            c.LineFeed(2);
            designRow();
            c.Pop();
            break;
        case 5:
            c.BorderScript(120, 3,
                           u"#製造、儲存或\n"
                           u"處理場所\n"
                           u"相鄰設置"_s);
            c.BorderScript(510, 3,
                           u"#同一廠區內製造、儲存或處理場所相鄰設置時，其相互間之保留空地\n"
                           u"\u3000，應取二者中保留空地寬度較大者。"_s);
            SaveCornerIf(saveCorner);
            c.LineFeed(3);
            break;
        case 6:
            AddRowL2();
            SaveCornerIf(saveCorner);
            c.LineFeed(2);
            break;
        case 7:
            AddRowG2();
            SaveCornerIf(saveCorner);
            c.LineFeed(5);
            break;
    }
}

// --- safety distance ----------------------------------------------------------------------------

void TCAM5Base::AddSafetyDistance(const QString& ART, Exemption exemption)
{
    // The whole section, with one item cell and one article cell over all rows. The exemption
    // makes the item a choice and adds a row at the top for it.
    TEBookControler& c = Controler();
    const bool exempt = exemption == WithExemption;
    // 15 rows of rules, 1 header and 4 directions make 20; the exemption row makes 21.
    const int rows = exempt ? 21 : 20;
    if (exempt)
        c.BorderScript(140, rows, u"□安全距離"_s);
    else
        c.BorderLabel(140, rows, u"安全距離"_s);
    c.Push();
    if (exempt) {
        c.BorderScript(510, 1, u"□儲存數量未達管制量20倍者，免設。"_s);
        // With the exemption, its one-line row is the first of the section, so the corner is saved
        // here and not after the rules.
        c.StackPushXY();
        c.LineFeed(1);
    }
    c.BorderScript(510, 15,
                   u"1.自場所外牆或相當於該外牆之設施外側起算。\n"
                   u"2.以水平距離計算。\n"
                   u"3.設有擋牆者，得減半計算之：\n"
                   u"\u30001)設置位置：\n"
                   u"\u3000\u3000#距離場所外牆或相當於該外牆之設施外側2公尺以上。#\n"
                   u"\u30002)厚(斜)度、種類：\n"
                   u"\u3000\u3000#15公分以上之鋼筋或鋼骨混凝土牆。#\n"
                   u"\u3000\u3000#20公分以上之鋼筋或鋼骨補強空心磚牆。#\n"
                   u"\u3000\u3000#堆高斜度不超過60度之土堤。#\n"
                   u"\u30003)高度：能有效阻隔延燒。\n"
                   u"4.得涵蓋廠區外之公用馬路、海洋、河川及湖泊等永久性空地，但不宜\n"
                   u"\u3000涵蓋私人土地。\n"
                   u"5.倘涵蓋私人土地時，應考量日後該土地興建建物時，亦能透過保安措\n"
                   u"\u3000施(如設置擋牆等)，使該場所仍符合規定。\n"
                   u"6.設計安全距離如下："_s);
    // Without the exemption the rules are the first row. Exactly one of the two saves runs, which
    // the single StackPopXY below depends on.
    if (!exempt)
        c.StackPushXY();
    c.LineFeed(15);
    // The columns 40, 125, 100, 125 and 120 make the 510 of the requirement column. The loop below
    // repeats the same widths.
    c.BorderLabel(40, 1, u"方位"_s);
    c.BorderLabel(125, 1, u"設計安全距離"_s);
    c.BorderLabel(100, 1, u"擋牆"_s);
    c.BorderLabel(125, 1, u"擋牆高度"_s);
    c.BorderLabel(120, 1, u"周圍私人土地"_s);
    for (const QString& direction : {u"東側"_s, u"西側"_s, u"南側"_s, u"北側"_s}) {
        // Fed before each direction, so the first feed leaves the header row. None is needed after
        // the last, because the position is then taken from the stack.
        c.LineFeed(1);
        c.BorderLabel(40, 1, direction);
        c.BorderScript(125, 1, u"        公尺"_s);
        c.BorderScript(100, 1, u"#有##無#"_s);
        c.BorderScript(125, 1, u"        公尺"_s);
        c.BorderScript(120, 1, u"#有##無#"_s);
    }
    c.StackPopXY();
    c.BorderLabel(90, rows, ART);
    c.Pop();
}

// --- sections built from the row builders -------------------------------------------------------

void TCAM5Base::AddTankDrainRow(const QString& ART)
{
    AddItemRow(3, u"儲槽之排水管"_s,
               u"□應設在槽壁。\n"
               u"□排水管與儲槽之連接部分，於發生地震或地盤下陷時，無受損之\n"
               u"\u3000虞者，得設在儲槽底部。"_s,
               ART);
}

void TCAM5Base::AddTankValveRow(const QString& ART)
{
    AddItemRow(2, u"儲槽閥"_s, u"□應為鑄鋼或具有同等以上性能之材質，且不得有洩漏之情形。"_s, ART);
}

void TCAM5Base::AddBuildingUseRow()
{
    // The article is fixed here and not a parameter, as this row quotes one particular provision.
    AddItemRow(2, u"建築物型態及用途"_s, u"□牆壁、柱及地板均為防火構造建築物之一部分供作室內儲存場所使用"_s,
               u"辦法第23條本文及第1款"_s);
}

void TCAM5Base::AddLightingRow(const QString& ART)
{
    AddItemRow(2, u"採光及照明設備"_s,
               u"#應符合「勞工安全衛生設施規則」第12章第4節採光及照明相關規定。#\n"
               u"#已設有充分照明設備者，得免設採光設備。#"_s,
               ART);
}

void TCAM5Base::AddVentilationRow(const QString& ART)
{
    AddItemRow(2, u"通風設備"_s, u"□應符合「勞工安全衛生設施規則」第12章第3節通風及換氣相關規定"_s, ART);
}

// Three-row form that also lets exhaust equipment count as ventilation; AddVentilationRow holds
// the general rule alone.
void TCAM5Base::AddVentilationRow3(const QString& ART)
{
    AddItemRow(3, u"通風設備"_s,
               u"□應符合「勞工安全衛生設施規則」第12章第3節通風及換氣相關規定。#\n"
               u"□如藉由排出設備可有效置換場所內部空氣，而且無溫度上升之虞者，\n"
               u"\u3000得兼作通風設備。"_s,
               ART);
}

// Like AddVentilationRow3 but with # marks and a fixed article, so changes to the wording concern
// both.
void TCAM5Base::AddVentilationRow21()
{
    AddItemRow(3, u"通風設備"_s,
               u"#應符合「勞工安全衛生設施規則」第12章第3節通風及換氣相關規定。\n"
               u"#如藉由排出設備可有效置換場所內部空氣，而且無溫度上升之虞者，\n"
               u"\u3000得兼作通風設備。"_s,
               u"辦法第21條第13款"_s);
}

// Joins the ventilation rule, the fire damper rule and the exhaust alternative.
// AddExhaustSection23 repeats the damper wording under the same article; keep the two in step.
void TCAM5Base::AddVentilationRow23()
{
    AddItemRow(8, u"通風設備"_s,
               u"□應符合「勞工安全衛生設施規則」第12章第3節通風及換氣相關規定。\n"
               u"□應設置防火閘門。管路以不燃材料建造，或內部設置撒水頭防護，或\n"
               u"\u3000設置具有同等以上防護性能之措施者(如管路未貫穿建築物內部構造，\n"
               u"\u3000直接貫穿外牆並連通至屋外空氣流通處，且該場所之建築物外牆無\n"
               u"\u3000延燒之虞者)，不在此限。\n"
               u"□如藉由排出設備可有效置換場所內部空氣，而且無溫度上升之虞者，\n"
               u"\u3000得兼作通風設備。"_s,
               u"辦法第23條第2款"_s);
}

void TCAM5Base::AddVentDeviceRow(const QString& ART)
{
    // Drawn as a check item because the requirement holds only for class 5 materials that may
    // decompose or ignite as they warm; the item can thus be left unticked.
    AddCheckItemRow(3, u"通風裝置等"_s,
                    u"□儲存第五類公共危險物品有因溫度上升而引起分解、著火之虞者，其\n"
                    u"\u3000儲存倉庫應設置通風裝置、空調裝置或維持內部溫度在該物品自燃溫\n"
                    u"\u3000度以下之裝置。"_s,
                    ART);
}

void TCAM5Base::AddLightningRow(const QString& ART)
{
    AddCheckItemRow(4, u"避雷設備"_s,
                    u"□儲存量達管制量10倍以上應予設置，並符合CNS12872【建築物等用避\n"
                    u"\u3000雷設備(避雷針)】規定，或以接地方式達同等以上防護性能者。\n"
                    u"□但因周圍環境，無致生危險之虞者(如場所周圍已設有避雷設備，且在\n"
                    u"\u3000其保護範圍內)，不在此限。"_s,
                    ART);
}

// The variant for buildings over 6 and up to 20 metres high. The added height condition moves the
// line breaks and makes it five rows where AddLightningRow has four.
void TCAM5Base::AddLightningRow5(const QString& ART)
{
    AddCheckItemRow(5, u"避雷設備"_s,
                    u"□建築物高度超過6公尺在20公尺以下者，儲存量達管制量10\n"
                    u"\u3000倍以上應予設置，並符合CNS12872【建築物等用避雷設備(避\n"
                    u"\u3000雷針)】規定，或以接地方式達同等以上防護性能者。\n"
                    u"□但因周圍環境，無致生危險之虞者(如場所周圍已設有避雷設\n"
                    u"\u3000備，且在其保護範圍內)，不在此限。"_s,
                    ART);
}

// The signboard rule as a row of its own. Use this or AddSignBoardSection on a page, since both
// contain the same text.
void TCAM5Base::AddSignBoardRow()
{
    AddItemRow(7, u"標示板"_s, SignBoardText(), u"辦法第19條"_s);
}

void TCAM5Base::AddSignBoardSection()
{
    // Nine rows: 2 for the notice rule and 7 for the signboard rule. Each has its own article, so
    // the item calls are used and not the sub-row calls with their shared article.
    BeginItem(9, u"標示板"_s);
    AddScriptRow(2, u"#應在明顯處所標示有關消防之必要事項。"_s, u"辦法第17條第2款"_s);
    EndItem(7, SignBoardText() + u'\n', u"辦法第19條"_s);
}

void TCAM5Base::AddRackSection(const QString& ART)
{
    // 4 rows for the side cell, 1 + 3 for the sub-rows. The article cell takes its height from the
    // sub-rows, so a changed sub-row only needs this number adapted.
    BeginSide(4, u"架臺"_s, WithCheckBox);
    BeginSubRows(1, u"材質等"_s, u"#不燃材料建造，並定著在堅固之基礎上。"_s);
    EndSubRows(3, u"構造"_s,
               u"#架臺及其附屬設備，應能負載所儲存物品之重量並承受地震所造成之\n"
               u"\u3000影響。\n"
               u"#設置防止儲放物品掉落之裝置。"_s,
               ART);
    EndSide();
}

// Adds a height limit with a blank for the design height to the rack rules, hence 1 + 3 + 1 = 5
// rows and a middle row through AddSubRow.
void TCAM5Base::AddHighRackSection(const QString& ART)
{
    BeginSide(5, u"架臺"_s, WithCheckBox);
    BeginSubRows(1, u"材質等"_s, u"□不燃材料建造，並定著在堅固之基礎上。"_s);
    AddSubRow(3, u"構造"_s,
              u"□架臺應能負載其附屬設備及所儲存物品之重量，並承受風力、地震等\n"
              u"\u3000造成之影響。\n"
              u"□設置防止儲放物品掉落之裝置。"_s);
    EndSubRows(1, u"高度"_s, u"□不得超過6公尺(設計高度：      公尺)。"_s, ART);
    EndSide();
}

void TCAM5Base::AddExhaustSection(const QString& ART)
{
    // Written out cell by cell because its side cell is 40 wide and its sub-item 100, not the 20
    // and 120 of BeginSide and the sub-row calls. The sum is still 140.
    TEBookControler& c = Controler();
    c.BorderScript(40, 4,
                   u"#排#\n"
                   u"\u3000出\n"
                   u"\u3000設\n"
                   u"\u3000備"_s);
    c.Push();
    c.BorderLabel(100, 2, u"設置場所"_s);
    c.BorderScript(510, 2, u"儲存閃火點未達70℃之第四類，且有積存可燃性蒸氣之虞者。"_s);
    c.StackPushXY();
    c.LineFeed(2);
    c.BorderLabel(100, 2, u"功能"_s);
    c.BorderScript(510, 2,
                   u"□應符合「勞工安全衛生設施規則」第12章第3節通風及換氣相關規定\n"
                   u"□將蒸氣有效排至屋簷以上或室外距地面4公尺以上高處。"_s);
    // No line feed is needed after the second row: the cursor goes back to the saved corner, and
    // the article cell spans 2 + 2 rows.
    c.Pop();
    c.StackPopXY();
    c.BorderLabel(90, 4, ART);
}

void TCAM5Base::AddExhaustSection23()
{
    // The function row states six lines of requirements: it is six rows high (not three), so
    // that its lines stay in their cell, and the side cell, with its check box and four
    // characters, is as high as its two rows.
    BeginSide(7, u"排出設備"_s, WithCheckBox);
    // Here the condition has a check box of its own, while AddExhaustSection states it as plain
    // text.
    BeginSubRows(1, u"設置場所"_s, u"□儲存閃火點未達70℃之第四類，且有積存可燃性蒸氣之虞者。"_s);
    EndSubRows(6, u"功能"_s,
               u"□應符合「勞工安全衛生設施規則」第12章第3節通風及換氣相關規定。\n"
               u"□將蒸氣有效排至屋簷以上或室外距地面4公尺以上高處。\n"
               u"□應設置防火閘門。管路以不燃材料建造，或內部設置撒水頭防護，或\n"
               u"\u3000設置具有同等以上防護性能之措施者(如管路未貫穿建築物內部構造，\n"
               u"\u3000直接貫穿外牆並連通至屋外空氣流通處，且該場所之建築物外牆無\n"
               u"\u3000延燒之虞者)，不在此限。"_s,
               u"辦法第23條第2款"_s);
    EndSide();
}

void TCAM5Base::AddPipingSection(const QString& ART)
{
    // The 10 rows are 2 for material, 5 for the pressure test, 1 for pipes above ground and 2 for
    // buried ones. Side and article cells both carry the 10, so a changed row height affects both.
    TEBookControler& c = Controler();
    c.BorderLabel(20, 10, u"配管"_s);
    c.Push();
    c.BorderLabel(120, 2, u"材質"_s);
    c.BorderScript(510, 2,
                   u"□應為鋼製或金屬製。\n"
                   u"□鋼製或金屬製配管會造成作業污染者，得設置塑材雙套管。"_s);
    // Marks the top of the article column beside the material row; the three rows below are drawn
    // before it is used.
    c.StackPushXY();
    c.LineFeed(2);
    c.BorderLabel(120, 5, u"耐壓試驗"_s);
    c.BorderScript(510, 5,
                   u"□應經該配管最大常用壓力之1.5倍以上水壓進行耐壓試驗10分鐘，\n"
                   u"\u3000不得洩漏或變形。\n"
                   u"□以水壓進行耐壓試驗確有困難者，得以該配管最大常用壓力之1.1\n"
                   u"\u3000倍以上氣壓進行耐壓試驗。\n"
                   u"□設置塑材雙套管者，其耐壓試驗以內管為限。"_s);
    c.LineFeed(5);
    c.BorderScript(120, 1, u"□設於地上"_s);
    c.BorderScript(510, 1, u"□不得接觸地面，且外部應有防蝕功能。"_s);
    c.LineFeed(1);
    c.BorderScript(120, 2, u"□埋設於地下"_s);
    c.BorderScript(510, 2,
                   u"□外部應有防蝕功能；接合部分，應有可供檢查之措施。\n"
                   u"□以熔接接合者，不在此限。"_s);
    c.StackPopXY();
    c.BorderLabel(90, 10, ART);
    c.Pop();
}

}  // namespace casedesk::books
