#pragma once
// The editor items of the twins' building use and floor property, which the case frames and the
// new-case dialogs give their editors (the header's and the dialog's use lookups, the floor grid's
// use and property columns).
//
//   SetColumnLookupEditor(view, cdCAMFloor->S204, S204RepositoryItem(*cdCAMFloor->cdS204));
//   SetColumnComboEditor(view, cdCAMFloor->_PROPERTY,
//                        PropertyRepositoryItem(*cdCAMFloor, cases::FloorPropertyItems()));

#include <QString>

namespace casedesk {
class TServerGenCDS;
class TevEditRepositoryComboBoxItem;
namespace ui {
class LookupComboBoxProperties;
}
}  // namespace casedesk

namespace casedesk::camrm {

// A lookup item on the building-use list (a TS204CDS of either module), owned by the list: key
// S204, the columns S204, S204NAME and S204DESC, the drop-down as wide as they are. A new item
// every call.
ui::LookupComboBoxProperties* S204RepositoryItem(TServerGenCDS& uses);

// A fixed list of the floor properties (a comma text, caserules.h), owned by the floors.
TevEditRepositoryComboBoxItem* PropertyRepositoryItem(TServerGenCDS& floors, const QString& items);

}  // namespace casedesk::camrm
