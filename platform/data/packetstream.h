#pragma once
#include "platform/data/packet.h"

#include <QDateTime>

#include <memory>

namespace casedesk::data {

// Writes a data packet row by row, for a provider that steps through its rows once: the same
// bytes DataPacket::encode writes for the same fields and values, without a PacketRow per row.
//
//   PacketStreamWriter out(fields);
//   while (more rows) {
//       out.beginRow();
//       ... one value per field, in field order (a nested column: its detail rows) ...
//       out.endRow();
//   }
//   const QByteArray bytes = out.finish();
class PacketStreamWriter {
public:
    explicit PacketStreamWriter(FieldMetaList fields);
    ~PacketStreamWriter();
    PacketStreamWriter(const PacketStreamWriter&) = delete;
    PacketStreamWriter& operator=(const PacketStreamWriter&) = delete;

    const FieldMetaList& fields() const { return m_fields; }
    // The field the next value is for.
    const FieldMeta& nextField() const;

    void beginRow();
    void endRow();
    void appendNull();
    // A text field's value, as UTF-8 (checked; text that is not UTF-8 is read as such with
    // replacement characters).
    void appendUtf8(const char* utf8, qsizetype size);
    // An integer field's value.
    void appendInteger(qint32 value);
    // A time stamp or date-time field's value (valid).
    void appendDateTime(const QDateTime& value);
    // The same from its parts (valid), as stored text gives them.
    void appendDateTime(const DateTimeParts& value);
    // Any field's value, normalised as DataPacket::encode does (DataSetError when it cannot be
    // of the field's type).
    void appendValue(const QVariant& value);
    // A nested column's detail rows.
    void appendNestedRows(const PacketRows& rows);

    QByteArray finish();

private:
    FieldMetaList m_fields;
    static constexpr qsizetype kListHeadRoom = 9;  // the longest head a list can have
    QByteArray m_bytes;        // the packet's head, room for the row list's head, the rows
    qsizetype m_headSize = 0;  // the packet's head: its array up to the row list
    struct Writers;
    std::unique_ptr<Writers> m_writers;
    quint64 m_rowCount = 0;
    size_t m_column = 0;
    bool m_inRow = false;
};

}  // namespace casedesk::data
