#pragma once
// What the case frames' tests read off a grid view: a field's column, the entries and columns of a
// cell's editor, and a cell's text as shown.

#include "framework/gui/grids/gridmodel.h"
#include "framework/gui/grids/grids.h"
#include "platform/ui/editors.h"

#include <QComboBox>
#include <QLocale>
#include <QStyledItemDelegate>

namespace casedesk::test {

inline int ColumnOf(const TevBaseGridView& view, const data::Field* field)
{
    const auto& columns = view.Columns();
    for (size_t c = 0; c < columns.size(); ++c)
        if (columns[c] == view.GetColumn(field))
            return static_cast<int>(c);
    return -1;
}

inline QStringList ItemsOf(const QComboBox& combo)
{
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    return items;
}

inline QStringList LookupColumns(const ui::LookupComboBox& lookup)
{
    QStringList fields;
    for (const auto& column : lookup.properties()->columns)
        fields << column.field;
    return fields;
}

// The text the cell's delegate shows for its value.
inline QString DisplayedText(const TevBaseGridView& view, const QModelIndex& index)
{
    const auto* delegate = qobject_cast<const QStyledItemDelegate*>(view.itemDelegateForIndex(index));
    return delegate ? delegate->displayText(index.data(Qt::DisplayRole), QLocale()) : QString();
}

}  // namespace casedesk::test
