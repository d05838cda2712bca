#include "localserver/providers/newidrmmodule.h"

#include "card/rocid.h"
#include "platform/rpc/errors.h"
#include "shell/data/newidrmcds.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlQuery>

#include <stdexcept>

namespace casedesk::localserver {
namespace {

[[noreturn]] void Refuse(const QString& message)
{
    throw rpc::RemoteException(QLatin1String(kProviderErrorClass), message);
}

// What a record is granted as: a professional, an assistant, a company.
constexpr const char* kPerson = "U";
constexpr const char* kAssistant = "S";
constexpr const char* kCompany = "C";

// A grant outlives its dialog by far less than this.
constexpr qint64 kGrantSeconds = 24 * 3600;

// The providers that take the access key, with their ID parameter, the kind of grant and the
// query that tells whether a record of that ID may be opened (no row: it may).
struct KeyedProvider {
    const char* provider;
    const char* idParam;
    const char* nameParam;
    const char* kind;
    const char* openable;  // selects 1 when the record with that ID may NOT be opened
};
constexpr KeyedProvider kKeyed[] = {
    {"pKaUser", "KaUSERID", "KaUSERNAME", kPerson,
     "SELECT 1 FROM KaUSER WHERE KaUSERID = ? AND (ACTIVE = 'Y' OR KaUISS IS NULL)"},
    {"pKaSubUser", "KaSUBUSERID", "KaSUBUSERNAME", kAssistant, nullptr},
    {"pKaComp", "KaCOMPID", "KaCOMPNAME", kCompany,
     "SELECT 1 FROM KaCOMP WHERE KaCOMPID = ? AND (ACTIVE = 1 OR KaCISS IS NULL)"},
};

const KeyedProvider* KeyedProviderOf(const QString& provider)
{
    for (const KeyedProvider& k : kKeyed)
        if (provider.compare(QLatin1String(k.provider), Qt::CaseInsensitive) == 0)
            return &k;
    return nullptr;
}

// The client identifier as the rules see it (the engine's "user").
TKaUserInfo Applicant(const QUuid& clientId)
{
    TKaUserInfo applicant;
    applicant.setUserID(clientId.toString(QUuid::WithBraces).toUpper());
    return applicant;
}

// Rows whose ID column the client opened as that kind.
SqlFragment Granted(const QString& column, const char* kind, const TKaUserInfo& applicant)
{
    return {
        column + QStringLiteral(" IN (SELECT G.ID FROM NEWIDGRANT G WHERE G.CLIENTID = ? AND G.KIND = ?)"),
        {applicant.UserID(), QLatin1String(kind)}};
}

ProviderRule Rule(const char* provider, const char* table)
{
    return RuleFromClasses(newidrm::NewIDRMProviderClasses(), provider, table);
}

// The status columns are the server's: the client's values are dropped, a new application is
// not enabled and open.
void SetStatus(RowWrite& w, const QString& active, const QVariant& inactive, const QString& open)
{
    w.values.remove(active);
    w.values.remove(open);
    w.values.remove(QStringLiteral("LASTLOGIN"));
    if (w.kind == data::UpdateKind::Insert) {
        w.serverValues.insert(active, inactive);
        w.serverValues.insert(open, newidrm::kOpenApplication);
    }
}

// A parameter's text; empty for a value that is not text.
QString ParamText(const rpc::Value& value)
{
    const rpc::ValueType t = value.type();
    return t == rpc::ValueType::Ansi || t == rpc::ValueType::Wide || t == rpc::ValueType::Utf8 ? value.text()
                                                                                               : QString();
}

QString Text(const RowWrite& w, const char* column)
{
    return w.values.value(QLatin1String(column)).toString();
}

}  // namespace

QString AccessKeyRefusedMessage()
{
    return QStringLiteral("存取碼錯誤,拒絕存取帳號申請資料");
}

void CreateNewIDRMTables(QSqlDatabase& db)
{
    const char* statements[] = {
        // The registration and agency certificates of a company.
        "CREATE TABLE IF NOT EXISTS KOCOMPFILE (KaCOMPID TEXT PRIMARY KEY REFERENCES KaCOMP(KaCOMPID),"
        " KaCOMPIDNOFILE BLOB, KaCOMPPASSFILE BLOB)",
        // Which client identifier opened which application record with the access key.
        "CREATE TABLE IF NOT EXISTS NEWIDGRANT (CLIENTID TEXT NOT NULL, KIND TEXT NOT NULL, ID TEXT NOT NULL,"
        " GRANTTIME TEXT NOT NULL, PRIMARY KEY (CLIENTID, KIND, ID))",
    };
    for (const char* sql : statements)
        ExecSql(db, QString::fromUtf8(sql), {});
}

NewIDRMModule::NewIDRMModule() : m_engine(std::make_unique<ProviderEngine>(QLatin1String(kNewIDRMModule)))
{
    // An application still open: the only records the applicant may change.
    const QString openPerson = QStringLiteral(
        " AND M.KaUSERID IN (SELECT U.KaUSERID FROM KaUSER U"
        " WHERE U.ACTIVE <> 'Y' AND U.KaUISS IS NOT NULL)");
    const QString openCompany = QStringLiteral(
        " AND M.KaCOMPID IN (SELECT C.KaCOMPID FROM KaCOMP C"
        " WHERE C.ACTIVE <> 1 AND C.KaCISS IS NOT NULL)");

    ProviderRule user = Rule("pKaUser", "KaUSER");
    user.params.insert(QStringLiteral("KAUSERID"), QStringLiteral("M.KaUSERID"));
    user.changeable = [openPerson](const TKaUserInfo& a) {
        SqlFragment f = Granted(QStringLiteral("M.KaUSERID"), kPerson, a);
        f.sql += openPerson;
        return f;
    };
    user.canDelete = false;
    user.writable = Columns({"KaUSERID", "CNAME", "KaLNO", "KaHNO", "CBIRTH", "NOTIFY", "CTEL", "CMOBIL",
                             "EMAIL", "CADDR", "HADDR", "KaCOMPID", "LASTTDATE", "ACTIVE", "KaUISS"});
    user.prepare = [](QSqlDatabase&, const TKaUserInfo&, RowWrite& w) {
        if (w.kind == data::UpdateKind::Insert && !card::IsValidRocID(Text(w, "KAUSERID")))
            throw RowRefused(QStringLiteral("身分證號輸入有誤"));
        SetStatus(w, QStringLiteral("ACTIVE"), QStringLiteral(""), QStringLiteral("KAUISS"));
    };
    m_engine->add(std::move(user));

    ProviderRule subUser = Rule("pKaSubUser", "KaSUBUSER");
    subUser.params.insert(QStringLiteral("KASUBUSERID"), QStringLiteral("M.KaSUBUSERID"));
    subUser.changeable = [](const TKaUserInfo& a) {
        return Granted(QStringLiteral("M.KaSUBUSERID"), kAssistant, a);
    };
    subUser.writable = Columns({"KaSUBUSERID", "KaSUBUSERNAME", "ACTIVE", "KaSISS"});
    subUser.prepare = [](QSqlDatabase& db, const TKaUserInfo&, RowWrite& w) {
        if (w.kind == data::UpdateKind::Insert) {
            const QString id = Text(w, "KASUBUSERID");
            if (!card::IsValidRocID(id))
                throw RowRefused(QStringLiteral("身分證號輸入有誤"));
            if (ExecSql(db, QStringLiteral("SELECT 1 FROM KaUSER WHERE KaUSERID = ?"), {id}).next())
                throw RowRefused(QStringLiteral("專技人員身份不可以申請助理帳號"));
        } else if (w.kind == data::UpdateKind::Modify &&
                   !ExecSql(db,
                            QStringLiteral(
                                "SELECT 1 FROM KaSUBUSER WHERE KaSUBUSERID = ? AND KaSISS IS NOT NULL"),
                            {w.old.value(QStringLiteral("KASUBUSERID"))})
                        .next()) {
            throw RowRefused(QStringLiteral("帳號已核淮,不可在申請時異動"));
        }
        SetStatus(w, QStringLiteral("ACTIVE"), QStringLiteral(""), QStringLiteral("KASISS"));
    };
    // A professional applicant gives his assistant account up: its links go with it.
    subUser.beforeDelete = [](QSqlDatabase& db, const QVariantMap& old) {
        ExecSql(db, QStringLiteral("DELETE FROM KaUSERLINK WHERE KaSUBUSERID = ?"),
                {old.value(QStringLiteral("KASUBUSERID"))});
    };
    m_engine->add(std::move(subUser));

    ProviderRule userFiles = Rule("pKoUserFiles", "KOUSERFILES");
    userFiles.params.insert(QStringLiteral("KAUSERID"), QStringLiteral("M.KaUSERID"));
    userFiles.visible = [](const TKaUserInfo& a) {
        return Granted(QStringLiteral("M.KaUSERID"), kPerson, a);
    };
    userFiles.changeable = [openPerson](const TKaUserInfo& a) {
        SqlFragment f = Granted(QStringLiteral("M.KaUSERID"), kPerson, a);
        f.sql += openPerson;
        return f;
    };
    userFiles.canDelete = false;
    userFiles.writable =
        Columns({"KaUSERID", "KaUSERIDNOFILE", "KaUSERPASSFILE", "KaUSERPIC", "KaUSERIDPIC"});
    m_engine->add(std::move(userFiles));

    ProviderRule comp = Rule("pKaComp", "KaCOMP");
    comp.params.insert(QStringLiteral("KACOMPID"), QStringLiteral("M.KaCOMPID"));
    comp.changeable = [openCompany](const TKaUserInfo& a) {
        SqlFragment f = Granted(QStringLiteral("M.KaCOMPID"), kCompany, a);
        f.sql += openCompany;
        return f;
    };
    comp.canDelete = false;
    comp.writable = Columns({"KaCOMPID", "CNAME", "IDNO", "CADDR", "CMAN", "CID", "HADDR", "CBIRTH", "CTEL",
                             "XMAN", "VALIDTRU", "ACTIVE", "LASTLOGIN", "KaCISS"});
    comp.prepare = [](QSqlDatabase&, const TKaUserInfo&, RowWrite& w) {
        static const QRegularExpression digits(QStringLiteral("^[0-9]{8}$"));
        if (w.kind == data::UpdateKind::Insert && !digits.match(Text(w, "KACOMPID")).hasMatch())
            throw RowRefused(QStringLiteral("統一編號必須是 8 位數字"));
        SetStatus(w, QStringLiteral("ACTIVE"), 0, QStringLiteral("KACISS"));
    };
    m_engine->add(std::move(comp));

    ProviderRule compFile = Rule("pKoCompFile", "KOCOMPFILE");
    compFile.params.insert(QStringLiteral("KACOMPID"), QStringLiteral("M.KaCOMPID"));
    compFile.visible = [](const TKaUserInfo& a) {
        return Granted(QStringLiteral("M.KaCOMPID"), kCompany, a);
    };
    compFile.changeable = [openCompany](const TKaUserInfo& a) {
        SqlFragment f = Granted(QStringLiteral("M.KaCOMPID"), kCompany, a);
        f.sql += openCompany;
        return f;
    };
    compFile.canDelete = false;
    compFile.writable = Columns({"KaCOMPID", "KaCOMPIDNOFILE", "KaCOMPPASSFILE"});
    m_engine->add(std::move(compFile));
}

NewIDRMModule::~NewIDRMModule() = default;

QByteArray NewIDRMModule::GetRecords(QSqlDatabase& db, const QUuid& clientId, const QString& accessKey,
                                     const rpc::GetRecordsCall& call) const
{
    const KeyedProvider* keyed = KeyedProviderOf(call.provider);
    if (!keyed)
        return m_engine->GetRecords(db, Applicant(clientId), call);

    // The key and the name go no further; the ID selects the record.
    rpc::GetRecordsCall request = call;
    request.params.clear();
    bool keyMatches = false;
    QString id;
    for (const rpc::Field& p : call.params) {
        if (p.name.compare(QLatin1String("KEY"), Qt::CaseInsensitive) == 0) {
            keyMatches = !accessKey.isEmpty() &&
                         ParamText(p.value).trimmed().compare(accessKey, Qt::CaseInsensitive) == 0;
        } else if (p.name.compare(QLatin1String(keyed->nameParam), Qt::CaseInsensitive) != 0) {
            if (p.name.compare(QLatin1String(keyed->idParam), Qt::CaseInsensitive) == 0)
                id = ParamText(p.value);
            request.params.append(p);
        }
    }
    if (!keyMatches)
        Refuse(AccessKeyRefusedMessage());

    const QByteArray packet = m_engine->GetRecords(db, Applicant(clientId), request);
    if (!id.isEmpty() &&
        (!keyed->openable || !ExecSql(db, QString::fromLatin1(keyed->openable), {id}).next())) {
        const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
        ExecSql(db, QStringLiteral("DELETE FROM NEWIDGRANT WHERE GRANTTIME < ?"),
                {QDateTime::currentDateTimeUtc().addSecs(-kGrantSeconds).toString(Qt::ISODate)});
        ExecSql(db,
                QStringLiteral(
                    "INSERT OR REPLACE INTO NEWIDGRANT (CLIENTID, KIND, ID, GRANTTIME) VALUES (?, ?, ?, ?)"),
                {Applicant(clientId).UserID(), QLatin1String(keyed->kind), id, now});
    }
    return packet;
}

qint32 NewIDRMModule::ApplyUpdates(QSqlDatabase& db, const QUuid& clientId, const rpc::ApplyUpdatesCall& call,
                                   QByteArray& errors) const
{
    return m_engine->ApplyUpdates(db, Applicant(clientId), call, errors);
}

}  // namespace casedesk::localserver
