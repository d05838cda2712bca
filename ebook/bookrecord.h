#pragma once
// What a book page reads of a case or page record: one field's value as text. The client
// dataset wrapper implements it for the case and page datasets; tests and the saved-pages
// window use MemoryBookRecord or none at all.

#include <QMap>
#include <QString>

#include <stdexcept>

namespace casedesk::ebook {

class BookRecord {
public:
    virtual ~BookRecord() = default;
    // The value of the named field of the current record as text. A name the record does not
    // have raises the record's field-not-found error.
    virtual QString FieldText(const QString& fieldName) const = 0;
};

// Raised by MemoryBookRecord for a field it does not have.
class BookFieldNotFound : public std::runtime_error {
public:
    explicit BookFieldNotFound(const QString& fieldName);
};

// A record held in memory: field name (case-insensitive, as dataset field names are) to text.
class MemoryBookRecord : public BookRecord {
public:
    MemoryBookRecord() = default;
    MemoryBookRecord(std::initializer_list<std::pair<QString, QString>> fields);
    void SetField(const QString& fieldName, const QString& value);
    QString FieldText(const QString& fieldName) const override;

private:
    QMap<QString, QString> m_fields;  // keyed by upper-case name
};

}  // namespace casedesk::ebook
