// The shell's rules without windows: authority profiles, the server list, the command line, the
// central rewrite of exception texts, the menus per authority and user kind and the checks of the
// background pictures.

#include "framework/core/jpegresource.h"
#include "framework/core/settings.h"
#include "platform/fonts/fonts.h"
#include "platform/image/imageerror.h"
#include "platform/ui/lookandfeel.h"
#include "shell/authority.h"
#include "shell/commandline.h"
#include "shell/exceptionmessages.h"
#include "shell/logo.h"
#include "shell/logincontroller.h"
#include "shell/mainform.h"
#include "shell/serverlist.h"
#include "shell/usermenus.h"
#include "tests/shell/testsettings.h"
#include "tests/support/qtwarnings.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace casedesk;
using casedesk::test::TestSettingsFile;

// Calls the shell's rule functions directly and compares their results with tables of expected
// values. Tests that depend on settings create a TestSettingsFile first and fill it before they
// load or parse, because the values are read at that moment. The authority profiles are also kept
// in a shared table, which changes only with ReloadAuthorityProfiles. Tests that touch shared
// state, such as that table, AuthorityIndex or the environment, put it back before they end. The
// last tests decode the pictures compiled into the program.
TEST(AuthorityProfiles, BuiltInSwitchesOfTheFiveAuthorities)
{
    TestSettingsFile settings;
    const AuthorityProfileTable p = LoadAuthorityProfiles();
    // The fields stand in the order of the comparisons below, so a new switch needs a column here,
    // a value in each row and a line in the loop.
    struct Row {
        qint32 camArea;
        bool camReview, camPdf, proof;
        qint32 cbmArea;
        bool cbmReview, completion, permitTools;
    };
    // One row for each authority, by its index. The first alone has the PDF, proof and permit
    // functions and no CBM review, the second alone has the limit 7500, and the third alone has
    // the completion function.
    const Row expected[kAuthorityCount] = {
        {2147483647, true, true, true, 2147483647, false, false, true},
        {7500, true, false, false, 7500, true, false, false},
        {2147483647, true, false, false, 2147483647, true, true, false},
        {2147483647, true, false, false, 2147483647, true, false, false},
        {2147483647, true, false, false, 2147483647, true, false, false},
    };
    for (int i = 0; i < kAuthorityCount; ++i) {
        SCOPED_TRACE(i);
        const TXRecord& r = p[std::size_t(i)];
        const Row& e = expected[i];
        EXPECT_EQ(r.SCAMMINAREA, e.camArea);
        EXPECT_EQ(r.SCAMATTSCHK, e.camReview);
        EXPECT_EQ(r.SCAMPDFFunc, e.camPdf);
        EXPECT_EQ(r.SProofFunc, e.proof);
        EXPECT_EQ(r.SCBMMINAREA, e.cbmArea);
        EXPECT_EQ(r.SCBMATTSCHK, e.cbmReview);
        EXPECT_EQ(r.SCBMCKFunc, e.completion);
        EXPECT_EQ(r.SQRA2018EXT, e.permitTools);
        // The place itself is not fixed here, only that there is one. The department's name must
        // be the place plus 政府消防局, so 臺北市 gives 臺北市政府消防局.
        EXPECT_FALSE(r.FireDepLocationEx.isEmpty());
        EXPECT_EQ(r.FireDepName, r.FireDepLocationEx + QStringLiteral("政府消防局"));
    }
}

