#pragma once
// The login window TLoginDlg ("Kavell-憑證登入"): the account applications, the server list with
// the chosen authority's logo, the card holder's name, the PIN field, the reference links and the
// maintainer's line.
// ExecuteLogin runs the whole login (logincontroller.h) with this window on the main window's
// session.
//
// Settings of the window:
//   [Login] CertificateAuthorityUrl   the link "憑證作業:"
//   [Login] TutorialUrl               the link "使用教學:" (the first authority's site)
//   [Login] Maintainer                the line under "維護廠商"

#include "shell/logincontroller.h"

#include <QDialog>

#include <exception>
#include <functional>
#include <optional>

class QAction;
class QLabel;
class QPushButton;
class QToolButton;

namespace casedesk {

class TevHyperLink;
class TevImageComboBox;
class TevLabel;
class TevTextEdit;

class TLoginDlg : public QDialog, public LoginView {
    Q_OBJECT
public:
    explicit TLoginDlg(QWidget* parent = nullptr);

    // The user picked another server in the list (not reported for the program's own choice).
    std::function<void(int index)> edConnectionPropertiesChange;

    void SetServers(const QList<ServerEntry>& servers, bool selectable) override;
    void ShowSelectedServer(int index) override;
    void ShowAuthorityLogo(int index) override;
    void FocusPassword() override;
    void ShowCardHolder(const QString& name) override;
    void SetCard(const QString& cardId, const QString& cardName) override;
    bool ExecutePin(const PasswordTaker& take) override;
    void Cancel() override;
    void ShowError(const QString& message) override;

    TevImageComboBox* edConnection = nullptr;
    QLabel* imgLogo = nullptr;
    TevLabel* edUser = nullptr;
    TevTextEdit* edPassword = nullptr;
    TevHyperLink* cxLabel2 = nullptr;
    TevHyperLink* cxLabel3 = nullptr;
    QPushButton* bnCancel = nullptr;
    QPushButton* bnOK = nullptr;
    // "申請帳號" and its menu: the account applications with the inserted card.
    QToolButton* bnApply = nullptr;
    QAction* AcNewUser = nullptr;
    QAction* AcNewSubUser = nullptr;
    QAction* AcNewComp = nullptr;

    void AcNewExecute();
    void AcNewUserExecute();
    void AcNewSubUserExecute();
    void AcNewCompExecute();

    static QString CaptionText() { return QStringLiteral("Kavell-憑證登入"); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void serverPicked();
    // "確認" (also Enter): the typed password handed to the login while the window shows; taken,
    // the window closes, refused, it stays with the field emptied and focused.
    void ConfirmPassword();
    // Asks for the applicant's national ID number; nothing when cancelled.
    std::optional<QString> AskApplicantID(bool upperCase);
    // Runs an application dialog; a sent application ends the login (as cancelled).
    template <class Dialog>
    void RunApplication(const QString& id, const QString& name);
    // A person's application: a citizen card and the applicant's typed number, which must be
    // the card's; else mismatchMessage is raised.
    template <class Dialog>
    void ApplyAsPerson(bool upperCase, const QString& mismatchMessage);
    bool m_quiet = false;
    const PasswordTaker* m_take = nullptr;  // while ExecutePin shows the window
    bool m_taken = false;
    std::exception_ptr m_takeFailure;
    QString FCardID;
    QString FCardName;
};

// The whole login on the main window's session; true when the server accepted the card holder.
// aAllowSite: the server list may be changed (at start); false at a re-login. refused, when
// given, tells whether the server refused the card holder.
bool ExecuteLogin(bool aAllowSite, bool* refused = nullptr);

}  // namespace casedesk
