#pragma once
// Identifiers made from GUIDs: record keys ("{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", 38
// characters, upper-case) and GUID keys (the same 32 digits alone).

#include <QString>
#include <QUuid>

namespace casedesk {

QUuid NewGuid();
QString NewGuidString();
QString NewGuidKey();
// True for a record key: 38 characters, braces and hyphens (any letter case).
bool IsRecordKey(const QString& key);

// Removes, in place, every character of the text that is in the set. Only characters with codes
// up to 255 can belong to the set; any other character of the set is ignored.
void DeleteChars(QString& text, QStringView charSet);

}  // namespace casedesk
