#pragma once
// A tree of records: each record hangs under the record whose key its parent field names
// (the bulletin board's posts and replies); records whose parent is empty or unknown are roots.
// The current node follows the dataset's current record and moves it. A preview field shows as a
// full-width text under each row instead of as a column.

#include "framework/gui/actions.h"
#include "framework/gui/grids/gridprint.h"
#include "platform/data/clientdataset.h"
#include "platform/data/datasource.h"

#include <QPointer>
#include <QTreeView>

class QStandardItem;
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

    // The field shown under each row (at most maxLines lines, in the preview style) and not as
    // a column; set before LoadColumn. An empty name: no preview.
    void SetPreviewField(const QString& name, int maxLines);
    QString PreviewFieldName() const { return m_previewField; }
    // The width a node's cell gives its text (the first column's less the node's indent).
    int CellWidth(const QModelIndex& index) const;
    // The preview text of a node and the height of its band at the tree's present width.
    QString PreviewText(const QModelIndex& index) const;
    int PreviewHeight(const QModelIndex& index) const;
    // The columns share the tree's width, in the proportion of their widths.
    void SetColumnsFitWidth(bool on);

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyTreeListStyleSheet();
    void fitColumns();
    void showCurrentRecord();
    int previewLeft(const QModelIndex& index) const;

    QPointer<data::DataSource> m_source;
    QStandardItemModel* m_nodes;
    QStringList m_fields;
    std::vector<int> m_widths;
    std::vector<QStandardItem*> m_nodeOfRecord;  // dataset view index -> its node's first cell
    QString m_previewField;
    int m_previewLines = 0;
    bool m_fitWidth = false;
    bool m_following = false;  // the current node is being set from the dataset
};

}  // namespace casedesk
