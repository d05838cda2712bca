#include "localserver/schema.h"

#include "localserver/providermodules.h"

namespace casedesk::localserver {
namespace {

void ExecAll(Database& database, std::initializer_list<const char*> statements)
{
    for (const char* sql : statements)
        database.exec(QString::fromUtf8(sql));
}

// Version 1: server state, accounts, sessions and the notification log.
void CreateVersion1(Database& database)
{
    ExecAll(
        database,
        {
            // Values the authority sets through the admin commands (service version, clock skew).
            "CREATE TABLE SYSSTATE (NAME TEXT PRIMARY KEY, VALUE TEXT NOT NULL)",

            // Inspection companies. ACTIVE = 1: the account is enabled; KaCISS: an open application.
            "CREATE TABLE KaCOMP ("
            " KaCOMPID TEXT PRIMARY KEY, CNAME TEXT NOT NULL DEFAULT '', IDNO TEXT, CADDR TEXT, CMAN TEXT,"
            " CID TEXT, HADDR TEXT, CBIRTH TEXT, CTEL TEXT, XMAN TEXT, VALIDTRU TEXT,"
            " ACTIVE INTEGER NOT NULL DEFAULT 0, LASTLOGIN TEXT, KaCISS INTEGER,"
            " TESTER INTEGER NOT NULL DEFAULT 0)",

            // Professionals. ACTIVE = 'Y': enabled; KaUISS: an open application. KaCOMPID is what the
            // professional gave: the company need not be registered (yet).
            "CREATE TABLE KaUSER ("
            " KaUSERID TEXT PRIMARY KEY, CNAME TEXT NOT NULL DEFAULT '', KaLNO TEXT, KaHNO TEXT, CBIRTH TEXT,"
            " NOTIFY INTEGER, CTEL TEXT, CMOBIL TEXT, EMAIL TEXT, CADDR TEXT, HADDR TEXT,"
            " KaCOMPID TEXT, LASTTDATE TEXT, ACTIVE TEXT NOT NULL DEFAULT '',"
            " KaUISS INTEGER, TESTER INTEGER NOT NULL DEFAULT 0)",

            // Assistants. ACTIVE = 'Y': enabled.
            "CREATE TABLE KaSUBUSER ("
            " KaSUBUSERID TEXT PRIMARY KEY, KaSUBUSERNAME TEXT NOT NULL DEFAULT '',"
            " ACTIVE TEXT NOT NULL DEFAULT '', LASTLOGIN TEXT, KaSISS INTEGER,"
            " TESTER INTEGER NOT NULL DEFAULT 0)",

            // Which assistant works for which professional.
            "CREATE TABLE KaUSERLINK ("
            " KaSUBUSERID TEXT NOT NULL REFERENCES KaSUBUSER(KaSUBUSERID),"
            " KaUSERID TEXT NOT NULL REFERENCES KaUSER(KaUSERID),"
            " PRIMARY KEY (KaSUBUSERID, KaUSERID))",

            // One row per logged-in client identifier.
            "CREATE TABLE SESSIONS ("
            " CLIENTID TEXT PRIMARY KEY, MODULEPATH TEXT NOT NULL, USERID TEXT NOT NULL,"
            " USERKIND INTEGER NOT NULL, USERNAME TEXT NOT NULL, COMPID TEXT NOT NULL,"
            " TESTER INTEGER NOT NULL, LOGINTIME TEXT NOT NULL)",

            // What KaPubService was asked to do.
            "CREATE TABLE KAPUBLOG ("
            " LOGID INTEGER PRIMARY KEY, OPERATION TEXT NOT NULL, LOGTIME TEXT NOT NULL,"
            " SESSIONUSER TEXT NOT NULL, SESSIONKIND INTEGER NOT NULL,"
            " CUSERID TEXT, CMSG TEXT, KaUSERID TEXT, KaUSERNAME TEXT, SBMNAME TEXT, USERANSWER INTEGER)",

            "INSERT INTO SYSSTATE (NAME, VALUE) VALUES ('ServiceVersion', '1')",
            "INSERT INTO SYSSTATE (NAME, VALUE) VALUES ('ClockSkewSeconds', '0')",
        });
}

}  // namespace

const QList<SchemaStep>& ServerSchema()
{
    static const QList<SchemaStep> steps{
        {1, CreateVersion1},
        // Version 2: the public data module's tables (shared files, saved pages, catalogues, ...).
        {2, CreateProviderTablesVersion2},
        // Version 3: the plan-review module's tables (cases, their details, history, code tables, ...).
        {3, CreateProviderTablesVersion3},
        // Version 4: the address module's city, district and street names.
        {4, CreatePostRMTablesVersion4},
        // Version 5: the account-application module's tables (company certificates, grants).
        {5, CreateNewIDRMTablesVersion5},
        // Version 6: a saved page's content may reach the server before its header.
        {6, UpgradeProviderTablesVersion6},
        // Version 7: the inspection-report module's tables (cases, pages, attachments, returns, ...).
        {7, CreateCCMRMTablesVersion7},
        // Version 8: the supervision module's tables (cases, documents, history, work log, ...).
        {8, CreateCDMRMTablesVersion8},
        // Version 9: the bulletin board's posts.
        {9, CreateSuggTablesVersion9},
        // Version 10: the site-inspection module's tables (cases, defects, counts, ...).
        {10, CreateCBMRMTablesVersion10},
        // Version 11: every attachment kind the client gives has its name; the seeded 建築類別.
        {11, UpgradeTwinSeedsVersion11},
    };
    return steps;
}

int SchemaVersion(Database& database)
{
    return database.scalar(QStringLiteral("PRAGMA user_version")).toInt();
}

int UpgradeSchema(Database& database, const QList<SchemaStep>& steps,
                  const std::function<void(Database&)>& seedNew)
{
    const int latest = steps.isEmpty() ? 0 : steps.last().version;
    const int before = SchemaVersion(database);
    if (before > latest)
        throw DatabaseError(
            QStringLiteral("資料庫 %1 的版本 (%2) 比本程式所知的 (%3) 新, 請使用新版的 casedesk-localserver")
                .arg(database.filePath())
                .arg(before)
                .arg(latest));
    for (const SchemaStep& step : steps) {
        Transaction transaction(database);
        // Read again inside the write lock: another process may have upgraded meanwhile.
        const int current = SchemaVersion(database);
        if (current >= step.version)
            continue;
        if (current != step.version - 1)
            throw DatabaseError(QStringLiteral("資料庫 %1 的版本 (%2) 無法升級到 %3")
                                    .arg(database.filePath())
                                    .arg(current)
                                    .arg(step.version));
        step.apply(database);
        if (current == 0 && seedNew)
            seedNew(database);
        // The version is a constant of the program, never outside input.
        database.exec(QStringLiteral("PRAGMA user_version = %1").arg(step.version));
        transaction.commit();
    }
    return before;
}

}  // namespace casedesk::localserver
