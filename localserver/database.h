#pragma once
// The server's SQLite store: one QSQLITE connection on a file, in WAL mode so that the admin
// commands can work on the same file while the server runs, with synchronous=FULL so that a
// committed transaction is on disk. Every statement goes through
// exec() with bound values; nothing from outside is ever pasted into SQL text.
//
// A Database belongs to the thread that opened it.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <map>
#include <optional>
#include <stdexcept>

struct sqlite3_stmt;

namespace casedesk::localserver {

class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString& message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

class Database {
public:
    // Opens (and creates) the file. Raises DatabaseError when it cannot be opened as SQLite.
    explicit Database(const QString& filePath);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    QString filePath() const { return m_filePath; }
    QSqlDatabase connection() const;

    // Runs one statement with its values bound in order (? placeholders); raises DatabaseError
    // with the driver's text. A QString binds as text even when null; an invalid QVariant binds
    // as NULL.
    QSqlQuery exec(const QString& sql, const QVariantList& values = {});
    // The first column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& values = {});

    // A statement prepared on its first use and kept while the connection lives, for look-ups
    // made on every call; read it through a KeptQuery. sql: a string literal.
    sqlite3_stmt* kept(const char* sql);

private:
    QString m_filePath;
    QString m_connectionName;
    std::map<const char*, sqlite3_stmt*> m_kept;
};

// The user_version of a database file, read through SQLite itself (Qt's SQL driver needs an
// application object) without changing the file: 0 for a file that is not there yet (or empty);
// none when it is no database or cannot be read now.
std::optional<int> FileUserVersion(const QString& filePath);

// A kept statement run with its values bound in order (text), read row by row; reset when the
// object goes, so that no read stays open.
class KeptQuery {
public:
    KeptQuery(Database& database, const char* sql, std::initializer_list<QByteArrayView> texts);
    ~KeptQuery();
    KeptQuery(const KeptQuery&) = delete;
    KeptQuery& operator=(const KeptQuery&) = delete;

    // True on the next row (the first one on the first call); false at the end.
    bool next();
    // A column of the row, read as QSqlQuery::value(column).toString() and .toInt() read it.
    QString text(int column) const;
    int integer(int column) const;

private:
    sqlite3_stmt* m_statement;
};

// BEGIN IMMEDIATE on construction; rolled back by the destructor unless committed. Immediate,
// so that two processes writing the same file wait for each other (busy timeout) instead of
// failing halfway through.
class Transaction {
public:
    explicit Transaction(Database& database);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    Database& m_database;
    bool m_open = true;
};

}  // namespace casedesk::localserver
