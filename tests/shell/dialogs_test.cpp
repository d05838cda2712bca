// The shared input dialogs as a user meets them, offscreen: the company, professional and
// assistant pickers and cards and the land-parcel dialog against the real localserver in-process
// (a main window stands in with its channel and message, without the login); the address dialog
// with its name lists; the permit dialogs; and the fire-protection plan check on a case's datasets.

#include "tests/localserver/providers/providerserver.h"
#include "tests/shell/mainformhost.h"
#include "tests/shell/data/fireplancase.h"

#include "framework/gui/grids/grids.h"
#include "framework/gui/dbeditors.h"
#include "framework/gui/modal.h"
#include "localserver/providers/pubrmmodule.h"
#include "platform/ui/layoutcontrol.h"
#include "shell/addressdialog.h"
#include "shell/data/fireplan.h"
#include "shell/fireplandialog.h"
#include "shell/mainform.h"
#include "shell/permitdialogs.h"
#include "shell/pickerdialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace casedesk;
using namespace casedesk::test;
namespace seed = casedesk::localserver::seed;

namespace {

class ScriptedTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        EXPECT_TRUE(ModalAnswers::failures().isEmpty())
            << ModalAnswers::failures().join(QLatin1Char('\n')).toStdString();
    }
    ModalScript script;
};

class ServerDialogTest : public ScriptedTest {
protected:
    void loginAs(const QString& userId, TKaUserKind kind = TKaUserKind_KaUSER,
                 const QString& compId = QString())
    {
        server.login(*host->ROMessage, userId, kind, compId);
    }

    ProviderServer server;
    std::unique_ptr<MainFormHost> host = std::make_unique<MainFormHost>(server);
};

// Confirms a dialog of the family as the user would (the button follows its update first).
void Confirm(QDialog& d)
{
    auto& dialog = static_cast<TConfirmDialog&>(d);
    dialog.UpdateFinish();
    ASSERT_TRUE(dialog.FinishButton()->isEnabled());
    dialog.FinishButton()->click();
}

TevButton* ButtonCaptioned(QWidget& dialog, const QString& caption)
{
    for (TevButton* button : dialog.findChildren<TevButton*>())
        if (button->text() == caption)
            return button;
    return nullptr;
}

// The texts of a card's labels by their captions.
QMap<QString, QString> CardLabels(QWidget& dialog)
{
    QMap<QString, QString> labels;
    for (TevDBLabel* label : dialog.findChildren<TevDBLabel*>())
        labels.insert(label->LayoutItem->Caption(), label->text());
    return labels;
}

}  // namespace

// Pickers and cards ---------------------------------------------------------------------------------

TEST_F(ServerDialogTest, CompanyPickerGivesTheChosenRowOrClearSettingAsResult6)
{
    loginAs(QString::fromLatin1(seed::kProfessional), TKaUserKind_KaUSER,
            QString::fromLatin1(seed::kCompany));
    auto picker = TEvCustomDialog::Create<TKaCompSelectDialog>();
    EXPECT_EQ(picker->Width(), 366);
    ASSERT_EQ(picker->cdKaCompList->RecordCount(), 1);
    EXPECT_EQ(picker->cdKaCompList->KaCOMPID->AsString(), QString::fromLatin1(seed::kCompany));
    ASSERT_TRUE(picker->ListView());
    EXPECT_EQ(picker->ListView()->RecordCount(), 1);

    ModalAnswers::setNextAnswer([](QDialog& d) { Confirm(d); });
    EXPECT_TRUE(picker->Execute());
    EXPECT_EQ(picker->result(), mrOk);

    ModalAnswers::setNextAnswer([](QDialog& d) { ButtonCaptioned(d, QStringLiteral("清除設定"))->click(); });
    EXPECT_TRUE(picker->Execute()) << "\"清除設定\" answers like a confirmed row";
    EXPECT_EQ(picker->result(), 6);
}

