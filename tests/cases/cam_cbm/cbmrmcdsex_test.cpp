// The client-side rules of the site-inspection datasets against localserver in-process, where
// they differ from plan review: the new case's key, the floor sequence and property items by
// authority, the review columns by the authority's site-inspection switch, the attachment size's
// format, the page kind's name from the site-inspection catalogue, and the count rows' own keys.

#include "cases/cam_cbm/camrmcdsex.h"
#include "cases/cam_cbm/caserules.h"
#include "cases/cam_cbm/casesession.h"
#include "cases/cam_cbm/cbmrmcdsex.h"

#include "framework/core/guid.h"
#include "localserver/providers/pubrmmodule.h"
#include "tests/localserver/providers/providerserver.h"

#include <gtest/gtest.h>

using namespace casedesk;
using namespace casedesk::cbmrm;
using namespace casedesk::test;
namespace seed = casedesk::localserver::seed;

namespace {

const QString kNew = QStringLiteral("{CB3E5EED-0000-4000-8000-000000000001}");  // 未掛號, three floors
const QString kReceived = QStringLiteral("{CB3E5EED-0000-4000-8000-000000000003}");  // reviewed attachments

class CBMRMEx : public ::testing::Test {
protected:
    CBMRMEx()
    {
        // The installed source returns a copy of the session as it is at each call, so a test may
        // change the session later and the next reader sees the change. The source it replaces is
        // kept and put back in the destructor, because this one captures the fixture and must not
        // outlive it.
        m_previous = cases::InstallCaseSession([this] { return session; });
        session.user.setUserID(seed::kProfessional);
        session.user.setUserName(QStringLiteral("王小明"));
        session.user.setUserKind(TKaUserKind_KaUSER);
        session.user.setCompID(seed::kCompany);
        // The client takes the same user, kind and company as the session, so the datasets' rules
        // and the server's side work for one identity.
        client.as(seed::kProfessional, TKaUserKind_KaUSER, seed::kCompany);
    }
    ~CBMRMEx() override { cases::InstallCaseSession(m_previous); }

    // The detail is attached to the nested field before the master opens, and the key parameter is
    // set before Open, which fetches by it. The pointer to member picks which nested field of the
    // master is used.
    template <class Detail>
    Detail* openDetail(const QString& key, data::Field* TCBMCDSEx::*field)
    {
        auto* cbm = client.make<TCBMCDSEx>();
        auto* detail = TBaseGenCDS::CreateByDataSetField<Detail>(cbm, cbm->*field);
        cbm->ParamCBMID->setAsString(key);
        cbm->Open();
        return detail;
    }

    cases::CaseSession session;
    ProviderServer server;
    // The client is built on the server, so it is declared after it and destroyed before it.
    CBMRMClient client{server};

private:
    cases::CaseSessionSource m_previous;
};

}  // namespace

TEST_F(CBMRMEx, ANewCaseGetsItsOwnKeyAndStartsUnregisteredToday)
{
    auto* cbm = client.make<TCBMCDSEx>();
    // A fresh GUID is the key of no seeded case, so the dataset opens without that case's rows and
    // Append starts from nothing.
    cbm->ParamCBMID->setAsString(NewGuidString());
    cbm->Open();
    cbm->Append();
    // A GUID as text has 38 characters: 32 hexadecimal digits, 4 hyphens and 2 braces.
    EXPECT_EQ(cbm->CBMID->AsString().size(), 38);
    EXPECT_TRUE(cbm->CAMID->IsNull()) << "the plan-review link is chosen in the new-case dialog";
    EXPECT_EQ(cbm->STATUS->AsString(), "未掛號");
    EXPECT_EQ(cbm->ADATE->AsDateTime(), QDateTime(QDate::currentDate(), QTime(0, 0)));
    EXPECT_EQ(cbm->KaCOMPID->AsString(), seed::kCompany);
    cbm->ADDR->setAsString("臺北市信義區松仁路88號");
    cbm->UFLOOR->setAsInteger(1);
    cbm->S204->setAsString("G02");
    cbm->Post();
    // Both values are filled in by the dataset and not typed: the district is taken from the
    // address set above, and the use's name from the code "G02".
    EXPECT_EQ(cbm->A02->AsString(), "信義區");
    EXPECT_EQ(cbm->S204Name->AsString(), "辦公室");
}

