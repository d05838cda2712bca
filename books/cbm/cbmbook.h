#pragma once
// The base of every site-inspection (CBM) page: the case and page records it may read, the page
// heads (the boxed title of the test reports, the title line of the site tables, the report-mode
// note) and the cells of the test reports' grid.
//
// A test report is a straight sequence of layout calls. The grid has three columns (test item,
// kind and content, result) whose widths the page sets once with SetGrid. A band is a tall caption
// cell with its rows to the right: Band(caption, width, rows, [&] { ... }) makes the cell's right
// edge the line start until the band ends. A test row is its item caption, a content cell as wide
// as the middle column and a result mark as wide as the right one; the mark reaches the page width,
// so the controller wraps to the band's line start by itself.
//
//   class TCBM09Frame : public TCBMEBook {
//   public:
//       using TCBMEBook::TCBMEBook;
//       void CreateControls() override
//       {
//           auto& c = Controler();
//           c.nMaxWidth = 800;
//           PageNote();
//           TitleBox(u"...");
//           AfterTitle();
//           SetGrid(415, 340, 45);
//           HeaderRow();
//           Band(u"外觀試驗", 25, 2, [&] {
//               DashRow(u"...", 390);                    // E1
//               ScriptRow(u"...", 390, u"     種接地");  // E2, E3
//           });
//           ...
//           Remarks(25, 775, 15);
//       }
//   };
//
// Element numbers are the stored format of the pages: a helper must never change the number, kind
// or order of the elements it adds.

#include "ebook/bookrecord.h"
#include "ebook/safebook.h"

#include <QString>
#include <QStringView>

#include <utility>

namespace casedesk::books::cbm {

using ebook::BookRecord;

class TCBMEBook : public ebook::TSafeBook {
public:
    // The case record and the page record; either may be absent (a saved page has neither). The
    // book does not own them; the caller keeps them alive while the page builds.
    TCBMEBook(const BookRecord* xdCBM, const BookRecord* xdCBMPage);

    // The named field of the record as text; empty text when the record is absent. A field the
    // record does not have raises the record's field-not-found error.
    static QString FieldText(const BookRecord* aDataSet, const QString& aFieldName);

    // The text of a cell that takes no value: one hyphen per full 15 pixels of its width.
    static QString DashText(int nWidth);

    // The caption of the remarks cell that closes every test report.
    static constexpr const char16_t* kRemarksCaption = u"備註";

    // This book's page head: the page-record field of the report-mode note, and the size of
    // every title (the site tables' too, whatever the title's length).
    static constexpr const char16_t* kPageNoteField = u"CBMPAGENOTE";
    static constexpr int kTitlePointSize = 16;

protected:
    // --- page heads ------------------------------------------------------------------------------
    // In report mode only: the page record's CBMPAGENOTE at the cursor, which stays where it was.
    void PageNote();
    // The title line of the site tables: 30 pixels high, bold, always 16 points, centred across
    // the page; the cursor ends at the start of the next line.
    void PageTitle(QStringView aTitle);
    // The boxed title of the test reports: a three-row box across the page with the title, bold
    // 16 points, centred in it; the cursor ends at the line start below the box. It must be the
    // first thing on the page and finds the position queue empty.
    void TitleBox(QStringView aTitle);
    // The step most test reports take after the title box; it draws nothing.
    void AfterTitle() {}

    // --- cells -----------------------------------------------------------------------------------
    // The caption sizes of long captions in narrow cells; the font returns to 12 points after the
    // cell.
    enum CaptionSize { Pt6 = 6, Pt8 = 8, Pt10 = 10 };

    // A bordered caption cell nWidth pixels wide and nHeight rows high.
    void Cell(QStringView caption, int nWidth, int nHeight = 1);
    void Cell(QStringView caption, int nWidth, int nHeight, CaptionSize size);
    // A bordered cell holding a mini-script: its blank runs are editors, its "#" pairs check
    // boxes.
    void ScriptCell(QStringView script, int nWidth, int nHeight = 1);
    // A cell that takes no value: a caption of DashText(nWidth). No element.
    void DashCell(int nWidth, int nHeight);
    // count cells side by side, each nWidth pixels wide and nHeight rows high: full-cell editors,
    // result marks, memos (one element each) or dash cells (none).
    void Edits(int count, int nWidth, int nHeight = 1);
    void Marks(int count, int nWidth, int nHeight = 1);
    void Memos(int count, int nWidth, int nHeight = 1);
    void Dashes(int count, int nWidth, int nHeight = 1);
    // The remarks that end a report: the caption and a memo beside it, both nHeight rows high
    // and stretched. One element.
    void Remarks(int nCaptionWidth, int nMemoWidth, int nHeight);

