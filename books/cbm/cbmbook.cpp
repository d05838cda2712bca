#include "books/cbm/cbmbook.h"

namespace casedesk::books::cbm {

using namespace ebook;

TCBMEBook::TCBMEBook(const BookRecord* xdCBM, const BookRecord* xdCBMPage)
    : cdCBM(xdCBM), cdCBMPage(xdCBMPage)
{
}

QString TCBMEBook::FieldText(const BookRecord* aDataSet, const QString& aFieldName)
{
    if (!aDataSet)
        return QString();
    return aDataSet->FieldText(aFieldName);
}

QString TCBMEBook::DashText(int nWidth)
{
    return QString(nWidth > 0 ? nWidth / 15 : 0, u'-');
}

// --- page heads ------------------------------------------------------------------------------------

void TCBMEBook::PageNote()
{
    TEBookControler& c = Controler();
    if (!c.IsReport())
        return;
    const QString note = FieldText(cdCBMPage, QString::fromUtf16(kPageNoteField));
    if (note.isEmpty())
        return;
    c.PushXY();
    c.LabelText(note, 0, taLeftJustify, tlCenter);
    c.PopXY();
}

void TCBMEBook::PageTitle(QStringView aTitle)
{
    TEBookControler& c = Controler();
    const int savedHeight = c.nCellHeight;
    c.nCellHeight = 30;
    c.GetFont().setPointSize(kTitlePointSize);
    c.GetFont().setBold(true);
    c.LabelText(aTitle.toString(), c.nMaxWidth, taCenter, tlCenter);
    c.RestoreFont();
    c.nCellHeight = savedHeight;
}

void TCBMEBook::TitleBox(QStringView aTitle)
{
    TEBookControler& c = Controler();
    // The box across the page; the cursor wraps below it. The queue is first in, first out: the
    // pop takes the box's top-left corner and leaves the position below the box queued.
    c.PushXY();
    c.Border(c.nMaxWidth, 3, true);
    c.PushXY();
    c.PopXY();

    const int savedHeight = c.nCellHeight;
    c.nCellHeight = 30;
    c.GetFont().setPointSize(kTitlePointSize);
    c.GetFont().setBold(true);
    c.NewPos(2, 0);  // one 30-pixel row down, inside the box
    c.LabelText(aTitle.toString(), c.nMaxWidth - 4, taCenter, tlCenter);
    c.RestoreFont();
    c.nCellHeight = savedHeight;
    c.PopXY();  // below the box
}

// --- cells -----------------------------------------------------------------------------------------

void TCBMEBook::Cell(QStringView caption, int nWidth, int nHeight)
{
    Controler().BorderLabel(nWidth, nHeight, caption.toString());
}

void TCBMEBook::Cell(QStringView caption, int nWidth, int nHeight, CaptionSize size)
{
    TEBookControler& c = Controler();
    c.GetFont().setPointSize(size);
    c.BorderLabel(nWidth, nHeight, caption.toString());
    c.RestoreFont();
}

void TCBMEBook::ScriptCell(QStringView script, int nWidth, int nHeight)
{
    Controler().BorderScript(nWidth, nHeight, script.toString());
}

void TCBMEBook::DashCell(int nWidth, int nHeight)
{
    Controler().BorderLabel(nWidth, nHeight, DashText(nWidth));
}

void TCBMEBook::Edits(int count, int nWidth, int nHeight)
{
    for (int i = 0; i < count; ++i)
        Controler().FullEditText(nWidth, nHeight);
}

void TCBMEBook::Marks(int count, int nWidth, int nHeight)
{
    for (int i = 0; i < count; ++i)
        MarkComboBox(nWidth, nHeight);
}

void TCBMEBook::Memos(int count, int nWidth, int nHeight)
{
    for (int i = 0; i < count; ++i)
        Controler().Memo(nWidth, nHeight);
}

void TCBMEBook::Dashes(int count, int nWidth, int nHeight)
{
    for (int i = 0; i < count; ++i)
        DashCell(nWidth, nHeight);
}

void TCBMEBook::At(int x, int rows)
{
    TEBookControler& c = Controler();
    if (FBlockTop < 0)
        throw EBookLayoutError(QStringLiteral("Layout error: a position outside a positioned block"));
    const int row = c.RowHeight();
    const int dy = FBlockTop + rows * row - c.Y;
    if (dy % row != 0)
        throw EBookLayoutError(QStringLiteral("Layout error: the cursor left the rows of its block"));
    c.OffSet(x - c.X, dy / row);
}

void TCBMEBook::Remarks(int nCaptionWidth, int nMemoWidth, int nHeight)
{
    TEBookControler& c = Controler();
    c.BorderLabel(nCaptionWidth, nHeight, QString::fromUtf16(kRemarksCaption), true);
    c.Memo(nMemoWidth, nHeight, true);
}

// --- the test grid ---------------------------------------------------------------------------------

void TCBMEBook::SetGrid(int nItemWidth, int nContentWidth, int nResultWidth)
{
    FItemWidth = nItemWidth;
    FContentWidth = nContentWidth;
    FResultWidth = nResultWidth;
}

void TCBMEBook::HeaderRow()
{
    Cell(u"試驗項目", FItemWidth);
    Cell(u"種別．容量等內容", FContentWidth);
    Cell(u"結果", FResultWidth);
}

void TCBMEBook::itemCell(const TItem& item, int nWidth, int nHeight)
{
    if (item.Size)
        Cell(item.Text, nWidth, nHeight, CaptionSize(item.Size));
    else
        Cell(item.Text, nWidth, nHeight);
}

void TCBMEBook::result(int nHeight, TResult result)
{
    if (result == WithMark)
        MarkComboBox(FResultWidth, nHeight);
    else
        DashCell(FResultWidth, nHeight);
}

void TCBMEBook::DashRow(TItem item, int nWidth, int nHeight, TResult aResult)
{
    itemCell(item, nWidth, nHeight);
    DashCell(FContentWidth, nHeight);
    result(nHeight, aResult);
}

void TCBMEBook::ScriptRow(TItem item, int nWidth, QStringView script, int nHeight, TResult aResult)
{
    itemCell(item, nWidth, nHeight);
    ScriptCell(script, FContentWidth, nHeight);
    result(nHeight, aResult);
}

void TCBMEBook::EditRow(TItem item, int nWidth, TResult aResult)
{
    itemCell(item, nWidth, 1);
    Controler().FullEditText(FContentWidth, 1);
    result(1, aResult);
}

void TCBMEBook::ListRow(TItem item, int nWidth, QStringView list, int nHeight, TResult aResult)
{
    itemCell(item, nWidth, nHeight);
    Controler().StringComboBox(FContentWidth, nHeight, list.toString());
    result(nHeight, aResult);
}

void TCBMEBook::YesNoRow(TItem item, int nWidth, int nHeight, TResult aResult)
{
    itemCell(item, nWidth, nHeight);
    YesNoComboBox(FContentWidth, nHeight);
    result(nHeight, aResult);
}

void TCBMEBook::HaveNoneRow(TItem item, int nWidth, int nHeight, TResult aResult)
{
    itemCell(item, nWidth, nHeight);
    HaveNoneComboBox(FContentWidth, nHeight);
    result(nHeight, aResult);
}

void TCBMEBook::TextRow(TItem item, int nWidth, QStringView text, int nHeight, TResult aResult)
{
    itemCell(item, nWidth, nHeight);
    Cell(text, FContentWidth, nHeight);
    result(nHeight, aResult);
}

}  // namespace casedesk::books::cbm
