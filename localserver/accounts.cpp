#include "localserver/accounts.h"

#include "card/rocid.h"
#include "framework/core/dates.h"
#include "platform/text/cp950.h"

#include <QRegularExpression>

namespace casedesk::localserver {
namespace {

// Field sizes of the account records, in CP950 bytes.
constexpr int kPersonNameBytes = 8;
constexpr int kCompanyNameBytes = 40;

bool isCompanyNumber(const QString& id)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{8}$"));
    return digits.match(id).hasMatch();
}

// The accounts a query found, at most two (two already means the card is ambiguous).
QList<TKaUserInfo> matches(QSqlQuery& query, TKaUserKind kind)
{
    QList<TKaUserInfo> found;
    while (found.size() < 2 && query.next()) {
        TKaUserInfo user;
        user.setUserID(query.value(0).toString());
        user.setUserName(query.value(1).toString());
        user.setCompID(query.value(2).toString());
        user.setTester(query.value(3).toInt() != 0);
        user.setUserKind(kind);
        found.append(user);
    }
    return found;
}

std::optional<TKaUserInfo> onlyOne(const QList<TKaUserInfo>& found)
{
    if (found.size() != 1)
        return std::nullopt;
    return found.first();
}

void checkName(const QString& name, int maxBytes)
{
    if (name.isEmpty())
        throw AccountError(QStringLiteral("請輸入名稱"));
    if (!text::isAnsiEncodable(name))
        throw AccountError(QStringLiteral("名稱含有無法存入的字元: %1").arg(name));
    if (text::ansiLength(name) > maxBytes)
        throw AccountError(QStringLiteral("名稱過長 (最多 %1 個位元組): %2").arg(maxBytes).arg(name));
}

}  // namespace

