#pragma once
// The rows of a dataset as the list of a lookup combo box (the list follows the dataset).

#include "platform/data/clientdataset.h"
#include "platform/data/datasource.h"
#include "platform/ui/repositoryitems.h"

#include <QPointer>

namespace casedesk {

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

}  // namespace casedesk
