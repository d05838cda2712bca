#include "shell/logindialog.h"

#include "framework/core/settings.h"
#include "framework/gui/applicationerrors.h"
#include "framework/gui/dialogs.h"
#include "framework/gui/questions.h"
#include "framework/gui/editors.h"
#include "framework/gui/layout.h"
#include "framework/gui/messageboxes.h"
#include "framework/gui/modal.h"
#include "platform/fonts/fonts.h"
#include "platform/ui/lookandfeel.h"
#include "platform/ui/windowborder.h"
#include "services/applicationend.h"
#include "services/autoupdate.h"
#include "shell/accountdialogs.h"
#include "shell/cardlibraries.h"
#include "shell/logo.h"
#include "shell/mainform.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

#include <utility>

namespace casedesk {
namespace {

constexpr const char* kDefaultCertificateAuthority = "https://moica.nat.gov.tw/";
constexpr const char* kDefaultTutorial = "https://www.tfd.gov.tw/";
constexpr const char16_t* kDefaultMaintainer = u"消防安全設備申報系統維護小組 (02)2700-1234";

// An organisation card's identity is the company's eight-digit number.
constexpr int kOrganisationCardIdLength = 8;

// "身分證號確認": the applicant types his national ID number.
class TApplicantIDDialog : public TAskConfirmDialog {
public:
    explicit TApplicantIDDialog(bool upperCase) : m_upperCase(upperCase) {}
    TevTextEdit* edID = nullptr;

protected:
    void AfterConstruction() override
    {
        TAskConfirmDialog::AfterConstruction();
        SetWidth(300);
        SetHeight(150);
        TevLayoutGroup* group = lcDialog->NewGroup(avClient, ahClient, QStringLiteral("身分證號確認"));
        const QString caption = QStringLiteral("請輸入您的身分證號");
        edID = m_upperCase ? group->NewUpperCaseTextEdit(avTop, ahLeft, caption, 10)
                           : group->NewTextEdit(avTop, ahLeft, caption, 10);
        edID->setObjectName(QStringLiteral("edID"));
        SetActiveControl(edID);
    }

private:
    bool m_upperCase;
};

void setLinkColour(QWidget* link, const QColor& colour)
{
    QPalette palette = link->palette();
    palette.setColor(QPalette::WindowText, colour);
    link->setPalette(palette);
}

}  // namespace

TLoginDlg::TLoginDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LoginDlg"));
    setWindowTitle(CaptionText());
    ui::SetNoBorderIcons(this);
    setFont(ui::kaiPixelFont(21));
    setFixedSize(494, 533);

    auto* lc = TevLayOutControl::CreateByOwner(this);

    bnApply = new QToolButton(this);
    bnApply->setObjectName(QStringLiteral("bnApply"));
    bnApply->setText(QStringLiteral("申請帳號"));
    bnApply->setPopupMode(QToolButton::MenuButtonPopup);
    bnApply->setFixedSize(120, 25);
    auto* applications = new QMenu(bnApply);
    AcNewUser =
        applications->addAction(QStringLiteral("申請專技人員帳號"), this, &TLoginDlg::AcNewUserExecute);
    AcNewSubUser =
        applications->addAction(QStringLiteral("申請助理帳號"), this, &TLoginDlg::AcNewSubUserExecute);
    AcNewComp =
        applications->addAction(QStringLiteral("申請檢修公司帳號"), this, &TLoginDlg::AcNewCompExecute);
    bnApply->setMenu(applications);
    connect(bnApply, &QToolButton::clicked, this, &TLoginDlg::AcNewExecute);
    // A row of its own above the groups (the layout's client group would stand below them).
    lc->NewHoriGroup(avTop, ahClient, QString())->NewControl(avTop, ahRight, bnApply, QString());

    TevLayoutGroup* gServer = lc->NewHoriGroup(avTop, ahClient, QStringLiteral("連線單位"));
    edConnection = gServer->NewImageComboBox(avTop, ahLeft, QStringLiteral("連線單位:"));
    edConnection->setObjectName(QStringLiteral("edConnection"));
    ui::setControlWidth(edConnection, 199);
    connect(edConnection, &QComboBox::activated, this, &TLoginDlg::serverPicked);
    imgLogo = new QLabel(gServer);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setAlignment(Qt::AlignCenter);
    ui::setControlWidth(imgLogo, 120);
    ui::setControlHeight(imgLogo, 40);
    gServer->NewControl(avTop, ahLeft, imgLogo, QString());

