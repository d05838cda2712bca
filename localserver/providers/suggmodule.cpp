/*
 * Serves a message board from the single table SUGG, where a reply names its post in PARANT.
 * MakeSuggEngine describes the provider as data and hands it PrepareWrite, which checks a row
 * before it is stored: it refuses by throwing RowRefused and puts what the server decides into
 * serverValues. CreateSuggTables must run before SeedSugg. Times are kept as text, so the date
 * filter depends on one fixed-width format.
 */
#include "localserver/providers/suggmodule.h"

#include "platform/data/dataerror.h"
#include "platform/text/cp950.h"
#include "shell/data/suggcds.h"

#include <QDateTime>
#include <QSqlQuery>

namespace casedesk::localserver {
namespace {

constexpr qint64 kHighestNumber = 999999;  // SUGGSEQ is number(6,0)
constexpr int kNameBytes = 10;             // UNAME is text 10

void PrepareWrite(QSqlDatabase& db, const TKaUserInfo& user, RowWrite& w)
{
    // One column besides LASTPOST refuses the whole row, although the provider lists more columns
    // as writable: those are for new posts.
    if (w.kind == data::UpdateKind::Modify) {
        for (auto it = w.values.cbegin(); it != w.values.cend(); ++it)
            if (it.key() != QLatin1String("LASTPOST"))
                throw RowRefused(data::msg::FieldReadOnly(it.key()));
        return;
    }
    if (w.kind != data::UpdateKind::Insert)
        return;
    const QVariant parent = w.values.value(QStringLiteral("PARANT"));
    if (parent.isValid() && !parent.isNull() &&
        !ExecSql(db, QStringLiteral("SELECT 1 FROM SUGG WHERE SUGGSEQ = ?"), {parent}).next())
        throw RowRefused(QStringLiteral("回覆的公告不存在"));
    // COALESCE turns the NULL of an empty table into 0, so the first post gets 1; after the seeded
    // posts 1 to 3 the next is 4.
    QSqlQuery last = ExecSql(db, QStringLiteral("SELECT COALESCE(MAX(SUGGSEQ), 0) FROM SUGG"));
    const qint64 number = last.next() ? last.value(0).toLongLong() + 1 : 1;
    if (number > kHighestNumber)
        throw RowRefused(QStringLiteral("公佈欄的編號已用完"));
    w.serverValues.insert(QStringLiteral("SUGGSEQ"), number);
    w.serverValues.insert(QStringLiteral("POSTDATE"), StoredNow());
    // The cut counts bytes: a Chinese character takes two in CP950, so five of them fill the
    // field.
    w.values.remove(QStringLiteral("UNAME"));
    w.serverValues.insert(QStringLiteral("UNAME"), text::leftAnsi(user.UserName(), kNameBytes));
}

}  // namespace

void CreateSuggTables(QSqlDatabase& db)
{
    ExecSql(db,
            QStringLiteral("CREATE TABLE IF NOT EXISTS SUGG (SUGGSEQ INTEGER PRIMARY KEY,"
                           " PARANT INTEGER REFERENCES SUGG(SUGGSEQ), POSTDATE TEXT, LASTPOST TEXT NOT NULL,"
                           " UNAME TEXT, KIND TEXT, TOPIC TEXT, MEMO TEXT)"));
    ExecSql(db, QStringLiteral("CREATE INDEX IF NOT EXISTS SUGG_LASTPOST ON SUGG (LASTPOST)"));
}

void SeedSugg(QSqlDatabase& db)
{
    // Dated back from the day the database is made (the demo's first start), so the board's
    // default period (yesterday and today) finds them: a question of three days ago with today's
    // reply (the reply refreshed its last activity), and yesterday's notice.
    struct Post {
        int number;
        int parent;
        qint64 postedSecondsAgo;
        qint64 lastSecondsAgo;
        const char* name;
        const char* topic;
        const char* memo;
    };
    constexpr qint64 kHour = 3600;
    constexpr qint64 kDay = 24 * kHour;
    const Post posts[] = {
        {1, 0, 3 * kDay, kHour, "王小明", "檢修申報表格下載", "請問新版的檢修申報表格要從哪裡下載?"},
        {2, 1, kHour, kHour, "測試人員", "回覆:檢修申報表格下載", "請至系統選單的「共用檔案」下載。"},
        {3, 0, kDay, kDay, "林美華", "系統維護通知", "本週六凌晨系統維護, 暫停服務兩小時。"},
    };
    const QDateTime now = QDateTime::currentDateTime();
    // Zero-padded, largest unit first and on a 24-hour clock, so comparing the texts compares the
    // times.
    const auto stored = [&now](qint64 secondsAgo) {
        return now.addSecs(-secondsAgo).toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
    };
    // OR IGNORE leaves a number that is already stored as it is. Parent 0 becomes NULL, because
    // PARANT must name a stored post; post 1 therefore also comes before its reply 2.
    for (const Post& p : posts)
        ExecSql(db,
                QStringLiteral(
                    "INSERT OR IGNORE INTO SUGG (SUGGSEQ, PARANT, POSTDATE, LASTPOST, UNAME, KIND, TOPIC,"
                    " MEMO) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {p.number, p.parent ? QVariant(p.parent) : QVariant(), stored(p.postedSecondsAgo),
                 stored(p.lastSecondsAgo), QString::fromUtf8(p.name), QStringLiteral("意見公告"),
                 QString::fromUtf8(p.topic), QString::fromUtf8(p.memo)});
}

std::unique_ptr<ProviderEngine> MakeSuggEngine()
{
    auto engine = std::make_unique<ProviderEngine>(QLatin1String(kSuggModule));
    ProviderRule posts;
    posts.name = QStringLiteral("pSugg");
    posts.table = QStringLiteral("SUGG");
    // The data set is built without a connection, just to read its field list.
    posts.fields = data::MakeDataSet<sugg::TSuggCDS>(static_cast<TBaseGenRODataSnapConnection*>(nullptr))
                       ->ClientDataSet()
                       ->FieldMetas();
    // The period includes its start and excludes its end, so adjoining periods never share a post.
    posts.params.insert(QStringLiteral("BLASTPOST"), QStringLiteral("M.LASTPOST >= ?"));
    posts.params.insert(QStringLiteral("ELASTPOST"), QStringLiteral("M.LASTPOST < ?"));
    posts.orderBy = QStringLiteral("M.SUGGSEQ");
    posts.changeable = [](const TKaUserInfo&) { return SqlFragment{}; };
    posts.canDelete = false;
    posts.writable = Columns({"PARANT", "LASTPOST", "UNAME", "KIND", "TOPIC", "MEMO"});
    posts.prepare = PrepareWrite;
    engine->add(std::move(posts));
    return engine;
}

}  // namespace casedesk::localserver
