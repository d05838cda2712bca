#include "books/ccm/ccmbook.h"

#include "framework/core/textformat.h"

namespace casedesk::books {

using namespace ebook;

TCCMBook::TCCMBook(const BookRecord* xdCCM, const BookRecord* xdCCMPage, const BookRecord* xdCCMAtts)
    : cdCCM(xdCCM), cdCCMPage(xdCCMPage), cdCCMAtts(xdCCMAtts)
{
}

QString TCCMBook::FieldText(const BookRecord* aDataSet, const QString& aFieldName)
{
    if (!aDataSet)
        return QString();
    return aDataSet->FieldText(aFieldName);
}

void TCCMBook::Cell(QStringView caption, int nWidth, int nHeight)
{
    Controler().BorderLabel(nWidth, nHeight, caption.toString());
}

void TCCMBook::Cell(QStringView caption, int nWidth, int nHeight, CaptionSize size)
{
    TEBookControler& c = Controler();
    c.GetFont().setPointSize(size);
    c.BorderLabel(nWidth, nHeight, caption.toString());
    c.RestoreFont();
}

QString TCCMBook::Vert(QStringView caption, QStringView below)
{
    QString text = VerticalText(caption.toString());
    text.append(below);
    return text;
}

void TCCMBook::AddResultRow(int nHeight)
{
    TEBookControler& c = Controler();
    c.FullEditText(200, nHeight);
    MarkComboBox(45, nHeight);
    c.FullEditText(180, nHeight);
    c.FullEditText(90, nHeight);
}

void TCCMBook::AddSurroundingsAndShapeRows(int nWidth)
{
    Cell(u"周圍狀況", nWidth);
    AddResultRow(1);
    Cell(u"外    形", nWidth);
    AddResultRow(1);
}

void TCCMBook::AddKindResultRow(int nHeight)
{
    TEBookControler& c = Controler();
    for (int i = 0; i < 6; ++i)
        MarkComboBox(45, nHeight);
    c.FullEditText(155, nHeight);
    c.FullEditText(90, nHeight);
}

void TCCMBook::AddEightMarkRow(int nHeight)
{
    TEBookControler& c = Controler();
    for (int i = 0; i < 8; ++i)
        MarkComboBox(35, nHeight);
    c.FullEditText(145, nHeight);
    c.FullEditText(90, nHeight);
}

void TCCMBook::AddPageNote()
{
    TEBookControler& c = Controler();
    if (!c.IsReport())
        return;
    const QString note = FieldText(cdCCMPage, QStringLiteral("CCMPAGENOTE"));
    if (note.isEmpty())
        return;
    c.LabelText(QString(6, u' ') + note, 0, taLeftJustify, tlCenter);
    c.LineFeed(1);
}

}  // namespace casedesk::books
