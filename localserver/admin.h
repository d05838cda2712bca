#pragma once
// The authority's side of the server: commands that work on the server's database, also while
// the server runs (the database is in WAL mode; a change is seen by the server's next call).
//
//   version N                       the services' version number SupportVersion answers
//   clock-skew SECONDS              put the server's clock (SysDate) off by SECONDS (may be < 0)
//   add-user professional ID NAME [--company COMPID] [--tester] [--inactive]
//   add-user assistant ID NAME --professional ID [--tester] [--inactive]
//   add-user company COMPID NAME [--tester] [--inactive]
//   list-sessions                   the logged-in clients, one per line, tab-separated
//   end-session CLIENTID | --all    end a client's session (its next call gets ERRNOTLOGIN)

#include "localserver/database.h"

#include <QStringList>
#include <QTextStream>

#include <stdexcept>

namespace casedesk::localserver {

// A command line that is not a command, or a value that does not fit it.
class AdminError : public std::runtime_error {
public:
    explicit AdminError(const QString& message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

QString AdminUsage();

// Runs one command (its name and arguments) and writes what it did to out. Raises AdminError,
// AccountError or DatabaseError; nothing is changed then.
void RunAdminCommand(Database& database, const QStringList& command, QTextStream& out);

}  // namespace casedesk::localserver
