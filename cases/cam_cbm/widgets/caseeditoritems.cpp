#include "cases/cam_cbm/widgets/caseeditoritems.h"

#include "framework/data/servergencds.h"
#include "framework/gui/datasetlookuplist.h"
#include "framework/gui/repository.h"
#include "platform/data/clientdataset.h"

namespace casedesk::camrm {

ui::LookupComboBoxProperties* S204RepositoryItem(TServerGenCDS& uses)
{
    const data::ClientDataSet* list = uses.ClientDataSet();
    data::Field* code = list->FieldByName(QStringLiteral("S204"));
    return NewLookupProperties(
        uses, code,
        {code, list->FieldByName(QStringLiteral("S204NAME")), list->FieldByName(QStringLiteral("S204DESC"))},
        0);
}

TevEditRepositoryComboBoxItem* PropertyRepositoryItem(TServerGenCDS& floors, const QString& items)
{
    return NewComboBoxItem(&floors, items, false);
}

}  // namespace casedesk::camrm
