#pragma once
// The login without its window: binds the session to one authority server and one card holder.
// It selects the server (running the update step for it, with rollback on failure), waits for a
// card of a known kind, verifies the PIN, and asks the server's LoginByCDC for the account.
//
// The main window runs it once at start with the server list open (a failing first server moves
// on to the next) and again, with the list locked, when the server reports that the session has
// ended (a failing update step is then passed over).

#include "card/cdclogin.h"
#include "services/kauserinfo.h"
#include "services/qrakalibrary.h"
#include "shell/commandline.h"
#include "shell/serverlist.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace casedesk {

namespace rpc {
class HttpChannel;
}

// The login window as the login sees it.
class LoginView {
public:
    virtual ~LoginView() = default;
    // The server list; selectable: the user may pick another entry.
    virtual void SetServers(const QList<ServerEntry>& servers, bool selectable) = 0;
    // Shows the entry as selected without reporting a change (-1: none).
    virtual void ShowSelectedServer(int index) = 0;
    // Shows the authority's logo beside the list (-1: clears it).
    virtual void ShowAuthorityLogo(int index) = 0;
    virtual void FocusPassword() = 0;
    // The card holder's name in the user field; the password field is emptied.
    virtual void ShowCardHolder(const QString& name) = 0;
    // The card's identity and holder name, given before each showing (the account applications
    // of the window use them).
    virtual void SetCard(const QString& /*cardId*/, const QString& /*cardName*/) {}
    // Shows the window modally until it is cancelled or a password confirmed in it is taken:
    // take(password) runs at each confirmation while the window still shows (a message it shows
    // stands over the window) and answers whether the password was taken. A refused one leaves
    // the window in view with its password field emptied and focused for the next try. True when
    // a password was taken; a failure of take closes the window and leaves ExecutePin.
    using PasswordTaker = std::function<bool(QString password)>;
    virtual bool ExecutePin(const PasswordTaker& take) = 0;
    // Closes the window (while shown) as cancelled.
    virtual void Cancel() = 0;
    // An error message while the window shows (a server the user picked failed).
    virtual void ShowError(const QString& message) = 0;
};

// The main window's session the login works on.
struct LoginSession {
    rpc::HttpChannel* channel = nullptr;
    std::function<std::unique_ptr<IQRAKaService>()> kaService;
    // The session's user: set only when the server accepts a login; a refused or failed one
    // leaves it as it was.
    std::unique_ptr<TKaUserInfo>* userInfo = nullptr;
    QString* siteName = nullptr;
    std::function<void(const QString&)> setCaption;
};

// What the login calls outside itself; the defaults are the program's own.
struct LoginServices {
    // The update step for a server's host: false when the client is being replaced (it ends).
    std::function<bool(const QString& hostUrl)> updateClient;
    std::function<void(const QString& hostUrl)> updateCardLibraries;
    std::function<std::unique_ptr<card::TCDCLogin>()> newCard;
    // Waits for a card of a known kind (the card prompt); false when cancelled.
    std::function<bool(card::TCDCLogin&)> waitForCard;
    std::function<void(const QString& address)> openUrl;
    // A message box (the refusal of LoginByCDC).
    std::function<void(const QString& message)> showMessage;

    static LoginServices Program();
};

// True when the typed national ID number is well formed and its last four characters are the
// citizen card's identity: the card belongs to the applicant.
bool IsApplicantOfCard(const QString& typedId, const QString& cardId);

// The address the third authority's error page is at ([Login] ErrorPageUrl2).
QString LoginErrorPageUrl();

class LoginController {
public:
    LoginController(LoginSession session, LoginView& view, LoginServices services,
                    ClientCommandLine commandLine, QList<ServerEntry> servers);

    // The whole login; true when the server accepted the card holder. Exceptions of the site
    // change, the card library and LoginByCDC reach the caller.
    bool ExecuteLogin(bool aAllowSite);

    // The user picked another entry while the window shows (the site change with rollback).
    void UserSelectedServer(int index);

    int SelectedIndex() const { return m_selected; }
    const QList<ServerEntry>& Servers() const { return m_servers; }
    // The card's identity and holder name as last shown.
    const QString& CardID() const { return FCardID; }
    const QString& CardName() const { return FCardName; }
    // The server refused the card holder (LoginByCDC answered false) in the last login.
    bool Refused() const { return m_refused; }

    static QString RefusedMessage();

private:
    void SelectServer(int index);
    void SiteChange(int index);
    bool RunCardLogin();
    bool Ending() const;

    LoginSession m_session;
    LoginView& m_view;
    LoginServices m_services;
    ClientCommandLine m_commandLine;
    QList<ServerEntry> m_servers;
    int m_selected = -1;
    bool m_refused = false;
    QString FCardID;
    QString FCardName;
};

}  // namespace casedesk
