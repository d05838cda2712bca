#pragma once
// The binding of one data-aware editor to one field of the dataset behind a data source. The
// link tells the editor when to show the field again (the record moved, the value changed, the
// dataset opened or closed), puts the dataset into edit when the user starts typing, and writes
// the editor's value into the field when the editor posts it (on Enter, on leaving the editor,
// and when the dataset posts).

#include "platform/data/datasource.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>

namespace casedesk::data {
class ClientDataSet;
class Field;
}  // namespace casedesk::data

namespace casedesk {

class FieldDataLink : public QObject {
    Q_OBJECT
public:
    FieldDataLink(QObject* editor, data::DataSource* source, const QString& fieldName);

    data::DataSource* DataSource() const { return m_source; }
    void SetDataSource(data::DataSource* source);
    const QString& FieldName() const { return m_fieldName; }
    void SetFieldName(const QString& name);

    // The field in the active dataset; null while there is none (closed, no source).
    data::Field* Field() const;
    data::ClientDataSet* DataSet() const;
    bool Active() const;
    // True when the field can be written now (active, neither it nor the dataset read-only).
    bool CanModify() const;
    // Puts the dataset into edit (or keeps insert); false when the field cannot be written.
    bool Edit();
    bool Editing() const;

    // The editor's value differs from the field since it was last shown.
    bool Modified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }

    // What the editor does: show the field's value again; write its value into the field.
    std::function<void()> OnDataChange;
    std::function<void()> OnUpdateData;
    // The read-only state changed (dataset opened, closed, state changed).
    std::function<void()> OnEditingChange;

    // Writes the editor's value now when it is modified (OnUpdateData); the field's own checks
    // may raise.
    void UpdateRecord();
    // Shows the field again, dropping what the editor holds.
    void Reset();

private:
    void connectSource();

    QPointer<data::DataSource> m_source;
    QString m_fieldName;
    bool m_modified = false;
    bool m_updating = false;
    QList<QMetaObject::Connection> m_connections;
};

}  // namespace casedesk