TEST(AuthorityProfiles, SettingsReplaceTheBuiltInValuesAndTheNamesFollow)
{
    TestSettingsFile settings;
    // The group's number is the authority's index, so Authority1 is the second authority, and the
    // key is the name of the record's field.
    settings.set(QStringLiteral("Authority1/SCAMMINAREA"), 9000);
    settings.set(QStringLiteral("Authority1/SCBMCKFunc"), true);
    settings.set(QStringLiteral("Authority3/FireDepLocationEx"), QStringLiteral("南投縣"));
    settings.set(QStringLiteral("Authority3/FireDepTel"), QStringLiteral("049-2222222"));
    // AuthorityProfiles returns the kept table, so without this call the new settings would not be
    // seen.
    ReloadAuthorityProfiles();
    const AuthorityProfileTable& p = AuthorityProfiles();
    EXPECT_EQ(p[1].SCAMMINAREA, 9000);
    // No setting was written for this field, so it keeps its built-in 7500: settings replace
    // single values, not the whole profile.
    EXPECT_EQ(p[1].SCBMMINAREA, 7500);
    EXPECT_TRUE(p[1].SCBMCKFunc);
    // Only the place was set. The names of the government and the department are built from it
    // after the settings are read, so they cannot disagree with it.
    EXPECT_EQ(p[3].FireGovName, QStringLiteral("南投縣政府"));
    EXPECT_EQ(p[3].FireDepName, QStringLiteral("南投縣政府消防局"));
    EXPECT_EQ(p[3].FireDepTel, QStringLiteral("049-2222222"));

    // CurrentAuthority follows the global index, which goes back to 0 at once for the tests that
    // come after.
    AuthorityIndex = 3;
    EXPECT_EQ(CurrentAuthority().FireDepName, QStringLiteral("南投縣政府消防局"));
    AuthorityIndex = 0;

    // A text where a number belongs is an error, not a reason to fall back to the built-in value.
    // The check loads a table of its own, so the kept one is not involved.
    settings.set(QStringLiteral("Authority2/SCBMMINAREA"), QStringLiteral("大約七千"));
    EXPECT_THROW(LoadAuthorityProfiles(), SettingsError);

    // A fresh settings file takes the place of the changed one, and the reload brings the built-in
    // places back into the kept table; otherwise later tests would see 南投縣.
    TestSettingsFile defaults;
    ReloadAuthorityProfiles();
    EXPECT_EQ(AuthorityProfiles()[3].FireDepLocationEx, BuiltInAuthorityProfiles()[3].FireDepLocationEx);
}

TEST(ServerList, DefaultsPointAtTheLocalServerWithTheFixedModulePaths)
{
    TestSettingsFile settings;
    const QList<ServerEntry> servers = LoadServerList();
    ASSERT_EQ(servers.size(), 5);
    // The module path belongs to the server's index and is no setting; only the host in front of
    // it can be changed.
    const char* paths[] = {"QRAKaSvrISAPI.dll/bin", "DovKaSvrISAPI.dll/bin", "PeloKaSvrISAPI.dll/bin",
                           "ZunCCMSvrISAPI.dll/bin", "BrixCCMSvrISAPI.dll/bin"};
    const char* logos[] = {"ID_QRA", "ID_Dov", "ID_Pelo", "ID_Zun", "ID_Brix"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(servers[i].url, QUrl(QStringLiteral("http://127.0.0.1:8421/") + QLatin1String(paths[i])));
        EXPECT_EQ(servers[i].logoResource, QLatin1String(logos[i]));
        // Each default description yields a site name of three characters, such as 臺北市.
        EXPECT_EQ(SiteNameOf(servers[i]).size(), 3);
    }
}

TEST(ServerList, HostsAndDescriptionsAreSettings)
{
    TestSettingsFile settings;
    settings.set(QStringLiteral("Servers/Host2"), QStringLiteral("fire.example.org"));
    // A full address keeps its scheme and port, and its closing slash must not be doubled when the
    // module path is added.
    settings.set(QStringLiteral("Servers/Host3"), QStringLiteral("https://secure.example.org:8443/"));
    settings.set(QStringLiteral("Servers/Description2"), QStringLiteral("花蓮縣消防局"));
    const QList<ServerEntry> servers = LoadServerList();
    EXPECT_EQ(servers[2].url, QUrl(QStringLiteral("http://fire.example.org/PeloKaSvrISAPI.dll/bin")));
    EXPECT_EQ(servers[3].url, QUrl(QStringLiteral("https://secure.example.org:8443/ZunCCMSvrISAPI.dll/bin")));
    // The site name is taken from the description: 花蓮縣消防局 gives 花蓮縣.
    EXPECT_EQ(SiteNameOf(servers[2]), QStringLiteral("花蓮縣"));
    EXPECT_EQ(ServerIndexOfUrl(servers, servers[3].url), 3);
    // The whole address has to match. This one has the first server's module path but another
    // host, so the answer is -1 and not 0.
    EXPECT_EQ(ServerIndexOfUrl(servers, QUrl(QStringLiteral("http://elsewhere/QRAKaSvrISAPI.dll/bin"))), -1);
}