TEST_F(CBMRMEx, FloorsFollowTheirSequenceAndOfferTheAuthoritysProperties)
{
    for (const int authority : {0, 1}) {
        SCOPED_TRACE(authority);
        // The authority is set before the dataset is made, and each round makes a new one, so the
        // rules are read afresh for each authority.
        session.authorityIndex = authority;
        auto* floors = openDetail<TCBMFloorCDSEx>(kNew, &TCBMCDSEx::qCBMFloor);
        EXPECT_EQ(floors->ClientDataSet()->IndexFieldNames(), authority == 0 ? "CBMFSEQ" : "");
        floors->Append();
        // The case has three floors, so the next number is 4. It is 4 again in the second round
        // because Post leaves the row in the client's dataset and nothing is applied to the
        // server.
        EXPECT_EQ(floors->CBMFSEQ->AsInteger(), 4);
        floors->BLEVEL->setAsString("3");
        floors->Post();
        // A level of one digit is padded to two when the row is posted.
        EXPECT_EQ(floors->BLEVEL->AsString(), "03");
    }
    // The leading comma gives an empty first item, so this authority has five choices, the first
    // of them blank.
    EXPECT_EQ(cases::SiteInspectionFloorPropertyItems(0), ",一般,無開口,地下層,屋突層");
    for (const int authority : {1, 2, 4})
        EXPECT_EQ(cases::SiteInspectionFloorPropertyItems(authority), "一般,無開口") << "no empty item";
}

TEST_F(CBMRMEx, ReviewColumnsFollowTheSiteInspectionSwitchNotThePlanReviewOne)
{
    // The two switches are set to opposite values, so a dataset that read the other module's
    // switch would show the wrong columns.
    session.camAttachmentReview = true;  // the first authority: plan review reviews, site inspection not
    session.cbmAttachmentReview = false;
    auto* atts = openDetail<TCBMAttsCDSEx>(kReceived, &TCBMCDSEx::qCBMAtts);
    for (data::Field* f : {atts->CBMCHK, atts->CBMCHKDATE, atts->CBMATTSMEMO})
        EXPECT_FALSE(f->Visible()) << f->FieldName().toStdString();
    auto cam = data::MakeDataSet<camrm::TCAMAttsCDSEx>(nullptr);
    EXPECT_TRUE(cam->CAMCHK->Visible());
    // The columns are checked on a dataset made after the switch changes, not on the one already
    // open.
    session.cbmAttachmentReview = true;
    EXPECT_TRUE(data::MakeDataSet<TCBMAttsCDSEx>(nullptr)->CBMCHK->Visible());

    EXPECT_EQ(atts->DSize->DisplayFormat(), "##,###,##0");
    EXPECT_EQ(atts->DSize->DisplayWidth(), 10);
    // Locate moves to the row with sequence 1, and the size and the kind's name below are read
    // from that row.
    atts->Locate(QStringLiteral("CBMSEQ"), 1);
    EXPECT_GT(atts->DSize->AsInteger(), 0);
    EXPECT_EQ(atts->CBMAttsKindName->AsString(), "消防竣工圖說");
    EXPECT_EQ(atts->CBMAttsKindName->Size(), 30);
}

TEST_F(CBMRMEx, PagesAndPartiesFollowThePlanReviewRules)
{
    auto* pages = openDetail<TCBMPageCDSEx>(kNew, &TCBMCDSEx::qCBMPage);
    EXPECT_EQ(pages->FCBMPageName->FieldName(), "CBMNAME");
    EXPECT_EQ(pages->FCBMPageName->Size(), 46);
    pages->Append();
    EXPECT_EQ(pages->CBMPAGEGUID->AsString().size(), 38);
    pages->CBMCODEID->setAsInteger(1);
    // An empty note is stored as null by Post, not as an empty string.
    pages->CBMPAGENOTE->setAsString("");
    pages->Post();
    EXPECT_TRUE(pages->CBMPAGENOTE->IsNull());
    for (const int authority : {0, 1}) {
        session.authorityIndex = authority;
        auto* man = openDetail<TCBMManCDSEx>(kNew, &TCBMCDSEx::qCBMMan);
        EXPECT_EQ(man->CBMNOTIFY->Visible(), authority == 0);
    }
}

TEST_F(CBMRMEx, ANewCountRowHasItsKeyAtOnce)
{
    auto* detectors = client.make<TCBMZ1CDSEx>();
    auto* alarms = client.make<TCBMZ2CDSEx>();
    // The element type is spelled out because the two pointers have different classes, and a plain
    // braced list could not deduce one type for them.
    for (TBaseGenCDS* counts : std::initializer_list<TBaseGenCDS*>{detectors, alarms}) {
        // Through the base class the parameter is reached by position, as each of the two datasets
        // has its own named members.
        counts->Params()[0].setAsString(kNew);
        counts->Open();
        counts->Append();
    }
    EXPECT_EQ(detectors->CBMZ1GUID->AsString().size(), 38) << "before floor and quantity are typed";
    EXPECT_EQ(alarms->CBMZ2GUID->AsString().size(), 38);
    alarms->CBMID->setAsString(kNew);
    alarms->Z2FLOOR->setAsString("01F");
    alarms->Z2QTY->setAsInteger(3);
    alarms->Post();
    alarms->AutoCancelReconcileError = true;
    EXPECT_EQ(alarms->ApplyUpdates(0), 0);
    // The quantity is read back from the server's own table by the key given at Append, so the
    // same key must have travelled with the row.
    EXPECT_EQ(
        server.scalar("SELECT Z2QTY FROM CBMZ2 WHERE CBMZ2GUID = ?", {alarms->CBMZ2GUID->AsString()}).toInt(),
        3);
}
