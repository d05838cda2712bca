// The site-inspection defect record and the count lists' registers as documents, from a case read
// from localserver in-process: the defect record's case lines (fixed byte columns), its table of
// defects, and each register's columns with the case's values beside the list's fields.

#include "cases/cam_cbm/cbmcountlists.h"
#include "cases/cam_cbm/cbmdefects.h"
#include "cases/cam_cbm/cbmrmcdsex.h"

#include "localserver/providers/pubrmmodule.h"
#include "platform/text/cp950.h"
#include "tests/localserver/providers/providerserver.h"

#include <gtest/gtest.h>

using namespace casedesk;
using namespace casedesk::cbmrm;
using namespace casedesk::test;
using cases::PrintDocument;
using cases::PrintHAlign;
using cases::PrintText;
namespace seed = casedesk::localserver::seed;

namespace {

const QString kReceived = QStringLiteral("{CB3E5EED-0000-4000-8000-000000000003}");  // one defect

// Opens one site-inspection case with its defects, as both documents need it. The opening is done
// in the constructor, so each test starts with the seeded values.
class CBMPrints : public ::testing::Test {
protected:
    CBMPrints()
    {
        client.as(seed::kProfessional, TKaUserKind_KaUSER, seed::kCompany);
        cbm = client.make<TCBMCDSEx>();
        // The defects are bound to the case's nested field before the case is opened, so that
        // opening it fills both.
        defects = TBaseGenCDS::CreateByDataSetField<TCBMCKCDS>(cbm, cbm->qCBMCK);
        cbm->ParamCBMID->setAsString(kReceived);
        cbm->Open();
    }

    // Where the text's head band lays out the captions of a row: their texts at that top.
    static std::vector<const PrintText*> At(const PrintDocument& doc, double top)
    {
        std::vector<const PrintText*> found;
        // The tops are whole numbers, so comparing doubles exactly is enough. The pointers lead
        // into the document, which has to outlive the result.
        for (const PrintText& t : doc.texts)
            if (t.top == top)
                found.push_back(&t);
        return found;
    }

    // Each row cell stands under its caption, and the columns touch without overlapping.
    static void ExpectColumnsUnderCaptions(const std::vector<const PrintText*>& captions,
                                           const std::vector<PrintText>& row, double firstLeft,
                                           double lastRight)
    {
        // The loop reads both lists by the same index, so they must be equally long. A failed
        // assertion leaves only this helper; the calling test goes on.
        ASSERT_EQ(captions.size(), row.size());
        // The left edge expected for the next column. It grows by each caption's width, so a gap
        // or an overlap shows up at the column where it begins.
        double left = firstLeft;
        for (size_t i = 0; i < row.size(); ++i) {
            SCOPED_TRACE(captions[i]->text.toStdString());
            EXPECT_EQ(captions[i]->left, left);
            EXPECT_EQ(row[i].left, captions[i]->left);
            EXPECT_EQ(row[i].width, captions[i]->width);
            left += captions[i]->width;
        }
        // The widths together must end exactly at the right edge.
        EXPECT_EQ(left, lastRight);
    }

    ProviderServer server;
    CBMRMClient client{server};
    TCBMCDSEx* cbm = nullptr;
    TCBMCKCDS* defects = nullptr;
};

// Counts bytes in the ANSI code page and not characters, because the record's columns are byte
// columns: "一般" is two characters but takes four.
int BytesBefore(const QString& line, const QString& label)
{
    const qsizetype at = line.indexOf(label);
    EXPECT_GE(at, 0) << label.toStdString() << " in " << line.toStdString();
    return text::ansiLength(QStringView(line).left(at));
}

}  // namespace

TEST_F(CBMPrints, TheDefectRecordsCaseLinesKeepTheirColumnsWhateverTheValues)
{
    const QStringList seeded = DefectRecordHeaderLines(*cbm);
    // The lines are read by index up to 5 below, so the test stops if there are fewer.
    ASSERT_EQ(seeded.size(), 6);
    EXPECT_EQ(seeded[1], u"申請人(起造人):光明商場竣工勘查");
    EXPECT_EQ(seeded[2], u"建築物地點:臺北市中正區重慶南路一段10號");
    EXPECT_EQ(seeded[3], u"建照號碼:112建字第0015號");
    EXPECT_EQ(seeded[4], u"使照號碼:113使字第0015號");
    const QString professional = cbm->KaUSERNAME->AsString();
    ASSERT_FALSE(professional.isEmpty());
    // The name is filled up with blanks to nine bytes: one of three Chinese characters takes six
    // and gets three blanks. The second label then starts at the same column for any shorter name.
    EXPECT_EQ(seeded[5], QStringLiteral("專技人員:") + professional +
                             QString(9 - text::ansiLength(professional), u' ') +
                             QStringLiteral("案件聯絡人:王小明   電話:02-27001234        "));

    // Shorter and empty values: every label of the first line stays at its byte column.
    cbm->Edit();
    cbm->KIND->setAsString(QStringLiteral("一般"));
    cbm->ALLAREA->setAsFloat(5);
    // A cleared field prints no value but must still take up its full width.
    cbm->CASEAREA->Clear();
    cbm->BHEIGHT->setAsFloat(3);
    cbm->UFLOOR->setAsFloat(1);
    cbm->DFLOOR->Clear();
    cbm->Post();
    const QString shorter = DefectRecordHeaderLines(*cbm)[0];
    // "一般" takes four bytes and is followed by five blanks, nine in all, before the next label.
    EXPECT_TRUE(shorter.startsWith(QStringLiteral("申請類別:一般     總樓地板面積:5.000㎡")))
        << shorter.toStdString();
    // Both lines are measured in bytes up to the label. Counting characters would give different
    // results, as the values hold differing numbers of double-width characters.
    for (const char* label : {"總樓地板面積:", "申請面積:", "建物高度:", "地上樓層:", "地下樓層:"})
        EXPECT_EQ(BytesBefore(shorter, QString::fromUtf8(label)),
                  BytesBefore(seeded[0], QString::fromUtf8(label)))
            << label;
    // The last value on the line is not padded: the seeded line ends with its 2, the changed one
    // right after the label.
    EXPECT_TRUE(seeded[0].endsWith(QStringLiteral("地下樓層:2")));
    EXPECT_TRUE(shorter.endsWith(QStringLiteral("地下樓層:")));
}

