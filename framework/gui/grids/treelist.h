#pragma once
// A tree of records: each record hangs under the record whose key its parent field names
// (the bulletin board's posts and replies); records whose parent is empty or unknown are roots.

#include "framework/gui/actions.h"
#include "framework/gui/grids/gridprint.h"
#include "platform/data/clientdataset.h"
#include "platform/data/datasource.h"

#include <QPointer>
#include <QTreeView>

class QStandardItemModel;

namespace casedesk {

class TevLayoutItem;

class TevDBTreeList : public QTreeView {
    Q_OBJECT
public:
    explicit TevDBTreeList(QWidget* parent = nullptr);

    TevLayoutItem* LayoutItem = nullptr;
    // The data source and the key and parent fields the tree is built from.
    void SetDataSource(data::DataSource* ds);
    data::DataSource* DataSource() const { return m_source; }
    QString KeyField;
    QString ParentField;

    // One column per visible, non-nested field, with the table columns' width rule.
    void LoadColumn();
    // Builds the nodes again from the dataset.
    void Rebuild();
    QStandardItemModel* Nodes() const { return m_nodes; }
    // The dataset view index of a node.
    int RecordOf(const QModelIndex& index) const;

    // Fits every column to its header and to the texts of all nodes, collapsed or not.
    void BestFitColumns();
    // What the print preview prints: every node in tree order, expanded, indented by level.
    PrintTable PrintContent() const;
    TevPrintAction* NewPrintAction(int aDMPaper, TevPrintStyles aStyles);
    TevAction* NewSaveXlsAction();
    bool HasRecords() const;

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;

private:
    void applyTreeListStyleSheet();

    QPointer<data::DataSource> m_source;
    QStandardItemModel* m_nodes;
    QStringList m_fields;
    std::vector<int> m_widths;
};

}  // namespace casedesk
