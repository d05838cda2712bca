// The verification tool handed on with an export: fetched from localserver's update service into
// the export folder by a wizard whose export step asks for it.

#include "services/autoupdate.h"
#include "services/updatesettings.h"
#include "tests/card/cardtesting.h"
#include "tests/localserver/serverfixture.h"
#include "tests/platform/pkcs11/fakecards.h"
#include "tests/shell/testsettings.h"
#include "tests/signing/testsignature.h"
#include "tests/support/signingkey.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace casedesk;
using namespace casedesk::test;

namespace {

// Serves the verification tool's files from a local update service and checks what a wizard's
// export step makes of them. Each test first puts files into the served folder, then calls
// exportTool, which ticks the export, sets the folder and runs the wizard to its end. The fetching
// itself happens in TestSignature::DoExport, which leaves its report in wizard->exported, so the
// tests compare three things: the folder's contents, the report's lists and, where a file failed,
// the text shown to the user. The served files have to be in place before exportTool is called, as
// the wizard is finished when it returns.
class VerifyToolExport : public localserver::test::ServerTest {
protected:
    // No card is read here, but the wizard is still built over the fake card module, so what an
    // earlier test left in that module is cleared.
    void SetUp() override { resetFakeModule(); }

    // A wizard that exports the verification tool alone into the folder, run to its end.
    std::unique_ptr<TestSignature> exportTool(const QString& folder)
    {
        // A card module has to be named even for an export alone: with a missing one the wizard's
        // constructor throws.
        auto wizard = TEvCustomDialog::Create<TestSignature>(nullptr, settingsFor(fakeModulePath()));
        // A host that is not empty is what makes DoExport fetch at all; without it the step is
        // only logged and wizard->exported stays empty.
        wizard->toolHost = GetHostUrl(server->url(mainPath()).toString());
        QStringList errors;
        EXPECT_TRUE(RunWizard(
            *wizard,
            [&] {
                wizard->cbExport->setChecked(true);
                wizard->cbExportTool->setChecked(true);
                // The folder has to be given before Next: with the export ticked, the settings
                // page keeps the button greyed until the folder exists and holds no ordinary file.
                wizard->SetPath(folder);
                // No party is ticked, so the first click goes from the settings page straight to
                // the finish page, and the second one runs the export and closes the wizard.
                wizard->Next();
                wizard->Next();
            },
            errors));
        // A file that cannot be fetched belongs in the report and must not end the step with an
        // error, so this holds for the tests with a missing or refused file as well.
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
        return wizard;
    }

    ModalScript script;
    ScriptedPromptsScope prompts;
};

}  // namespace

TEST_F(VerifyToolExport, TheToolAndTheCardLibrariesLandInTheExportFolder)
{
    // Files this machine does not run: they are handed on as they are.
    const QStringList names{"Veritor2.exe", "HiSecure.dll", "HiCOSPKCS11.dll"};
    // The files are 150000, 151000 and 152000 bytes long, so two files written under each other's
    // names would fail the comparison below.
    for (qsizetype i = 0; i < names.size(); ++i)
        localserver::test::WriteFile(QDir(filesFolder()).filePath(names[i]),
                                     localserver::test::NumberedBytes(150000 + i * 1000));
    QTemporaryDir folder;
    auto wizard = exportTool(folder.path());
    // The listing is sorted by name, while written() further down keeps the order in which the
    // files were fetched; that is why the two expected lists differ.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files, QDir::Name),
              (QStringList{"HiCOSPKCS11.dll", "HiSecure.dll", "Veritor2.exe"}));
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString path = QDir(folder.path()).filePath(names[i]);
        EXPECT_EQ(ReadTestFile(path), localserver::test::NumberedBytes(150000 + i * 1000))
            << names[i].toStdString();
        // The files are stored as plain data, without permission to run.
        EXPECT_FALSE(QFileInfo(path).isExecutable()) << names[i].toStdString();
    }
    ASSERT_TRUE(wizard->exported);
    EXPECT_EQ(wizard->exported->written(), names);
    EXPECT_TRUE(wizard->exported->missing().isEmpty());
    EXPECT_TRUE(ModalAnswers::failures().isEmpty());
}

