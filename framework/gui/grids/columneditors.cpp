#include "framework/gui/grids/columneditors.h"

#include "framework/gui/grids/gridcells.h"
#include "framework/gui/grids/gridmodel.h"
#include "framework/gui/grids/grids.h"
#include "platform/ui/editors.h"
#include "platform/ui/repositoryitems.h"

#include <QPointer>

namespace casedesk {
namespace {

int ColumnOf(TevBaseGridView* view, const data::Field* field)
{
    for (int c = 0; view->Model() && c < view->Model()->columnCount(); ++c)
        if (const TevGridColumn* column = view->Model()->columnAt(c); column && column->Field() == field)
            return c;
    return -1;
}

class ComboCellDelegate : public GridCellDelegate {
public:
    ComboCellDelegate(TevBaseGridView* view, ui::ComboBoxProperties* item)
        : GridCellDelegate(view), m_item(item)
    {
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* editor = new ui::ComboBox(parent);
        if (m_item) {
            editor->setEditable(!m_item->fixedList);
            editor->addItems(m_item->items);
            editor->setMaxVisibleItems(m_item->dropDownRows);
        }
        return editor;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        static_cast<QComboBox*>(editor)->setCurrentText(index.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        model->setData(index, static_cast<QComboBox*>(editor)->currentText(), Qt::EditRole);
    }

private:
    QPointer<ui::ComboBoxProperties> m_item;
};

class CheckComboCellDelegate : public GridCellDelegate {
public:
    CheckComboCellDelegate(TevBaseGridView* view, ui::CheckComboBoxProperties* item)
        : GridCellDelegate(view), m_item(item)
    {
    }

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
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        model->setData(index, static_cast<ui::CheckComboBox*>(editor)->editValue(), Qt::EditRole);
    }
    QString displayText(const QVariant& value, const QLocale& locale) const override
    {
        if (!m_item || !value.isValid() || value.toString().isEmpty())
            return GridCellDelegate::displayText(value, locale);
        return m_item->displayTextOf(m_item->checkedOf(value));
    }

private:
    QPointer<ui::CheckComboBoxProperties> m_item;
};

}  // namespace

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
    if (column >= 0)
        view->setItemDelegateForColumn(column, new CheckComboCellDelegate(view, item));
}

}  // namespace casedesk
