/*
 * Builds the two per-floor count lists and the register printed from either one. DetectorCounts or
 * ResidentialAlarmCounts pairs a list with its caption and count fields, and CountRegister
 * combines that pairing with the case into a page layout. The layout names the list's fields
 * without holding its rows, so whoever prints it has to walk the list.
 */
#include "cases/cam_cbm/cbmcountlists.h"

namespace casedesk::cbmrm {

using cases::PrintDocument;
using cases::PrintHAlign;
using cases::PrintText;
using cases::PrintVAlign;

CBMCountList DetectorCounts(TCBMZ1CDS* list)
{
    return {QStringLiteral("火災自動警報設備探測器"), list, list->Z1FLOOR, list->Z1QTY};
}

CBMCountList ResidentialAlarmCounts(TCBMZ2CDS* list)
{
    return {QStringLiteral("住宅用火災警報器設置數量統計"), list, list->Z2FLOOR, list->Z2QTY};
}

PrintDocument CountRegister(const TCBMCDS& cbm, const CBMCountList& list)
{
    PrintDocument doc{list.caption + QStringLiteral("清冊.pdf"), {{QStringLiteral("1"), 12, true, true}}, {}};
    doc.landscape = true;
    doc.headHeight = 6;
    doc.headOnEveryPage = true;

    // Each column: the field it is captioned with, where it stands, how a row's value sits, and
    // whether that value is the case's (the same on every row) or the list row's.
    const struct {
        const data::Field* field;
        double width, left;
        PrintHAlign hAlign;
        bool ofCase;
    } columns[] = {
        {cbm.CBMNUM, 15, 0, PrintHAlign::Centre, true},   {cbm.CBMNAME, 80, 15, PrintHAlign::Left, true},
        {cbm.ADDR, 60, 95, PrintHAlign::Left, true},      {cbm.BUILDLIC, 30, 155, PrintHAlign::Left, true},
        {cbm.USELIC, 30, 185, PrintHAlign::Left, true},   {list.floor, 10, 215, PrintHAlign::Right, false},
        {cbm.ALLAREA, 30, 225, PrintHAlign::Right, true}, {list.quantity, 10, 255, PrintHAlign::Right, false},
    };
    // The columns adjoin, each starting where the one before ends (15 + 80 = 95), and the last
    // ends at 255 + 10 = 265 mm. Widening one means moving those after it.
    for (const auto& c : columns) {
        PrintText header{c.left, 0, c.width, 6, QStringLiteral("1"), c.field->DisplayLabel()};
        header.hAlign = PrintHAlign::Centre;
        header.vAlign = PrintVAlign::Centre;
        doc.texts.push_back(header);

        PrintText cell{c.left, 0, c.width, 10, QStringLiteral("1")};
        // The case's value is fixed as text now, so later edits of the case do not show; the
        // list's is named and read per row.
        if (c.ofCase)
            cell.text = c.field->DisplayText();
        else
            cell.field = c.field->FieldName();
        cell.hAlign = c.hAlign;
        cell.vAlign = PrintVAlign::Centre;
        doc.row.push_back(cell);
    }
    return doc;
}

}  // namespace casedesk::cbmrm
