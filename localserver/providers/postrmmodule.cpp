/*
 * Keeps city, district and street names in three tables and builds the engine that serves them as
 * three lists, the lower two narrowed by the names chosen above them. The tables must exist before
 * seeding, and the order of seeding matters because the lists sort by rowid. The engine holds only
 * rules; it is handed the database with each call.
 */
#include "localserver/providers/postrmmodule.h"

#include "shell/data/postrmcds.h"

namespace casedesk::localserver {
namespace {

ProviderRule Rule(const char* provider, const char* table)
{
    return RuleFromClasses(postrm::PostRMProviderClasses(), provider, table);
}

}  // namespace

void CreatePostRMTables(QSqlDatabase& db)
{
    // Names in the order the lists offer them (row order).
    ExecSql(db, QStringLiteral("CREATE TABLE IF NOT EXISTS POSTCITY (CITYNAME TEXT PRIMARY KEY)"));
    // The seed repeats its district names under each city, so the key needs CITYNAME; with
    // AREANAME alone, the inserts for later cities would be ignored.
    ExecSql(db, QStringLiteral(
                    "CREATE TABLE IF NOT EXISTS POSTAREA (CITYNAME TEXT NOT NULL, AREANAME TEXT NOT NULL,"
                    " PRIMARY KEY (CITYNAME, AREANAME))"));
    ExecSql(db, QStringLiteral(
                    "CREATE TABLE IF NOT EXISTS POSTROAD (CITYNAME TEXT NOT NULL, AREANAME TEXT NOT NULL,"
                    " ROADNAME TEXT NOT NULL, PRIMARY KEY (CITYNAME, AREANAME, ROADNAME))"));
}

void SeedPostRM(QSqlDatabase& db)
{
    // The authorities' cities (a site address starts with one), each with two invented districts
    // and three invented streets per district.
    const char* cities[] = {"臺北市", "新北市", "桃園市", "臺中市", "高雄市"};
    const char* areas[] = {"示範區", "樣本區"};
    const char* roads[] = {"示範路", "樣本街", "測試大道"};
    for (const char* city : cities) {
        const QString c = QString::fromUtf8(city);
        // OR IGNORE lets seeding run again: rows already there keep their rowid, and so their
        // place in the list.
        ExecSql(db, QStringLiteral("INSERT OR IGNORE INTO POSTCITY (CITYNAME) VALUES (?)"), {c});
        for (const char* area : areas) {
            const QString a = QString::fromUtf8(area);
            ExecSql(db, QStringLiteral("INSERT OR IGNORE INTO POSTAREA (CITYNAME, AREANAME) VALUES (?, ?)"),
                    {c, a});
            for (const char* road : roads)
                ExecSql(db,
                        QStringLiteral(
                            "INSERT OR IGNORE INTO POSTROAD (CITYNAME, AREANAME, ROADNAME) VALUES (?, ?, ?)"),
                        {c, a, QString::fromUtf8(road)});
        }
    }
}

std::unique_ptr<ProviderEngine> MakePostRMEngine()
{
    auto engine = std::make_unique<ProviderEngine>(QLatin1String(kPostRMModule));
    ProviderRule cities = Rule("pPost1", "POSTCITY");
    // An empty orderBy would fall back to the key fields, if any, instead of insertion order.
    cities.orderBy = QStringLiteral("M.rowid");
    engine->add(std::move(cities));

    ProviderRule areas = Rule("pPost2", "POSTAREA");
    // GetRecords turns this bare column into "M.CITYNAME = ?"; a call without A1 gets no rows.
    areas.params.insert(QStringLiteral("A1"), QStringLiteral("M.CITYNAME"));
    areas.orderBy = QStringLiteral("M.rowid");
    engine->add(std::move(areas));

    ProviderRule roads = Rule("pPost3", "POSTROAD");
    roads.params.insert(QStringLiteral("A1"), QStringLiteral("M.CITYNAME"));
    // Both parameters are required: 臺北市 with 示範區 gives that district's three seeded streets,
    // either one alone gives none.
    roads.params.insert(QStringLiteral("A2"), QStringLiteral("M.AREANAME"));
    roads.orderBy = QStringLiteral("M.rowid");
    engine->add(std::move(roads));
    return engine;
}

}  // namespace casedesk::localserver
