// The signing wizard's rules without a window: which pages a move reaches, which card each party
// must insert and what the hint says, and which folders may take an export.

#include "signing/exportfolder.h"
#include "signing/signers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace casedesk::signing;

// Checks the rules behind the wizard's pages as plain functions, with no wizard, reader or server
// involved. PageAfterMove steps over the pages of parties that do not sign; CardMatches decides
// whether the card in the reader is the expected party's; SignerPageHint turns that answer and the
// typed PIN into the page's message; ExportFolderHint judges the export folder. For both hint
// functions an empty string means that nothing stands in the way. Most checks are tables or short
// lists of cases, so a new rule is best added as another case.
TEST(SigningPages, MovesSkipThePagesOfPartiesThatDoNotSign)
{
    // The three flags stand for M1, M2 and M3 in that order. With {true, false, true} a move
    // forward from spM1 finds spM2 unwanted, goes on and stops at spM3; the same choice backward
    // from spM3 ends at spM1.
    struct Case {
        SignerChoice choice;
        int from;
        bool forward;
        int reached;
    } cases[] = {
        {{{false, false, false}}, spSetting, true, spFinish},
        {{{false, false, false}}, spFinish, false, spSetting},
        {{{false, false, true}}, spSetting, true, spM3},
        {{{false, false, true}}, spM3, false, spSetting},
        {{{false, false, true}}, spM3, true, spFinish},
        {{{false, true, true}}, spSetting, true, spM2},
        {{{false, true, true}}, spM2, true, spM3},
        {{{false, true, false}}, spM2, true, spFinish},
        {{{true, false, true}}, spM1, true, spM3},
        {{{true, false, true}}, spM3, false, spM1},
        {{{true, true, true}}, spSetting, true, spM1},
        {{{true, true, true}}, spFinish, false, spM3},
        // At either end the page stays.
        {{{true, true, true}}, spSetting, false, spSetting},
        {{{true, true, true}}, spFinish, true, spFinish},
    };
    for (const Case& c : cases) {
        // A failing case prints its flags as digits, for example "101 from", followed by the page
        // number and the direction.
        EXPECT_EQ(PageAfterMove(c.from, c.forward, c.choice), c.reached)
            << c.choice.signs[0] << c.choice.signs[1] << c.choice.signs[2] << " from " << c.from
            << (c.forward ? " forward" : " back");
    }
    // A choice made without values has no party signing. The settings and finish pages are wanted
    // even then, which gives every move a page to stop at.
    const SignerChoice none;
    EXPECT_TRUE(PageIsWanted(spSetting, none));
    EXPECT_TRUE(PageIsWanted(spFinish, none));
    EXPECT_FALSE(PageIsWanted(spM2, none));
}

