#pragma once
// What the case modules' admin commands share: their command-line reading, the authority's
// officers, and history rows written in the authority's name.

#include "localserver/admin.h"

#include <QHash>
#include <QSet>

namespace casedesk::localserver {

// A command line: its positional arguments after the name, and its options.
struct CaseCommandLine {
    QStringList positional;
    QHash<QString, QString> values;  // "--memo" -> text
    QSet<QString> flags;             // "--scheduled"
};

// Reads args (the command's name first): exactly `positional` arguments, the options that take
// a value and the flag options; AdminError for anything else.
CaseCommandLine ParseCaseCommand(const QStringList& args, qsizetype positional,
                                 const QSet<QString>& valueOptions, const QSet<QString>& flagOptions = {});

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
