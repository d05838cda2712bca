// The verification tool handed on with an export: fetched from localserver's update service into
// the export folder by a wizard whose export step asks for it.

#include "services/autoupdate.h"
#include "tests/card/cardtesting.h"
#include "tests/localserver/serverfixture.h"
#include "tests/platform/pkcs11/fakecards.h"
#include "tests/signing/testsignature.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace casedesk;
using namespace casedesk::test;

namespace {

class VerifyToolExport : public localserver::test::ServerTest {
protected:
    void SetUp() override { resetFakeModule(); }

    ModalScript script;
    ScriptedPromptsScope prompts;
};

}  // namespace

TEST_F(VerifyToolExport, TheToolAndTheCardLibrariesLandInTheExportFolder)
{
    // Files this machine does not run: they are handed on as they are.
    const QStringList names{"Veritor2.exe", "HiSecure.dll", "HiCOSPKCS11.dll"};
    for (qsizetype i = 0; i < names.size(); ++i)
        localserver::test::WriteFile(QDir(filesFolder()).filePath(names[i]),
                                     localserver::test::NumberedBytes(150000 + i * 1000));
    QTemporaryDir folder;
    auto wizard = TEvCustomDialog::Create<TestSignature>(nullptr, settingsFor(fakeModulePath()));
    wizard->toolHost = GetHostUrl(server->url(mainPath()).toString());
    QStringList errors;
    EXPECT_TRUE(RunWizard(
        *wizard,
        [&] {
            wizard->cbExport->setChecked(true);
            wizard->cbExportTool->setChecked(true);
            wizard->SetPath(folder.path());
            wizard->Next();
            wizard->Next();
        },
        errors));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files, QDir::Name),
              (QStringList{"HiCOSPKCS11.dll", "HiSecure.dll", "Veritor2.exe"}));
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString path = QDir(folder.path()).filePath(names[i]);
        EXPECT_EQ(ReadTestFile(path), localserver::test::NumberedBytes(150000 + i * 1000))
            << names[i].toStdString();
        EXPECT_FALSE(QFileInfo(path).isExecutable()) << names[i].toStdString();
    }
    EXPECT_TRUE(ModalAnswers::failures().isEmpty());
}