TEST_F(ServerDialogTest, PickersWithAnEmptyListCannotConfirm)
{
    // An enabled assistant linked to nobody is offered no company, professional or assistant.
    loginAs(QString::fromLatin1(extra::kFreeAssistant), TKaUserKind_KaSUBUSER);
    auto companies = TEvCustomDialog::Create<TKaCompSelectDialog>();
    EXPECT_TRUE(companies->cdKaCompList->IsEmpty());
    companies->UpdateFinish();
    EXPECT_FALSE(companies->FinishAction()->isEnabled());
    ModalAnswers::setNextAnswer(
        [](QDialog& d) { static_cast<TAskConfirmDialog&>(d).CancelButton()->click(); });
    EXPECT_FALSE(companies->Execute());
    ModalAnswers::setNextAnswer([](QDialog& d) { ButtonCaptioned(d, QStringLiteral("清除設定"))->click(); });
    EXPECT_TRUE(companies->Execute());
    EXPECT_EQ(companies->result(), mrYes);

    auto people = TEvCustomDialog::Create<TKaManSelectDialog>();
    EXPECT_TRUE(people->cdKaUserList->IsEmpty());
    people->UpdateFinish();
    EXPECT_FALSE(people->FinishAction()->isEnabled());
}

TEST_F(ServerDialogTest, ProfessionalPickerStartsOnTheFirstRowAndBringsTheCompanyAlong)
{
    loginAs(QString::fromLatin1(seed::kProfessional), TKaUserKind_KaUSER,
            QString::fromLatin1(seed::kCompany));
    auto picker = TEvCustomDialog::Create<TKaManSelectDialog>();
    EXPECT_EQ(picker->Width(), 230);
    EXPECT_EQ(picker->cdKaUserList->RecordCount(), 2) << "himself and his active colleague";
    QStringList headers;
    for (const TevGridColumn* column : picker->ListView()->Columns())
        if (column->Visible)
            headers << column->HeaderText();
    EXPECT_EQ(headers, QStringList{QStringLiteral("專技人員")});

    ModalAnswers::setNextAnswer([&picker](QDialog& d) {
        TevRecordGridView* view = picker->ListView();
        EXPECT_EQ(QApplication::focusWidget(), view);
        EXPECT_EQ(view->currentIndex().row(), 0);
        view->setCurrentIndex(view->model()->index(1, view->currentIndex().column()));
        Confirm(d);
    });
    ASSERT_TRUE(picker->Execute());
    EXPECT_EQ(picker->cdKaUserList->KaUSERID->AsString(), QString::fromLatin1(seed::kColleague));
    EXPECT_EQ(picker->cdKaUserList->KaCOMPID->AsString(), QString::fromLatin1(seed::kCompany));
    EXPECT_FALSE(picker->cdKaUserList->KaCOMPNAME->AsString().isEmpty());

    auto assistants = TEvCustomDialog::Create<TKaSubUserSelectDialog>();
    ASSERT_EQ(assistants->cdKaSubUserList->RecordCount(), 1);
    EXPECT_EQ(assistants->cdKaSubUserList->KaSUBUSERID->AsString(), QString::fromLatin1(seed::kAssistant));
    ModalAnswers::setNextAnswer([](QDialog& d) { Confirm(d); });
    EXPECT_TRUE(assistants->Execute());
}

TEST_F(ServerDialogTest, CardsShowTheRegisteredDataAndOnlyAConfirmButton)
{
    loginAs(QString::fromLatin1(seed::kProfessional), TKaUserKind_KaUSER,
            QString::fromLatin1(seed::kCompany));
    auto company = TKaCompDialog::CreateByKey(QString::fromLatin1(seed::kCompany));
    EXPECT_EQ(company->Height(), 250);
    const QMap<QString, QString> shown = CardLabels(*company);
    EXPECT_EQ(shown.value(QStringLiteral("統一編號")), QString::fromLatin1(seed::kCompany));
    EXPECT_EQ(shown.value(QStringLiteral("公司名稱")), company->cdEComp->CNAME->AsString());
    EXPECT_FALSE(shown.contains(company->cdEComp->VALIDTRU->DisplayLabel()));
    EXPECT_EQ(company->findChildren<TevButton*>().size(), 1);

    auto man = TKaManDialog::CreateByKey(QString::fromLatin1(seed::kProfessional));
    EXPECT_EQ(CardLabels(*man).value(QStringLiteral("姓名")), QStringLiteral("王小明"));
    EXPECT_EQ(man->findChildren<TevButton*>().size(), 1);
    ModalAnswers::setNextAnswer([](QDialog& d) { Confirm(d); });
    man->Execute();

    auto unknown = TKaCompDialog::CreateByKey(QStringLiteral("00000000"));
    EXPECT_TRUE(unknown->cdEComp->IsEmpty());
    EXPECT_EQ(CardLabels(*unknown).value(QStringLiteral("公司名稱")), QString());
}