TEST(ServerList, AuthorityCodesCompareExactly)
{
    EXPECT_EQ(ServerIndexOfAuthorityCode(QStringLiteral("Dov")), 1);
    EXPECT_EQ(ServerIndexOfAuthorityCode(QStringLiteral("Pelo")), 2);
    EXPECT_EQ(ServerIndexOfAuthorityCode(QStringLiteral("Zunel")), 3);
    EXPECT_EQ(ServerIndexOfAuthorityCode(QStringLiteral("Brix")), 4);
    // None of these may select a server: case counts, blanks are not trimmed, and a shortened code
    // such as Zun does not stand for Zunel. The first server has no code, so neither QRA nor an
    // empty text finds it.
    for (const char* other : {"pelo", "PELO", "Zun", "", "QRA", " Pelo"})
        EXPECT_EQ(ServerIndexOfAuthorityCode(QLatin1String(other)), -1) << other;
}

TEST(ClientCommandLine, MaintenanceKeyComparesExactlyAndMayComeFromTheEnvironment)
{
    TestSettingsFile settings;
    const QString key = QStringLiteral("{0A1B2C3D-0000-4000-8000-00000000ABCD}");
    settings.set(QLatin1String(kMaintenanceKeySetting), key);
    // A variable left over from the surrounding shell could turn maintenance on by itself, so the
    // first half runs without it.
    qunsetenv(kMaintenanceKeyVariable);

    const QString program = QStringLiteral("/opt/casedesk/casedesk");
    EXPECT_TRUE(ClientCommandLine::parse({program, key}).maintenance);
    // The key contains the letters A to D in capitals, so lowering them makes a different text.
    // The line below does the same with one blank at the end.
    EXPECT_FALSE(ClientCommandLine::parse({program, key.toLower()}).maintenance);
    EXPECT_FALSE(ClientCommandLine::parse({program, key + u' '}).maintenance);
    EXPECT_FALSE(ClientCommandLine::parse({program}).maintenance);
    EXPECT_FALSE(
        ClientCommandLine::parse({program, QStringLiteral("-"), QStringLiteral("Pelo")}).maintenance);

    // With the key in the environment the first argument need not carry it, so a plain dash stands
    // there while the authority code and 補資料 keep their places.
    qputenv(kMaintenanceKeyVariable, key.toUtf8());
    const ClientCommandLine fromEnvironment = ClientCommandLine::parse(
        {program, QStringLiteral("-"), QStringLiteral("Pelo"), QStringLiteral("補資料")});
    EXPECT_TRUE(fromEnvironment.maintenance);
    EXPECT_EQ(fromEnvironment.authorityCode, QStringLiteral("Pelo"));
    EXPECT_TRUE(fromEnvironment.supplementMode);
    // A variable that is set but holds another text does not count as the key.
    qputenv(kMaintenanceKeyVariable, "{wrong}");
    EXPECT_FALSE(ClientCommandLine::parse({program}).maintenance);
    // The environment belongs to the whole process, so the variable is removed before the last
    // check and for the tests after this one.
    qunsetenv(kMaintenanceKeyVariable);

    // No key at all: nothing is maintenance, not even an empty first argument.
    settings.set(QLatin1String(kMaintenanceKeySetting), QString());
    EXPECT_FALSE(ClientCommandLine::parse({program, QString()}).maintenance);
}

TEST(ClientCommandLine, SupplementModeNeedsMaintenanceAndPelo)
{
    TestSettingsFile settings;
    const QString key = MaintenanceKey();
    const QString program = QStringLiteral("casedesk");
    // All three must come together: the key first, Pelo second and 補資料 third. Each of the two
    // refusals below changes one of them, the code to Dov or the key to x.
    EXPECT_TRUE(ClientCommandLine::parse({program, key, QStringLiteral("Pelo"), QStringLiteral("補資料")})
                    .supplementMode);
    EXPECT_FALSE(ClientCommandLine::parse({program, key, QStringLiteral("Dov"), QStringLiteral("補資料")})
                     .supplementMode);
    EXPECT_FALSE(ClientCommandLine::parse(
                     {program, QStringLiteral("x"), QStringLiteral("Pelo"), QStringLiteral("補資料")})
                     .supplementMode);
    // The authority code is read without maintenance too; only the supplement mode depends on the
    // key.
    EXPECT_EQ(ClientCommandLine::parse({program, QStringLiteral("x"), QStringLiteral("Pelo")}).authorityCode,
              QStringLiteral("Pelo"));
}

