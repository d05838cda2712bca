#pragma once
// What a data band walks: a cursor over rows with named fields. The report moves it with
// first/next and reads the current row's fields; an adapter maps a dataset onto it.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace casedesk::report {

class DataSource {
public:
    virtual ~DataSource();
    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    // The current row's value of a field; throws ReportError for an unknown field.
    virtual QVariant value(const QString& field) const = 0;
    // The text the report prints for a field of the current row.
    virtual QString displayText(const QString& field) const = 0;
};

// Rows held in memory: one value per field, in field order. The display text is the value as
// text (dates as yyyy/mm/dd, date-times as yyyy/mm/dd hh:nn).
class RowListSource : public DataSource {
public:
    RowListSource(QStringList fields, std::vector<QVariantList> rows);

    void first() override;
    void next() override;
    bool eof() const override;
    QVariant value(const QString& field) const override;
    QString displayText(const QString& field) const override;

    int rowCount() const { return static_cast<int>(m_rows.size()); }
    int position() const { return m_position; }

private:
    QStringList m_fields;
    std::vector<QVariantList> m_rows;
    int m_position = 0;
};

// The text of a value as the report prints it.
QString displayTextOf(const QVariant& value);

}  // namespace casedesk::report
