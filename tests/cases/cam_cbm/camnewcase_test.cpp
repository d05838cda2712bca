// The new-case dialogs' rules: kinds per authority, when the earlier review is asked for, the
// first missing item of a new case, the earlier-review search accepted by localserver, and the
// site-inspection twin's kinds and picker.

#include "cases/cam_cbm/camnewcase.h"
#include "cases/cam_cbm/cbmnewcase.h"

#include "cases/cam_cbm/camrmcdsex.h"
#include "cases/cam_cbm/casesession.h"
#include "framework/core/guid.h"
#include "localserver/providers/pubrmmodule.h"
#include "tests/localserver/providers/providerserver.h"

#include <gtest/gtest.h>

using namespace casedesk;
using namespace casedesk::camrm;
using namespace casedesk::test;
namespace seed = casedesk::localserver::seed;

namespace {

// The number passed first to these rules is the authority's index; the tests cover 0 to 4.
TEST(CAMNewCase, KindsAndTheEarlierReview)
{
    EXPECT_EQ(NewCaseKinds(0).last(), u"修建");
    // Cutting off the first six entries and comparing the rest also fixes the length: eight kinds
    // for this authority.
    EXPECT_EQ(NewCaseKinds(1).mid(6), (QStringList{"危物新建", "危物改善"}));
    EXPECT_EQ(NewCaseKinds(2).mid(6), (QStringList{"特定工廠", "補領使照"}));
    EXPECT_EQ(NewCaseKinds(3).size(), 7);
    EXPECT_EQ(NewCaseKinds(4).size(), 6);

    EXPECT_FALSE(NeedsEarlierReview(QString()));
    EXPECT_FALSE(NeedsEarlierReview(QStringLiteral("新建")));
    EXPECT_FALSE(NeedsEarlierReview(QStringLiteral("危物新建")));
    EXPECT_TRUE(NeedsEarlierReview(QStringLiteral("室內裝修")));
    // Both arguments matter: authority 0 insists on the review for 變更設計 but not for 室內裝修, while
    // authority 1 lets it be missing for 變更設計 too.
    EXPECT_FALSE(EarlierReviewMayBeMissing(0, QStringLiteral("變更設計")));
    EXPECT_TRUE(EarlierReviewMayBeMissing(0, QStringLiteral("室內裝修")));
    EXPECT_TRUE(EarlierReviewMayBeMissing(1, QStringLiteral("變更設計")));
    // Either of the first two flags silences the hint. The third only changes the wording, adding
    // the way out of confirming that no case was found.
    EXPECT_EQ(EarlierReviewHint(false, false, false), u"未選擇原審案件");
    EXPECT_EQ(EarlierReviewHint(false, false, true), u"未選擇原審案件或確認查無案件");
    EXPECT_TRUE(EarlierReviewHint(true, false, true).isEmpty());
    EXPECT_TRUE(EarlierReviewHint(false, true, false).isEmpty());

    EXPECT_TRUE(OffersApplicationItem(0, QStringLiteral("91")));
    EXPECT_FALSE(OffersApplicationItem(1, QStringLiteral("90")));
    EXPECT_TRUE(OffersApplicationItem(1, QStringLiteral("03")));
}

// The site-inspection twin: no "變更設計", the authorities' own kinds, the picker's group and hint.
TEST(CBMNewCase, KindsAndTheOriginalCase)
{
    // Without 變更設計 five kinds are left, so the authorities' own kinds start at position 5 here,
    // not 6 as for a plan review.
    EXPECT_EQ(cbmrm::NewSiteInspectionKinds(4),
              (QStringList{"新建", "增建", "改建", "變更用途", "室內裝修"}));
    EXPECT_EQ(cbmrm::NewSiteInspectionKinds(0).last(), u"修建");
    EXPECT_EQ(cbmrm::NewSiteInspectionKinds(1).mid(5), (QStringList{"危物新建", "危物改善"}));
    EXPECT_EQ(cbmrm::NewSiteInspectionKinds(2).mid(5), (QStringList{"特定工廠", "補領使照"}));
    EXPECT_EQ(cbmrm::NewSiteInspectionKinds(3).mid(5), QStringList{"特定工廠"});
    for (int authority : {0, 1, 2, 3, 4})
        EXPECT_EQ(cbmrm::OriginalCaseMayBeMissing(authority), authority != 0 && authority != 4) << authority;
    EXPECT_EQ(cbmrm::OriginalCaseHint(false, false), u"未選擇原審案");
    EXPECT_TRUE(cbmrm::OriginalCaseHint(true, false).isEmpty());
    EXPECT_TRUE(cbmrm::OriginalCaseHint(false, true).isEmpty());
}

// Gives each test its own server and a professional logged in on both sides: in the session the
// client rules read and in the identity the client sends.
class CAMNewCaseOnServer : public ::testing::Test {
protected:
    CAMNewCaseOnServer()
    {
        // The installed source captures this fixture, so the destructor has to put the previous
        // one back before the members go. It returns the session as it stands at the time of the
        // call.
        m_previous = cases::InstallCaseSession([this] { return session; });
        session.user.setUserID(QString(seed::kProfessional));
        session.user.setUserKind(TKaUserKind_KaUSER);
        client.as(QString(seed::kProfessional), TKaUserKind_KaUSER, QString(seed::kCompany));
    }
    ~CAMNewCaseOnServer() override { cases::InstallCaseSession(m_previous); }

