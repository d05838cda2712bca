#pragma once
// A fixed-list editor for one column of an editable grid view: the column's cells are edited in
// a combo box of the item's texts, or, for a check combo item, in a check combo whose value is
// the item's edit value (the cells then show the checked descriptions). The view keeps its own
// cell look; only the column's editor changes.
//
//   SetColumnComboEditor(view, cdMan->KIND, MainForm->erManKind);
//   SetColumnCheckComboEditor(view, cdMan->NOTIFY, NewIntegerCheckComboBoxItem(view, {"郵件", "簡訊"}));

namespace casedesk {

class TevBaseGridView;

namespace data {
class Field;
}
namespace ui {
class ComboBoxProperties;
class CheckComboBoxProperties;
}  // namespace ui

// Nothing happens when the view has no column of the field.
void SetColumnComboEditor(TevBaseGridView* view, const data::Field* field, ui::ComboBoxProperties* item);
void SetColumnCheckComboEditor(TevBaseGridView* view, const data::Field* field,
                               ui::CheckComboBoxProperties* item);

}  // namespace casedesk
