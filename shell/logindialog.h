#pragma once
// The login window TLoginDlg ("Kavell-憑證登入"): the server list with the chosen authority's
// logo, the card holder's name, the PIN field, the reference links and the maintainer's line.
// ExecuteLogin runs the whole login (logincontroller.h) with this window on the main window's
// session.
//
// Settings of the window:
//   [Login] CertificateAuthorityUrl   the link "憑證作業:"
//   [Login] TutorialUrl               the link "使用教學:" (the first authority's site)
//   [Login] Maintainer                the line under "維護廠商"

#include "shell/logincontroller.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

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
    std::optional<QString> ExecutePin() override;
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

    static QString CaptionText() { return QStringLiteral("Kavell-憑證登入"); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void serverPicked();
    bool m_quiet = false;
};

// The whole login on the main window's session; true when the server accepted the card holder.
// aAllowSite: the server list may be changed (at start); false at a re-login. refused, when
// given, tells whether the server refused the card holder.
bool ExecuteLogin(bool aAllowSite, bool* refused = nullptr);

}  // namespace casedesk
