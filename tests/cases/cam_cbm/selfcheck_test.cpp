// The self-check memo, the review sheet, the report's and the closing's signers, and the letters'
// texts, without a screen.

#include "cases/cam_cbm/closing.h"
#include "cases/cam_cbm/letters.h"
#include "cases/cam_cbm/selfcheck.h"

#include <gtest/gtest.h>

using namespace casedesk;
using namespace casedesk::camrm;

namespace {

QList<std::pair<QString, QString>> SomePoints()
{
    // The second point has a bare line feed inside its text, while the memo's own lines end in a
    // carriage return and a line feed. That difference is what lets a value of two lines be told
    // from two entries.
    return {{"A1", "消防法第6條"}, {"C1", "一樓店鋪\n二樓辦公室"}, {"L1", "送水口設於東側"}};
}

}  // namespace

TEST(SelfCheckMemo, SavingWritesTheSixteenKeysInOrderAndKeepsTheAuthoritysReview)
{
    // The old memo mixes keys that saving writes anew, A1 and N1, with the review's R and M keys,
    // which must survive.
    const QString previous = QStringLiteral("A1=舊的\r\nN1=0\r\nR01=符合\r\nM01=無意見\r\nR12=不符合\r\n");
    // The 1 is the index of the self-check's result and becomes the value of N1, replacing the old
    // 0.
    const QString memo = selfcheck::BuildMemo(SomePoints(), 1, previous);
    const selfcheck::Memo parsed = selfcheck::ParseMemo(memo);
    QStringList keys;
    for (const auto& [key, value] : parsed)
        keys << key;
    // Fifteen points and N1 make the sixteen keys. The review's keys follow in the order the old
    // memo had them, so M01 stays between R01 and R12.
    EXPECT_EQ(keys, (QStringList{"A1", "A2", "A3", "B1", "B2", "C1", "D1", "E1", "F1", "G1", "H1", "I1", "J1",
                                 "K1", "L1", "N1", "R01", "M01", "R12"}));
    // A point without text is still written, with nothing after the equals sign, and the old text
    // of A1 is gone.
    EXPECT_TRUE(memo.startsWith(QStringLiteral("A1=消防法第6條\r\nA2=\r\n")));
    EXPECT_EQ(selfcheck::Value(parsed, "A1"), u"消防法第6條");
    EXPECT_EQ(selfcheck::Value(parsed, "C1"), u"一樓店鋪\n二樓辦公室")
        << "a text of two lines comes back whole";
    EXPECT_EQ(selfcheck::Value(parsed, "N1"), u"1");
    EXPECT_EQ(selfcheck::Value(parsed, "R01"), u"符合");
    EXPECT_EQ(selfcheck::Value(parsed, "M01"), u"無意見");
    EXPECT_EQ(selfcheck::Value(parsed, "R12"), u"不符合");
}