TEST_F(ServerDialogTest, AFailingRequestRaisesBeforeAnyDialogShows)
{
    // No login: the server refuses the list.
    EXPECT_ANY_THROW(TEvCustomDialog::Create<TKaCompSelectDialog>());
    EXPECT_ANY_THROW(TKaManDialog::CreateByKey(QString::fromLatin1(seed::kProfessional)));
    EXPECT_TRUE(ModalAnswers::asked().isEmpty());
}

// Land parcel and permits ---------------------------------------------------------------------------

TEST_F(ServerDialogTest, LandParcelFollowsTheListsAndTheNumberUntilTypedByHand)
{
    loginAs(QString::fromLatin1(seed::kProfessional), TKaUserKind_KaUSER,
            QString::fromLatin1(seed::kCompany));
    auto dialog = TEvCustomDialog::Create<TGDDRDialog>();
    EXPECT_EQ(dialog->Width(), 350);
    EXPECT_EQ(dialog->Height(), 520);
    EXPECT_FALSE(dialog->edGddr->isEnabled());
    EXPECT_EQ(dialog->edGddr->text(), QStringLiteral("中正區公園段一小段"));

    dialog->edNum->setText(QStringLiteral("123-4"));
    EXPECT_EQ(dialog->edGddr->text(), QStringLiteral("中正區公園段一小段123-4號"));
    dialog->cdSRegion->Next();  // 大安區: its land sections only
    EXPECT_EQ(dialog->cdSGddr->RecordCount(), 2);
    EXPECT_EQ(dialog->edGddr->text(), QStringLiteral("大安區仁愛段二小段123-4號"));
    dialog->cdSGddr->Next();
    EXPECT_EQ(dialog->edGddr->text(), QStringLiteral("大安區大安段一小段123-4號"));

    dialog->edFreeEdit->click();
    EXPECT_TRUE(dialog->edGddr->isEnabled());
    EXPECT_EQ(dialog->edGddr->text(), QStringLiteral("大安區大安段一小段123-4號")) << "kept for correction";
    dialog->edGddr->setText(QStringLiteral("大安區大安段一小段123-4號之1"));
    EXPECT_EQ(dialog->GetGddr(), QStringLiteral("大安區大安段一小段123-4號之1"));

    dialog->edFreeEdit->click();
    EXPECT_EQ(dialog->GetGddr(), QStringLiteral("大安區大安段一小段123-4號"));
    EXPECT_EQ(dialog->edGddr->text(), QStringLiteral("大安區大安段一小段123-4號之1"))
        << "until the next change";
    dialog->edNum->setText(QStringLiteral("   "));
    EXPECT_EQ(dialog->edGddr->text(), QStringLiteral("大安區大安段一小段"));
}

TEST_F(ScriptedTest, PermitDialogsComposeTheirNumberUntilTypedByHand)
{
    auto building = TEvCustomDialog::Create<TBuildLicDialog>();
    EXPECT_EQ(building->Width(), 350);
    EXPECT_EQ(building->Height(), 220);
    building->edYear->setValue(105);
    building->edNum->setValue(12);
    EXPECT_EQ(building->edValue->text(), QStringLiteral("105建字第0012號"));
    EXPECT_FALSE(building->edValue->isEnabled());
    building->edCheck->click();
    EXPECT_TRUE(building->edValue->isEnabled());
    building->edValue->setText(QStringLiteral("105建字第0012號(補)"));
    EXPECT_EQ(building->GetBuildLic(), QStringLiteral("105建字第0012號(補)"));
    building->edCheck->click();
    EXPECT_EQ(building->edValue->text(), QStringLiteral("105建字第0012號")) << "unticking composes at once";

    auto usage = TEvCustomDialog::Create<TUseLicDialog>();
    usage->edYear->setValue(105);
    usage->edNum->setValue(12);
    EXPECT_EQ(usage->edValue->text(), QStringLiteral("105使字第0012號"));
    usage->edChg->setValueText(QStringLiteral("變"));
    EXPECT_EQ(usage->edValue->text(), QStringLiteral("105使字第0012號")) << "the kind alone does not refresh";
    EXPECT_EQ(usage->GetUseLic(), QStringLiteral("105變使字第0012號"));
    usage->edNum->setValue(12345);
    EXPECT_EQ(usage->edValue->text(), QStringLiteral("105變使字第12345號"));
    ModalAnswers::setNextAnswer([](QDialog& d) { Confirm(d); });
    EXPECT_TRUE(usage->Execute());
}

