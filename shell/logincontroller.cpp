#include "shell/logincontroller.h"

#include "card/cardprompts.h"
#include "card/pincopy.h"
#include "card/rocid.h"
#include "framework/core/programfiles.h"
#include "framework/core/settings.h"
#include "platform/pkcs11/pkcs11module.h"
#include "platform/rpc/httpchannel.h"
#include "services/applicationend.h"
#include "services/autoupdate.h"
#include "shell/authority.h"
#include "shell/cardlibraries.h"

#include <stdexcept>

namespace casedesk {
namespace {

QString exceptionText(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

// Development default of the third authority's error page.
constexpr const char* kDefaultErrorPage = "https://www.tyfd.gov.tw/";

}  // namespace

bool IsApplicantOfCard(const QString& typedId, const QString& cardId)
{
    return card::IsValidRocID(typedId) && typedId.mid(6, 4) == cardId;
}

QString LoginErrorPageUrl()
{
    return SettingText(QStringLiteral("Login/ErrorPageUrl2"), QLatin1String(kDefaultErrorPage)).trimmed();
}

LoginServices LoginServices::Program()
{
    LoginServices services;
    services.updateClient = [](const QString& host) { return AutoUpdateClient(host); };
    // The checked module stays loaded while the services live (the whole login), so the card
    // read finds it loaded.
    auto checkedModule = std::make_shared<std::shared_ptr<pkcs11::Pkcs11Module>>();
    services.updateCardLibraries = [checkedModule](const QString& host) {
        *checkedModule = UpdateCardLibraries(host);
    };
    services.newCard = [] { return std::make_unique<card::TCDCLogin>(); };
    services.waitForCard = [](card::TCDCLogin& card) { return card::WaitForKnownCard(card); };
    services.openUrl = [](const QString& address) { OpenURL(address); };
    services.showMessage = [](const QString& message) { card::CardPrompter().showMessage(message); };
    return services;
}

LoginController::LoginController(LoginSession session, LoginView& view, LoginServices services,
                                 ClientCommandLine commandLine, QList<ServerEntry> servers)
    : m_session(std::move(session)),
      m_view(view),
      m_services(std::move(services)),
      m_commandLine(std::move(commandLine)),
      m_servers(std::move(servers))
{
}

QString LoginController::RefusedMessage()
{
    return QStringLiteral("未在消防局申請使用權限或使用權已停用");
}

bool LoginController::Ending() const
{
    return ApplicationEndRequested();
}

bool LoginController::ExecuteLogin(bool aAllowSite)
{
    m_view.SetServers(m_servers, aAllowSite);
    int current = ServerIndexOfUrl(m_servers, m_session.channel->targetUrl());
    if (current < 0)
        current = 0;
    try {
        SelectServer(current);
    } catch (...) {
        // At start a failing server gives way to the next one (whose failure leaves the login);
        // at a re-login the failure is passed over and the login goes on with the current server.
        if (aAllowSite) {
            if (current + 1 >= m_servers.size())
                throw;
            SelectServer(current + 1);
        }
    }
    if (Ending())
        return false;
    if (m_selected >= 0)
        *m_session.siteName = SiteNameOf(m_servers[m_selected]);
    return RunCardLogin();
}

void LoginController::UserSelectedServer(int index)
{
    if (index == m_selected || index < 0 || index >= m_servers.size())
        return;
    try {
        SelectServer(index);
    } catch (const std::exception& e) {
        m_view.ShowError(exceptionText(e));
    } catch (...) {
        m_view.ShowError(UpdateStepError::Text());
    }
    if (Ending())
        m_view.Cancel();
}

void LoginController::SelectServer(int index)
{
    m_view.ShowSelectedServer(index);
    m_selected = index;
    SiteChange(index);
}

void LoginController::SiteChange(int index)
{
    rpc::HttpChannel& channel = *m_session.channel;
    const QUrl previous = channel.targetUrl();
    const ServerEntry& entry = m_servers[index];
    channel.setTargetUrl(entry.url);
    try {
        const QString host = GetHostUrl(entry.url.toString());
        if (!m_services.updateClient(host))
            return;  // the client is being replaced and ends; the login does not complete
        m_services.updateCardLibraries(host);
        *m_session.siteName = SiteNameOf(entry);
        m_view.FocusPassword();
    } catch (...) {
        channel.setTargetUrl(previous);
        m_selected = ServerIndexOfUrl(m_servers, previous);
        m_view.ShowSelectedServer(m_selected);
        throw;
    }
    m_view.ShowAuthorityLogo(index);
    AuthorityIndex = quint8(index);
}

bool LoginController::RunCardLogin()
{
    const int named = ServerIndexOfAuthorityCode(m_commandLine.authorityCode);
    if (named > 0) {
        SelectServer(named);
        if (Ending())
            return false;
    }

    const std::unique_ptr<card::TCDCLogin> card = m_services.newCard();
    if (!m_services.waitForCard(*card) || Ending())
        return false;

    if (!m_commandLine.maintenance) {
        const auto showCard = [this, &card] {
            FCardID = card->CardID();
            FCardName = card->CardName();
            m_view.SetCard(FCardID, FCardName);
            m_view.ShowCardHolder(FCardName);
        };
        showCard();
        // Each PIN is verified while the window shows, so that the card's message on a wrong one
        // stands over it; the card is shown afresh and the field emptied for the next try.
        const bool verified = m_view.ExecutePin([this, &card, &showCard](QString password) {
            const card::PinCopy pin(std::move(password));
            if (Ending())
                return true;  // the window closes, and the login ends
            if (card->VerifyUserPIN(pin.bytes(), true, true))
                return true;
            showCard();
            return false;
        });
        if (!verified || Ending())
            return false;
    } else {
        FCardID = card->CardID();
        FCardName = card->CardName();
    }

    // The answer comes into a record of its own: the session's user stays the one logged in
    // before until the server has accepted the new login, since windows, their update handlers
    // and timers read it while the call is out.
    std::unique_ptr<TKaUserInfo> answered;
    bool accepted = false;
    try {
        accepted = m_session.kaService()->LoginByCDC(card->CardID(), card->CardName(), answered);
    } catch (...) {
        if (AuthorityIndex == 2) {
            const QString page = LoginErrorPageUrl();
            if (!page.isEmpty())
                m_services.openUrl(page);
        }
        throw;
    }
    if (accepted && !answered)
        throw std::runtime_error(QStringLiteral("伺服器接受登入但未傳回使用者資料").toStdString());
    if (accepted) {
        // Replaced in place: a reader that holds the record while the login runs keeps a whole one.
        std::unique_ptr<TKaUserInfo>& userInfo = *m_session.userInfo;
        if (userInfo)
            *userInfo = *answered;
        else
            userInfo = std::move(answered);
        const QString description = m_selected >= 0 ? m_servers[m_selected].description : QString();
        if (m_session.setCaption)
            m_session.setCaption(description + QStringLiteral("Kavell"));
    } else {
        m_refused = true;
        m_services.showMessage(RefusedMessage());
    }
    return accepted;
}

}  // namespace casedesk
