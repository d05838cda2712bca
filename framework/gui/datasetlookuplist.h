#pragma once
// The rows of a dataset as the list of a lookup combo box (the list follows the dataset), and the
// lookup combo box item that lists a server dataset.

#include "platform/data/clientdataset.h"
#include "platform/data/datasource.h"
#include "platform/ui/repositoryitems.h"

#include <QPointer>

#include <vector>

namespace casedesk {

class TServerGenCDS;

class DataSetLookupList : public ui::LookupList {
    Q_OBJECT
public:
    explicit DataSetLookupList(data::ClientDataSet* dataSet, QObject* parent = nullptr);

    data::ClientDataSet* DataSet() const { return m_dataSet; }
    int rowCount() const override;
    QVariant value(int row, const QString& field) const override;
    QString text(int row, const QString& field) const override;
    QString displayLabel(const QString& field) const override;
    int displayWidth(const QString& field) const override;

private:
    QPointer<data::ClientDataSet> m_dataSet;
    QPointer<data::DataSource> m_source;
};

// NewLookupProperties: a lookup combo box item of the editor repository that lists aDataSet, owned
// by it: key field aKey, the Delete key clears the value, 20 drop-down rows, drop-down width
// nWidth (automatic when nWidth <= 0), no drop-down when the editor is activated, and one column
// per field of aList with a centred header, (max(display width, 2 x label length) + 2) x 8 pixels
// wide.
ui::LookupComboBoxProperties* NewLookupProperties(TServerGenCDS& aDataSet, data::Field* aKey,
                                                  const std::vector<data::Field*>& aList, int nWidth);

}  // namespace casedesk