AccountError::AccountError(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

std::optional<TKaUserInfo> AccountStore::findForCard(const QString& cardId, const QString& holderName)
{
    const QString id = cardId.trimmed().toUpper();
    const QString name = holderName.trimmed();
    if (id.size() == kCompanyIdLength) {
        QSqlQuery query = m_database.exec(
            QStringLiteral(
                "SELECT KaCOMPID, CNAME, KaCOMPID, TESTER FROM KaCOMP WHERE KaCOMPID = ? AND ACTIVE = 1"),
            {id});
        return onlyOne(matches(query, TKaUserKind_KaCOMPANY));
    }
    if (id.size() != kCitizenIdTailLength || name.isEmpty())
        return std::nullopt;

    QSqlQuery professionals =
        m_database.exec(QStringLiteral("SELECT KaUSERID, CNAME, COALESCE(KaCOMPID, ''), TESTER FROM KaUSER"
                                       " WHERE substr(KaUSERID, -4) = ? AND CNAME = ? AND ACTIVE = 'Y'"),
                        {id, name});
    const QList<TKaUserInfo> found = matches(professionals, TKaUserKind_KaUSER);
    if (!found.isEmpty())
        return onlyOne(found);

    // An assistant's company is that of the professional he works for (the first, by ID).
    QSqlQuery assistants = m_database.exec(
        QStringLiteral(
            "SELECT s.KaSUBUSERID, s.KaSUBUSERNAME,"
            " COALESCE((SELECT u.KaCOMPID FROM KaUSERLINK l JOIN KaUSER u ON u.KaUSERID = l.KaUSERID"
            "           WHERE l.KaSUBUSERID = s.KaSUBUSERID AND u.KaCOMPID IS NOT NULL"
            "           ORDER BY u.KaUSERID LIMIT 1), ''),"
            " s.TESTER FROM KaSUBUSER s"
            " WHERE substr(s.KaSUBUSERID, -4) = ? AND s.KaSUBUSERNAME = ? AND s.ACTIVE = 'Y'"),
        {id, name});
    return onlyOne(matches(assistants, TKaUserKind_KaSUBUSER));
}

void AccountStore::noteLogin(const TKaUserInfo& user, const QDateTime& at)
{
    const QString when = at.toString(QLatin1String(kDateTimeFormat));
    if (user.UserKind() == TKaUserKind_KaSUBUSER)
        m_database.exec(QStringLiteral("UPDATE KaSUBUSER SET LASTLOGIN = ? WHERE KaSUBUSERID = ?"),
                        {when, user.UserID()});
    else if (user.UserKind() == TKaUserKind_KaCOMPANY)
        m_database.exec(QStringLiteral("UPDATE KaCOMP SET LASTLOGIN = ? WHERE KaCOMPID = ?"),
                        {when, user.UserID()});
}

void AccountStore::add(const NewAccount& account)
{
    const QString id = account.id.trimmed().toUpper();
    const QString name = account.name.trimmed();
    const int tester = account.tester ? 1 : 0;

    Transaction transaction(m_database);
    switch (account.kind) {
        case TKaUserKind_KaCOMPANY: {
            if (!isCompanyNumber(id))
                throw AccountError(QStringLiteral("統一編號必須是 8 位數字: %1").arg(account.id));
            checkName(name, kCompanyNameBytes);
            if (m_database.scalar(QStringLiteral("SELECT 1 FROM KaCOMP WHERE KaCOMPID = ?"), {id}).isValid())
                throw AccountError(QStringLiteral("帳號已存在: %1").arg(id));
            m_database.exec(
                QStringLiteral("INSERT INTO KaCOMP (KaCOMPID, CNAME, ACTIVE, TESTER) VALUES (?, ?, ?, ?)"),
                {id, name, account.active ? 1 : 0, tester});
            break;
        }
        case TKaUserKind_KaUSER: {
            if (!card::IsValidRocID(id))
                throw AccountError(QStringLiteral("身分證號輸入有誤: %1").arg(account.id));
            checkName(name, kPersonNameBytes);
            if (m_database.scalar(QStringLiteral("SELECT 1 FROM KaUSER WHERE KaUSERID = ?"), {id}).isValid())
                throw AccountError(QStringLiteral("帳號已存在: %1").arg(id));
            const QString company = account.companyId.trimmed();
            if (!company.isEmpty() &&
                !m_database.scalar(QStringLiteral("SELECT 1 FROM KaCOMP WHERE KaCOMPID = ?"), {company})
                     .isValid())
                throw AccountError(QStringLiteral("沒有這家公司: %1").arg(company));
            m_database.exec(
                QStringLiteral(
                    "INSERT INTO KaUSER (KaUSERID, CNAME, KaCOMPID, ACTIVE, TESTER) VALUES (?, ?, ?, ?, ?)"),
                {id, name, company.isEmpty() ? QVariant() : QVariant(company),
                 account.active ? QStringLiteral("Y") : QString(), tester});
            break;
        }
        case TKaUserKind_KaSUBUSER: {
            if (!card::IsValidRocID(id))
                throw AccountError(QStringLiteral("身分證號輸入有誤: %1").arg(account.id));
            checkName(name, kPersonNameBytes);
            if (m_database.scalar(QStringLiteral("SELECT 1 FROM KaSUBUSER WHERE KaSUBUSERID = ?"), {id})
                    .isValid())
                throw AccountError(QStringLiteral("帳號已存在: %1").arg(id));
            const QString professional = account.professionalId.trimmed().toUpper();
            if (!m_database.scalar(QStringLiteral("SELECT 1 FROM KaUSER WHERE KaUSERID = ?"), {professional})
                     .isValid())
                throw AccountError(
                    QStringLiteral("助理必須連結一位專技人員, 沒有這位專技人員: %1").arg(professional));
            m_database.exec(
                QStringLiteral(
                    "INSERT INTO KaSUBUSER (KaSUBUSERID, KaSUBUSERNAME, ACTIVE, TESTER) VALUES (?, ?, ?, ?)"),
                {id, name, account.active ? QStringLiteral("Y") : QString(), tester});
            m_database.exec(QStringLiteral("INSERT INTO KaUSERLINK (KaSUBUSERID, KaUSERID) VALUES (?, ?)"),
                            {id, professional});
            break;
        }
    }
    transaction.commit();
}

QString AccountStore::approve(TKaUserKind kind, const QString& id)
{
    struct Table {
        const char* name;
        const char* key;
        const char* nameColumn;
        const char* enabled;
        const char* open;
    };
    const Table table = kind == TKaUserKind_KaCOMPANY ? Table{"KaCOMP", "KaCOMPID", "CNAME", "1", "KaCISS"}
                        : kind == TKaUserKind_KaSUBUSER
                            ? Table{"KaSUBUSER", "KaSUBUSERID", "KaSUBUSERNAME", "'Y'", "KaSISS"}
                            : Table{"KaUSER", "KaUSERID", "CNAME", "'Y'", "KaUISS"};
    const QString key = id.trimmed();
    Transaction transaction(m_database);
    // The names are the constants above, never outside input.
    const QVariant name =
        m_database.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 IS NOT NULL")
                              .arg(QLatin1String(table.nameColumn), QLatin1String(table.name),
                                   QLatin1String(table.key), QLatin1String(table.open)),
                          {key});
    if (!name.isValid())
        throw AccountError(QStringLiteral("沒有待審核的申請: %1").arg(key));
    m_database.exec(QStringLiteral("UPDATE %1 SET ACTIVE = %2, %3 = NULL WHERE %4 = ?")
                        .arg(QLatin1String(table.name), QLatin1String(table.enabled),
                             QLatin1String(table.open), QLatin1String(table.key)),
                    {key});
    transaction.commit();
    return name.toString();
}

}  // namespace casedesk::localserver
