// Every dialog with a date editor typed into as a user types, key by key, the update handlers of
// the windows that show running after every key as they run several times a second: no box comes
// and the date's field keeps what it held while the date is typed; the editor left with Tab, the
// field holds the date. Logged in with the professional's card against localserver in-process, on
// a 1366×768 screen; each dialog opened as the user opens it.

#include "cases/cam_cbm/widgets/camform.h"
#include "cases/cam_cbm/widgets/cbmform.h"
#include "cases/ccm_cdm/widgets/ccmform.h"
#include "cases/ccm_cdm/widgets/ccmframe.h"
#include "cases/ccm_cdm/widgets/cdmform.h"
#include "cases/ccm_cdm/widgets/cdmframe.h"
#include "framework/gui/dbeditors.h"
#include "framework/gui/dialogs.h"
#include "programs/casedesk/clientwindows.h"
#include "shell/accountdialogs.h"
#include "shell/modulewindows.h"
#include "tests/e2e/clientfixture.h"
#include "tests/support/screenuser.h"

#include <QTest>

#include <functional>

using namespace casedesk;
using namespace casedesk::test;

namespace {

class DialogDates;

struct DateDialog {
    const char* name;
    std::function<void(DialogDates&)> open;  // as the user opens it
    const char* field;                       // the date typed
};

void PrintTo(const DateDialog& dialog, std::ostream* os)
{
    *os << dialog.name;
}

class DialogDates : public ClientTest, public testing::WithParamInterface<DateDialog> {
public:
    void SetUp() override
    {
        ClientTest::SetUp();
        RegisterClientWindows();
        answerLogin();
        main = start();
        ASSERT_TRUE(main && main->UserInfo);
    }
    void TearDown() override
    {
        main.reset();
        ClientTest::TearDown();
    }

    // The module's list window from the main menu.
    void choose(MenuEntry entry) { main->MenuAction(entry)->trigger(); }
    // The seeded case opened on its tab of the list window, as "編輯案件" opens it.
    ccmrm::TCCMFrame& inspectionReport(const QString& key)
    {
        choose(MenuEntry::CCM);
        EXPECT_TRUE(ccmrm::CCMForm->cdCCMList->Locate(QStringLiteral("CCMID"), key));
        ccmrm::CCMForm->EditCase();
        return *ccmrm::CCMForm->pcCCM->currentWidget()->findChild<ccmrm::TCCMFrame*>();
    }
    cdmrm::TCDMFrame& supervision(const QString& key)
    {
        choose(MenuEntry::CDM);
        EXPECT_TRUE(cdmrm::CDMForm->cdCDMList->Locate(QStringLiteral("CDMID"), key));
        cdmrm::CDMForm->AcModCase->trigger();
        return *cdmrm::CDMForm->FrameOf(key);
    }

    std::unique_ptr<TMainForm> main;
};

// clang-format off
const DateDialog kDialogs[] = {
    {"holder", [](DialogDates& t) {
         t.inspectionReport(QStringLiteral("{CC3E5EED-0000-4000-8000-000000000001}")).EditHolder(); },
     "MBIRTHDAY"},
    {"work log", [](DialogDates& t) {
         t.supervision(QStringLiteral("{CD3E5EED-0000-4000-8000-000000000002}")).AddWorkEntry(); },
     "CDMUDATE"},
    {"new plan review", [](DialogDates& t) {
         t.choose(MenuEntry::CAM);
         camrm::CAMForm->ActionOf(QStringLiteral("新案件"))->trigger(); },
     "BUILDDATE"},
    {"new site inspection", [](DialogDates& t) {
         t.choose(MenuEntry::CBM);
         cbmrm::CBMForm->ActionOf(QStringLiteral("新案件"))->trigger(); },
     "BUILDDATE"},
    {"account", [](DialogDates& t) { t.choose(MenuEntry::UserForm); }, "LASTTDATE"},
    {"professional application", [](DialogDates&) {
         TEvCustomDialog::Create<TNewKaUserDialog>(QStringLiteral("F126305937"), QStringLiteral("林新人"))
             ->Execute(); },
     "CBIRTH"},
    {"company application", [](DialogDates&) {
         TEvCustomDialog::Create<TNewKaCompDialog>(QStringLiteral("24681357"), QStringLiteral("新檢修公司"))
             ->Execute(); },
     "CBIRTH"},
};
// clang-format on

TEST_P(DialogDates, ADateTypedKeyByKeyIsNeitherPostedNorRefusedUntilItsEditorIsLeft)
{
    const QString fieldName = QString::fromLatin1(GetParam().field);
    bool typed = false;
    ModalAnswers::setNextAnswer([&](QDialog& d) {
        TevDBDateEdit* date = nullptr;
        for (TevDBDateEdit* e : d.findChildren<TevDBDateEdit*>())
            if (e->DataBinding && e->DataBinding->FieldName() == fieldName)
                date = e;
        ASSERT_TRUE(date && date->isVisible() && date->DataBinding->Field()) << d.metaObject()->className();
        const data::Field& field = *date->DataBinding->Field();
        const QVariant before = field.Value();
        QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(8, date->height() / 2));
        QTest::keyClick(date, Qt::Key_A, Qt::ControlModifier);
        TypeKeysIdle(QStringLiteral("1970/01/01"));
        EXPECT_EQ(date->text(), u"1970/01/01");
        EXPECT_EQ(field.Value(), before) << "nothing is posted while it is typed";
        PressKey(Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), date);
        EXPECT_EQ(field.AsDateTime().date(), QDate(1970, 1, 1)) << "the editor left";
        typed = true;
        d.reject();
    });
    GetParam().open(*this);
    EXPECT_TRUE(typed) << "the dialog opened";
}

INSTANTIATE_TEST_SUITE_P(EveryDialog, DialogDates, testing::ValuesIn(kDialogs));

}  // namespace