    // --- the test grid ---------------------------------------------------------------------------
    // The widths of the grid's three columns; the content and result cells of the rows below take
    // the last two.
    void SetGrid(int nItemWidth, int nContentWidth, int nResultWidth);
    // The three one-row column captions 試驗項目, 種別．容量等內容 and 結果.
    void HeaderRow();

    // A band: its caption cell, then body with the line start at the cell's right edge, which is
    // restored afterwards. Bands of two or three captions side by side put the first ones as
    // Cell and the last as Band.
    template <typename Body>
    void Band(QStringView caption, int nWidth, int nHeight, Body&& body);
    template <typename Body>
    void Band(QStringView caption, int nWidth, int nHeight, CaptionSize size, Body&& body);
    // A band whose cell is a mini-script (its editors come before the body's elements).
    template <typename Body>
    void ScriptBand(QStringView script, int nWidth, int nHeight, Body&& body);

    // A block of cells placed by position rather than one after the other (a table head whose
    // captions span different rows). Inside body, At(x, rows) puts the cursor x pixels from the
    // sheet's left edge and rows rows below the block's top, the cursor's row when the block
    // began; the cell after it is placed there. The block's last cell reaches the page width, so
    // the cursor ends at the line start below it, as after any row.
    template <typename Body>
    void Positioned(Body&& body);
    void At(int x, int rows);

    // What stands in the result column of a test row: a result mark, or a dash cell (no element).
    enum TResult { WithMark, NoResult };

    // A test row's item caption: its text, at 12 points or, written {text, Pt8}, smaller.
    struct TItem {
        TItem(const char16_t* text) : Text(text) {}
        TItem(QStringView text) : Text(text) {}
        TItem(QStringView text, CaptionSize size) : Text(text), Size(size) {}
        QStringView Text;
        int Size = 0;  // 0: the page's font
    };

    // Test rows: the item caption (nWidth pixels, nHeight rows), the content cell and the result,
    // all nHeight rows high except the one-row editor of EditRow.
    // Content: a dash cell.
    void DashRow(TItem item, int nWidth, int nHeight = 1, TResult result = WithMark);
    // Content: a mini-script in a bordered cell.
    void ScriptRow(TItem item, int nWidth, QStringView script, int nHeight = 1, TResult result = WithMark);
    // Content: a full-cell editor one row high.
    void EditRow(TItem item, int nWidth, TResult result = WithMark);
    // Content: a fixed-list combo box of the comma text list.
    void ListRow(TItem item, int nWidth, QStringView list, int nHeight = 1, TResult result = WithMark);
    // Content: the editable combo box 是,否 / 有,無.
    void YesNoRow(TItem item, int nWidth, int nHeight = 1, TResult result = WithMark);
    void HaveNoneRow(TItem item, int nWidth, int nHeight = 1, TResult result = WithMark);
    // Content: a static caption.
    void TextRow(TItem item, int nWidth, QStringView text, int nHeight = 1, TResult result = WithMark);

    // --- shared sections -------------------------------------------------------------------------
    // The first sheet of the two hydrant reports: the header row, the water source and the
    // pressure feed's tanks and pump ratings (E1 to E39).
    void AddHydrantSourceSheet();

    const BookRecord* cdCBM;
    const BookRecord* cdCBMPage;

private:
    void itemCell(const TItem& item, int nWidth, int nHeight);
    void result(int nHeight, TResult result);

    int FBlockTop = -1;  // Y of the positioned block being laid out; -1 outside one
    int FContentWidth = 0;
    int FResultWidth = 0;
    int FItemWidth = 0;
};

template <typename Body>
void TCBMEBook::Band(QStringView caption, int nWidth, int nHeight, Body&& body)
{
    Cell(caption, nWidth, nHeight);
    Controler().Push();
    std::forward<Body>(body)();
    Controler().Pop();
}

template <typename Body>
void TCBMEBook::Band(QStringView caption, int nWidth, int nHeight, CaptionSize size, Body&& body)
{
    Cell(caption, nWidth, nHeight, size);
    Controler().Push();
    std::forward<Body>(body)();
    Controler().Pop();
}

template <typename Body>
void TCBMEBook::ScriptBand(QStringView script, int nWidth, int nHeight, Body&& body)
{
    ScriptCell(script, nWidth, nHeight);
    Controler().Push();
    std::forward<Body>(body)();
    Controler().Pop();
}

template <typename Body>
void TCBMEBook::Positioned(Body&& body)
{
    const int outer = FBlockTop;
    FBlockTop = Controler().Y;
    std::forward<Body>(body)();
    FBlockTop = outer;
}

}  // namespace casedesk::books::cbm