    cases::CaseSession session;
    ProviderServer server;
    CAMRMClient client{server};

private:
    cases::CaseSessionSource m_previous;
};

// The steps build on one record: each fills a little more and the hint must move on to the next
// gap, so their order cannot be changed freely.
TEST_F(CAMNewCaseOnServer, TheHintNamesTheFirstMissingItem)
{
    auto* cam = client.make<TCAMCDSEx>();
    // No case has a fresh key, so the dataset opens without a row and the steps start from blank
    // fields.
    cam->ParamCAMID->setAsString(NewGuidString());
    cam->Open();
    cam->Edit();
    // Builds the expected text from the field's own label, so a relabelled column does not break
    // the steps. With orNone it adds the advice to enter 無 when there is nothing to give.
    const auto missing = [](data::Field* f, bool orNone = false) {
        return QStringLiteral("未輸入") + f->DisplayLabel() +
               (orNone ? QStringLiteral(",如無法輸入請填無") : QString());
    };
    // The authority changes between steps to show who needs what. With USELIC and BUILDLIC blank,
    // authority 1 stops at them while authority 0 goes straight on to BHEIGHT. A name of two
    // spaces counts as missing, and so does a height of 0.4, but 12 passes. Once BUILDLIC is
    // filled, authority 1 has no hint left although authority 0 still asks for the building kind.
    struct Step {
        std::function<void()> fill;
        int authority;
        QString hint;
    } steps[] = {
        {[] {}, 0, missing(cam->CAMNAME, true)},
        {[&] { cam->CAMNAME->setAsString(QStringLiteral("  ")); }, 0, missing(cam->CAMNAME, true)},
        {[&] { cam->CAMNAME->setAsString(QStringLiteral("新案")); }, 0, missing(cam->ADDR, true)},
        {[&] { cam->ADDR->setAsString(QStringLiteral("臺北市")); }, 0, missing(cam->KIND)},
        {[&] { cam->KIND->setAsString(QStringLiteral("新建")); }, 1, missing(cam->USELIC, true)},
        {[&] { cam->USELIC->setAsString(QStringLiteral("無")); }, 1, missing(cam->BUILDLIC, true)},
        {[] {}, 0, missing(cam->BHEIGHT)},
        {[&] { cam->BHEIGHT->setAsFloat(0.4); }, 0, missing(cam->BHEIGHT)},
        {[&] { cam->BHEIGHT->setAsFloat(12); }, 0, missing(cam->UFLOOR)},
        {[&] { cam->UFLOOR->setAsInteger(3); }, 0, missing(cam->ALLAREA)},
        {[&] { cam->ALLAREA->setAsFloat(100); }, 0, missing(cam->S204Name)},
        {[&] { cam->S204->setAsString(QStringLiteral("G02")); }, 0, QStringLiteral("未輸入建築物種類")},
        {[] {}, 1, missing(cam->BUILDLIC, true)},
        {[&] { cam->BUILDLIC->setAsString(QStringLiteral("無")); }, 1, QString()},
    };
    for (const Step& s : steps) {
        s.fill();
        EXPECT_EQ(NewCaseHint(*cam, s.authority, false), s.hint);
    }
    // The building kind was the last gap for authority 0, and the true flag closes it.
    EXPECT_TRUE(NewCaseHint(*cam, 0, true).isEmpty());
}

TEST_F(CAMNewCaseOnServer, TheEarlierReviewSearchIsEscapedAndAccepted)
{
    // Blank entries give no condition, so four inputs leave two. Values are trimmed and escaped
    // for LIKE: in a_b' the underscore becomes [_], to match itself and not any character, and the
    // quote is doubled.
    const QStringList conditions = EarlierReviewConditions(
        {QStringLiteral(" 信義 "), QString(), QStringLiteral("a_b'"), QStringLiteral("  ")});
    ASSERT_EQ(conditions.size(), 2);
    EXPECT_EQ(conditions[0], u"(M.CAMNAME LIKE '%信義%')");
    EXPECT_EQ(conditions[1], u"(M.BUILDLIC LIKE '%a[_]b''%')");

    auto* list = client.make<TCAMOriListCDS>();
    // Runs a generated condition through the server, which shows that it accepts this form of text
    // and not merely that the string looks right.
    list->AddSqlParam(EarlierReviewConditions({QStringLiteral("信義集合"), {}, {}, {}})[0]);
    list->Open();
    ASSERT_EQ(list->RecordCount(), 1);
    EXPECT_EQ(list->CAMNAME->AsString(), u"信義集合住宅新建工程");
}

}  // namespace
