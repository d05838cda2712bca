#include "books/cambook.h"

namespace casedesk::books {

using namespace ebook;

TCAMEBook::TCAMEBook(const BookRecord* xdCAM, const BookRecord* xdCAMPage)
    : cdCAM(xdCAM), cdCAMPage(xdCAMPage)
{
}

QString TCAMEBook::FieldText(const BookRecord* aDataSet, const QString& aFieldName)
{
    if (!aDataSet)
        return QString();
    return aDataSet->FieldText(aFieldName);
}

void TCAMEBook::PageNote()
{
    TEBookControler& c = Controler();
    if (!c.IsReport())
        return;
    const QString note = FieldText(cdCAMPage, QStringLiteral("CAMPAGENOTE"));
    if (note.isEmpty())
        return;
    c.PushXY();
    c.LabelText(note, 0, taLeftJustify, tlCenter);
    c.PopXY();
}

void TCAMEBook::PageTitle(const QString& aTitle)
{
    TEBookControler& c = Controler();
    const int savedHeight = c.nCellHeight;
    c.nCellHeight = 30;
    c.GetFont().setBold(true);
    c.GetFont().setPointSize(aTitle.size() <= 30 ? 16 : 12);
    c.LabelText(aTitle, c.nMaxWidth, taCenter, tlCenter);
    c.RestoreFont();
    c.nCellHeight = savedHeight;
}

}  // namespace casedesk::books
