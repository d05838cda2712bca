#pragma once
// The data sources a code-built report's data bands walk: one over a dataset, and one over the
// rows of a grid view in the order, grouping and filtering the user sees.

#include "platform/report/datasetsource.h"
#include "platform/report/datasource.h"

#include <QAbstractItemView>
#include <QObject>
#include <QPointer>

#include <memory>

namespace casedesk {

// A dataset's cursor as a report data source, owned like any component.
class TCodeRepDataSet : public QObject, public report::DataSource {
    Q_OBJECT
public:
    // Over a client dataset (not owned).
    TCodeRepDataSet(QObject* aOwner, data::ClientDataSet* aDataSet);
    // Over any cursor (rows held in memory, for instance).
    TCodeRepDataSet(QObject* aOwner, std::unique_ptr<report::DataSource> aDataSet);
    ~TCodeRepDataSet() override;

    void first() override { m_source->first(); }
    void next() override { m_source->next(); }
    bool eof() const override { return m_source->eof(); }
    QVariant value(const QString& field) const override { return m_source->value(field); }
    QString displayText(const QString& field) const override { return m_source->displayText(field); }

private:
    std::unique_ptr<report::DataSource> m_source;
};

// Walks a grid view's rows in the order, grouping and filtering the user sees by moving the
// view's focus; the dataset behind the view (the dataset of the DataSetModel under the view's
// proxies) is moved to the focused row, and the report reads its fields there.
class TGridDataSet : public QObject, public report::DataSource {
    Q_OBJECT
public:
    // Throws report::ReportError when no dataset model is behind the view.
    TGridDataSet(QObject* aOwner, QAbstractItemView* aGrid);
    ~TGridDataSet() override;

    // The dataset's first, then the view's first row; FRows := the view's row count; FCnt := 1.
    void First();
    // The view's next row; FCnt + 1.
    void Next();
    // The view's previous row; FCnt - 1.
    void Prior();
    // True once FCnt is greater than FRows.
    bool Eof() const { return m_cnt > m_rows; }
    int RecordCount() const { return m_cnt; }

    int FCnt() const { return m_cnt; }
    int FRows() const { return m_rows; }
    QAbstractItemView* FGridView() const { return m_grid; }
    data::ClientDataSet* DataSet() const;

    void first() override { First(); }
    void next() override { Next(); }
    bool eof() const override { return Eof(); }
    QVariant value(const QString& field) const override { return m_fields->value(field); }
    QString displayText(const QString& field) const override { return m_fields->displayText(field); }

private:
    void focusRow(int row);

    QPointer<QAbstractItemView> m_grid;
    std::unique_ptr<report::DataSetSource> m_fields;
    int m_cnt = 0;
    int m_rows = 0;
};

}  // namespace casedesk