// Address -------------------------------------------------------------------------------------------

namespace {

// A local record with an address field.
class TAddressCDS : public TServerGenCDS {
public:
    using TServerGenCDS::TServerGenCDS;
    data::Field* ADDR = nullptr;

protected:
    void DefineDataSet() override
    {
        ADDR = DefineString(QStringLiteral("ADDR"), 120, QStringLiteral("地址"));
    }
};

QStringList Entries(const QComboBox& combo)
{
    QStringList entries;
    for (int i = 0; i < combo.count(); ++i)
        entries << combo.itemText(i);
    return entries;
}

void DropDown(TAddrComboBox* combo)
{
    combo->showPopup();
    combo->hidePopup();
}

}  // namespace

class AddressDialogTest : public ServerDialogTest {
protected:
    void SetUp() override
    {
        loginAs(QString::fromLatin1(seed::kProfessional), TKaUserKind_KaUSER,
                QString::fromLatin1(seed::kCompany));
        dialog = AddrDialog();
        log = std::make_unique<CallLog>(*dialog->dsCon);
        for (TServerGenCDS* list :
             std::initializer_list<TServerGenCDS*>{dialog->cdPost1, dialog->cdPost2, dialog->cdPost3})
            list->ClientDataSet()->setRemoteServer(log.get());
        record->CreateDataSet();
    }

    TAddrDialog* dialog = nullptr;
    std::unique_ptr<CallLog> log;
    std::unique_ptr<TAddressCDS> record = data::MakeDataSet<TAddressCDS>(nullptr);
};

TEST_F(AddressDialogTest, NameListsAreAskedOncePerLevelAndTheComposedAddressIsWritten)
{
    EXPECT_EQ(AddrDialog(), dialog) << "one dialog for the run";
    ModalAnswers::setNextAnswer([this](QDialog&) {
        EXPECT_EQ(dialog->height(), 127);
        EXPECT_GE(dialog->width(), 777);
        DropDown(dialog->edA01);
        DropDown(dialog->edA01);
        EXPECT_EQ(log->getRecords(QStringLiteral("pPost1")), 1);
        EXPECT_EQ(dialog->edA01->count(), 5);
        EXPECT_TRUE(dialog->edA01->currentText().isEmpty()) << "filling the list types nothing";

        dialog->edA01->setEditText(QStringLiteral("臺北市"));
        DropDown(dialog->edA02);
        DropDown(dialog->edA02);
        EXPECT_EQ(log->getRecords(QStringLiteral("pPost2")), 1);
        EXPECT_EQ(Entries(*dialog->edA02), QStringList({QStringLiteral("示範區"), QStringLiteral("樣本區")}));

        dialog->edA02->setEditText(QStringLiteral("樣本區"));
        DropDown(dialog->edA05);
        dialog->edA02->setEditText(QStringLiteral("示範區"));
        DropDown(dialog->edA05);
        dialog->edA02->setEditText(QStringLiteral("樣本區"));
        DropDown(dialog->edA05);
        EXPECT_EQ(log->getRecords(QStringLiteral("pPost3")), 2) << "one request per district";
        EXPECT_EQ(dialog->edA05->count(), 3);
        EXPECT_EQ(dialog->NameLists.Count(), 4);

        dialog->edA05->setEditText(QStringLiteral("示範路"));
        DropDown(dialog->edA06);
        EXPECT_EQ(dialog->edA06->count(), 10);
        dialog->edA06->setEditText(QStringLiteral("二"));
        dialog->edA09->setText(QStringLiteral("10"));
        dialog->edA10->setText(QStringLiteral("3"));
        EXPECT_EQ(dialog->dxLayoutControl1Group1->caption(), QStringLiteral("臺北市樣本區示範路二段10號3樓"));
        dialog->cxButton1->click();
    });
    EXPECT_TRUE(EditAddress(record->ADDR));
    EXPECT_EQ(record->ADDR->AsString(), QStringLiteral("臺北市樣本區示範路二段10號3樓"));
}

