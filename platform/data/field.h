#pragma once
// One field of a client dataset: its definition (name, type, size, labels, formats, flags) and
// the access to its value in the dataset's active record.
//
// Values are QVariants of one type per field type (see packet.h, NormaliseValue); a null value is
// an invalid QVariant. Writing a value converts it to the field's type or throws DataSetError
// "The edit value is invalid"; narrow strings are cut to Size CP950 bytes at a whole character,
// as the platform's string fields do.

#include "platform/data/bcd.h"
#include "platform/data/fieldtypes.h"

#include <QByteArray>
#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <optional>

namespace casedesk::data {

class ClientDataSet;

class Field {
public:
    Field(ClientDataSet* dataSet, const QString& name, FieldType type, FieldKind kind = FieldKind::Data);
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    ClientDataSet* DataSet() const { return m_dataSet; }

    // Definition -----------------------------------------------------------------------------
    const QString& FieldName() const { return m_name; }
    FieldType DataType() const { return m_type; }
    FieldKind Kind() const { return m_kind; }
    bool IsData() const { return m_kind == FieldKind::Data; }
    // Position among the dataset's fields (0-based); setting it moves the field.
    int Index() const;
    void setIndex(int index);

    // The label grids and messages show; the field name when none is set.
    QString DisplayLabel() const { return m_displayLabel.isEmpty() ? m_name : m_displayLabel; }
    void setDisplayLabel(const QString& label) { m_displayLabel = label; }
    QString DisplayName() const { return DisplayLabel(); }
    // Characters a grid column or an editor is wide; defaults by type (Size for strings).
    int DisplayWidth() const;
    void setDisplayWidth(int width) { m_displayWidth = width; }
    const QString& DisplayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString& format) { m_displayFormat = format; }
    const QString& EditFormat() const { return m_editFormat; }
    void setEditFormat(const QString& format) { m_editFormat = format; }
    // String: CP950 bytes (default 20); wide string: characters; BCD: decimals.
    int Size() const { return m_size; }
    void setSize(int size);
    // BCD: total digits.
    int Precision() const { return m_precision; }
    void setPrecision(int precision) { m_precision = precision; }
    bool Required() const { return m_required; }
    void setRequired(bool required) { m_required = required; }
    bool ReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool Visible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    ProviderFlags providerFlags() const { return m_providerFlags; }
    void setProviderFlags(ProviderFlags flags) { m_providerFlags = flags; }
    // Minimum and maximum of a numeric field (0 and 0: none).
    double MinValue() const { return m_minValue; }
    double MaxValue() const { return m_maxValue; }
    void setMinValue(double v) { m_minValue = v; }
    void setMaxValue(double v) { m_maxValue = v; }

    // Lookup fields: key fields of this dataset ("A;B"), the list dataset, its key fields and
    // its result field.
    const QString& KeyFields() const { return m_keyFields; }
    void setKeyFields(const QString& names) { m_keyFields = names; }
    ClientDataSet* LookupDataSet() const { return m_lookupDataSet.data(); }
    void setLookupDataSet(ClientDataSet* dataSet);
    const QString& LookupKeyFields() const { return m_lookupKeyFields; }
    void setLookupKeyFields(const QString& names) { m_lookupKeyFields = names; }
    const QString& LookupResultField() const { return m_lookupResultField; }
    void setLookupResultField(const QString& name) { m_lookupResultField = name; }

    // A nested dataset field: the detail dataset bound to it (set by the detail).
    ClientDataSet* NestedDataSet() const { return m_nested.data(); }

    // Value of the active record -------------------------------------------------------------
    QVariant Value() const;
    void setValue(const QVariant& value);
    bool IsNull() const { return !Value().isValid(); }
    void Clear() { setValue(QVariant()); }

    QString AsString() const;
    void setAsString(const QString& value);
    int AsInteger() const;
    void setAsInteger(int value) { setValue(value); }
    double AsFloat() const;
    void setAsFloat(double value) { setValue(value); }
    Bcd AsBcd() const;
    void setAsBcd(const Bcd& value) { setValue(QVariant::fromValue(value)); }
    QDateTime AsDateTime() const;
    void setAsDateTime(const QDateTime& value) { setValue(value); }
    bool AsBoolean() const;
    void setAsBoolean(bool value) { setValue(value); }
    QByteArray AsBytes() const;
    void setAsBytes(const QByteArray& value) { setValue(value); }

    // The value as fetched (or as last merged); null for an inserted row.
    QVariant OldValue() const;
    // The value in the edit buffer or record (= Value for data fields).
    QVariant NewValue() const { return Value(); }
    // The server's current value while a refused row is reconciled; nullopt otherwise.
    std::optional<QVariant> CurValue() const;

    // Text for display (DisplayFormat applied), and the editing text (EditFormat, else the
    // plain value text). setText parses the editing text into the field's type.
    QString DisplayText() const;
    QString Text() const;
    void setText(const QString& text);
    // The stored value an editing text stands for; throws "The edit value is invalid".
    QVariant parseText(const QString& text) const;

    // Formats any value of this field's type as DisplayText would.
    QString formatValue(const QVariant& value, bool forDisplay) const;
    // Converts a value to the field's stored form (cutting narrow strings to Size); throws
    // DataSetError "The edit value is invalid".
    QVariant convert(const QVariant& value) const;

    // Engine bookkeeping: the column of this data field in the table (-1 for others), the slot
    // of a calculated field.
    int column() const { return m_column; }
    int calcSlot() const { return m_calcSlot; }

private:
    friend class ClientDataSet;

    ClientDataSet* m_dataSet;
    QString m_name;
    FieldType m_type;
    FieldKind m_kind;
    QString m_displayLabel;
    int m_displayWidth = 0;
    QString m_displayFormat;
    QString m_editFormat;
    int m_size = 0;
    int m_precision = 0;
    bool m_required = false;
    bool m_readOnly = false;
    bool m_visible = true;
    ProviderFlags m_providerFlags = kDefaultProviderFlags;
    double m_minValue = 0;
    double m_maxValue = 0;
    QString m_keyFields;
    QPointer<ClientDataSet> m_lookupDataSet;
    QString m_lookupKeyFields;
    QString m_lookupResultField;
    QPointer<ClientDataSet> m_nested;
    int m_column = -1;
    int m_calcSlot = -1;
    bool m_dynamic = false;  // made from the table's columns at open; goes at close
};

// "A;B" into names, blanks trimmed, empty items dropped.
QStringList SplitFieldNames(const QString& names);

}  // namespace casedesk::data
