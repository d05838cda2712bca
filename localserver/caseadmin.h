#pragma once
// What the case modules' admin commands share: the authority's officers, history rows written
// in the authority's name, and the check of a case's signatures.

#include "localserver/admin.h"

#include <QList>

namespace casedesk::localserver {

struct CaseModuleNames;

// The officer's name (SUSER); empty for an unknown or empty officer.
QString OfficerName(Database& database, const QVariant& officer);
// An officer the command names; AdminError when there is none of that ID.
QString RequireOfficer(Database& database, const QString& officer);

// A history row of a case (table historyTable, case key column keyColumn) at the first second
// from now that the case's history has free; answers that time.
QString AddHistoryRow(Database& database, const QString& historyTable, const QString& keyColumn,
                      const QString& key, const QString& now, const QString& kind, const QString& memo,
                      const QString& userName);

// Checks every attachment's stored signatures (live or, for an archived case, the archive's)
// against the case's stored certificates: one line "sequence<TAB>name<TAB>M<role><TAB>result" per
// signature present or required, then a summary. The roles in required must have signed every
// attachment; the others are checked where present. AdminError when one fails or none was
// checked. attachmentName: the SQL expression naming an attachment of alias A.
void VerifyCaseSignatures(Database& database, const CaseModuleNames& names, const QString& key, bool archived,
                          const QString& attachmentName, const QList<int>& required, QTextStream& out);

}  // namespace casedesk::localserver
