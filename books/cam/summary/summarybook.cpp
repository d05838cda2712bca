#include "books/cam/summary/summarybook.h"

namespace casedesk::books {

using namespace ebook;

void TCAMSummaryBook::BeginPage(int nWidth, QStringView aTitle)
{
    Controler().nMaxWidth = nWidth;
    PageNote();
    if (!aTitle.isEmpty())
        PageTitle(aTitle.toString());
}

void TCAMSummaryBook::Cell(QStringView aCaption, int nWidth, int nHeight)
{
    Controler().BorderLabel(nWidth, nHeight, aCaption.toString());
}

void TCAMSummaryBook::Cell(QStringView aCaption, int nWidth, int nHeight, CaptionSize aSize)
{
    TEBookControler& c = Controler();
    c.GetFont().setPointSize(aSize);
    c.BorderLabel(nWidth, nHeight, aCaption.toString());
    c.RestoreFont();
}

void TCAMSummaryBook::Text(QStringView aCaption)
{
    Controler().LabelText(aCaption.toString(), 0, taLeftJustify, tlCenter);
}

void TCAMSummaryBook::Check(QStringView aCaption)
{
    Controler().CheckBox(aCaption.toString(), 1);
}

void TCAMSummaryBook::Edit(int nWidth)
{
    Controler().EditText(nWidth, 1);
}

void TCAMSummaryBook::Full(int nWidth, int nHeight)
{
    Controler().FullEditText(nWidth, nHeight);
}

void TCAMSummaryBook::Fulls(int nCount, int nWidth, int nHeight)
{
    for (int i = 0; i < nCount; ++i)
        Full(nWidth, nHeight);
}

void TCAMSummaryBook::List(int nWidth, QStringView aItems)
{
    Controler().StringComboBox(nWidth, 1, aItems.toString());
}

void TCAMSummaryBook::Memo(int nWidth, int nHeight)
{
    Controler().Memo(nWidth, nHeight);
}

void TCAMSummaryBook::ScriptCell(int nWidth, int nHeight, QStringView aScript)
{
    Controler().BorderScript(nWidth, nHeight, aScript.toString());
}

void TCAMSummaryBook::Script2Cell(int nWidth, int nHeight, QStringView aScript)
{
    Controler().BorderScript2(nWidth, nHeight, aScript.toString());
}

void TCAMSummaryBook::Script(int nWidth, int nHeight, QStringView aScript)
{
    Controler().Script(nWidth, nHeight, aScript.toString());
}

void TCAMSummaryBook::AddItemHeader()
{
    Cell(u"項                      目", Controler().nMaxWidth);
}

void TCAMSummaryBook::AddRemarks(int nLabelWidth, int nMemoWidth, int nHeight)
{
    Cell(u"備考", nLabelWidth, nHeight);
    Memo(nMemoWidth, nHeight);
}

}  // namespace casedesk::books