// The rules differ in how much of the text they look at. "Key violation." must be the whole
// message, so the same words with a table name behind them stay as they are, while "Data is read
// only." is found anywhere and replaces everything around it. A missing value drops the server's
// prefix, whereas an invalid data packet keeps it. Nested messages are rewritten at both levels,
// as the table file holding a bad packet shows.
TEST(MapExceptionMessage, RewritesInOrder)
{
    struct Case {
        const char16_t* message;
        const char16_t* shown;
    };
    const Case cases[] = {
        {u"Field 'CAMNAME' must have a value", u"欄位'CAMNAME'為必要輸入欄位"},
        {u"Field 'X' must have a value", u"欄位'X'為必要輸入欄位"},
        {u"An exception was raised on the server: Field 'KaUSERID' must have a value",
         u"欄位'KaUSERID'為必要輸入欄位"},
        {u"Key violation.", u"資料重複，無法新增"},
        {u"Key violation. (table CAM)", u"Key violation. (table CAM)"},
        {u"Field value required.", u"必要欄位值不可空白"},
        {u"The edit value is invalid", u"欄位格式不符"},
        {u"The edit value is invalid!", u"The edit value is invalid!"},
        {u"Data is read only.", u"您只有查詢資料的權限"},
        {u"Save failed: Data is read only. Try later", u"您只有查詢資料的權限"},
        {u"Cannot modify a read-only dataset", u"您只有查詢資料的權限"},
        {u"An exception was raised on the server: 使用者未登入 ",
         u"An exception was raised on the server: 使用者未登入 "},
        // The dataset engine's other messages in the user's words, a server's prefix kept.
        {u"Record not found or changed by another user", u"資料已被其他使用者異動或已不存在"},
        {u"Record not found", u"找不到資料"},
        {u"Field 'CAMNAME' not found", u"找不到欄位'CAMNAME'"},
        {u"Dataset not in edit or insert mode", u"資料不在編輯或新增狀態"},
        {u"An exception was raised on the server: Invalid data packet: truncated",
         u"An exception was raised on the server: 資料內容不正確: truncated"},
        {u"Record not found!", u"Record not found!"},
        // A delta's integer wider than its field, as the server refuses it.
        {u"An exception was raised on the server: Invalid data packet: field 'LINENO' holds 2147483648, "
         u"beyond the 32 bits of an integer field",
         u"An exception was raised on the server: 資料內容不正確: 欄位 LINENO 的內容 2147483648 "
         u"超出整數的範圍"},
        // Table files and the files the engine opens and writes, behind a caller's words too.
        {u"Invalid table file: the file is too short", u"檔案內容不正確: 檔案太短"},
        {u"Invalid table file: not a table file", u"檔案內容不正確: 不是資料表檔案"},
        {u"檔案不是可匯入的自訂頁面檔，未匯入任何頁面: Invalid table file: the checksum does not match",
         u"檔案不是可匯入的自訂頁面檔，未匯入任何頁面: 檔案內容不正確: 檔案的檢查碼不符"},
        {u"Invalid table file: field SYS is not in the table", u"檔案內容不正確: 資料表沒有欄位 SYS"},
        {u"Invalid table file: Invalid data packet: no row list",
         u"檔案內容不正確: 資料內容不正確: no row list"},
        {u"Cannot open file /home/王/頁面.exp: No such file or directory",
         u"無法開啟檔案 /home/王/頁面.exp: No such file or directory"},
        {u"Cannot write file /唯讀/頁面.exp: Permission denied",
         u"無法寫入檔案 /唯讀/頁面.exp: Permission denied"},
        {u"the checksum does not match", u"the checksum does not match"},
        {u"無法連線伺服器", u"無法連線伺服器"},
        {u"", u""},
    };
    for (const Case& c : cases) {
        const QString message = QString::fromUtf16(c.message);
        const std::optional<QString> shown = MapExceptionMessage(message);
        // An empty optional is a different answer from an empty text: the last row, an empty
        // message, must still give a value.
        ASSERT_TRUE(shown.has_value()) << message.toStdString();
        EXPECT_EQ(*shown, QString::fromUtf16(c.shown)) << message.toStdString();
    }
    // This one message gives no text at all. The table above holds it with a blank at the end, and
    // there it is passed through unchanged, so the comparison is exact.
    EXPECT_FALSE(MapExceptionMessage(QStringLiteral("An exception was raised on the server: 使用者未登入")));
}

