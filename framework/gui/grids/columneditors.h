#pragma once
// The editor of one column of a grid view, from a repository item: the column's cells are edited
// in a combo box of the item's texts (a fixed list offers nothing else: a value not in the list
// shows no entry and stays until one is chosen), in a check combo whose value is the item's edit
// value (the cells then show the checked descriptions, in read-only views too), in an image combo
// box of the item's descriptions whose value is the chosen entry's (the cells show the entry's
// description, in read-only views too; a value of no entry as it is), or in a lookup combo box
// listing the item's rows and columns, whose value is the chosen row's key. The column is the
// view's column of the field (not the field's place among the dataset's fields). The view keeps
// its own cell look; only the column's editor changes.
//
//   SetColumnComboEditor(view, cdMan->KIND, MainForm->erManKind);
//   SetColumnCheckComboEditor(view, cdMan->NOTIFY, NewIntegerCheckComboBoxItem(view, {"郵件", "簡訊"}));
//   SetColumnImageComboEditor(view, fKindName, erKind);
//   SetColumnLookupEditor(view, cdFloor->S204, uses);

namespace casedesk {

class TevBaseGridView;

namespace data {
class Field;
}
namespace ui {
class ComboBoxProperties;
class CheckComboBoxProperties;
class ImageComboBoxProperties;
class LookupComboBoxProperties;
}  // namespace ui

// Nothing happens when the view has no column of the field.
void SetColumnComboEditor(TevBaseGridView* view, const data::Field* field, ui::ComboBoxProperties* item);
void SetColumnCheckComboEditor(TevBaseGridView* view, const data::Field* field,
                               ui::CheckComboBoxProperties* item);
void SetColumnImageComboEditor(TevBaseGridView* view, const data::Field* field,
                               ui::ImageComboBoxProperties* item);
void SetColumnLookupEditor(TevBaseGridView* view, const data::Field* field,
                           ui::LookupComboBoxProperties* item);

}  // namespace casedesk
