#pragma once
// The accounts of professionals, their assistants and the inspection companies: who a card
// belongs to at login, and the authority's way of adding an account.

#include "localserver/database.h"
#include "services/kauserinfo.h"

#include <QDateTime>

#include <optional>
#include <stdexcept>

namespace casedesk::localserver {

// An account that cannot be added, in the system's own words.
class AccountError : public std::runtime_error {
public:
    explicit AccountError(const QString& message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// How a card identifies its holder: a citizen card by the last four characters of the holder's
// national ID number, an organisation card by the company's eight-digit uniform number.
inline constexpr int kCitizenIdTailLength = 4;
inline constexpr int kCompanyIdLength = 8;

struct NewAccount {
    TKaUserKind kind = TKaUserKind_KaUSER;
    QString id;  // national ID number (persons) or uniform number (companies)
    QString name;
    QString companyId;       // professional: the company he works for (may be empty)
    QString professionalId;  // assistant: the professional he works for
    bool tester = false;
    bool active = true;
};

class AccountStore {
public:
    explicit AccountStore(Database& database) : m_database(database) {}

    // The account a card logs in as, or nothing. A citizen card (four characters) matches
    // active professionals, then active assistants, by the ID's last four characters and the
    // holder's name; an organisation card (eight characters) matches an active company by its
    // number. More than one account matching the same card is no match: the server cannot tell
    // whose session it would be.
    std::optional<TKaUserInfo> findForCard(const QString& cardId, const QString& holderName);

    // Notes the login time on accounts that keep one (assistants and companies).
    void noteLogin(const TKaUserInfo& user, const QDateTime& at);

    // Validates and inserts the account (with its link for an assistant) in one transaction.
    void add(const NewAccount& account);

    // The authority accepts an open application filed before login: the account is enabled and
    // the application closed. The applicant's name; AccountError when there is no open
    // application of that kind and ID.
    QString approve(TKaUserKind kind, const QString& id);

private:
    Database& m_database;
};

}  // namespace casedesk::localserver
