/*
 * Gives one column of a grid view a drop-down editor by installing a cell delegate made for the
 * kind of repository item. The four public functions find the column by its field, then hand the
 * view a new delegate that has the view as its parent. Afterwards Qt calls the delegate:
 * createEditor builds the combo, setEditorData loads the stored value, and writeModelData stores
 * the choice, reached through GridCellDelegate::setModelData, which reports any exception. The
 * check combo and image combo delegates also translate the stored value for display, and the check
 * combo setter may widen the column.
 */
#include "framework/gui/grids/columneditors.h"

#include "framework/gui/grids/gridcells.h"
#include "framework/gui/grids/gridmodel.h"
#include "framework/gui/grids/gridrules.h"
#include "framework/gui/grids/grids.h"
#include "platform/ui/editors.h"
#include "platform/ui/repositoryitems.h"

#include <QPointer>

#include <algorithm>

namespace casedesk {
namespace {

// Finds the column by comparing field pointers, so the caller must pass the very object the column
// holds, not another field of the same name. The first match wins; -1 covers both a view without a
// model and a field that no column shows.
int ColumnOf(TevBaseGridView* view, const data::Field* field)
{
    for (int c = 0; view->Model() && c < view->Model()->columnCount(); ++c)
        if (const TevGridColumn* column = view->Model()->columnAt(c); column && column->Field() == field)
            return c;
    return -1;
}

// A check combo's column shows the widest text the combo can show (every entry ticked) whole: on
// one line in a cell, and where the cells are edited, beside the button of the editor made in
// them. A column already wider keeps its width.
void FitWidestText(TevBaseGridView* view, int column, ui::CheckComboBoxProperties* item)
{
    // The pointer is used unchecked: the caller must pass an index that ColumnOf has just found.
    TevGridColumn* c = view->Model()->columnAt(column);
    const data::Field* field = c->Field();
    if (view->HeaderAutoHeight || !field || view->isColumnHidden(column))
        return;
    // The read-only width: the item's widest text measured in the view's character cells, by the
    // rules that size columns from their field.
    int width = gridrules::ColumnWidth(*field, item->widestText(), view->CharacterCell());
    // Editors open in the cells only under these two conditions, so only then is the button's
    // width needed. A temporary editor without a parent is measured and dropped at the end of the
    // block.
    if (view->CellSelect() && c->Editing) {
        ui::CheckComboBox editor;  // as the cells' editor: the item's entries in the cells' font
        editor.setFont(view->viewport()->font());
        editor.setRepositoryItem(item);
        const int gridLine = view->showGrid() ? 1 : 0;  // the editor covers the cell inside its line
        // The larger need wins. If the text asks for 120 pixels and the editor for 135 with grid
        // lines shown, the result is max(120, 135 + 1) = 136.
        width = std::max(width, editor.minimumSizeHint().width() + gridLine);
    }
    // Widths only grow here. The column's own Width and the view's section get the same number, so
    // that the two do not drift apart.
    if (width > c->Width) {
        c->Width = width;
        view->setColumnWidth(column, width);
    }
}

// Copies the item's settings into a plain combo when the editor opens, so a change to the item
// shows from the next edit on. The value stored is the text itself.
class ComboCellDelegate : public GridCellDelegate {
public:
    ComboCellDelegate(TevBaseGridView* view, ui::ComboBoxProperties* item)
        : GridCellDelegate(view), m_item(item)
    {
    }

    bool DropsDownList() const override { return true; }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* editor = new ui::ComboBox(parent);
        // The item may have been destroyed since the delegate was installed; the editor then opens
        // with no entries.
        if (m_item) {
            editor->setFixedList(m_item->fixedList);
            editor->addItems(m_item->items);
            editor->setMaxVisibleItems(m_item->dropDownRows);
        }
        return editor;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* combo = static_cast<QComboBox*>(editor);
        const QString value = index.data(Qt::EditRole).toString();
        // An editable combo takes any text. In a fixed list findText gives -1 for a value it does
        // not hold, which leaves the combo without a current entry; writeModelData relies on that
        // index to tell that nothing was chosen.
        if (combo->isEditable())
            combo->setCurrentText(value);
        else
            combo->setCurrentIndex(combo->findText(value));
    }
    void writeModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        const auto* combo = static_cast<QComboBox*>(editor);
        if (!combo->isEditable() && combo->currentIndex() < 0)
            return;  // nothing chosen from the fixed list: the value stays
        model->setData(index, combo->currentText(), Qt::EditRole);
    }

private:
    // A guarded pointer, as the delegate does not own the item: it turns null when the item is
    // destroyed, and the code that dereferences it tests it first.
    QPointer<ui::ComboBoxProperties> m_item;
};

// Stores the combo's edit value rather than its text, so displayText has to turn that value back
// into descriptions for cells that are not being edited.
class CheckComboCellDelegate : public GridCellDelegate {
public:
    CheckComboCellDelegate(TevBaseGridView* view, ui::CheckComboBoxProperties* item)
        : GridCellDelegate(view), m_item(item)
    {
    }