TEST_F(AddressDialogTest, SiteAddressStartsFromTheAuthoritysCityWithoutFloorAndKeepsTheLists)
{
    ModalAnswers::setNextAnswer([this](QDialog&) {
        DropDown(dialog->edA01);
        dialog->edA01->setEditText(QStringLiteral("高雄市"));
        dialog->edA03->setText(QStringLiteral("示範里"));
        dialog->edA11->setText(QStringLiteral("1"));
        dialog->cxButton1->click();
    });
    ASSERT_TRUE(EditAddress(record->ADDR));

    ModalAnswers::setNextAnswer([this](QDialog& d) {
        EXPECT_EQ(dialog->edA01->currentText(), QStringLiteral("臺北市"));
        EXPECT_TRUE(dialog->edA03->text().isEmpty()) << "earlier parts are cleared";
        EXPECT_TRUE(dialog->edA11->text().isEmpty());
        EXPECT_FALSE(dialog->dxLayoutControl1Item2->isShown());
        EXPECT_FALSE(dialog->dxLayoutControl1Item5->isShown());
        EXPECT_FALSE(dialog->dxLayoutControl1Item6->isShown());
        EXPECT_EQ(dialog->Address(), QStringLiteral("臺北市"));
        DropDown(dialog->edA01);
        EXPECT_EQ(log->getRecords(QStringLiteral("pPost1")), 1) << "the lists stay between uses";
        dialog->edA02->setEditText(QStringLiteral("示範區"));
        d.close();  // the close box: nothing is written
    });
    EXPECT_FALSE(EditSiteAddress(record->ADDR));
    EXPECT_EQ(record->ADDR->AsString(), QStringLiteral("高雄市示範里之1"));

    ModalAnswers::setNextAnswer([this](QDialog&) {
        EXPECT_TRUE(dialog->dxLayoutControl1Item5->isShown()) << "every part again";
        dialog->cxButton1->click();
    });
    EXPECT_TRUE(EditAddress(record->ADDR));
    EXPECT_EQ(record->ADDR->AsString(), QString());
}

TEST_F(AddressDialogTest, AFailedListRequestIsShownAndNotKept)
{
    // A client the server does not know.
    host->ROMessage->setClientId(QUuid::createUuid());
    ModalAnswers::setNextAnswer([this](QDialog&) {
        ModalAnswers::setNextAnswer(QMessageBox::Ok);
        DropDown(dialog->edA01);
        EXPECT_EQ(ModalAnswers::asked().last().kind, QStringLiteral("message"));
        EXPECT_EQ(dialog->edA01->count(), 0);
        EXPECT_EQ(dialog->NameLists.Count(), 0);

        loginAs(QString::fromLatin1(seed::kProfessional));
        DropDown(dialog->edA01);
        EXPECT_EQ(dialog->edA01->count(), 5);
        dialog->cxButton1->click();
    });
    EXPECT_TRUE(EditAddress(record->ADDR));
}

// Fire-protection plan --------------------------------------------------------------------------

