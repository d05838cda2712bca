#include "localserver/database.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QUuid>

#include <sqlite3.h>

namespace casedesk::localserver {
namespace {

// How long a statement waits for the other process (server or admin command) to finish writing.
constexpr int kBusyTimeoutMs = 10000;

// SQLite keeps no memory statistics in the server's process: nothing here reads them or sets a
// heap limit, and keeping them takes a process-wide lock around every allocation and release.
// It can only be said before SQLite starts, so the first database opened says it (from the
// thread that opens it, while no other thread has begun with SQLite); a process that started
// SQLite before keeps its statistics.
void KeepNoMemoryStatistics()
{
    static const int said = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    Q_UNUSED(said);
}

}  // namespace

std::optional<int> FileUserVersion(const QString& filePath)
{
    const QFileInfo file(filePath);
    if (!file.exists() || (file.isFile() && file.size() == 0))
        return 0;
    KeepNoMemoryStatistics();
    sqlite3* handle = nullptr;
    std::optional<int> version;
    // Opened for reading and writing (a reader of a file in WAL mode may need to make its shared
    // memory file), never created; nothing is written.
    if (sqlite3_open_v2(QFile::encodeName(filePath).constData(), &handle, SQLITE_OPEN_READWRITE, nullptr) ==
        SQLITE_OK) {
        sqlite3_busy_timeout(handle, kBusyTimeoutMs);
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(handle, "PRAGMA user_version", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            version = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(handle);
    return version;
}

DatabaseError::DatabaseError(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

Database::Database(const QString& filePath)
    : m_filePath(filePath),
      m_connectionName(QStringLiteral("casedesk-localserver-") +
                       QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    KeepNoMemoryStatistics();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        db.setDatabaseName(filePath);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
        if (!db.open()) {
            const QString reason = db.lastError().text();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_connectionName);
            throw DatabaseError(QStringLiteral("無法開啟資料庫 %1: %2").arg(filePath, reason));
        }
    }
    try {
        // A file that is not SQLite fails here, at the first read.
        const QString mode = scalar(QStringLiteral("PRAGMA journal_mode=WAL")).toString();
        if (mode.compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
            throw DatabaseError(QStringLiteral("資料庫 %1 無法使用 WAL 模式 (%2)").arg(filePath, mode));
        // The authority's records: a committed apply survives a power cut (WAL with NORMAL could
        // lose the last transactions the client was told had succeeded).
        exec(QStringLiteral("PRAGMA synchronous=FULL"));
        exec(QStringLiteral("PRAGMA foreign_keys=ON"));
    } catch (...) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connectionName);
        throw;
    }
}

Database::~Database()
{
    for (const auto& [sql, statement] : m_kept)
        sqlite3_finalize(statement);
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlDatabase Database::connection() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

QSqlQuery Database::exec(const QString& sql, const QVariantList& values)
{
    QSqlQuery query(connection());
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw DatabaseError(QStringLiteral("資料庫指令無法執行: %1 (%2)").arg(query.lastError().text(), sql));
    for (const QVariant& value : values) {
        // A text is never NULL: an empty QString binds as ''. NULL is an invalid QVariant.
        if (value.typeId() == QMetaType::QString && value.toString().isNull())
            query.addBindValue(QStringLiteral(""));
        else
            query.addBindValue(value);
    }
    if (!query.exec())
        throw DatabaseError(QStringLiteral("資料庫指令無法執行: %1 (%2)").arg(query.lastError().text(), sql));
    return query;
}

QVariant Database::scalar(const QString& sql, const QVariantList& values)
{
    QSqlQuery query = exec(sql, values);
    if (!query.next())
        return {};
    return query.value(0);
}

sqlite3_stmt* Database::kept(const char* sql)
{
    sqlite3_stmt*& statement = m_kept[sql];
    if (statement)
        return statement;
    const QVariant handle = connection().driver()->handle();
    sqlite3* db = handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0
                      ? *static_cast<sqlite3* const*>(handle.constData())
                      : nullptr;
    if (!db)
        throw DatabaseError(QStringLiteral("資料庫指令無法執行: 資料庫未開啟 (%1)").arg(QLatin1String(sql)));
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
        const QString reason = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(statement);
        statement = nullptr;
        m_kept.erase(sql);
        throw DatabaseError(QStringLiteral("資料庫指令無法執行: %1 (%2)").arg(reason, QLatin1String(sql)));
    }
    return statement;
}

KeptQuery::KeptQuery(Database& database, const char* sql, std::initializer_list<QByteArrayView> texts)
    : m_statement(database.kept(sql))
{
    int index = 0;
    for (const QByteArrayView text : texts)
        sqlite3_bind_text(m_statement, ++index, text.data() ? text.data() : "", static_cast<int>(text.size()),
                          SQLITE_STATIC);
}

KeptQuery::~KeptQuery()
{
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

bool KeptQuery::next()
{
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        throw DatabaseError(QStringLiteral("資料庫指令無法執行: %1 (%2)")
                                .arg(QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_statement))),
                                     QString::fromUtf8(sqlite3_sql(m_statement))));
    return false;
}

QString KeptQuery::text(int column) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(m_statement, column)) : QString();
}

int KeptQuery::integer(int column) const
{
    return sqlite3_column_int(m_statement, column);
}

Transaction::Transaction(Database& database) : m_database(database)
{
    m_database.exec(QStringLiteral("BEGIN IMMEDIATE"));
}

Transaction::~Transaction()
{
    if (!m_open)
        return;
    try {
        m_database.exec(QStringLiteral("ROLLBACK"));
    } catch (const DatabaseError&) {
        // Nothing more can be done here; SQLite rolls back an unfinished transaction itself
        // when the connection closes.
    }
}

void Transaction::commit()
{
    m_database.exec(QStringLiteral("COMMIT"));
    m_open = false;
}

}  // namespace casedesk::localserver
