// Accounts against an in-process casedesk-localserver with the SoftHSM test cards: a professional
// applies from the login window, the authority approves, he logs in; the application dialogs'
// refusals and the giving-up of an assistant account; account maintenance with its pictures,
// notification ways and the new-assistant look-up.

#include "framework/data/gencds.h"
#include "framework/gui/dbeditors.h"
#include "framework/gui/questions.h"
#include "framework/gui/grids/grids.h"
#include "platform/image/jpegcodec.h"
#include "platform/ui/layoutcontrol.h"
#include "services/applicationend.h"
#include "shell/accountdialogs.h"
#include "shell/logindialog.h"
#include "tests/e2e/clientfixture.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QToolButton>

#include <functional>

using namespace casedesk;
using namespace casedesk::test;

namespace {

// The citizen card's holder: 王小明, A123456789.
const QString kCardHolder = QStringLiteral("A123456789");
const QString kFreeAssistant = QStringLiteral("G220314157");

// A JPEG of noise over 102400 bytes and wider than 2048 pixels: shrinking halves it.
QByteArray LargeJpeg()
{
    QImage picture(2200, 600, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, random.generate() | 0xFF000000u);
    return image::encodeJpeg(picture, 90);
}

// The text of the failure the step raises; empty when it raises none.
QString Refusal(const std::function<void()>& step)
{
    try {
        step();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

// The top of the group of that caption within the window; -1 when there is none.
int GroupTop(QWidget& window, const QString& caption)
{
    for (const ui::LayoutGroup* group : window.findChildren<ui::LayoutGroup*>())
        if (group->caption() == caption && group->isVisible())
            return group->mapTo(&window, QPoint(0, 0)).y();
    return -1;
}

class Accounts : public ClientTest {
protected:
    void SetUp() override
    {
        ClientTest::SetUp();
        large = LargeJpeg();
        ASSERT_GT(large.size(), 102400);
        QFile file(pictures.filePath(QStringLiteral("large.jpg")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(large);
        largePath = file.fileName();
    }

    // 王小明 has no account at all: the seed's rows go.
    void forgetCardHolder()
    {
        for (const char* sql :
             {"DELETE FROM KaUSERLINK WHERE KaUSERID = ?", "DELETE FROM KOUSERFILES WHERE KaUSERID = ?",
              "DELETE FROM KaUSER WHERE KaUSERID = ?"})
            server->database().exec(QString::fromLatin1(sql), {kCardHolder});
    }

    QVariant scalar(const QString& sql, const QVariantList& values = {})
    {
        return server->database().scalar(sql, values);
    }

    // The main window without showing it: logged in with the citizen card.
    std::unique_ptr<TMainForm> loggedIn()
    {
        answerLogin();
        return start();
    }

    // Fills what a professional application needs and loads the large picture into every editor.
    void completeApplication(TNewKaUserDialog& dialog)
    {
        dialog.cdKaUser->Edit();
        dialog.cdKaUser->CBIRTH->setValue(QDateTime(QDate(1980, 5, 1), QTime()));
        dialog.cdKaUser->CMOBIL->setAsString(QStringLiteral("0912345678"));
        dialog.cdKaUser->EMAIL->setAsString(QStringLiteral("wang@example.com"));
        dialog.cdKaUser->HADDR->setAsString(QStringLiteral("臺北市中正區一路1號"));
        dialog.cdKaUser->Post();
        for (TevDBImageEdit* editor : dialog.findChildren<TevDBImageEdit*>())
            editor->LoadPictureFile(largePath);
    }

    static void confirm(TConfirmDialog& dialog)
    {
        dialog.UpdateFinish();
        ASSERT_TRUE(dialog.FinishAction()->isEnabled());
        dialog.FinishAction()->trigger();
    }

    QTemporaryDir pictures;
    QByteArray large;
    QString largePath;
};

}  // namespace

TEST_F(Accounts, ANewProfessionalAppliesTheAuthorityApprovesAndHeLogsIn)
{
    forgetCardHolder();
    // The login window: "申請專技人員帳號" from the drop-down menu.
    ModalAnswers::setNextAnswer([](QDialog& login) {
        auto* apply = login.findChild<QToolButton*>(QStringLiteral("bnApply"));
        ASSERT_TRUE(apply && apply->menu());
        EXPECT_EQ(apply->text(), QStringLiteral("申請帳號"));
        // At the top right, above every group.
        const QRect place(apply->mapTo(&login, QPoint(0, 0)), apply->size());
        EXPECT_GT(GroupTop(login, QStringLiteral("連線單位")), place.bottom());
        EXPECT_GT(GroupTop(login, QStringLiteral("維護廠商")), place.bottom());
        EXPECT_GT(place.left(), login.width() / 2);
        apply->menu()->actions().at(0)->trigger();
        EXPECT_FALSE(login.isVisible());  // the sent application closed it
        if (login.isVisible())
            login.reject();
    });
    ModalAnswers::setNextAnswer([](QDialog& ask) {  // "身分證號確認", typed in lower case
        ask.findChild<QLineEdit*>(QStringLiteral("edID"))->setText(QStringLiteral("a123456789"));
        confirm(static_cast<TConfirmDialog&>(ask));
    });
    ModalAnswers::setNextAnswer([this](QDialog& shown) {
        auto& dialog = dynamic_cast<TNewKaUserDialog&>(shown);
        EXPECT_EQ(dialog.cdKaUser->KaUSERID->AsString(), kCardHolder);
        EXPECT_EQ(dialog.cdKaUser->CNAME->AsString(), QStringLiteral("王小明"));
        dialog.UpdateFinish();
        EXPECT_EQ(dialog.HintMessage(), QStringLiteral("出生日期不可空白"));
        completeApplication(dialog);
        dialog.cdKaUser->Edit();
        dialog.cdKaUser->NOTIFY->setAsInteger(0);  // neither way ticked
        dialog.cdKaUser->Post();
        confirm(dialog);
    });
    answerOk();  // "確認上傳申請資料 ?"
    answerOk();  // "已完成申請流程"
    {
        const auto form = start();
        EXPECT_FALSE(ShowMainForm());
        EXPECT_EQ(endRequests, 1);
        EXPECT_EQ(ApplicationExitCode(), 0);
    }
    EXPECT_EQ(askedTexts().mid(3),
              (QStringList{TBaseKaUserDialog::ConfirmQuestion(), TBaseKaUserDialog::DoneMessage()}));

    // Filed, open and not enabled; every picture was shrunk on the way.
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT ACTIVE || '|' || KaUISS || '|' || NOTIFY || '|' || EMAIL FROM KaUSER"
                              " WHERE KaUSERID = ?"),
               {kCardHolder})
            .toString(),
        QStringLiteral("|1|0|wang@example.com"));
    for (const char* column : {"KaUSERIDNOFILE", "KaUSERPASSFILE", "KaUSERPIC", "KaUSERIDPIC"}) {
        const QByteArray stored =
            scalar(QStringLiteral("SELECT %1 FROM KOUSERFILES WHERE KaUSERID = ?").arg(QLatin1String(column)),
                   {kCardHolder})
                .toByteArray();
        EXPECT_GT(stored.size(), 0) << column;
        EXPECT_LT(stored.size(), large.size()) << column;
        EXPECT_EQ(image::readJpegHeader(stored).width, 1100) << column;
    }

    // Until the authority approves, the card is refused; afterwards it logs in.
    ResetApplicationEnd();
    answerLogin();
    answerOk();  // "未在消防局申請使用權限或使用權已停用"
    EXPECT_FALSE(start()->UserInfo);
    admin({QStringLiteral("approve-account"), QStringLiteral("professional"), kCardHolder});
    ResetApplicationEnd();
    const auto form = loggedIn();
    ASSERT_TRUE(form->UserInfo);
    EXPECT_EQ(form->UserInfo->UserID(), kCardHolder);
    EXPECT_EQ(form->UserInfo->UserKind(), TKaUserKind_KaUSER);
}

TEST_F(Accounts, TheProfessionalDialogFollowsTheRecordsStatus)
{
    const auto form = loggedIn();
    struct Case {
        const char* what;
        const char* active;
        QVariant open;
        QString refusal;  // empty: the dialog is built
    };
    const Case cases[] = {
        {"enabled, never an application", "Y", QVariant(), TBaseKaUserDialog::EnabledMessage()},
        {"enabled with an open mark", "Y", 1, TBaseKaUserDialog::EnabledMessage()},
        {"approved, then disabled", "", QVariant(), TBaseKaUserDialog::DisabledMessage()},
        {"an open application", "", 1, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server->database().exec(QStringLiteral("UPDATE KaUSER SET ACTIVE = ?, KaUISS = ? WHERE KaUSERID = ?"),
                                {QString::fromLatin1(c.active), c.open, kCardHolder});
        EXPECT_EQ(Refusal([] {
                      const auto dialog =
                          TEvCustomDialog::Create<TNewKaUserDialog>(kCardHolder, QStringLiteral("王小明"));
                      // Shown for completion with what the server kept, its pictures among them.
                      EXPECT_EQ(dialog->cdKaUser->EMAIL->AsString(), QStringLiteral("wang@example.com"));
                      EXPECT_FALSE(dialog->cdKoUserFiles->KaUSERIDNOFILE->IsNull());
                  }),
                  c.refusal);
    }

    // No record: a new one starts, open, and the refresher picture is needed only with a date.
    forgetCardHolder();
    const auto dialog = TEvCustomDialog::Create<TNewKaUserDialog>(kCardHolder, QStringLiteral("王小明"));
    EXPECT_EQ(dialog->cdKaUser->KaUISS->AsInteger(), 1);
    EXPECT_TRUE(dialog->cdKaUser->ACTIVE->IsNull());
    completeApplication(*dialog);
    dialog->cdKoUserFiles->Edit();
    dialog->cdKoUserFiles->KaUSERPASSFILE->Clear();
    dialog->cdKoUserFiles->Post();
    dialog->UpdateFinish();
    EXPECT_TRUE(dialog->FinishAction()->isEnabled());
    dialog->cdKaUser->Edit();
    dialog->cdKaUser->LASTTDATE->setValue(QDateTime(QDate(2024, 1, 2), QTime()));
    dialog->cdKaUser->Post();
    dialog->UpdateFinish();
    EXPECT_FALSE(dialog->FinishAction()->isEnabled());
    EXPECT_EQ(dialog->HintMessage(), QStringLiteral("未有複訓證明文件上傳"));
    // Cancelled: nothing reaches the server.
    dialog->CancelAction()->trigger();
    EXPECT_FALSE(scalar(QStringLiteral("SELECT 1 FROM KaUSER WHERE KaUSERID = ?"), {kCardHolder}).isValid());
}

TEST_F(Accounts, AnAssistantAccountIsGivenUpOnlyAfterBothConfirmations)
{
    const auto form = loggedIn();
    forgetCardHolder();
    // An open assistant application (an enabled assistant account is its professional's to unlink).
    server->database().exec(
        QStringLiteral(
            "INSERT INTO KaSUBUSER (KaSUBUSERID, KaSUBUSERNAME, ACTIVE, KaSISS) VALUES (?, ?, '', 1)"),
        {kCardHolder, QStringLiteral("王小明")});
    struct Case {
        const char* what;
        QList<int> answers;
        bool kept;
    };
    const Case cases[] = {
        {"no at once", {mrCancel}, true},
        {"yes, then no", {mrOk, mrCancel}, true},
        {"yes twice", {mrOk, mrOk, mrCancel /* the dialog itself, cancelled */}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModalAnswers::clearAsked();
        for (int answer : c.answers)
            ModalAnswers::setNextAnswer(answer);
        const auto dialog = TEvCustomDialog::Create<TNewKaUserDialog>(kCardHolder, QStringLiteral("王小明"));
        EXPECT_FALSE(dialog->Execute());
        EXPECT_EQ(ModalAnswers::pending(), 0);
        EXPECT_EQ(askedTexts().value(0), TNewKaUserDialog::AssistantQuestion());
        EXPECT_EQ(
            scalar(QStringLiteral("SELECT 1 FROM KaSUBUSER WHERE KaSUBUSERID = ?"), {kCardHolder}).isValid(),
            c.kept);
    }
}

TEST_F(Accounts, AssistantAndCompanyApplications)
{
    const auto form = loggedIn();
    // 王小明 is a professional: no assistant application. The registered company is enabled.
    EXPECT_EQ(
        Refusal([] { TEvCustomDialog::Create<TNewKaSubUserDialog>(kCardHolder, QStringLiteral("王小明")); }),
        TNewKaSubUserDialog::ProfessionalMessage());
    EXPECT_EQ(Refusal([] {
                  TEvCustomDialog::Create<TNewKaCompDialog>(QStringLiteral("12345675"),
                                                            QStringLiteral("消防檢修股份有限公司"));
              }),
              TBaseKaUserDialog::EnabledMessage());

    // A company with an open application is shown for completion.
    server->database().exec(QStringLiteral(
        "INSERT INTO KaCOMP (KaCOMPID, CNAME, ACTIVE, KaCISS) VALUES ('87654321', '新公司', 0, 1)"));
    const auto company =
        TEvCustomDialog::Create<TNewKaCompDialog>(QStringLiteral("87654321"), QStringLiteral("新公司"));
    // Its pictures have a JPEG editor of their own, also before any login.
    const QList<TevDBImageEdit*> editors = company->findChildren<TevDBImageEdit*>();
    ASSERT_EQ(editors.size(), 2);
    for (TevDBImageEdit* editor : editors) {
        EXPECT_EQ(editor->Properties()->GraphicClass, TevEditRepositoryImageItem::PictureClass::Jpeg);
        if (editor->DataBinding->Field() == company->cdKoCompFiles->KaCOMPIDNOFILE)
            editor->LoadPictureFile(largePath);
    }
    ModalAnswers::setNextAnswer([](QDialog& shown) { confirm(static_cast<TConfirmDialog&>(shown)); });
    answerOk();  // "確認上傳申請資料 ?"
    answerOk();  // "已完成申請流程"
    EXPECT_TRUE(company->Execute());
    // The company's pictures are not shrunk.
    EXPECT_EQ(scalar(QStringLiteral("SELECT KaCOMPIDNOFILE FROM KOCOMPFILE WHERE KaCOMPID = '87654321'"))
                  .toByteArray(),
              large);
}

TEST_F(Accounts, MaintenanceKeepsTheRecordThePicturesAndTheAssistants)
{
    server->database().exec(
        QStringLiteral("INSERT INTO KaSUBUSER (KaSUBUSERID, KaSUBUSERNAME, ACTIVE) VALUES (?, ?, 'Y')"),
        {kFreeAssistant, QStringLiteral("周怡君")});
    RegisterAccountMaintenance();
    const auto form = loggedIn();
    ASSERT_TRUE(form->MenuAction(MenuEntry::UserForm)->isVisible());
    ModalAnswers::setNextAnswer([this](QDialog& shown) {
        auto& dialog = dynamic_cast<TKaUserDialog&>(shown);
        EXPECT_EQ(dialog.Caption(), QStringLiteral("變更基本資料"));
        EXPECT_EQ(dialog.cdKaUser->KaUSERID->AsString(), kCardHolder);
        EXPECT_EQ(dialog.cdKaUserLink->RecordCount(), 1);
        dialog.cdKaUser->Edit();
        dialog.cdKaUser->NOTIFY->setAsInteger(0);
        dialog.cdKaUser->Post();
        const QList<TevDBImageEdit*> editors = dialog.findChildren<TevDBImageEdit*>();
        ASSERT_EQ(editors.size(), 4);
        editors[0]->LoadPictureFile(largePath);  // the certificate
        editors[3]->LoadPictureFile(largePath);  // the ID card
        // The look-up compares as typed: a lower-case ID fails and the dialog stays open.
        ModalAnswers::setNextAnswer([&linked = dialog](QDialog& lookup) {
            auto& ask = dynamic_cast<TKaUserNewSubUserDialog&>(lookup);
            // The reminder stands below the assistant's data.
            EXPECT_GT(GroupTop(ask, QStringLiteral("重要提醒")), GroupTop(ask, QStringLiteral("助理資料")));
            EXPECT_GE(GroupTop(ask, QStringLiteral("助理資料")), 0);
            ask.edID->setText(QStringLiteral("g220314157"));
            ask.edName->setText(QStringLiteral("周怡君"));
            ModalAnswers::setNextAnswer(mrOk);  // "查無使用者資料,請確認助理已有本系統使用權"
            confirm(ask);
            EXPECT_TRUE(ask.isVisible());
            ask.edID->setText(QStringLiteral(" G220314157"));
            ModalAnswers::setNextAnswer(mrOk);
            confirm(ask);
            EXPECT_TRUE(ask.isVisible());
            // An assistant already linked: refused, the dialog stays with what was typed, and no
            // link row is left behind.
            ask.edID->setText(QStringLiteral("H221304585"));
            ask.edName->setText(QStringLiteral("張雅婷"));
            const int asked = askedTexts().size();
            ModalAnswers::setNextAnswer(mrOk);  // "資料重複，無法新增"
            confirm(ask);
            EXPECT_TRUE(ask.isVisible());
            EXPECT_EQ(askedTexts().mid(asked), QStringList{QStringLiteral("資料重複，無法新增")});
            EXPECT_EQ(ask.edID->text(), QStringLiteral("H221304585"));
            EXPECT_EQ(linked.cdKaUserLink->RecordCount(), 1);
            EXPECT_EQ(linked.cdKaUserLink->ClientDataSet()->State(), data::DataSetState::Browse);
            ask.edID->setText(kFreeAssistant);
            ask.edName->setText(QStringLiteral("周怡君"));
            confirm(ask);
        });
        dialog.NewSubUser();
        EXPECT_EQ(dialog.cdKaUserLink->RecordCount(), 2);
        confirm(dialog);
    });
    form->MenuAction(MenuEntry::UserForm)->trigger();
    EXPECT_TRUE(ModalAnswers::failures().isEmpty()) << ModalAnswers::failures().join(u'\n').toStdString();

    EXPECT_TRUE(
        scalar(QStringLiteral("SELECT NOTIFY FROM KaUSER WHERE KaUSERID = ?"), {kCardHolder}).isNull());
    const QByteArray certificate =
        scalar(QStringLiteral("SELECT KaUSERIDNOFILE FROM KOUSERFILES WHERE KaUSERID = ?"), {kCardHolder})
            .toByteArray();
    EXPECT_LT(certificate.size(), large.size());
    EXPECT_GT(certificate.size(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT KaUSERIDPIC FROM KOUSERFILES WHERE KaUSERID = ?"), {kCardHolder})
                  .toByteArray(),
              large);
    EXPECT_TRUE(scalar(QStringLiteral("SELECT 1 FROM KaUSERLINK WHERE KaUSERID = ? AND KaSUBUSERID = ?"),
                       {kCardHolder, kFreeAssistant})
                    .isValid());
}

TEST_F(Accounts, DeletingAnAssistantAndCancellingKeepsTheLink)
{
    const DeleteQuestion programs = InstallDeleteQuestion(AskDelete);  // as the program's start does
    RegisterAccountMaintenance();
    const auto form = loggedIn();
    ModalAnswers::setNextAnswer([](QDialog& shown) {
        auto& dialog = dynamic_cast<TKaUserDialog&>(shown);
        ModalAnswers::setNextAnswer(mrOk);  // "刪除本筆資料 ?"
        dialog.DeleteSubUser();
        EXPECT_TRUE(dialog.cdKaUserLink->IsEmpty());
        dialog.CancelAction()->trigger();
    });
    form->MenuAction(MenuEntry::UserForm)->trigger();
    EXPECT_TRUE(
        scalar(QStringLiteral("SELECT 1 FROM KaUSERLINK WHERE KaUSERID = ?"), {kCardHolder}).isValid());
}

TEST_F(Accounts, TheApplicationMenuChecksTheCardKindAndTheTypedNumber)
{
    struct Case {
        const char* card;
        int action;
        QString typed;  // empty: no number is asked
        QString message;
    };
    const Case cases[] = {
        {"company", 0, QString(), QStringLiteral("請使用自然人憑證")},
        {"company", 1, QString(), QStringLiteral("請使用自然人憑證")},
        {"citizen", 2, QString(), QStringLiteral("請使用工商憑證")},
        {"citizen", 0, QStringLiteral("F131104093"),
         QStringLiteral("您輸入的身分證號資料與目前憑證資料不符，請使用要申請帳號的憑證進行帳號申請")},
        {"citizen", 1, QStringLiteral("A123456788"), QStringLiteral("身分證號輸入有誤")},
        {"citizen", 1, kCardHolder, TNewKaSubUserDialog::ProfessionalMessage()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.card) + " " + std::to_string(c.action) + " " + c.typed.toStdString());
        SoftHsmCards::Insert(c.card);
        ModalAnswers::clearAsked();
        ModalAnswers::setNextAnswer([&c](QDialog& login) {
            login.findChild<QToolButton*>(QStringLiteral("bnApply"))
                ->menu()
                ->actions()
                .at(c.action)
                ->trigger();
            EXPECT_TRUE(login.isVisible());  // the login window stays open
            login.reject();
        });
        if (!c.typed.isEmpty())
            ModalAnswers::setNextAnswer([&c](QDialog& ask) {
                ask.findChild<QLineEdit*>(QStringLiteral("edID"))->setText(c.typed);
                confirm(static_cast<TConfirmDialog&>(ask));
            });
        answerOk();  // the message
        ResetApplicationEnd();
        const auto form = start();
        EXPECT_EQ(askedTexts().last(), c.message);
    }
}
