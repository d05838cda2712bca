#pragma once
// What the case modules' admin commands share: the authority's officers, and history rows
// written in the authority's name.

#include "localserver/admin.h"

namespace casedesk::localserver {

// The officer's name (SUSER); empty for an unknown or empty officer.
QString OfficerName(Database& database, const QVariant& officer);
// An officer the command names; AdminError when there is none of that ID.
QString RequireOfficer(Database& database, const QString& officer);

// A history row of a case (table historyTable, case key column keyColumn) at the first second
// from now that the case's history has free; answers that time.
QString AddHistoryRow(Database& database, const QString& historyTable, const QString& keyColumn,
                      const QString& key, const QString& now, const QString& kind, const QString& memo,
                      const QString& userName);

}  // namespace casedesk::localserver
