#pragma once
// The authority's side of the server: commands that work on the server's database, also while
// the server runs (the database is in WAL mode; a change is seen by the server's next call).
//
//   version N                       the services' version number SupportVersion answers
//   clock-skew SECONDS              put the server's clock (SysDate) off by SECONDS (may be < 0)
//   add-user professional ID NAME [--company COMPID] [--tester] [--inactive]
//   add-user assistant ID NAME --professional ID [--tester] [--inactive]
//   add-user company COMPID NAME [--tester] [--inactive]
//   approve-account professional|assistant|company ID
//                                   enable an account applied for before login (an open application)
//   list-sessions                   the logged-in clients, one per line, tab-separated
//   end-session CLIENTID | --all    end a client's session (its next call gets ERRNOTLOGIN)
//   add-maintainer ID               let the account add, change and delete the shared files, and
//                                   in maintenance mode add and delete the attachments of closed
//                                   site-inspection cases
//   remove-maintainer ID            take that right away again
//   demo-sign --cards DIR           the seeded filings signed by the demo's cards (demosignatures.h)
//
// The usage names, after the commands, the kind of value each argument takes (describe). The
// case commands (caseadmin.h) name a case by the number the client shows or by its key, and an
// officer by his name or his code.

#include "localserver/database.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QTextStream>

#include <functional>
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

// One command: its arguments (the name first) and where to say what it did. It raises
// AdminError for arguments that do not fit, and must change nothing then.
using AdminCommand = std::function<void(Database& database, const QStringList& command, QTextStream& out)>;

// A table of admin commands by name.
class AdminCommands {
public:
    // usage: the command's line(s) in the usage text. Raises std::invalid_argument for a name
    // already in the table.
    void add(const QString& name, const QString& usage, AdminCommand command);
    // What kind of value an argument the usage lines name takes ("CASE" -> its text); the usage
    // lists each argument once, after the commands. Describing one again must say the same
    // (std::invalid_argument otherwise).
    void describe(const QString& argument, const QString& meaning);
    // Runs the command the first argument names; AdminError for an unknown one.
    void run(Database& database, const QStringList& command, QTextStream& out) const;
    QString usage() const;

private:
    struct Entry {
        QString name;
        QString usage;
        AdminCommand command;
    };
    QList<Entry> m_entries;
    QList<std::pair<QString, QString>> m_arguments;
};

// A command's arguments after its name: the positional ones, and its options.
struct AdminCommandLine {
    QStringList positional;
    QHash<QString, QString> values;  // "--memo" -> text
    QSet<QString> flags;             // "--scheduled"
};
// Splits args (the name first): each of valueOptions takes the next argument as its value, each of
// flagOptions stands alone; AdminError for another option, a missing value or a count of
// positional arguments other than `positional`.
AdminCommandLine ParseAdminCommandLine(const QStringList& args, qsizetype positional,
                                       const QSet<QString>& valueOptions,
                                       const QSet<QString>& flagOptions = {});

// The commands above.
void AddAccountAndStateCommands(AdminCommands& commands);

// Every admin command of the server: the table the program runs (later groups of commands are
// added where it is built, in admin.cpp).
const AdminCommands& ServerAdminCommands();
QString AdminUsage();

// Runs one of ServerAdminCommands() (its name and arguments) and writes what it did to out.
// Raises AdminError, AccountError or DatabaseError; nothing is changed then.
void RunAdminCommand(Database& database, const QStringList& command, QTextStream& out);

}  // namespace casedesk::localserver
