// The client-side extensions of the inspection-report datasets against localserver in-process:
// the page's table name looked up from the module's catalogue, and the attachment's size from
// its live or archived content.

#include "cases/ccm_cdm/ccmrmcdsex.h"

#include "localserver/providers/pubrmmodule.h"
#include "tests/localserver/providers/providerserver.h"

#include <gtest/gtest.h>

using namespace casedesk;
using namespace casedesk::ccmrm;
using namespace casedesk::test;
namespace seed = casedesk::localserver::seed;

namespace {

// Two cases from the server's own data: one being edited, with live attachment content, and one
// whose content has been archived.
const QString kEditing = QStringLiteral("{CC3E5EED-0000-4000-8000-000000000001}");
const QString kArchived = QStringLiteral("{CC3E5EED-0000-4000-8000-000000000006}");

class CCMRMEx : public ::testing::Test {
protected:
    CCMRMEx() { client.as(seed::kProfessional, TKaUserKind_KaUSER, seed::kCompany); }

    struct Case {
        TCCMCDS* ccm;
        TCCMPageCDSEx* pages;
        TCCMAttsCDSEx* atts;
    };
    // Attaches the page and attachment datasets to their master's fields first, then opens the
    // master by id. Only the master takes a parameter; the details receive their rows through it.
    Case open(const QString& key)
    {
        Case c;
        c.ccm = client.make<TCCMCDS>();
        c.pages = TBaseGenCDS::CreateByDataSetField<TCCMPageCDSEx>(c.ccm, c.ccm->qCCMPage);
        c.atts = TBaseGenCDS::CreateByDataSetField<TCCMAttsCDSEx>(c.ccm, c.ccm->qCCMATTS);
        c.ccm->ParamCCMID->setAsString(key);
        c.ccm->Open();
        return c;
    }

    // Walks the dataset from first to last row and leaves the cursor at the end. A null field
    // reads as an empty string, which is how missing names and sizes appear in the expected lists.
    static QStringList Column(TServerGenCDS& cds, data::Field* field)
    {
        QStringList values;
        for (cds.First(); !cds.Eof(); cds.Next())
            values << field->AsString();
        return values;
    }

    // Declared before `client`, whose initializer needs it.
    ProviderServer server;
    CCMRMClient client{server};
};

}  // namespace

TEST_F(CCMRMEx, ThePagesTableNameFollowsTheCodeAndIsEmptyForAnUnknownKind)
{
    // Code 99 has no catalogue entry, so this page must show an empty name instead of failing or
    // borrowing a neighbour's.
    server.exec("INSERT INTO CCMPAGE (CCMPAGEGUID, CCMID, CCMCODEID) VALUES ('{P99}', ?, 99)", {kEditing});
    Case c = open(kEditing);
    // The added field has to sit directly behind the code it is derived from.
    EXPECT_EQ(c.pages->CCMNAME->Index(), c.pages->CCMCODEID->Index() + 1);
    EXPECT_EQ(c.pages->CCMNAME->DisplayLabel(), "概要表");
    EXPECT_EQ(c.pages->CCMNAME->Size(), 40);
    // Pages by the catalogue's display order; the unknown kind (no order) comes first.
    EXPECT_EQ(Column(*c.pages, c.pages->CCMNAME),
              (QStringList{QString(), "滅火器檢查表", "室內消防栓檢查表"}));
}

// DSIZE: the larger of the live (XSIZE) and archived (YSIZE) content sizes, null as 0.
TEST_F(CCMRMEx, TheAttachmentSizeIsTheLargerOfBothSizesWithNullAsZero)
{
    // Adds an attachment row without a content row, so both of its sizes are null and the derived
    // size must be 0.
    server.exec(
        "INSERT INTO CCMATTS (CCMATTSID, CCMID, CCMSEQ, CCMATTSKIND, FILENAME, EXT)"
        " VALUES ('{EMPTY}', ?, 9, '99', '空白', 'txt')",
        {kEditing});
    // Gives the existing contents a known length of 1500 bytes. The attachment added above has no
    // CCMFILES row and is left untouched.
    server.exec(
        "UPDATE CCMFILES SET CCMFILE = zeroblob(1500)"
        " WHERE CCMGUID IN (SELECT CCMATTSID FROM CCMATTS WHERE CCMID = ?)",
        {kEditing});
    Case c = open(kEditing);
    EXPECT_EQ(c.atts->DSIZE->Index(), c.atts->EXT->Index() + 1);
    EXPECT_EQ(c.atts->DSIZE->DisplayLabel(), "檔案大小");
    EXPECT_EQ(c.atts->DSIZE->DisplayFormat(), "##,###,##0");
    EXPECT_EQ(c.atts->DSIZE->DisplayWidth(), 10);
    // Live sizes are 1500, 1500 and null, archived ones all null, so the larger of each pair is
    // 1500, 1500 and 0.
    EXPECT_EQ(Column(*c.atts, c.atts->XSIZE), (QStringList{"1500", "1500", QString()}));
    EXPECT_EQ(Column(*c.atts, c.atts->YSIZE), (QStringList{QString(), QString(), QString()}));
    EXPECT_EQ(Column(*c.atts, c.atts->DSIZE), (QStringList{"1500", "1500", "0"}));

    // The opposite situation: the live size is null, so the result must equal the archived size,
    // and be above 0 to show that it was really read.
    Case archived = open(kArchived);
    ASSERT_FALSE(archived.atts->IsEmpty());
    archived.atts->First();
    EXPECT_TRUE(archived.atts->XSIZE->IsNull());
    EXPECT_GT(archived.atts->DSIZE->AsInteger(), 0);
    EXPECT_EQ(archived.atts->DSIZE->AsInteger(), archived.atts->YSIZE->AsInteger());
}