    TevLayoutGroup* gCard = lc->NewGroup(avTop, ahClient, QStringLiteral("憑證資訊"));
    edUser = new TevLabel(gCard);
    edUser->setObjectName(QStringLiteral("edUser"));
    edUser->SetBackground(ui::tColor(ui::kGroupBackgroundColor));
    ui::setControlWidth(edUser, 330);
    gCard->NewControl(avTop, ahLeft, edUser, QStringLiteral("使 用 者:"));
    edPassword = gCard->NewPasswordEdit(avTop, ahLeft, QStringLiteral("密    碼:"));
    edPassword->setObjectName(QStringLiteral("edPassword"));
    ui::setControlWidth(edPassword, 330);

    TevLayoutGroup* gLinks = lc->NewGroup(avTop, ahClient, QStringLiteral("參考資料"));
    cxLabel2 = gLinks->NewHyperLink(avTop, ahLeft,
                                    SettingText(QStringLiteral("Login/CertificateAuthorityUrl"),
                                                QLatin1String(kDefaultCertificateAuthority)));
    cxLabel2->LayoutItem->SetCaption(QStringLiteral("憑證作業:"));
    cxLabel3 = gLinks->NewHyperLink(
        avTop, ahLeft, SettingText(QStringLiteral("Login/TutorialUrl"), QLatin1String(kDefaultTutorial)));
    cxLabel3->LayoutItem->SetCaption(QStringLiteral("使用教學:"));
    for (TevHyperLink* link : {cxLabel2, cxLabel3}) {
        QFont f = link->font();
        f.setBold(true);
        f.setUnderline(true);
        link->setFont(f);
        setLinkColour(link, Qt::blue);
        link->installEventFilter(this);  // red while the mouse is over it
    }

    TevLayoutGroup* gMaintainer = lc->NewGroup(avTop, ahClient, QStringLiteral("維護廠商"));
    gMaintainer->NewLabel(
        avTop, ahLeft,
        SettingText(QStringLiteral("Login/Maintainer"), QString::fromUtf16(kDefaultMaintainer)));

    TevLayoutGroup* gButtons = lc->NewHoriGroup(avBottom, ahClient, QString());
    bnCancel = new QPushButton(QStringLiteral("取消"), gButtons);
    bnCancel->setObjectName(QStringLiteral("bnCancel"));
    bnCancel->setAutoDefault(false);
    connect(bnCancel, &QPushButton::clicked, this, &QDialog::reject);
    gButtons->NewControl(avTop, ahLeft, bnCancel, QString());
    bnOK = new QPushButton(QStringLiteral("確認"), gButtons);
    bnOK->setObjectName(QStringLiteral("bnOK"));
    bnOK->setDefault(true);
    connect(bnOK, &QPushButton::clicked, this, &TLoginDlg::ConfirmPassword);
    gButtons->NewControl(avTop, ahRight, bnOK, QString());

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    edPassword->setFocus();
}

void TLoginDlg::SetServers(const QList<ServerEntry>& servers, bool selectable)
{
    m_quiet = true;
    edConnection->clear();
    for (int i = 0; i < servers.size(); ++i)
        edConnection->addItem(servers[i].description, i);
    edConnection->setCurrentIndex(-1);
    edConnection->setEnabled(selectable);
    m_quiet = false;
}

void TLoginDlg::ShowSelectedServer(int index)
{
    m_quiet = true;
    edConnection->setCurrentIndex(index);
    m_quiet = false;
}

void TLoginDlg::ShowAuthorityLogo(int index)
{
    const QImage logo = MainForm && MainForm->Logo ? MainForm->Logo->AuthorityLogo(index) : QImage();
    if (logo.isNull())
        imgLogo->clear();
    else
        imgLogo->setPixmap(QPixmap::fromImage(logo));
}

void TLoginDlg::FocusPassword()
{
    edPassword->setFocus();
}

void TLoginDlg::ShowCardHolder(const QString& name)
{
    edUser->setText(name);
    edPassword->clear();
}

bool TLoginDlg::ExecutePin(const PasswordTaker& take)
{
    m_take = &take;
    m_taken = false;
    m_takeFailure = nullptr;
    edPassword->setFocus();
    const int result = ExecModal(*this);
    m_take = nullptr;
    edPassword->clear();
    if (m_takeFailure)
        std::rethrow_exception(std::exchange(m_takeFailure, nullptr));
    return result == QDialog::Accepted && m_taken && !ApplicationEndRequested();
}

