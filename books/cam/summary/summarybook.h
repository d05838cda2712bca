#pragma once
// The base of the plan-review book's summary tables (page kinds 1 to 34): the row builders every
// table is written with, and the row blocks several tables share.
//
// A table is a straight sequence of layout calls, read top to bottom like the printed form:
//
//   void TCAM03Frame::CreateControls()
//   {
//       BeginPage(800, u"室內消防栓設備概要表");
//       AddItemHeader();
//       Item(u"種類", 200, [&] { Check(u"第一種消防栓"); Check(u"第二種消防栓"); });
//       AddWaterSourceRows();
//       Group(u"加壓送水裝置", 30, 8, [&] {
//           AddFirePumpRows();
//           ...
//       });
//       AddRemarks(200, 600, 4);
//   }
//
// Item: a caption cell, a bordered cell to the page's right edge holding the contents, then one
// row down. Row: the same without the caption cell (inside a group). Group: a caption cell as tall
// as the rows to its right; its right edge is the line start until the group ends. Cells whose
// widths add up to the page width end their row by the controller's wrap rule.
//
// Element numbers are the stored format of the pages: a builder must never change the number,
// kind or order of the elements it adds.

#include "books/cambook.h"

#include <QStringView>

#include <functional>
#include <utility>

namespace casedesk::books {

class TCAMSummaryBook : public TCAMEBook {
public:
    using TCAMEBook::TCAMEBook;

protected:
    // The caption size of a small group caption; the font returns to 12 points after the cell.
    enum CaptionSize { Pt10 = 10 };

    // The page head: page width, page note (report mode only) and, unless empty, the title line.
    void BeginPage(int nWidth, QStringView aTitle = {});

    // --- cells, labels and elements at the cursor --------------------------------------------
    // A bordered caption cell nWidth pixels wide and nHeight rows high.
    void Cell(QStringView aCaption, int nWidth, int nHeight = 1);
    void Cell(QStringView aCaption, int nWidth, int nHeight, CaptionSize aSize);
    // A text label fitted to its text.
    void Text(QStringView aCaption);
    // Elements: a check box, an inset editor, full-cell editors, a fixed-list combo box, a memo.
    void Check(QStringView aCaption);
    void Edit(int nWidth);
    void Full(int nWidth, int nHeight = 1);
    void Fulls(int nCount, int nWidth, int nHeight = 1);
    void List(int nWidth, QStringView aItems);
    void Memo(int nWidth, int nHeight);
    // A bordered cell holding a mini-script ("#" dialect / "_" dialect).
    void ScriptCell(int nWidth, int nHeight, QStringView aScript);
    void Script2Cell(int nWidth, int nHeight, QStringView aScript);
    // A mini-script without a cell, at the cursor.
    void Script(int nWidth, int nHeight, QStringView aScript);

    // --- rows --------------------------------------------------------------------------------
    // The item header: 項 and 目 across the page width.
    void AddItemHeader();
    template <typename Body>
    void Item(QStringView aCaption, int nWidth, Body&& body);
    template <typename Body>
    void Row(Body&& body);
    template <typename Body>
    void Group(QStringView aCaption, int nWidth, int nHeight, Body&& body);
    template <typename Body>
    void Group(QStringView aCaption, int nWidth, int nHeight, CaptionSize aSize, Body&& body);
    // A bordered cell from the cursor to the page's right edge, nHeight rows high, holding one
    // line per argument, each followed by a line feed.
    template <typename... Lines>
    void ContentCell(int nHeight, Lines&&... lines);
    // The same for a cell nWidth wide.
    template <typename... Lines>
    void LinesCell(int nWidth, int nHeight, Lines&&... lines);
    // A bordered cell drawn without moving the cursor, its contents placed from its top left
    // (between PushXY and PopXY); then the cursor moves right past the cell. The contents must
    // not use the position queue themselves.
    template <typename Body>
    void Box(int nWidth, int nHeight, Body&& body);
    // The remarks caption cell and the remarks memo beside it, nHeight rows (1 element).
    void AddRemarks(int nLabelWidth, int nMemoWidth, int nHeight);

    // --- row blocks of the water-based tables (kinds 3 to 7) ----------------------------------
    // The water source: kind and quantity (7 elements) under a group cell nRows high; andThen
    // adds further rows inside the same group cell (the foam table puts its pump and tank rows
    // there).
    void AddWaterSourceRows(int nRows = 2, const std::function<void()>& andThen = {});
    void AddFirePumpRows();  // 7 elements
    void AddTankRows();      // 5 elements: gravity tank, pressure tank
    void AddPipingRows();    // 8 elements
    void AddWiringRows();    // 7 elements

    // --- rows of the gas and powder tables (kinds 8, 9, 25, 27) ---------------------------------
    void AddProtectionZoneRows();  // 7 elements
    void AddOperationFlowRows();   // 13 elements
    void AddContainerRows();       // 4 elements
    void AddZoneGrid();            // the sheet of eight protection zones, 64 elements
    void AddZoneRow(int nI);       // 8 elements
    void AddGasItemScripts();      // the whole item list of kinds 25 and 27, 61 elements

    // --- rows of the alarm tables (kinds 11 and 13) ---------------------------------------------
    void AddAlarmWiringRows();  // 15 elements

    // --- rows of the exit-sign and emergency-lighting tables (kinds 15 and 23) ------------------
    void AddSignCount(int nHeight);  // 1 element
};

template <typename Body>
void TCAMSummaryBook::Item(QStringView aCaption, int nWidth, Body&& body)
{
    Cell(aCaption, nWidth);
    Row(std::forward<Body>(body));
}

template <typename Body>
void TCAMSummaryBook::Row(Body&& body)
{
    Controler().BorderToEnd(1);
    std::forward<Body>(body)();
    Controler().LineFeed(1);
}

template <typename Body>
void TCAMSummaryBook::Group(QStringView aCaption, int nWidth, int nHeight, Body&& body)
{
    Cell(aCaption, nWidth, nHeight);
    Controler().Push();
    std::forward<Body>(body)();
    Controler().Pop();
}

template <typename Body>
void TCAMSummaryBook::Group(QStringView aCaption, int nWidth, int nHeight, CaptionSize aSize, Body&& body)
{
    Cell(aCaption, nWidth, nHeight, aSize);
    Controler().Push();
    std::forward<Body>(body)();
    Controler().Pop();
}

template <typename... Lines>
void TCAMSummaryBook::ContentCell(int nHeight, Lines&&... lines)
{
    Controler().BorderToEnd(nHeight);
    ((std::forward<Lines>(lines)(), Controler().LineFeed(1)), ...);
}

template <typename... Lines>
void TCAMSummaryBook::LinesCell(int nWidth, int nHeight, Lines&&... lines)
{
    Controler().Border(nWidth, nHeight, false);
    ((std::forward<Lines>(lines)(), Controler().LineFeed(1)), ...);
}

template <typename Body>
void TCAMSummaryBook::Box(int nWidth, int nHeight, Body&& body)
{
    ebook::TEBookControler& c = Controler();
    c.Border(nWidth, nHeight, false);
    c.PushXY();
    std::forward<Body>(body)();
    c.PopXY();
    c.OffSet(nWidth, 0);
}

}  // namespace casedesk::books
