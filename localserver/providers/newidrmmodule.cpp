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

// The providers that take the access key, with their ID and name parameters, the kind of
// grant, and the record's table, columns and the condition (alias M) of an open application:
// not enabled and still open.
struct KeyedProvider {
    const char* provider;
    const char* idParam;
    const char* nameParam;
    const char* kind;
    const char* table;
    const char* idColumn;
    const char* nameColumn;
    const char* open;
    bool showsStatus;  // a closed record (enabled, or approved and disabled) answers its status
};
constexpr KeyedProvider kKeyed[] = {
    {"pKaUser", "KaUSERID", "KaUSERNAME", kPerson, "KaUSER", "KaUSERID", "CNAME",
     "COALESCE(M.ACTIVE, '') <> 'Y' AND M.KaUISS IS NOT NULL", true},
    {"pKaSubUser", "KaSUBUSERID", "KaSUBUSERNAME", kAssistant, "KaSUBUSER", "KaSUBUSERID", "KaSUBUSERNAME",
     "COALESCE(M.ACTIVE, '') <> 'Y' AND M.KaSISS IS NOT NULL", false},
    {"pKaComp", "KaCOMPID", "KaCOMPNAME", kCompany, "KaCOMP", "KaCOMPID", "CNAME",
     "COALESCE(M.ACTIVE, 0) <> 1 AND M.KaCISS IS NOT NULL", true},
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

const KeyedProvider& Keyed(const char* provider)
{
    const KeyedProvider* keyed = KeyedProviderOf(QLatin1String(provider));
    if (!keyed)
        throw std::invalid_argument(provider);
    return *keyed;
}

// The record of a keyed provider, selected by its ID and name together (both parameters) and
// seen only while it is an open application.
ProviderRule KeyedRule(const KeyedProvider& keyed)
{
    ProviderRule rule = Rule(keyed.provider, keyed.table);
    rule.params.insert(QString::fromLatin1(keyed.idParam).toUpper(),
                       QStringLiteral("M.") + QLatin1String(keyed.idColumn));
    rule.params.insert(QString::fromLatin1(keyed.nameParam).toUpper(),
                       QStringLiteral("M.") + QLatin1String(keyed.nameColumn));
    const SqlFragment open{QString::fromLatin1(keyed.open), {}};
    rule.visible = [open](const TKaUserInfo&) { return open; };
    return rule;
}

// What a closed record (enabled, or approved and disabled) shows before login: its ID, name and
// status, so the dialogs can say so, and nothing else of it. Read only.
ProviderRule StatusRule(const KeyedProvider& keyed, std::initializer_list<const char*> shown)
{
    ProviderRule rule = KeyedRule(keyed);
    QSet<QString> kept;
    for (const char* column : shown)
        kept.insert(QString::fromLatin1(column).toUpper());
    for (const data::FieldMeta& m : rule.fields)
        if (m.type != data::FieldType::DataSet && !kept.contains(m.name.toUpper()))
            rule.expressions.insert(m.name.toUpper(), QStringLiteral("NULL"));
    const SqlFragment closed{QStringLiteral("NOT (%1)").arg(QLatin1String(keyed.open)), {}};
    rule.visible = [closed](const TKaUserInfo&) { return closed; };
    return rule;
}

// A new application belongs to the client that files it: grants other clients took on its
// (then absent) ID end.
void EndOtherGrants(QSqlDatabase& db, const KeyedProvider& keyed, const TKaUserInfo& applicant,
                    const QVariant& id)
{
    ExecSql(db, QStringLiteral("DELETE FROM NEWIDGRANT WHERE KIND = ? AND ID = ? AND CLIENTID <> ?"),
            {QLatin1String(keyed.kind), id, applicant.UserID()});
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

NewIDRMModule::NewIDRMModule()
    : m_engine(std::make_unique<ProviderEngine>(QLatin1String(kNewIDRMModule))),
      m_statusEngine(std::make_unique<ProviderEngine>(QLatin1String(kNewIDRMModule)))
{
    // An application still open: the only records the applicant may change.
    const QString openPerson = QStringLiteral(
        " AND M.KaUSERID IN (SELECT U.KaUSERID FROM KaUSER U"
        " WHERE COALESCE(U.ACTIVE, '') <> 'Y' AND U.KaUISS IS NOT NULL)");
    const QString openCompany = QStringLiteral(
        " AND M.KaCOMPID IN (SELECT C.KaCOMPID FROM KaCOMP C"
        " WHERE COALESCE(C.ACTIVE, 0) <> 1 AND C.KaCISS IS NOT NULL)");
    const QString openAssistant = QStringLiteral(
        " AND M.KaSUBUSERID IN (SELECT S.KaSUBUSERID FROM KaSUBUSER S"
        " WHERE COALESCE(S.ACTIVE, '') <> 'Y' AND S.KaSISS IS NOT NULL)");

    const KeyedProvider& person = Keyed("pKaUser");
    ProviderRule user = KeyedRule(person);
    user.changeable = [openPerson](const TKaUserInfo& a) {
        SqlFragment f = Granted(QStringLiteral("M.KaUSERID"), kPerson, a);
        f.sql += openPerson;
        return f;
    };
    user.canDelete = false;
    user.writable = Columns({"KaUSERID", "CNAME", "KaLNO", "KaHNO", "CBIRTH", "NOTIFY", "CTEL", "CMOBIL",
                             "EMAIL", "CADDR", "HADDR", "KaCOMPID", "LASTTDATE", "ACTIVE", "KaUISS"});
    user.prepare = [&person](QSqlDatabase& db, const TKaUserInfo& a, RowWrite& w) {
        if (w.kind == data::UpdateKind::Insert) {
            if (!card::IsValidRocID(Text(w, "KAUSERID")))
                throw RowRefused(QStringLiteral("身分證號輸入有誤"));
            EndOtherGrants(db, person, a, w.values.value(QStringLiteral("KAUSERID")));
        }
        SetStatus(w, QStringLiteral("ACTIVE"), QStringLiteral(""), QStringLiteral("KAUISS"));
    };
    m_engine->add(std::move(user));
    m_statusEngine->add(StatusRule(person, {"KaUSERID", "CNAME", "ACTIVE", "KaUISS"}));

    // An assistant's application: reached only while open, so an enabled assistant account is
    // neither read nor given up before login (its professional unlinks it, logged in).
    const KeyedProvider& assistant = Keyed("pKaSubUser");
    ProviderRule subUser = KeyedRule(assistant);
    subUser.changeable = [openAssistant](const TKaUserInfo& a) {
        SqlFragment f = Granted(QStringLiteral("M.KaSUBUSERID"), kAssistant, a);
        f.sql += openAssistant;
        return f;
    };
    subUser.writable = Columns({"KaSUBUSERID", "KaSUBUSERNAME", "ACTIVE", "KaSISS"});
    subUser.prepare = [&assistant](QSqlDatabase& db, const TKaUserInfo& a, RowWrite& w) {
        if (w.kind == data::UpdateKind::Insert) {
            const QString id = Text(w, "KASUBUSERID");
            if (!card::IsValidRocID(id))
                throw RowRefused(QStringLiteral("身分證號輸入有誤"));
            if (ExecSql(db, QStringLiteral("SELECT 1 FROM KaUSER WHERE KaUSERID = ?"), {id}).next())
                throw RowRefused(QStringLiteral("專技人員身份不可以申請助理帳號"));
            EndOtherGrants(db, assistant, a, id);
        }
        SetStatus(w, QStringLiteral("ACTIVE"), QStringLiteral(""), QStringLiteral("KASISS"));
    };
    // A professional applicant gives his open assistant application up: its links go with it.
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

    const KeyedProvider& company = Keyed("pKaComp");
    ProviderRule comp = KeyedRule(company);
    comp.changeable = [openCompany](const TKaUserInfo& a) {
        SqlFragment f = Granted(QStringLiteral("M.KaCOMPID"), kCompany, a);
        f.sql += openCompany;
        return f;
    };
    comp.canDelete = false;
    comp.writable = Columns({"KaCOMPID", "CNAME", "IDNO", "CADDR", "CMAN", "CID", "HADDR", "CBIRTH", "CTEL",
                             "XMAN", "VALIDTRU", "ACTIVE", "LASTLOGIN", "KaCISS"});
    comp.prepare = [&company](QSqlDatabase& db, const TKaUserInfo& a, RowWrite& w) {
        static const QRegularExpression digits(QStringLiteral("^[0-9]{8}$"));
        if (w.kind == data::UpdateKind::Insert) {
            if (!digits.match(Text(w, "KACOMPID")).hasMatch())
                throw RowRefused(QStringLiteral("統一編號必須是 8 位數字"));
            EndOtherGrants(db, company, a, w.values.value(QStringLiteral("KACOMPID")));
        }
        SetStatus(w, QStringLiteral("ACTIVE"), 0, QStringLiteral("KACISS"));
    };
    m_engine->add(std::move(comp));
    m_statusEngine->add(StatusRule(company, {"KaCOMPID", "CNAME", "ACTIVE", "KaCISS"}));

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

    // The key goes no further; the ID and the name select the record.
    rpc::GetRecordsCall request = call;
    request.params.clear();
    bool keyMatches = false;
    QString id;
    QString name;
    for (const rpc::Field& p : call.params) {
        if (p.name.compare(QLatin1String("KEY"), Qt::CaseInsensitive) == 0) {
            keyMatches = !accessKey.isEmpty() &&
                         ParamText(p.value).trimmed().compare(accessKey, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (p.name.compare(QLatin1String(keyed->idParam), Qt::CaseInsensitive) == 0)
            id = ParamText(p.value);
        else if (p.name.compare(QLatin1String(keyed->nameParam), Qt::CaseInsensitive) == 0)
            name = ParamText(p.value);
        request.params.append(p);
    }
    if (!keyMatches)
        Refuse(AccessKeyRefusedMessage());

    // The record as it stands: absent, an open application, or closed.
    const QString open = QString::fromLatin1(keyed->open);
    QSqlQuery stored =
        ExecSql(db,
                QStringLiteral("SELECT %1 = ?, CASE WHEN %2 THEN 1 ELSE 0 END FROM %3 M WHERE M.%4 = ?")
                    .arg(QStringLiteral("M.") + QLatin1String(keyed->nameColumn), open,
                         QLatin1String(keyed->table), QLatin1String(keyed->idColumn)),
                {name, id});
    const bool exists = stored.next();
    const bool named = exists && stored.value(0).toBool();
    const bool isOpen = exists && stored.value(1).toInt() == 1;
    stored.finish();

    if (exists && !isOpen)  // closed: its status at most, never opened to the client
        return keyed->showsStatus ? m_statusEngine->GetRecords(db, Applicant(clientId), request)
                                  : m_engine->GetRecords(db, Applicant(clientId), request);
    const QByteArray packet = m_engine->GetRecords(db, Applicant(clientId), request);
    if (!id.isEmpty() && !name.isEmpty() && (!exists || named)) {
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
