// What a new server database holds for the values the client gives or offers: every attachment
// kind the client itself gives (the application form, the smart upload's document tables and
// their default kind, the kinds the registration and the filing ask for) is in the module's kind
// list with a name that fits the list's name field, names unique, so the attachments grid and the
// kind menu show it; the supervision documents' kinds are the frame's; the seeded cases' fields
// shown through a fixed drop-down list hold one of its choices; and an older database picks up the
// kinds and the 建築類別 when it is upgraded.

#include "tests/localserver/providers/providerserver.h"

#include "cases/cam_cbm/attachmentkinds.h"
#include "cases/cam_cbm/cannyatts.h"
#include "cases/cam_cbm/caserules.h"
#include "cases/ccm_cdm/ccmsign.h"
#include "cases/ccm_cdm/cdmrules.h"
#include "localserver/localserver.h"
#include "localserver/providers/camrmmodule.h"
#include "localserver/providers/pubrmmodule.h"
#include "localserver/schema.h"
#include "localserver/seed.h"
#include "platform/text/commatext.h"
#include "platform/text/cp950.h"
#include "shell/data/editorchoices.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>

using namespace casedesk;
using namespace casedesk::test;
namespace seed = casedesk::localserver::seed;

namespace {

using camrm::TCannyAtts;

// Every kind the smart upload of a twin can give: each row of every combination's checklist,
// and the kind of a file no row matches.
template <class MKind, class SKind>
QSet<QString> ChecklistKinds(TCannyAtts (*checklist)(MKind, SKind), MKind lastM, SKind lastS)
{
    QSet<QString> kinds;
    for (int m = 0; m <= int(lastM); ++m)
        for (int s = 0; s <= int(lastS); ++s) {
            const TCannyAtts list = checklist(MKind(m), SKind(s));
            kinds << list.DefaultKind();
            for (const camrm::TCannyRow& row : list.Rows())
                kinds << row.Kind;
        }
    return kinds;
}

// Every kind the client gives a twin's attachments, or asks the registration's attachments to hold.
QSet<QString> ClientKinds(const cases::TwinCase& module)
{
    const bool planReview = &module == &cases::PlanReview();
    QSet<QString> kinds =
        planReview ? ChecklistKinds<camrm::TCAMMKind, camrm::TCAMSKind>(
                         &TCannyAtts::ForCAM, camrm::TCAMMKind::mk室裝, camrm::TCAMSKind::sk古蹟)
                   : ChecklistKinds<camrm::TCBMMKind, camrm::TCBMSKind>(
                         &TCannyAtts::ForCBM, camrm::TCBMMKind::bmk室裝, camrm::TCBMSKind::bsk補領);
    kinds << cases::ApplicationFormKind(module).Kind;
    if (module.registration.approvalDocument)
        kinds << cases::ApprovalDocumentKind().Kind;
    if (module.registration.constructionPlanReceipt)
        kinds << cases::ConstructionPlanReceiptKind().Kind;
    return kinds;
}

// The kind list as a client reads it: code to name, in the server's order.
struct KindList {
    QList<std::pair<QString, QString>> rows;
    int nameSize = 0;  // the name field's size in bytes
};

template <class Client, class KindCDS>
KindList ReadKinds(ProviderServer& server, const char* codeField, const char* nameField)
{
    Client client(server);
    client.as(seed::kProfessional, TKaUserKind_KaUSER, seed::kCompany);
    auto* kinds = client.template make<KindCDS>();
    kinds->Open();
    KindList list;
    const data::Field* code = kinds->ClientDataSet()->FieldByName(QString::fromLatin1(codeField));
    const data::Field* name = kinds->ClientDataSet()->FieldByName(QString::fromLatin1(nameField));
    list.nameSize = name->Size();
    for (kinds->First(); !kinds->Eof(); kinds->Next())
        list.rows.append({code->AsString(), name->AsString()});
    return list;
}

void ExpectNamed(const KindList& list, const QSet<QString>& clientKinds, const char* module)
{
    QMap<QString, QString> names;
    QSet<QString> seen;
    for (const auto& [code, name] : list.rows) {
        names.insert(code, name);
        EXPECT_FALSE(seen.contains(name))
            << module << " " << name.toStdString() << ": the menu finds a kind by it";
        seen << name;
        EXPECT_LE(text::ansiLength(name), list.nameSize) << module << " " << name.toStdString();
    }
    for (const QString& kind : clientKinds) {
        EXPECT_TRUE(names.contains(kind)) << module << " gives kind " << kind.toStdString() << " unlisted";
        EXPECT_FALSE(names.value(kind).trimmed().isEmpty()) << module << " " << kind.toStdString();
    }
}

class SeededChoices : public ::testing::Test {
protected:
    ProviderServer server;

