#pragma once
#include "platform/data/packet.h"

#include <QDateTime>

#include <memory>
#include <vector>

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
    // A date-time value of either form (QDateTime or DateTimeParts) into a date-time field.
    template <typename When>
    void appendWhen(const When& value);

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

// Writes a delta row by row, straight from wherever the rows are kept: the bytes
// DeltaPacket::encode writes for the same rows (it writes through this writer too). The caller
// keeps to the delta's shape: the writer checks that each list gets the items its head promised
// and that values go inside a row's old or new list (DataSetError otherwise).
//
//   DeltaStreamWriter out(fields);
//   out.beginRows(n);                    // the delta's rows
//   out.beginRow(id, kind);
//   out.beginOld();                      // modify, delete, unmodified: one value per field,
//   out.appendValue(type, value) ...     //   a null for a nested column
//   out.beginNew();                      // insert, modify: one value per field, undefined
//   out.appendUndefined() ...            //   for one not sent and for a nested column
//   out.beginNested();                   // per nested column, in column order: beginRows(m) ...
//   out.endRow();
//   const QByteArray bytes = out.finish();
class DeltaStreamWriter {
public:
    explicit DeltaStreamWriter(const FieldMetaList& fields);
    ~DeltaStreamWriter();
    DeltaStreamWriter(const DeltaStreamWriter&) = delete;
    DeltaStreamWriter& operator=(const DeltaStreamWriter&) = delete;

    void beginRows(quint64 count);
    void beginRow(quint64 id, UpdateKind kind);
    void beginOld(quint64 fieldCount);
    void beginNew(quint64 fieldCount);
    void beginNested(quint64 nestedColumnCount);
    void endRow();

    // A value of a field of that type (not a nested column), normalised as DataPacket::encode
    // does (DataSetError when it cannot be of the type, or naming the field when the packet
    // cannot carry it).
    void appendValue(FieldType type, const QVariant& value, QStringView field);
    void appendNull();
    void appendUndefined();

    QByteArray finish();

private:
    enum class Level : quint8 { Rows, Row, Values, Nested };
    struct Open {
        Level level;
        quint64 left;  // items still to come (a row: unused)
    };
    // Closes the lists whose items are all written; then `level` must be the innermost one
    // open (a Row, Rows or Nested list with an item to come), which takes one more item unless
    // it is a row.
    void expect(Level level)
    {
        // Most often the innermost list takes the item.
        if (!m_open.empty()) {
            Open& open = m_open.back();
            if (open.level == level && (level == Level::Row || open.left > 0)) {
                if (level != Level::Row)
                    --open.left;
                return;
            }
        }
        expectAfterClosing(level);
    }
    void expectAfterClosing(Level level);
    void fail() const;

    QByteArray m_bytes;
    struct Writers;
    std::unique_ptr<Writers> m_writers;
    std::vector<Open> m_open;  // innermost last
    bool m_begun = false;      // the delta's row list was begun
    quint64 m_width = 0;       // the delta's own fields
};

}  // namespace casedesk::data
