// Offscreen: the checklist dialog as the registration's gate, on a plan-review case of
// localserver in-process.

#include "cases/cam_cbm/widgets/cannyattsdialog.h"

#include "cases/cam_cbm/camrmcdsex.h"
#include "cases/cam_cbm/casesession.h"
#include "framework/gui/editors.h"
#include "framework/gui/modal.h"
#include "localserver/providers/pubrmmodule.h"
#include "tests/localserver/providers/providerserver.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace casedesk;
using namespace casedesk::camrm;
using namespace casedesk::test;
namespace seed = casedesk::localserver::seed;

namespace {

// Each test gets its own server and a client signed in as the seeded professional, with the case
// record open and atts made on its qCAMAtts field. The tests pass atts to CheckCAMRequiredAtts
// with two classification texts, then check both the returned verdict and whether a dialog came
// up.
class CannyAttsDialog : public ::testing::Test {
protected:
    CannyAttsDialog()
    {
        // The lambda reads the member session at each call, so the fields filled in below still
        // count. It captures this, so the destructor must put the previous source back before the
        // fixture is gone.
        m_previous = cases::InstallCaseSession([this] { return session; });
        session.user.setUserID(QString(seed::kProfessional));
        session.user.setUserKind(TKaUserKind_KaUSER);
        session.user.setCompID(QString(seed::kCompany));
        client.as(QString(seed::kProfessional), TKaUserKind_KaUSER, QString(seed::kCompany));
        cam = client.make<TCAMCDSEx>();
        atts = TBaseGenCDS::CreateByDataSetField<TCAMAttsCDSEx>(cam, cam->qCAMAtts);
        cam->ParamCAMID->setAsString(QStringLiteral("{CA3E5EED-0000-4000-8000-000000000001}"));
        cam->Open();
    }
    ~CannyAttsDialog() override { cases::InstallCaseSession(m_previous); }

    ModalScript script;
    cases::CaseSession session;
    ProviderServer server;
    CAMRMClient client{server};
    TCAMCDSEx* cam = nullptr;
    TCAMAttsCDSEx* atts = nullptr;

private:
    cases::CaseSessionSource m_previous;
};

TEST_F(CannyAttsDialog, ACombinationWithoutRowsPassesWithoutAWindow)
{
    EXPECT_TRUE(CheckCAMRequiredAtts(QStringLiteral("新建"), QStringLiteral("古蹟及歷史建築物"), atts));
    EXPECT_TRUE(ModalAnswers::asked().isEmpty());
}

TEST_F(CannyAttsDialog, MissingRequiredDocumentsShowAndStopTheRegistration)
{
    // The seeded case holds only its drawing.
    QStringList statuses;
    // Must be queued before the check, which runs the dialog modally. The label texts are copied
    // out here because the dialog is only at hand inside this callback.
    ModalAnswers::setNextAnswer([&](QDialog& d) {
        auto& dialog = static_cast<TCAMCannyAttsBaseDialog&>(d);
        for (TevLabel* label : dialog.aLabel)
            statuses << label->text();
        EXPECT_FALSE(dialog.bnUpload->isVisible());
        if (qEnvironmentVariableIsSet("CASEDESK_WORKSPACE_SHOTS"))
            d.grab().save(QDir(qEnvironmentVariable("CASEDESK_WORKSPACE_SHOTS"))
                              .filePath(QStringLiteral("checklist.png")));
        d.done(mrCancel);
    });
    EXPECT_FALSE(CheckCAMRequiredAtts(QStringLiteral("新建"), QStringLiteral("一般建築物"), atts));
    // ASSERT rather than EXPECT: a shorter list ends the test here, before front() and statuses[3]
    // read past its end.
    ASSERT_EQ(statuses.size(), 15);
    EXPECT_EQ(statuses.front(), u"未上傳(必要)");
    EXPECT_EQ(statuses[3], u"未上傳(非必要)");
    EXPECT_EQ(statuses.back(), u"已上傳");  // 消防設備平面圖.pdf
}

}  // namespace