    // The distinct values of the query's one column (an empty text for null).
    QStringList distinct(const QString& sql)
    {
        QSqlQuery query = server.server().database().exec(
            QStringLiteral("SELECT DISTINCT IFNULL(X, '') FROM (%1)").arg(sql));
        QStringList values;
        while (query.next())
            values << query.value(0).toString();
        return values;
    }
};

}  // namespace

TEST_F(SeededChoices, EveryAttachmentKindTheClientGivesIsListedWithItsName)
{
    ExpectNamed(ReadKinds<CAMRMClient, camrm::TCAMAttsKindCDS>(server, "CAMATTSKIND", "CAMATTSKINDNAME"),
                ClientKinds(cases::PlanReview()), "plan review");
    ExpectNamed(ReadKinds<CBMRMClient, cbmrm::TCBMAttsKindCDS>(server, "CBMATTSKIND", "CBMATTSKINDNAME"),
                ClientKinds(cases::SiteInspection()), "site inspection");
    QSet<QString> filing;
    for (const cases::TAttachmentKind& kind : ccmrm::CCMAttachmentKinds())
        filing << kind.Kind;
    ExpectNamed(ReadKinds<CCMRMClient, ccmrm::TCCMAttsKindCDS>(server, "CCMATTSKIND", "CCMATTSKINDNAME"),
                filing, "inspection report");
}

TEST_F(SeededChoices, TheListsFirstRowIsTheApplicationFormsKindWhichTheMenusLeaveOut)
{
    const KindList plan =
        ReadKinds<CAMRMClient, camrm::TCAMAttsKindCDS>(server, "CAMATTSKIND", "CAMATTSKINDNAME");
    const KindList site =
        ReadKinds<CBMRMClient, cbmrm::TCBMAttsKindCDS>(server, "CBMATTSKIND", "CBMATTSKINDNAME");
    ASSERT_FALSE(plan.rows.isEmpty());
    ASSERT_FALSE(site.rows.isEmpty());
    EXPECT_EQ(plan.rows.first(), std::pair(QStringLiteral("00"), QStringLiteral("審查案件申請書")));
    EXPECT_EQ(site.rows.first(), std::pair(QStringLiteral("00"), QStringLiteral("勘查案件申請書")));
    // The names the grid shows for what the smart upload gives a plan-review case's files.
    QMap<QString, QString> planNames;
    for (const auto& [code, name] : plan.rows)
        planNames.insert(code, name);
    for (const auto& [file, name] :
         {std::pair{"建造執照影本.pdf", "建造執照"}, std::pair{"設計人委託書.pdf", "設計人委託書"},
          std::pair{"監造人委託書.pdf", "監造人委託書"}, std::pair{"照片.jpg", "書件"}})
        EXPECT_EQ(planNames.value(TCannyAtts::ForCAM(QStringLiteral("新建"), QStringLiteral("一般建築物"))
                                      .GuessKind(QString::fromUtf8(file))),
                  QString::fromUtf8(name))
            << file;
}

TEST_F(SeededChoices, SupervisionDocumentsHaveKindsTheFrameNames)
{
    for (const QString& kind : distinct(QStringLiteral("SELECT CDMATTSKIND AS X FROM CDMATTS")))
        EXPECT_FALSE(cdm::KindName(kind).isEmpty()) << kind.toStdString();
}

TEST_F(SeededChoices, FieldsShownThroughAFixedListHoldOneOfItsChoices)
{
    struct Case {
        const char* what;
        const char* sql;
        QStringList choices;
    };
    const QStringList planFloors = text::splitCommaText(cases::FloorPropertyItems());
    // A site-inspection floor is shown with the list of the authority the user logs in at.
    QStringList siteFloors = text::splitCommaText(cases::SiteInspectionFloorPropertyItems(0));
    for (int authority = 1; authority < 5; ++authority) {
        const QStringList offered = text::splitCommaText(cases::SiteInspectionFloorPropertyItems(authority));
        siteFloors.erase(std::remove_if(siteFloors.begin(), siteFloors.end(),
                                        [&](const QString& p) { return !offered.contains(p); }),
                         siteFloors.end());
    }
    const Case cases[] = {
        {"plan review 建築類別", "SELECT USETYPE AS X FROM CAM", UseTypeChoices()},
        {"site inspection 建築類別", "SELECT USETYPE AS X FROM CBM", UseTypeChoices()},
        {"plan review parties", "SELECT KIND AS X FROM CAMMAN", ManKindChoices()},
        {"site inspection parties", "SELECT KIND AS X FROM CBMMAN", ManKindChoices()},
        {"plan review floors", "SELECT PROPERTY AS X FROM CAMFLOOR", planFloors},
        {"site inspection floors", "SELECT PROPERTY AS X FROM CBMFLOOR", siteFloors},
    };
    for (const Case& c : cases) {
        const QStringList values = distinct(QString::fromUtf8(c.sql));
        EXPECT_FALSE(values.isEmpty()) << c.what;
        for (const QString& value : values)
            EXPECT_TRUE(c.choices.contains(value)) << c.what << ": " << value.toStdString();
    }
}