TEST_F(CBMPrints, TheDefectRecordTablesTheDefectsUnderTheCaseLines)
{
    const PrintDocument doc = DefectRecord(*cbm, *defects);
    EXPECT_EQ(doc.fileName, u"峻工查驗缺失記錄.pdf");
    EXPECT_TRUE(doc.landscape);
    ASSERT_FALSE(doc.texts.empty());
    EXPECT_EQ(doc.texts[0].text, u"峻工查驗缺失記錄");
    EXPECT_EQ(doc.texts[0].width, 270);
    const QStringList lines = DefectRecordHeaderLines(*cbm);
    for (int i = 0; i < lines.size(); ++i) {
        // Six lines, 6 apart from 20 on, stand at 20 to 50. The next step, 56, is where the
        // table's captions begin.
        const auto line = At(doc, 20 + 6 * i);
        ASSERT_EQ(line.size(), 1u);
        EXPECT_EQ(line[0]->text, lines[i]);
    }
    const auto captions = At(doc, 56);
    QStringList texts, fields;
    for (const PrintText* c : captions)
        texts << c->text;
    // The row is a template: its cells name the fields of the defects, and the values come from
    // each record.
    for (const PrintText& cell : doc.row) {
        fields << cell.field;
        EXPECT_TRUE(cell.stretches) << "a long memo's row grows as one";
    }
    EXPECT_EQ(texts, QStringList({"檢查人員", "查驗日期", "類別", "種類", "明細", "說明"}));
    EXPECT_EQ(fields,
              QStringList({"USERNAME", "CKDATE", "CBMERR1NAME", "CBMERR2NAME", "CBMERR3NAME", "CBMCKMEMO"}));
    // The six columns fill the width from 10 to 260.
    ExpectColumnsUnderCaptions(captions, doc.row, 10, 260);
}

// Runs the same checks over both lists, which differ only in their title and in the fields for
// floor and quantity.
TEST_F(CBMPrints, EachRegisterRepeatsTheCasesValuesBesideItsListsFields)
{
    // The test does not open these two lists, as it looks at the names of their fields and not at
    // their records.
    auto* detectors = client.make<TCBMZ1CDSEx>();
    auto* alarms = client.make<TCBMZ2CDSEx>();
    const struct {
        CBMCountList list;
        const char* fileName;
        const char* floorField;
        const char* quantityField;
    } cases[] = {
        {DetectorCounts(detectors), "火災自動警報設備探測器清冊.pdf", "Z1FLOOR", "Z1QTY"},
        {ResidentialAlarmCounts(alarms), "住宅用火災警報器設置數量統計清冊.pdf", "Z2FLOOR", "Z2QTY"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileName);
        const PrintDocument doc = CountRegister(*cbm, c.list);
        EXPECT_EQ(doc.fileName, QString::fromUtf8(c.fileName));
        EXPECT_TRUE(doc.headOnEveryPage) << "the header row heads every page of a long list";
        // The captions stand at the very top, with no title or case lines above them.
        const auto captions = At(doc, 0);
        QStringList texts;
        for (const PrintText* t : captions)
            texts << t->text;
        EXPECT_EQ(texts, QStringList({"收文號", "申請人(起造人)", "建築物地點", "建照號碼", "使照號碼",
                                      "樓層", "總樓地板面積", "數量"}));
        // Asserted because the cells are read by index up to 7.
        ASSERT_EQ(doc.row.size(), 8u);
        // The case's values are fixed texts that repeat in every row. The empty ones are floor and
        // quantity, which come from the list's fields. The area has a thousands separator and
        // three decimals: 8650.25 becomes 8,650.250㎡.
        const QStringList values{QStringLiteral("2001"),
                                 QStringLiteral("光明商場竣工勘查"),
                                 QStringLiteral("臺北市中正區重慶南路一段10號"),
                                 cbm->BUILDLIC->AsString(),
                                 cbm->USELIC->AsString(),
                                 QString(),
                                 QStringLiteral("8,650.250㎡"),
                                 QString()};
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(doc.row[i].text, values[i]) << i;
        // Cells 5 and 7 are the two left empty above; here they must be bound to the list's own
        // fields.
        EXPECT_EQ(doc.row[5].field, QString::fromUtf8(c.floorField));
        EXPECT_EQ(doc.row[7].field, QString::fromUtf8(c.quantityField));
        EXPECT_EQ(doc.row[0].hAlign, PrintHAlign::Centre);
        // Floor, area and quantity are set to the right, and the number in the first column is
        // centred.
        for (int right : {5, 6, 7})
            EXPECT_EQ(doc.row[right].hAlign, PrintHAlign::Right);
        // Unlike the defect record, the register starts at the left edge itself and ends at 265.
        ExpectColumnsUnderCaptions(captions, doc.row, 0, 265);
    }
}