TEST_F(ScriptedTest, PlanCheckPreselectsAStoredCodeAndAddsKind91OnceWhenConfirmedTwice)
{
    FirePlanCase c(QStringLiteral("F"), {{"01", "新建"}});
    for (int round = 0; round < 2; ++round) {
        c.plan->Open();
        auto dialog =
            TEvCustomDialog::Create<TFirePlanDialog>(c.plan->FI, c.kindList->KDID, c.kindList->KDNAME);
        EXPECT_EQ(dialog->edA1->currentIndex(), 1);
        EXPECT_EQ(dialog->edB1->currentIndex(), 5);
        EXPECT_EQ(dialog->edC1->text(), fireplan::PlanRequiredText());
        ModalAnswers::setNextAnswer([](QDialog& d) { Confirm(d); });
        EXPECT_TRUE(dialog->Execute());
        EXPECT_EQ(c.kindCodes(), QStringList({"01", "91"}));
        EXPECT_EQ(c.plan->FI->AsString(), QStringLiteral("F"));
        dialog.reset();
        EXPECT_FALSE(c.plan->Active()) << "the dialog closes the plan record";
    }
}

// Confirmed while the server cannot be reached: the dialog stays open with the choices, the case
// as it was; confirmed again once it answers, the answer is recorded.
TEST_F(ScriptedTest, PlanCheckThatDoesNotReachTheServerStaysOpen)
{
    FirePlanCase c(QStringLiteral("F"), {{"01", "新建"}});
    c.plan->Open();
    auto dialog = TEvCustomDialog::Create<TFirePlanDialog>(c.plan->FI, c.kindList->KDID, c.kindList->KDNAME);
    ModalAnswers::setNextAnswer([&](QDialog& d) {
        c.provider.refuse = [](const data::DeltaPacket&) -> data::ApplyErrors {
            throw std::runtime_error("無法連線伺服器");
        };
        ModalAnswers::setNextAnswer(mrOk);  // the failure
        Confirm(d);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(dialog->edB1->currentIndex(), 5);
        EXPECT_EQ(c.kindCodes(), QStringList({"01"}));
        c.provider.refuse = nullptr;
        Confirm(d);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_TRUE(dialog->Execute());
    EXPECT_EQ(c.kindCodes(), QStringList({"01", "91"}));
}

TEST_F(ScriptedTest, PlanCheckWithANewBuildingClearsThePlanAndRemovesKind91)
{
    FirePlanCase c(QStringLiteral("F"), {{"01", "新建"}, {"91", "施工中防護計畫"}});
    auto dialog = TEvCustomDialog::Create<TFirePlanDialog>(c.plan->FI, c.kindList->KDID, c.kindList->KDNAME);
    EXPECT_EQ(dialog->Width(), 800);
    EXPECT_EQ(dialog->Height(), 220);
    dialog->edA1->setCurrentIndex(0);
    dialog->edB1->setCurrentIndex(5);
    EXPECT_EQ(dialog->edC1->text(), fireplan::PlanNotRequiredText());
    ModalAnswers::setNextAnswer([](QDialog& d) { Confirm(d); });
    EXPECT_TRUE(dialog->Execute());
    EXPECT_EQ(c.kindCodes(), QStringList({"01"}));
    EXPECT_TRUE(c.plan->FI->IsNull());
}

TEST_F(ScriptedTest, PlanCheckNeedsACategoryAndForAlterationsAUse)
{
    FirePlanCase c;
    auto dialog = TEvCustomDialog::Create<TFirePlanDialog>(c.plan->FI, c.kindList->KDID, c.kindList->KDNAME);
    EXPECT_EQ(dialog->edA1->currentIndex(), -1);
    EXPECT_TRUE(dialog->edC1->text().isEmpty());
    struct Step {
        int category;
        int use;
        bool enabled;
        QString hint;
        QString result;
    };
    const Step steps[] = {
        {-1, -1, false, QStringLiteral("請選取申請類別"), QString()},
        {1, -1, false, QStringLiteral("請選取用途"), fireplan::PlanNotRequiredText()},
        {1, 19, true, QString(), fireplan::PlanNotRequiredText()},
        {0, -1, true, QString(), fireplan::PlanNotRequiredText()},
    };
    for (const Step& s : steps) {
        dialog->edA1->setCurrentIndex(s.category);
        dialog->edB1->setCurrentIndex(s.use);
        dialog->UpdateFinish();
        EXPECT_EQ(dialog->FinishAction()->isEnabled(), s.enabled) << s.category << "/" << s.use;
        EXPECT_EQ(dialog->HintMessage(), s.hint);
        EXPECT_EQ(dialog->edC1->text(), s.result);
    }
}