void TLoginDlg::ConfirmPassword()
{
    if (!m_take) {
        accept();
        return;
    }
    QString password = edPassword->text();
    edPassword->clear();
    try {
        m_taken = (*m_take)(std::move(password));
    } catch (...) {
        // Not through the event loop: ExecutePin raises it once the window is closed.
        m_takeFailure = std::current_exception();
        reject();
        return;
    }
    if (m_taken)
        accept();
    else
        edPassword->setFocus(Qt::OtherFocusReason);  // the next try typed straight into it
}

void TLoginDlg::Cancel()
{
    if (isVisible())
        reject();
}

void TLoginDlg::ShowError(const QString& message)
{
    ShowErrorMessage(message);
}

void TLoginDlg::SetCard(const QString& cardId, const QString& cardName)
{
    FCardID = cardId;
    FCardName = cardName;
}

void TLoginDlg::AcNewExecute()
{
    ShowTextConfirm(QStringLiteral("請使用下拉選項申請"));
}

std::optional<QString> TLoginDlg::AskApplicantID(bool upperCase)
{
    const auto dialog = TEvCustomDialog::Create<TApplicantIDDialog>(upperCase);
    if (!dialog->Execute())
        return std::nullopt;
    return dialog->edID->text();
}

template <class Dialog>
void TLoginDlg::RunApplication(const QString& id, const QString& name)
{
    if (TEvCustomDialog::Create<Dialog>(id, name)->Execute())
        reject();  // the application replaces the login
}

template <class Dialog>
void TLoginDlg::ApplyAsPerson(bool upperCase, const QString& mismatchMessage)
{
    if (FCardID.size() == kOrganisationCardIdLength) {
        ShowTextConfirm(QStringLiteral("請使用自然人憑證"));
        return;
    }
    const std::optional<QString> id = AskApplicantID(upperCase);
    if (!id)
        return;
    if (!IsApplicantOfCard(*id, FCardID))
        throw std::runtime_error(mismatchMessage.toStdString());
    RunApplication<Dialog>(id->toUpper(), FCardName);
}

void TLoginDlg::AcNewUserExecute()
{
    try {
        ApplyAsPerson<TNewKaUserDialog>(
            true,
            QStringLiteral("您輸入的身分證號資料與目前憑證資料不符，請使用要申請帳號的憑證進行帳號申請"));
    } catch (...) {
        HandleCurrentException();
    }
}

void TLoginDlg::AcNewSubUserExecute()
{
    try {
        ApplyAsPerson<TNewKaSubUserDialog>(false, QStringLiteral("身分證號輸入有誤"));
    } catch (...) {
        HandleCurrentException();
    }
}

void TLoginDlg::AcNewCompExecute()
{
    try {
        if (FCardID.size() != kOrganisationCardIdLength) {
            ShowTextConfirm(QStringLiteral("請使用工商憑證"));
            return;
        }
        RunApplication<TNewKaCompDialog>(FCardID, FCardName);
    } catch (...) {
        HandleCurrentException();
    }
}

void TLoginDlg::serverPicked()
{
    if (m_quiet || !edConnectionPropertiesChange)
        return;
    edConnectionPropertiesChange(edConnection->currentIndex());
}

bool TLoginDlg::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == cxLabel2 || watched == cxLabel3) &&
        (event->type() == QEvent::Enter || event->type() == QEvent::Leave))
        setLinkColour(static_cast<QWidget*>(watched), event->type() == QEvent::Enter ? Qt::red : Qt::blue);
    return QDialog::eventFilter(watched, event);
}

bool ExecuteLogin(bool aAllowSite, bool* refused)
{
    TMainForm& form = *MainForm;
    TLoginDlg window;

    LoginSession session;
    session.channel = form.ROChannel;
    session.kaService = [&form] { return form.KaService->As<IQRAKaService>(); };
    session.userInfo = &form.UserInfo;
    session.siteName = &form.SiteName;
    session.setCaption = [&form](const QString& caption) { form.setWindowTitle(caption); };

    LoginServices services = LoginServices::Program();
    const UpdateEnvironment& environment = form.UpdateEnvironmentInUse();
    services.updateClient = [&environment](const QString& host) {
        return AutoUpdateClient(host, environment);
    };
    services.showMessage = [](const QString& message) { ShowMessage(message); };

    LoginController controller(session, window, services, form.CommandLine(), LoadServerList());
    window.edConnectionPropertiesChange = [&controller](int index) { controller.UserSelectedServer(index); };
    const bool accepted = controller.ExecuteLogin(aAllowSite);
    if (refused)
        *refused = controller.Refused();
    return accepted;
}

}  // namespace casedesk
