#include "cases/cam_cbm/cbmdefects.h"

#include "framework/core/textformat.h"
#include "framework/data/datafields.h"
#include "platform/text/cp950.h"

#include <QStringList>

namespace casedesk::cbmrm {

using cases::PrintDocument;
using cases::PrintHAlign;
using cases::PrintText;
using cases::PrintVAlign;

namespace {

QString LabelValue(const data::Field& field)
{
    return field.DisplayLabel() + u':' + field.DisplayText();
}

// "label:" and the value padded with blanks to the display width and one more byte.
QString LabelPaddedValue(const data::Field& field)
{
    return field.DisplayLabel() + u':' +
           text::fromAnsi(PadRightAnsi(field.DisplayText(), field.DisplayWidth() + 1));
}

// The table's columns: field, width and left (mm) and how its cells sit.
struct Column {
    data::Field* field;
    double width, left;
    PrintHAlign hAlign;
    PrintVAlign vAlign;
};

std::vector<Column> Columns(const TCBMCKCDS& d)
{
    using H = PrintHAlign;
    using V = PrintVAlign;
    return {{d.USERNAME, 18, 10, H::Centre, V::Centre},   {d.CKDATE, 30, 28, H::Left, V::Centre},
            {d.CBMERR1NAME, 37, 58, H::Left, V::Centre},  {d.CBMERR2NAME, 40, 95, H::Left, V::Centre},
            {d.CBMERR3NAME, 50, 135, H::Left, V::Centre}, {d.CBMCKMEMO, 75, 185, H::Left, V::Top}};
}

}  // namespace

QString DefectRecordTitle()
{
    return QStringLiteral("峻工查驗缺失記錄");
}

QStringList DefectRecordHeaderLines(const TCBMCDS& c)
{
    QString areas;
    for (const data::Field* f : {c.KIND, c.ALLAREA, c.CASEAREA, c.BHEIGHT, c.UFLOOR, c.DFLOOR})
        areas += FieldLabelValueText(*f);
    QString contacts;
    for (const data::Field* f : {c.KaUSERNAME, c.USERMAN, c.USERTEL})
        contacts += LabelPaddedValue(*f);
    // Blanks after the last value align nothing.
    while (areas.endsWith(u' '))
        areas.chop(1);
    return {
        areas,   LabelValue(*c.CBMNAME), LabelValue(*c.ADDR), LabelValue(*c.BUILDLIC), LabelValue(*c.USELIC),
        contacts};
}

PrintDocument DefectRecord(const TCBMCDS& cbm, const TCBMCKCDS& defects)
{
    PrintDocument doc{DefectRecordTitle() + QStringLiteral(".pdf"),
                      {{QStringLiteral("1"), 18, false, false},
                       {QStringLiteral("2"), 12, false, false},
                       {QStringLiteral("3"), 10, false, true}},
                      {}};
    doc.landscape = true;
    doc.headHeight = 1;

    PrintText title{0, 0, 270, 18, QStringLiteral("1"), DefectRecordTitle()};
    title.hAlign = PrintHAlign::Centre;
    title.vAlign = PrintVAlign::Centre;
    doc.texts.push_back(title);
    // The first line, padded field by field, runs past 250 mm at this size: it may take the page's
    // full width, so that its last value is not cut off.
    double top = 20;
    for (const QString& line : DefectRecordHeaderLines(cbm)) {
        doc.texts.push_back({10, top, top == 20 ? 260.0 : 250.0, 6, QStringLiteral("2"), line});
        top += 6;
    }
    for (const Column& column : Columns(defects)) {
        PrintText header{column.left, 56, column.width, 7, QStringLiteral("3"), column.field->DisplayLabel()};
        header.hAlign = PrintHAlign::Centre;
        header.vAlign = PrintVAlign::Centre;
        doc.texts.push_back(header);

        PrintText cell{column.left, 0, column.width, 7, QStringLiteral("3")};
        cell.field = column.field->FieldName();
        cell.hAlign = column.hAlign;
        cell.vAlign = column.vAlign;
        cell.stretches = true;
        doc.row.push_back(cell);
    }
    return doc;
}

}  // namespace casedesk::cbmrm