TEST(SeededChoicesUpgrade, AnOlderDatabaseGetsTheClientsKindsAndACategoryTheFramesOffer)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("server.db"));
    const QList<localserver::SchemaStep> all = localserver::ServerSchema();
    {
        // What the seed of version 10 left: its own kind lists and "B類".
        localserver::Database db(path);
        localserver::UpgradeSchema(db, all.mid(0, 10), localserver::SeedDatabase);
        ASSERT_EQ(localserver::SchemaVersion(db), 10);
        db.exec(QStringLiteral("DELETE FROM CAMATTSKIND"));
        db.exec(
            QStringLiteral("INSERT INTO CAMATTSKIND VALUES ('00', '審查案件申請書'), ('01', '消防設備圖說'),"
                           " ('02', '建築平面圖'), ('03', '委託書'), ('04', '其他文件')"));
        db.exec(QStringLiteral("DELETE FROM CBMATTSKIND"));
        db.exec(QStringLiteral(
            "INSERT INTO CBMATTSKIND VALUES ('00', '勘查案件申請書'), ('01', '消防安全設備竣工圖'),"
            " ('65', '圖說審查核准公文'), ('A1', '施工中防護計畫受理單'), ('04', '其他文件')"));
        // A user gave one attachment the earlier "其他文件"; the seeded drawings of site
        // inspection held the earlier "消防安全設備竣工圖".
        db.exec(QStringLiteral("UPDATE CAMATTS SET CAMATTSKIND = '04' WHERE CAMSEQ = 1 AND CAMID = ?"),
                {QStringLiteral("{CA3E5EED-0000-4000-8000-000000000001}")});
        db.exec(QStringLiteral("UPDATE CBMATTS SET CBMATTSKIND = '01' WHERE CBMSEQ = 1"));
        db.exec(QStringLiteral("UPDATE CAM SET USETYPE = 'B類'"));
        db.exec(QStringLiteral("UPDATE CBM SET USETYPE = 'B類'"));
        db.exec(QStringLiteral("UPDATE CAM SET USETYPE = '單一用途' WHERE CAMID = ?"),
                {QStringLiteral("{CA3E5EED-0000-4000-8000-000000000001}")});
    }
    const auto db = localserver::OpenServerDatabase(path);
    EXPECT_EQ(localserver::SchemaVersion(*db), all.last().version);
    for (const cases::TwinCase* module : {&cases::PlanReview(), &cases::SiteInspection()}) {
        for (const cases::TAttachmentKind& kind : cases::AttachmentKinds(*module))
            EXPECT_EQ(db->scalar(module->Name(u"SELECT @ATTSKINDNAME FROM @ATTSKIND WHERE @ATTSKIND = ?"),
                                 {kind.Kind})
                          .toString(),
                      kind.Name)
                << module->code.toStdString() << " " << kind.Kind.toStdString();
        EXPECT_EQ(db->scalar(module->Name(u"SELECT COUNT(*) FROM @ATTS A LEFT JOIN @ATTSKIND K"
                                          u" ON K.@ATTSKIND = A.@ATTSKIND WHERE K.@ATTSKIND IS NULL"))
                      .toInt(),
                  0)
            << module->code.toStdString() << ": a kind an attachment holds stays listed";
        EXPECT_EQ(db->scalar(module->Name(u"SELECT COUNT(*) FROM @ WHERE USETYPE = 'B類'")).toInt(), 0);
    }
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT USETYPE FROM CAM WHERE CAMID = ?"),
                         {QStringLiteral("{CA3E5EED-0000-4000-8000-000000000001}")})
                  .toString(),
              "單一用途")
        << "a category chosen in the frame is kept";
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT USETYPE FROM CBM LIMIT 1")).toString(), seed::UseType());
    const auto listed = [&](const char* table) {
        return db
            ->scalar(QStringLiteral("SELECT GROUP_CONCAT(K, ',') FROM (SELECT %1 AS K FROM %1 ORDER BY 1)")
                         .arg(QLatin1String(table)))
            .toString();
    };
    EXPECT_EQ(listed("CAMATTSKIND"), "00,01,02,04,62,63,71,81,82")
        << "the earlier 委託書 is gone, its 其他文件 stays while an attachment holds it";
    EXPECT_EQ(listed("CBMATTSKIND"), "00,01,63,64,65,81,82,90,99,A1");
}
