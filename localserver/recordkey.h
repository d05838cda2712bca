#pragma once
// Record keys: a GUID in its 38-character text form with braces and hyphens.

#include <QString>
#include <QUuid>

namespace casedesk::localserver {

inline bool IsRecordKey(const QString& key)
{
    return key.size() == 38 && key.startsWith(QLatin1Char('{')) && !QUuid::fromString(key).isNull();
}

}  // namespace casedesk::localserver
