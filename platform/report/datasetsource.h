#pragma once
// A client dataset as a report data source: the report walks the dataset's own cursor and prints
// its fields' display texts.

#include "platform/data/clientdataset.h"
#include "platform/report/datasource.h"

#include <QPointer>

namespace casedesk::report {

class DataSetSource : public DataSource {
public:
    // Not owned; the dataset must be open when the report walks it.
    explicit DataSetSource(data::ClientDataSet* dataSet);

    void first() override;
    void next() override;
    bool eof() const override;
    QVariant value(const QString& field) const override;
    QString displayText(const QString& field) const override;

    data::ClientDataSet* dataSet() const { return m_dataSet.data(); }

private:
    data::ClientDataSet& openDataSet() const;
    data::Field& field(const QString& name) const;

    QPointer<data::ClientDataSet> m_dataSet;
};

}  // namespace casedesk::report
