#pragma once
// Errors of the dataset engine. The messages are the platform's own words, which the
// application-wide translator recognises and rewrites ("Field 'X' must have a value",
// "Key violation.", "Field value required.", "The edit value is invalid",
// "Cannot modify a read-only dataset").

#include <QString>

#include <stdexcept>

namespace casedesk::data {

class DataSetError : public std::runtime_error {
public:
    explicit DataSetError(const QString& message);
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// A data packet, delta, error list or binary table file that is damaged or not ours.
class PacketError : public DataSetError {
public:
    using DataSetError::DataSetError;
};

namespace msg {
QString FieldRequired(const QString& name);       // Field '%s' must have a value (a field's DisplayName)
QString FieldNotFound(const QString& fieldName);  // Field '%s' not found
QString FieldReadOnly(const QString& fieldName);  // Field '%s' cannot be modified
QString KeyViolation();                           // Key violation.
QString FieldValueRequired();                     // Field value required.
QString InvalidEditValue();                       // The edit value is invalid
QString DataSetReadOnly();                        // Cannot modify a read-only dataset
QString DataSetClosed();                          // Cannot perform this operation on a closed dataset
QString DataSetOpen();                            // Cannot perform this operation on an open dataset
QString NotEditing();                             // Dataset not in edit or insert mode
QString DataSetEmpty();                           // Cannot perform this operation on an empty dataset
QString RecordNotFound();                         // Record not found
// A provider's refusal of a row whose old values no longer match the stored record.
QString RecordChanged();                                // Record not found or changed by another user
QString NoDataProvider();                               // Missing data provider or data packet
QString InvalidPacket(const QString& reason);           // Invalid data packet: reason
QString FieldValueUnwritable(const QString& fieldName,  // Field '%s' holds %s, which a data
                             const QString& what);      // packet cannot carry
QString CircularLink();                                 // Circular datalinks are not allowed
// A packet's value wider than its integer field's 32 bits (a reason of InvalidPacket).
QString IntegerOutOfRange(const QString& fieldName,  // field '%s' holds %s, beyond the 32 bits
                          const QString& value);     // of an integer field

// A table file (binarytable.h, TMemDataSet's files) that is damaged or not one.
QString InvalidTableFile(const QString& reason);  // Invalid table file: reason
// The reasons of InvalidTableFile besides a packet's (InvalidPacket).
QString TableFileTooShort();                               // the file is too short
QString TableFileTooLarge();                               // the file is too large
QString NotATableFile();                                   // not a table file
QString TableFileVersion(const QString& version);          // version %s is not supported
QString TableFileLength();                                 // the file is truncated or has extra bytes
QString TableFileChecksum();                               // the checksum does not match
QString TableFileNested();                                 // nested tables are not supported
QString TableFileFieldReserved(const QString& fieldName);  // field %s is reserved
QString TableFileFieldMissing(const QString& fieldName);   // field %s is not in the table
QString TableFileFieldType(const QString& fieldName);      // field %s has another type
// A file that cannot be opened or written; why: the system's reason.
QString CannotOpenFile(const QString& fileName, const QString& why);   // Cannot open file %s: why
QString CannotWriteFile(const QString& fileName, const QString& why);  // Cannot write file %s: why
}  // namespace msg

}  // namespace casedesk::data