TEST(UserMenus, EntriesPerAuthorityAndUserKind)
{
    // Builds a user who differs only in kind, so differences between the plans of one authority
    // come from the kind alone.
    auto user = [](TKaUserKind kind) {
        TKaUserInfo info;
        info.setUserName(QStringLiteral("王小明"));
        info.setUserKind(kind);
        return info;
    };
    using E = MenuEntry;
    // These entries must be in the plan for each of the fifteen pairs of authority and user kind.
    const QList<E> always = {E::CAM, E::CBM, E::Bulletin, E::UserPages, E::CoFiles};
    for (int authority = 0; authority < 5; ++authority) {
        for (TKaUserKind kind : {TKaUserKind_KaUSER, TKaUserKind_KaSUBUSER, TKaUserKind_KaCOMPANY}) {
            SCOPED_TRACE(testing::Message() << "authority " << authority << " kind " << kind);
            const UserMenuPlan plan = PlanUserMenus(authority, user(kind));
            for (E e : always)
                EXPECT_TRUE(plan.visible.contains(e));
            // The expectations are written as conditions: the fifth authority goes without CCM,
            // CDM and CAMManX belong to the first alone, and the last authority-bound rule
            // concerns the third.
            EXPECT_EQ(plan.visible.contains(E::CCM), authority != 4);
            EXPECT_EQ(plan.visible.contains(E::CDM), authority == 0);
            EXPECT_EQ(plan.visible.contains(E::CAMManX), authority == 0);
            // UserForm depends on the user's kind and not on the authority.
            EXPECT_EQ(plan.visible.contains(E::UserForm), kind == TKaUserKind_KaUSER);
            EXPECT_EQ(plan.skipLikeEscape, authority == 2);
        }
    }
    // The words in brackets are the only part of the line that changes with the kind.
    EXPECT_EQ(PlanUserMenus(0, user(TKaUserKind_KaUSER)).info, QStringLiteral("使用者:王小明(專技人員)"));
    EXPECT_EQ(PlanUserMenus(0, user(TKaUserKind_KaSUBUSER)).info, QStringLiteral("使用者:王小明(助理)"));
    EXPECT_EQ(PlanUserMenus(0, user(TKaUserKind_KaCOMPANY)).info, QStringLiteral("使用者:王小明(專技公司)"));
}

TEST(UserMenus, ApplicationKindsPerAuthority)
{
    // The lists are compared with their order. An authority's own kinds come after these six, so
    // the second authority has eight, the third and fourth seven each.
    const QStringList base = {QStringLiteral("新建"),     QStringLiteral("增建"),
                              QStringLiteral("改建"),     QStringLiteral("變更設計"),
                              QStringLiteral("變更用途"), QStringLiteral("室內裝修")};
    EXPECT_EQ(ApplicationKinds(0), base);
    EXPECT_EQ(ApplicationKinds(1),
              (base + QStringList{QStringLiteral("危物新建"), QStringLiteral("危物改善")}));
    EXPECT_EQ(ApplicationKinds(2), base + QStringList{QStringLiteral("臨時工廠")});
    EXPECT_EQ(ApplicationKinds(3), base + QStringList{QStringLiteral("臨時工廠")});
    EXPECT_EQ(ApplicationKinds(4), base);
}

