#pragma once
// The small closed sets the dataset engine speaks in: field types and kinds, provider flags,
// dataset states, update kinds, locate options.

#include <QFlags>
#include <QString>

namespace casedesk::data {

// What a field holds. Narrow strings and memos hold text of the CP950 code page (sizes count
// CP950 bytes); wide strings hold any text.
enum class FieldType {
    String,      // narrow string, Size in CP950 bytes (default 20)
    WideString,  // Unicode string, Size in characters
    Integer,     // 32-bit integer
    Float,       // double
    Bcd,         // exact decimal with Precision digits and Size (scale) decimals
    TimeStamp,   // SQL time stamp (date and time to the millisecond, local time)
    DateTime,    // date and time (local time)
    Boolean,
    Memo,     // narrow text blob
    Blob,     // raw bytes
    Graphic,  // picture bytes
    DataSet,  // nested detail table
};

enum class FieldKind {
    Data,        // stored, travels in packets and deltas
    Calculated,  // computed by OnCalcFields, never sent
    Lookup,      // looked up in another dataset, never sent
};

// Which data fields the provider writes back and uses to locate a row.
enum ProviderFlag : unsigned {
    pfInUpdate = 0x1,
    pfInWhere = 0x2,
    pfInKey = 0x4,
};
Q_DECLARE_FLAGS(ProviderFlags, ProviderFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(ProviderFlags)

inline constexpr ProviderFlags kDefaultProviderFlags = ProviderFlags(pfInUpdate | pfInWhere);
inline constexpr ProviderFlags kKeyProviderFlags = ProviderFlags(pfInUpdate | pfInWhere | pfInKey);

enum class DataSetState {
    Inactive,
    Browse,
    Edit,
    Insert,
    CalcFields,  // inside OnCalcFields: only calculated fields may be written
};

// Kind of a logged change (a row of a delta).
enum class UpdateKind {
    Unmodified,  // in a delta only: a master row carried for the changes of its nested details
    Modify,
    Insert,
    Delete,
};

enum LocateOption : unsigned {
    loCaseInsensitive = 0x1,
    loPartialKey = 0x2,
};
Q_DECLARE_FLAGS(LocateOptions, LocateOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(LocateOptions)

// What to do with a row the provider refused.
enum class ReconcileAction {
    Skip,     // the change stays in the log; go on
    Abort,    // stop handling refused rows; they all stay in the log
    Merge,    // keep the change, take the server's current values as the new originals
    Correct,  // keep the change with the values the handler corrected
    Cancel,   // back the row's change out
    Refresh,  // back the change out and take the server's current values
};

// Names as the system shows them ("修改", "新增", "刪除").
QString UpdateKindName(UpdateKind kind);
// The wire names "unmodified", "modify", "insert", "delete".
QString UpdateKindWireName(UpdateKind kind);
QString FieldTypeWireName(FieldType type);
bool FieldTypeFromWireName(const QString& name, FieldType& type);

// Binary field types as the reconcile form treats them.
inline bool IsBlobType(FieldType t)
{
    return t == FieldType::Memo || t == FieldType::Blob || t == FieldType::Graphic;
}
inline bool IsBinaryType(FieldType t)
{
    return t == FieldType::Blob || t == FieldType::Graphic;
}
inline bool IsNarrowText(FieldType t)
{
    return t == FieldType::String || t == FieldType::Memo;
}
inline bool IsTextType(FieldType t)
{
    return t == FieldType::String || t == FieldType::WideString || t == FieldType::Memo;
}

}  // namespace casedesk::data