TEST(SigningCards, EachPartyAcceptsOnlyItsOwnCard)
{
    // A person is known by the last four characters of the ID number together with the name, a
    // company by its whole number.
    const CardIdentity officer{QStringLiteral("4093"), QStringLiteral("陳大文")};
    const CardIdentity company{QStringLiteral("12345675"), QStringLiteral("消防檢修股份有限公司")};
    const auto citizen = [](const char* id, const char* name) {
        return CardInReader{1, {QString::fromUtf8(id), QString::fromUtf8(name)}};
    };
    // The first two parties need a citizen card (kind 1 here) on which both number and name agree.
    // The company needs a card of another kind with the same number; its name may differ, as
    // organisations can be written differently on their cards.
    struct Case {
        const char* what;
        Signer signer;
        // An empty expectation must match no card. Its row pairs it with a card whose own fields
        // are empty too, where a plain comparison would answer true.
        CardIdentity expected;
        // Without a value there is no card in the reader, which is not the same as a card with
        // empty fields.
        std::optional<CardInReader> read;
        bool matches;
    } cases[] = {
        {"the officer's card", Signer::M1, officer, citizen("4093", "陳大文"), true},
        {"no card", Signer::M1, officer, std::nullopt, false},
        {"another holder", Signer::M1, officer, citizen("6789", "王小明"), false},
        {"same tail, other name", Signer::M1, officer, citizen("4093", "陳大武"), false},
        {"same name, other tail", Signer::M2, officer, citizen("4094", "陳大文"), false},
        {"an organisation card with the same identity", Signer::M2, officer,
         CardInReader{2, {QStringLiteral("4093"), QStringLiteral("陳大文")}}, false},
        {"nothing expected", Signer::M1, CardIdentity{}, CardInReader{1, {}}, false},
        {"the expected company, named otherwise on the card", Signer::M3, company,
         CardInReader{2, {QStringLiteral("12345675"), QStringLiteral("消防檢修公司")}}, true},
        {"another organisation kind with the number", Signer::M3, company,
         CardInReader{4, {QStringLiteral("12345675"), QStringLiteral("協會")}}, true},
        {"another company", Signer::M3, company,
         CardInReader{2, {QStringLiteral("87654321"), QStringLiteral("消防檢修股份有限公司")}}, false},
        {"a citizen card with the number", Signer::M3, company,
         CardInReader{1, {QStringLiteral("12345675"), QStringLiteral("消防檢修股份有限公司")}}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CardMatches(c.signer, c.expected, c.read), c.matches) << c.what;
}

TEST(SigningCards, TheCompanysPageNamesOnlyAnOrganisationCard)
{
    // The citizen card still in the reader when the company's page opens leaves its name item as
    // it was; on the signers' own pages any card read is named.
    const CardInReader citizen{1, {QStringLiteral("6789"), QStringLiteral("王小明")}};
    const CardInReader company{2, {QStringLiteral("12345675"), QStringLiteral("消防檢修股份有限公司")}};
    EXPECT_FALSE(PageShowsCardName(Signer::M3, citizen));
    EXPECT_TRUE(PageShowsCardName(Signer::M3, company));
    EXPECT_TRUE(PageShowsCardName(Signer::M1, citizen));
    // Naming a card is not accepting it: the company's card is named on the professional's page,
    // yet CardMatches would refuse it there.
    EXPECT_TRUE(PageShowsCardName(Signer::M2, company));
}

TEST(SigningCards, TheHintNamesTheExpectedHolderThenAsksForThePin)
{
    const CardIdentity officer{QStringLiteral("4093"), QStringLiteral("陳大文")};
    const CardIdentity professional{QStringLiteral("6789"), QStringLiteral("王小明")};
    const CardIdentity company{QStringLiteral("12345675"), QStringLiteral("消防檢修股份有限公司")};
    // A PIN is already typed here, but the card comes first: as long as it does not match, the
    // hint asks for the card and not for the PIN.
    EXPECT_EQ(SignerPageHint(Signer::M1, officer, false, u"123456"),
              QStringLiteral("請插入承辦人員陳大文自然人憑證"));
    EXPECT_EQ(SignerPageHint(Signer::M2, professional, false, u""),
              QStringLiteral("請插入專技人員王小明自然人憑證"));
    EXPECT_EQ(SignerPageHint(Signer::M3, company, false, u""),
              QStringLiteral("請插入機構消防檢修股份有限公司工商憑證"));
    // A PIN of nothing but blanks counts as none, be they spaces or, as for the company below, a
    // tab.
    EXPECT_EQ(SignerPageHint(Signer::M1, officer, true, u"   "),
              QStringLiteral("請輸入承辦人員自然人憑證密碼"));
    EXPECT_EQ(SignerPageHint(Signer::M2, professional, true, u""),
              QStringLiteral("請輸入專技人員自然人憑證密碼"));
    EXPECT_EQ(SignerPageHint(Signer::M3, company, true, u"\t"), QStringLiteral("請輸入機構工商憑證密碼"));
    // Blanks around a PIN do not matter to the hint; with the right card in and something typed
    // there is nothing left to ask for.
    EXPECT_EQ(SignerPageHint(Signer::M3, company, true, u" 1234 "), QString());
}

TEST(SigningExportFolder, MustExistAndHoldNoOrdinaryFile)
{
    QTemporaryDir dir;
    const QString missing = QStringLiteral("目錄不存在，請重新選擇");
    const QString busy = QStringLiteral("目錄存在其他檔案，請重新選擇");
    // ASSERT_TRUE leaves only this lambda when it fails, not the test. The file is closed when the
    // lambda ends, so it is on the disk before the next check.
    const auto write = [](const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    };

    // QDir takes an empty path for the current directory, which does exist, so an empty path needs
    // the answer "missing" of its own.
    EXPECT_EQ(ExportFolderHint(QString()), missing);
    EXPECT_EQ(ExportFolderHint(dir.filePath(QStringLiteral("nowhere"))), missing);
    EXPECT_EQ(ExportFolderHint(QStringLiteral("relative")), missing);
    write(dir.filePath(QStringLiteral("a file")));
    // Something does exist at this path, but it is a file and not a folder, so the answer is
    // "missing" and not "busy".
    EXPECT_EQ(ExportFolderHint(dir.filePath(QStringLiteral("a file"))), missing);

    const QString folder = dir.filePath(QStringLiteral("匯出"));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/sub")));
    // The look into the folder does not go down into subfolders, so a file one level deeper is no
    // obstacle.
    write(folder + QStringLiteral("/sub/inside"));
    write(folder + QStringLiteral("/.hidden"));
    EXPECT_EQ(ExportFolderHint(folder), QString());  // a subfolder and hidden files do not count

    // Everything written before is still there, so the changed answer comes from this one visible
    // file alone.
    write(folder + QStringLiteral("/01-申請書.pdf"));
    EXPECT_EQ(ExportFolderHint(folder), busy);
}