TEST(MainWindowGridStyles, EveryStyleInKai16WithTheListedColours)
{
    const GridTableViewStyleSheet sheet = MainGridStyleSheet();
    // Pairs each style with its expected colour by pointer, so one loop can check all the styles.
    // A style added to the sheet is checked only once it is listed here.
    const std::vector<std::pair<const GridStyle*, unsigned>> colours{
        {&sheet.Background, 15451300}, {&sheet.Inactive, 15451300},   {&sheet.Indicator, 15451300},
        {&sheet.Content, 16247513},    {&sheet.ContentOdd, 16247513}, {&sheet.ContentEven, 12639424},
        {&sheet.FilterBox, 14811135},  {&sheet.Footer, 14811135},     {&sheet.Preview, 14811135},
        {&sheet.Group, 14872561},      {&sheet.GroupByBox, 4707838},  {&sheet.IncSearch, 4707838},
        {&sheet.Header, 12937777},     {&sheet.Selection, 12937777}};
    for (const auto& [style, colour] : colours) {
        EXPECT_EQ(style->Color, ui::tColor(colour));
        // The font is dereferenced in the next two checks, so a style without one has to end the
        // test here.
        ASSERT_TRUE(style->Font);
        EXPECT_EQ(style->Font->pixelSize(), 16);
        EXPECT_EQ(style->Font->family(), QString::fromUtf8(ui::kKaiFamily));
    }
    // Ties the number in the table to a visible colour: 12639424 is 192 * 65536 + 220 * 256 + 192,
    // so red 192, green 220, blue 192.
    EXPECT_EQ(sheet.ContentEven.Color, QColor(192, 220, 192));
    EXPECT_EQ(sheet.Footer.TextColor, QColor(0, 0, 128));
    // Bold is set for single styles and not for the whole sheet, so the content must stay in
    // normal weight.
    EXPECT_TRUE(sheet.Footer.Font->bold() && sheet.Preview.Font->bold());
    EXPECT_FALSE(sheet.Content.Font->bold());
    EXPECT_EQ(sheet.Header.TextColor, QColor(Qt::white));
    EXPECT_EQ(sheet.Content.TextColor, QColor(Qt::black));
}

TEST(AccountApplication, TheTypedNumberMustBeValidAndEndInTheCardsIdentity)
{
    struct Case {
        const char* typed;
        const char* card;
        bool applicant;
    } cases[] = {
        {"A123456789", "6789", true},  {"a123456789", "6789", true},   {"A123456789", "6788", false},
        {"A123456788", "6788", false}, {"F131104093", "6789", false},  {"A12345678", "5678", false},
        {"A123456789", "", false},     {"A123456789", "56789", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsApplicantOfCard(QString::fromLatin1(c.typed), QString::fromLatin1(c.card)), c.applicant)
            << c.typed << " " << c.card;
}

TEST(LogoPictures, BackgroundPictureIsCheckedWhenMadeAndDecodedAsTheEagerLoadDoes)
{
    // The constructor itself throws, so a missing or unsuitable picture is noticed where it is
    // named and not when it is first drawn. The second case exists but has the wrong format.
    EXPECT_THROW(DeferredPngResource(QStringLiteral("ID_NONE")), image::ImageError);
    EXPECT_THROW(DeferredPngResource(QStringLiteral("ID_QRA")), image::ImageError);  // a JPEG

    QImage eager;
    LoadPngResource(eager, QStringLiteral("ID_MB1"));
    const DeferredPngResource deferred(QStringLiteral("ID_MB1"));
    // Two empty images compare as equal, so the comparison below means something only if the eager
    // load produced a picture.
    ASSERT_FALSE(eager.isNull());
    EXPECT_EQ(deferred.image(), eager);
}

// Every picture compiled into the program (the background pictures and the authority logos)
// decodes as the program decodes it, without a word from the decoder: libpng's complaints about
// a picture's chunks (a known incorrect colour profile and the like) would reach the terminal.
TEST(LogoPictures, EveryCompiledInPictureDecodesWithoutAWord)
{
    const QStringList names = QDir(QStringLiteral(":/rcdata")).entryList(QDir::Files);
    // Without a fixed count an empty folder would pass, since the loop would have nothing to
    // check. Adding or removing a picture means changing the number.
    EXPECT_EQ(names.size(), 10) << names.join(u' ').toStdString();
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        QFile resource(QStringLiteral(":/rcdata/") + name);
        ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
        // The names do not tell the format, so the eight bytes of the PNG signature choose the
        // decoder; a file without them is taken for a JPEG.
        const bool png = resource.peek(8) == QByteArrayLiteral("\x89PNG\r\n\x1a\n");
        // Made anew for each picture and before it is decoded, so a warning is reported under the
        // name of the picture that caused it.
        test::QtWarnings warnings;
        QImage picture;
        if (png)
            LoadPngResource(picture, name);
        else
            LoadJpegResource(picture, name);
        EXPECT_FALSE(picture.isNull());
        EXPECT_EQ(warnings.text().toStdString(), "");
    }
}