TEST_F(VerifyToolExport, AFileTheUpdateServiceLacksIsNamedAndTheOthersStillCome)
{
    // HiSecure.dll is the one left out because it is fetched second: only if the export goes on
    // after a failure can HiCOSPKCS11.dll arrive.
    for (const char* name : {"Veritor2.exe", "HiCOSPKCS11.dll"})
        localserver::test::WriteFile(QDir(filesFolder()).filePath(QString::fromUtf8(name)),
                                     localserver::test::NumberedBytes(1000));
    QTemporaryDir folder;
    auto wizard = exportTool(folder.path());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files, QDir::Name),
              (QStringList{"HiCOSPKCS11.dll", "Veritor2.exe"}));
    ASSERT_TRUE(wizard->exported);
    EXPECT_EQ(wizard->exported->written(), (QStringList{"Veritor2.exe", "HiCOSPKCS11.dll"}));
    EXPECT_EQ(wizard->exported->missing(),
              (QList<signing::ExportReport::Missing>{{"HiSecure.dll", "更新服務沒有此檔案"}}));
    // The text counts both lists (2 written, 1 not), names the folder once and gives each file its
    // own indented line, with the reason after the name of the one that failed.
    EXPECT_EQ(
        wizard->exported->Text(),
        QStringLiteral("匯出未完成，已寫入 2 個檔案至 %1:\r\n    Veritor2.exe\r\n    HiCOSPKCS11.dll\r\n"
                       "下列 1 個檔案未能匯出:\r\n    HiSecure.dll: 更新服務沒有此檔案")
            .arg(folder.path()));
    EXPECT_TRUE(ModalAnswers::failures().isEmpty());
}

// A file the update service hands out but the download check refuses (its signature is not the
// deployment's key's) is named with why, and the files after it are still fetched and written.
TEST_F(VerifyToolExport, AFileTheDownloadCheckRefusesIsNamedAndTheOthersStillCome)
{
    // The tests above set no update key and publish no signatures; naming a key file in the
    // settings is what brings the signature check into this one, so it is done before the wizard
    // runs.
    TestSettingsFile settings;
    SigningKey key;
    const QString keyFile = QDir(settings.folder()).filePath(QStringLiteral("update.pub"));
    localserver::test::WriteFile(keyFile, key.publicPem());
    settings.set(QLatin1String(kUpdatePublicKeySetting), keyFile);
    const QStringList names{"Veritor2.exe", "HiSecure.dll", "HiCOSPKCS11.dll"};
    for (qsizetype i = 0; i < names.size(); ++i) {
        // The signature is made over the very bytes that are served, so for the second and third
        // file it fits.
        const QByteArray bytes = localserver::test::NumberedBytes(1000 + i);
        localserver::test::WriteFile(QDir(filesFolder()).filePath(names[i]), bytes);
        // The first one signed by another key.
        const QByteArray signature = i == 0 ? SigningKey().sign(bytes) : key.sign(bytes);
        // A file's signature is published beside it under the same name with .sig added, such as
        // HiSecure.dll.sig.
        localserver::test::WriteFile(QDir(filesFolder()).filePath(names[i] + QStringLiteral(".sig")),
                                     signature);
    }
    QTemporaryDir folder;
    auto wizard = exportTool(folder.path());
    // The refused file must leave nothing under its name in the export folder, although the
    // service did hand it out.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files, QDir::Name),
              (QStringList{"HiCOSPKCS11.dll", "HiSecure.dll"}));
    ASSERT_TRUE(wizard->exported);
    EXPECT_EQ(wizard->exported->written(), (QStringList{"HiSecure.dll", "HiCOSPKCS11.dll"}));
    EXPECT_EQ(wizard->exported->missing(),
              (QList<signing::ExportReport::Missing>{
                  {"Veritor2.exe", QStringLiteral("下載的檔案 Veritor2.exe 簽章不符, 已拒絕使用")}}));
    EXPECT_EQ(wizard->exported->Text(),
              QStringLiteral(
                  "匯出未完成，已寫入 2 個檔案至 %1:\r\n    HiSecure.dll\r\n    HiCOSPKCS11.dll\r\n"
                  "下列 1 個檔案未能匯出:\r\n    Veritor2.exe: 下載的檔案 Veritor2.exe 簽章不符, 已拒絕使用")
                  .arg(folder.path()));
    EXPECT_TRUE(ModalAnswers::failures().isEmpty());
}
