#pragma once
// A table model over any client dataset: one row per row of the dataset's view (in its index
// order, filtered, a row being inserted included), one column per visible field in field
// order. Headers show display labels; Qt::SizeHintRole of a header gives the display width in
// characters times the character width set here (8 pixels by default). A cell is editable
// unless the dataset or the field is read-only, the field is calculated or looked up, or the
// field is not written back (provider flags [] or [in update] only). Editing a cell moves the
// dataset to that row and edits it; the row is posted when the dataset moves on or posts.

#include <QAbstractTableModel>
#include <QPointer>

#include <vector>

namespace casedesk::data {

class ClientDataSet;
class DataSource;
class Field;

class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetModel(ClientDataSet* dataSet, QObject* parent = nullptr);
    ~DataSetModel() override;

    ClientDataSet* DataSet() const;
    // The field behind a column (null when out of range).
    Field* fieldAt(int column) const;
    int columnOf(const Field* field) const;
    // Pixels per display-width character in the header size hint.
    void setCharWidth(int pixels) { m_charWidth = pixels; }

    // The read-only rule of the grids.
    static bool isFieldEditable(const Field* field);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // The dataset's current row moved (view index, -1 for none).
    void currentRowChanged(int row);

private:
    void reload();
    bool isCell(const QModelIndex& index) const;
    void currentRecordChanged();

    DataSource* m_source;
    std::vector<Field*> m_columns;
    int m_rows = 0;
    int m_charWidth = 8;
};

}  // namespace casedesk::data
