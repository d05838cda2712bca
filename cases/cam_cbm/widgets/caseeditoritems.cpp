#include "cases/cam_cbm/widgets/caseeditoritems.h"

#include "framework/data/servergencds.h"
#include "framework/gui/datasetlookuplist.h"
#include "framework/gui/repository.h"
#include "platform/data/clientdataset.h"

namespace casedesk::camrm {
namespace {

// The drop-down's frame and vertical scroll bar beside its columns.
constexpr int kDropDownChrome = 24;

}  // namespace

ui::LookupComboBoxProperties* S204RepositoryItem(TServerGenCDS& uses)
{
    const data::ClientDataSet* list = uses.ClientDataSet();
    data::Field* code = list->FieldByName(QStringLiteral("S204"));
    ui::LookupComboBoxProperties* item = NewLookupProperties(
        uses, code,
        {code, list->FieldByName(QStringLiteral("S204NAME")), list->FieldByName(QStringLiteral("S204DESC"))},
        0);
    // The drop-down is as wide as its columns (and a scroll bar), however narrow the editor: the
    // names and descriptions show beside the codes.
    int width = kDropDownChrome;
    for (const ui::LookupComboBoxProperties::Column& column : item->columns)
        width += column.width;
    item->dropDownWidth = width;
    return item;
}

TevEditRepositoryComboBoxItem* PropertyRepositoryItem(TServerGenCDS& floors, const QString& items)
{
    return NewComboBoxItem(&floors, items, false);
}

}  // namespace casedesk::camrm