// Only "0", "1" and "2" are results. An empty value, a letter or a number out of range gives -1,
// and the report then falls back to the text and position of "2", not to those of "0".
TEST(SelfCheckMemo, TheResultAndItsReportLine)
{
    struct Case {
        const char* value;
        int index;
        const char* report;
        double top;
    } cases[] = {
        {"0", 0, "評估結果未涉及消防設備類別增減，相關變動將於「竣工前審查」階段再一併修正送審。", 5},
        {"1", 1, "評估結果須辦理消防安全設備變更設計。", 10},
        {"2", 2, "評估結果未涉及消防設備類別增減，同原核准消防安全設備圖說", 10},
        {"", -1, "評估結果未涉及消防設備類別增減，同原核准消防安全設備圖說", 10},
        {"x", -1, "評估結果未涉及消防設備類別增減，同原核准消防安全設備圖說", 10},
        {"7", -1, "評估結果未涉及消防設備類別增減，同原核准消防安全設備圖說", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(selfcheck::ResultIndex(QString::fromUtf8(c.value)), c.index);
        EXPECT_EQ(selfcheck::ResultReportText(QString::fromUtf8(c.value)), QString::fromUtf8(c.report));
        EXPECT_EQ(selfcheck::ResultReportTop(QString::fromUtf8(c.value)), c.top);
    }
}

TEST(SelfCheckMemo, TheReviewSheetHasTwelveRowsAlsoForAnEmptyMemo)
{
    auto sheet = data::MakeDataSet<TCAMManXMemoCDS>();
    sheet->LoadFromText(QString());
    // The twelve rows come from the sheet's fixed items, not from the memo, so an empty text still
    // gives all of them with blank results and remarks.
    ASSERT_EQ(sheet->RecordCount(), 12);
    EXPECT_EQ(sheet->Item->AsString(), u"1.法令依據、場所用途認定及應設消防設備種類");
    EXPECT_TRUE(sheet->Result->AsString().isEmpty());
    EXPECT_TRUE(sheet->Memo->AsString().isEmpty());

    // The number in the key picks the row: R01 goes to the first, R12 and M12 to the twelfth. A1
    // adds no row, the remark may come before the result, and the last line needs no line end.
    sheet->LoadFromText(QStringLiteral("A1=x\r\nR01=符合\r\nM12=缺少排煙計算\r\nR12=不符合"));
    ASSERT_EQ(sheet->RecordCount(), 12);
    // Loading leaves the sheet on its first row, so this reads row 1 without a move.
    EXPECT_EQ(sheet->Result->AsString(), u"符合");
    sheet->Last();
    EXPECT_EQ(sheet->Item->AsString(), u"12.送水口、採水口位置規劃");
    EXPECT_EQ(sheet->Result->AsString(), u"不符合");
    EXPECT_EQ(sheet->Memo->AsString(), u"缺少排煙計算");
}

TEST(Signers, WhoMustSign)
{
    // The card is matched by the last four characters of the identity number and the name. A
    // number shorter than four, as in the next check, is used whole.
    EXPECT_EQ(ClosingSigner("A123456789", "王小明"), (signing::CardIdentity{"6789", "王小明"}));
    EXPECT_EQ(ClosingSigner("789", "王小明"), (signing::CardIdentity{"789", "王小明"}));
    EXPECT_EQ(selfcheck::ReportSigner("F228451316", "林美華"), (signing::CardIdentity{"1316", "林美華"}));
    EXPECT_EQ(selfcheck::InsertCardHint("林美華"), u"請插入林美華自然人憑證");
}

TEST(Letters, TheDesignerLetterWithoutApplicantAndWithATemporaryTitle)
{
    LetterData d;
    d.camName = QStringLiteral("幸福大樓新建工程");
    d.address = QStringLiteral("臺北市大安區信義路三段100號");
    d.professionalName = QStringLiteral("王小明");
    d.fireDepName = QStringLiteral("臺北市政府消防局");
    // The title follows from the certificate number: one with "暫字" gives the temporary title, and
    // an empty one gives the ordinary title.
    d.professionalTitle = ProfessionalTitle(QStringLiteral("消設暫字第0101號"));
    EXPECT_EQ(d.professionalTitle, u"消防安全設備設計監造暫行人員");
    EXPECT_EQ(ProfessionalTitle(QString()), u"消防設備師");

    const cases::PrintDocument letter = DesignerLetter(d);
    EXPECT_EQ(letter.fileName, u"設計人委託書.pdf");
    // The size is asserted first because the checks below index the texts up to 5.
    ASSERT_EQ(letter.texts.size(), 6u);
    // Only the first 30 characters are compared. The name and the title end at the 22nd, so both
    // are covered.
    EXPECT_EQ(letter.texts[2].text.left(30),
              QStringLiteral("茲委託 王小明 消防安全設備設計監造暫行人員全權代表本人（公司）").left(30));
    const QString block = letter.texts[4].text;
    // The applicant's data was never set, so the labels must stay with nothing after them, to be
    // filled in by hand.
    EXPECT_TRUE(
        block.contains(QStringLiteral("\n    委託人：\n\n    身分證字號(統一編號)：\n\n    連絡電話：\n")));
    EXPECT_TRUE(block.endsWith(QStringLiteral("                  中華民國     年    月    日")));
    EXPECT_EQ(letter.texts[5].text, u"10810版");
    EXPECT_TRUE(letter.texts[1].text.endsWith(QString(40, u' ') + QStringLiteral("臺北市政府消防局提醒您")));

    const cases::PrintDocument supervisor = SupervisorLetter(d);
    // The supervisor's letter is built from the same data, but addresses the fire department
    // before the applicant's block.
    EXPECT_TRUE(
        supervisor.texts[4].text.contains(QStringLiteral("    此致\n\n臺北市政府消防局\n\n    委託人：")));
    EXPECT_EQ(supervisor.texts[5].top, 240);
    const cases::PrintDocument checklist = AttendanceChecklist(d);
    EXPECT_EQ(checklist.fileName, u"到場查核表.pdf");
    EXPECT_EQ(checklist.texts[3].text, u"查核日期：　 　年　 　月　   日　 　時　 　分");
}
