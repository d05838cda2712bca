#pragma once
// The server's schema, versioned with SQLite's user_version. Each step brings the database from
// the version before it to its own, inside one transaction, so an upgrade either completes a
// step or leaves the file as it was. Steps only ever add (tables, columns, indexes, rows) or
// copy: an upgrade never loses a row.
//
// A later version appends its step to ServerSchema(); a step is never changed once released.

#include "localserver/database.h"

#include <QList>

#include <functional>

namespace casedesk::localserver {

struct SchemaStep {
    int version;  // the version the database has after this step (1, 2, ...)
    std::function<void(Database&)> apply;
};

// The steps of the server's schema, in order.
const QList<SchemaStep>& ServerSchema();

// The database's schema version (0 for a new file).
int SchemaVersion(Database& database);

// Applies every step after the database's version. seedNew runs in the first step's transaction
// when the database was new (version 0). Returns the version the database had before.
// Raises DatabaseError when the file's version is newer than the last step (a newer program
// made it) or when a step fails; a failed step leaves the file at the previous step's version.
int UpgradeSchema(Database& database, const QList<SchemaStep>& steps,
                  const std::function<void(Database&)>& seedNew = {});

}  // namespace casedesk::localserver
