#pragma once
// Small helpers over dataset fields for screens and code-built reports.

#include <QString>

namespace casedesk::data {
class ClientDataSet;
class Field;
}  // namespace casedesk::data

namespace casedesk {

// The names of the key fields (provider flag "in key"), in field order, joined by ";".
QString KeyFieldNames(const data::ClientDataSet& dataSet);

// "標籤:" and the display text padded with blanks to max(size, display width) + 1 CP950 bytes.
QString FieldLabelValueText(const data::Field& field);

// The display text padded with blanks to max(size, display width) CP950 bytes.
QString PaddedDisplayText(const data::Field& field, int extraBytes = 0);

}  // namespace casedesk