    bool DropsDownList() const override { return true; }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* editor = new ui::CheckComboBox(parent);
        editor->setRepositoryItem(m_item);
        return editor;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        static_cast<ui::CheckComboBox*>(editor)->setEditValue(index.data(Qt::EditRole));
    }
    void writeModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        model->setData(index, static_cast<ui::CheckComboBox*>(editor)->editValue(), Qt::EditRole);
    }
    QString displayText(const QVariant& value, const QLocale& locale) const override
    {
        // Null and empty values go to the plain display instead of being decoded as a set of
        // ticks, as does everything once the item is gone.
        if (!m_item || !value.isValid() || value.toString().isEmpty())
            return GridCellDelegate::displayText(value, locale);
        // Two steps: the stored value becomes the set of ticked entries, and that set becomes the
        // text.
        return m_item->displayTextOf(m_item->checkedOf(value));
    }

private:
    QPointer<ui::CheckComboBoxProperties> m_item;
};

// Loads and stores the chosen entry's value; only the display goes through the item's
// descriptions.
class ImageComboCellDelegate : public GridCellDelegate {
public:
    ImageComboCellDelegate(TevBaseGridView* view, ui::ImageComboBoxProperties* item)
        : GridCellDelegate(view), m_item(item)
    {
    }

    bool DropsDownList() const override { return true; }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* editor = new ui::ImageComboBox(parent);
        editor->setRepositoryItem(m_item);
        return editor;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        static_cast<ui::ImageComboBox*>(editor)->setEditValue(index.data(Qt::EditRole));
    }
    void writeModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        model->setData(index, static_cast<ui::ImageComboBox*>(editor)->editValue(), Qt::EditRole);
    }
    // The cell shows the entry's description, as the combo does; a value the list does not hold
    // shows as it is stored.
    QString displayText(const QVariant& value, const QLocale& locale) const override
    {
        // An empty description stands for "not found" here, so an entry whose description is empty
        // also shows its stored value.
        const QString description = m_item ? m_item->descriptionOf(value) : QString();
        return description.isEmpty() ? GridCellDelegate::displayText(value, locale) : description;
    }

private:
    QPointer<ui::ImageComboBoxProperties> m_item;
};

class LookupCellDelegate : public GridCellDelegate {
public:
    LookupCellDelegate(TevBaseGridView* view, ui::LookupComboBoxProperties* item)
        : GridCellDelegate(view), m_item(item)
    {
    }

    bool DropsDownList() const override { return true; }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* editor = new ui::LookupComboBox(parent);
        editor->setRepositoryItem(m_item);
        return editor;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const QVariant key = index.data(Qt::EditRole);
        // An empty key is passed as an invalid QVariant, so a null field and an empty string both
        // reach the combo as no value at all.
        static_cast<ui::LookupComboBox*>(editor)->setEditValue(key.toString().isEmpty() ? QVariant() : key);
    }
    void writeModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        model->setData(index, static_cast<ui::LookupComboBox*>(editor)->editValue(), Qt::EditRole);
    }

private:
    QPointer<ui::LookupComboBoxProperties> m_item;
};

}  // namespace

// The view does not take ownership in setItemDelegateForColumn; the delegate lives as long as the
// view because the view is its QObject parent. The same holds for the other three setters.
void SetColumnComboEditor(TevBaseGridView* view, const data::Field* field, ui::ComboBoxProperties* item)
{
    const int column = ColumnOf(view, field);
    if (column >= 0)
        view->setItemDelegateForColumn(column, new ComboCellDelegate(view, item));
}

void SetColumnCheckComboEditor(TevBaseGridView* view, const data::Field* field,
                               ui::CheckComboBoxProperties* item)
{
    const int column = ColumnOf(view, field);
    if (column < 0)
        return;
    // The check combo shows and edits the value; a one-digit number is no tick box then.
    GridDataModel* model = view->Model();
    // The flag is cleared before dataChanged goes out, so views that read the cells again in
    // answer already find them without tick boxes. With no rows there is no last index to name,
    // hence the row count test.
    if (TevGridColumn* c = model->columnAt(column); c->CheckBox) {
        c->CheckBox = false;
        if (model->rowCount() > 0)
            emit model->dataChanged(model->index(0, column), model->index(model->rowCount() - 1, column));
    }
    view->setItemDelegateForColumn(column, new CheckComboCellDelegate(view, item));
    // Measuring needs the item's entries, so a null item still gets the delegate but leaves the
    // width alone.
    if (item)
        FitWidestText(view, column, item);
}

void SetColumnImageComboEditor(TevBaseGridView* view, const data::Field* field,
                               ui::ImageComboBoxProperties* item)
{
    const int column = ColumnOf(view, field);
    if (column >= 0)
        view->setItemDelegateForColumn(column, new ImageComboCellDelegate(view, item));
}

void SetColumnLookupEditor(TevBaseGridView* view, const data::Field* field,
                           ui::LookupComboBoxProperties* item)
{
    const int column = ColumnOf(view, field);
    if (column >= 0)
        view->setItemDelegateForColumn(column, new LookupCellDelegate(view, item));
}

}  // namespace casedesk
