/*
 * Drives whole case stories through the client's real windows and checks the outcome in the
 * server's database, its command line and the lists. A story opens a module with a card, runs
 * actions, and queues answers with ModalAnswers before the action that opens the dialog, since a
 * modal dialog blocks until it is answered. The record helpers build their SQL from the table and
 * column names in m_records, so plan reviews and site inspections share them. step() marks the
 * stages of a story and stops it at the first stage reached after a failure.
 */
#include "tests/e2e/casescenario.h"

#include "cases/cam_cbm/widgets/caselistform.h"
#include "cases/cam_cbm/widgets/closingsignature.h"
#include "framework/core/programfiles.h"
#include "framework/core/tempfiles.h"
#include "framework/gui/actions.h"
#include "framework/gui/dialogs.h"
#include "framework/gui/editors.h"
#include "framework/gui/reconcileform.h"
#include "framework/gui/repository.h"
#include "localserver/providers/camrmmodule.h"
#include "programs/casedesk/clientwindows.h"
#include "shell/mdibase.h"
#include "cases/workspace/widgets/uploaddialogs.h"
#include "signing/widgets/stagedsignature.h"
#include "tests/platform/pkcs11/testcertificates.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSqlQuery>
#include <QUrl>

#include <iostream>
#include <stdexcept>

namespace casedesk::test {

// The base fixture is set up first and the client's hooks go on top of it. The URL opener holds a
// pointer to this fixture and records each target in opened instead of starting a viewer, so
// TearDown has to take it out again.
void CaseScenario::SetUp()
{
    ClientTest::SetUp();
    InitializeScreenFramework();  // as the program's start: the delete question, the reconcile form
    InstallReconcileErrorWindow();
    RegisterClientWindows();
    TempFiles::instance().viewerGraceMs = 0;
    SetUrlOpener([this](const QUrl& url) {
        opened << (url.isLocalFile() ? url.toLocalFile() : url.toString());
        return true;
    });
}

void CaseScenario::TearDown()
{
    if (HasFailure())  // what the user was shown tells why a step went wrong
        for (const ModalAnswers::Asked& asked : ModalAnswers::asked())
            std::cerr << "shown: " << asked.kind.toStdString() << " " << asked.title.toStdString() << ": "
                      << asked.text.toStdString() << '\n';
    // The main window goes while the opener and the reconcile presenter are still installed, and
    // the base fixture is torn down last, after everything built on it.
    m_step.reset();
    main.reset();
    SetUrlOpener({});
    InstallReconcileFormPresenter(nullptr);
    ClientTest::TearDown();
}

// Throws rather than asserts, because a fatal assertion only returns from the helper it stands in
// and the story would carry on. The exception leaves the whole test body. The location is the
// caller's, so failures point at the story's stage.
void CaseScenario::step(const char* what, std::source_location where)
{
    m_step.reset();
    if (HasFailure())  // each step stands on the one before
        throw std::runtime_error(std::string("the story stops before: ") + what);
    m_step.emplace(where.file_name(), int(where.line()), what);
}

// May be called again within a test to change the card or module: the old main window is destroyed
// before the other card goes in. A failed assertion here only ends this method, so callers check
// the module's form pointer before they use it.
void CaseScenario::openModule(const char* card, MenuEntry entry)
{
    main.reset();
    SoftHsmCards::Insert(card);
    answerLogin();
    main = start();
    ASSERT_TRUE(main && main->UserInfo && ShowMainForm()) << "the login with the card " << card << " failed";
    main->resize(1400, 900);
    main->show();
    QCoreApplication::processEvents();
    QAction* action = main->MenuAction(entry);
    ASSERT_TRUE(action && action->isVisible()) << MenuEntryInfoOf(entry).member;
    action->trigger();
    QCoreApplication::processEvents();
    const QMdiSubWindow* window = main->findChild<QMdiArea*>()->activeSubWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isMaximized()) << "a module window opens maximised";
}

void CaseScenario::run(TevAction* action)
{
    ASSERT_TRUE(action);
    // Refreshes the enabled state from the present data. Triggering a disabled QAction does
    // nothing and reports nothing, so without the check below a step could be skipped unnoticed.
    action->Update();
    ASSERT_TRUE(action->isEnabled()) << action->text().toStdString();
    action->trigger();
}

// Turns an exception from the command into a test failure that doesn't stop the story, and returns
// an empty string then; the next step() ends it.
QString CaseScenario::authority(const QStringList& command)
{
    try {
        return admin(command);
    } catch (const std::exception& e) {
        ADD_FAILURE() << command.join(u' ').toStdString() << ": " << e.what();
    }
    return {};
}

QVariant CaseScenario::value(const QString& sql, const QVariantList& values)
{
    return server->database().scalar(sql, values);
}

// Table and column names can't be bound as SQL parameters, so they are formatted into the text and
// only the key is bound: SELECT STATUS FROM CAM WHERE CAMID = ? for a plan review.
QString CaseScenario::status(const QString& key)
{
    const CaseRecords& r = m_records;
    return value(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(r.status, r.table, r.key), {key})
        .toString();
}

QStringList CaseScenario::history(const QString& key)
{
    const CaseRecords& r = m_records;
    // The times are kept to the second, so entries written within the same second tie; rowid then
    // puts them in the order of insertion.
    QSqlQuery q = server->database().exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %4, rowid")
                                              .arg(r.historyKind, r.history, r.key, r.historyTime),
                                          {key});
    QStringList kinds;
    while (q.next())
        kinds << q.value(0).toString();
    return kinds;
}

void CaseScenario::expectRecords(const QString& key, const QString& expectedStatus,
                                 const QStringList& expectedHistory)
{
    EXPECT_EQ(status(key).toStdString(), expectedStatus.toStdString());
    EXPECT_EQ(history(key).join(u',').toStdString(), expectedHistory.join(u',').toStdString());
}

// SQLite reads dates with dashes only, so the slashes are replaced for the calculation and the
// format puts them back: 2024/05/01 00:30:00 becomes 2024/04/30 23:30:00. Every entry of the case
// moves by the same hour, so their order among themselves stays.
void CaseScenario::ageHistory(const QString& key)
{
    const CaseRecords& r = m_records;
    server->database().exec(QStringLiteral("UPDATE %1 SET %2 = strftime('%Y/%m/%d %H:%M:%S', "
                                           "replace(%2, '/', '-'), '-1 hour') WHERE %3 = ?")
                                .arg(r.history, r.historyTime, r.key),
                            {key});
}

// filesSql must yield the name, the signed bytes and the signature, in that order. Returns how
// many signatures verified; the caller has to compare the count, since a query without rows
// reports no failure here.
int CaseScenario::expectSignedBy(const char* card, const QString& certificateSql, const QString& filesSql,
                                 const QString& key)
{
    const QByteArray certificate = value(certificateSql, {key}).toByteArray();
    EXPECT_EQ(certificate, SoftHsmCards::Certificate(card)) << "the stored certificate is not the card's";
    int verified = 0;
    QSqlQuery q = server->database().exec(filesSql, {key});
    while (q.next()) {
        if (verifySha1Signature(certificate, q.value(1).toByteArray(), q.value(2).toByteArray()))
            ++verified;
        else
            ADD_FAILURE() << "the signature of " << q.value(0).toString().toStdString() << " does not verify";
    }
    return verified;
}

// Queries the list anew, then moves its cursor to the case. rowStatus must be a field of rows, as
// it is read from the row the cursor stands on.
QString CaseScenario::listed(cases::TCaseListForm& list, TBaseGenCDS& rows, data::Field& rowStatus,
                             const QString& key)
{
    list.QueryCases();
    EXPECT_TRUE(rows.Locate(m_records.key, key)) << "the list lacks the case";
    return rowStatus.AsString();
}

void CaseScenario::signClosing(QDialog& dialog, const QString& shotName)
{
    auto* closing = dynamic_cast<camrm::TCaseSign*>(&dialog);
    ASSERT_TRUE(closing) << "not the closing signature: " << dialog.metaObject()->className();
    closing->ReadCardNow();
    closing->PinEdit()->setText(QLatin1String(kPin));
    closing->UpdateFinish();
    if (!shotName.isEmpty())
        shot(dialog, shotName);
    confirm(dialog);
}

// Archiving changes only the table the files are read from; the attachment rows stay where they
// are. With the prefix CAM the join goes to CAMFILES, or to CAMFILESHIS when archived.
QString CaseScenario::twinSignedFiles(const QString& prefix, const QString& fileKey, bool archived)
{
    return QStringLiteral(
               "SELECT A.%1ATTSNAME, F.%1FILE, F.%1M2SIG FROM %1ATTS A JOIN %1FILES%2 F"
               " ON F.%3 = A.%1ATTSGUID WHERE A.%1ID = ?")
        .arg(prefix, archived ? QStringLiteral("HIS") : QString(), fileKey);
}

QString CaseScenario::twinCertificate(const QString& prefix, bool archived)
{
    return QStringLiteral("SELECT %1M2CER FROM %1CER%2 WHERE %1ID = ?")
        .arg(prefix, archived ? QStringLiteral("HIS") : QString());
}

void CaseScenario::shot(QWidget& window, const QString& name)
{
    const QString folder = qEnvironmentVariable("CASEDESK_LIFE_SHOTS");
    if (folder.isEmpty())
        return;
    // A module window sits inside the main window, so the picture is taken of the whole main
    // window; a dialog is taken by itself.
    QWidget* taken = dynamic_cast<TMDIBASE*>(&window) ? main.get() : &window;
    QCoreApplication::processEvents();
    taken->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

QString CaseScenario::writeFile(const QString& name, const QByteArray& content)
{
    QFile file(userFiles.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    // The file is closed, and its content flushed, when the local QFile is destroyed on return, so
    // the caller can read the path at once.
    return file.fileName();
}

void CaseScenario::answerUpload(const QStringList& paths, const QStringList& kinds)
{
    // The lists are captured by value because the answer runs later, when the upload dialog opens
    // and this method has long returned.
    ModalAnswers::setNextAnswer([paths, kinds](QDialog& d) {
        auto* upload = dynamic_cast<TFileUploadWithCodeDialog*>(&d);
        ASSERT_TRUE(upload) << "not the upload dialog: " << d.metaObject()->className();
        upload->AddFiles(paths);
        data::TMemDataSet& rows = upload->cdFiles();
        for (rows.First(); !rows.Eof(); rows.Next()) {
            rows.Edit();
            // RecNo counts from 1 and the list from 0: with the kinds 01 and 03, the second row
            // takes index 1, 03. A row beyond the list gets an empty kind.
            upload->fKindName->setAsString(kinds.value(rows.RecNo() - 1));
            rows.Post();
        }
        confirm(d);
    });
}

// Recomputes the finish action before checking it, since the answers were set by code. If it is
// still disabled, the failure shows the dialog's own hint where it has one.
void CaseScenario::confirm(QDialog& d)
{
    auto* dialog = dynamic_cast<TConfirmDialog*>(&d);
    ASSERT_TRUE(dialog) << "not a confirm dialog: " << d.metaObject()->className();
    dialog->UpdateFinish();
    ASSERT_TRUE(dialog->FinishAction()->isEnabled())
        << d.metaObject()->className() << ": "
        << (dynamic_cast<TAskConfirmDialog*>(&d) ? static_cast<TAskConfirmDialog&>(d).HintMessage()
                                                 : QString())
               .toStdString();
    dialog->FinishAction()->trigger();
}

void CaseScenario::signOnPage(QDialog& dialog, signing::Signer signer, const QString& shotName)
{
    auto* staged = dynamic_cast<TStagedSignature*>(&dialog);
    ASSERT_TRUE(staged) << "not the signing wizard: " << dialog.windowTitle().toStdString();
    TStagedSignature& wizard = *staged;
    // Signers count from 0, pages from spM1 and the edit names from 1: signer 1 belongs on page
    // spM1 + 1 and types into edM2Pass.
    ASSERT_EQ(wizard.ActivePageIndex(), int(signing::spM1) + int(signer));
    wizard.ReadCardNow();
    auto* pin = wizard.findChild<TevTextEdit*>(QStringLiteral("edM%1Pass").arg(int(signer) + 1));
    ASSERT_TRUE(pin);
    pin->setText(QLatin1String(kPin));
    if (!shotName.isEmpty()) {
        wizard.UpdateActions();
        shot(wizard, shotName);
    }
    nextPage(wizard);
}

void CaseScenario::nextPage(QDialog& dialog)
{
    auto* staged = dynamic_cast<TStagedDialog*>(&dialog);
    ASSERT_TRUE(staged) << "not a wizard: " << dialog.windowTitle().toStdString();
    TStagedDialog& wizard = *staged;
    wizard.UpdateActions();
    ASSERT_TRUE(wizard.AcNext->isEnabled()) << wizard.HintMessage().toStdString();
    wizard.bnNext->click();
}

void CaseScenario::setSigning(QDialog& wizard, signing::Signer signer, bool signs)
{
    auto* box = wizard.findChild<QCheckBox*>(QStringLiteral("cbM%1Cer").arg(int(signer) + 1));
    ASSERT_TRUE(box && box->isVisible() && box->isEnabled());
    box->setChecked(signs);
}

// Expects a case already registered, with 掛號 as its only history entry and the given number of
// documents, not counting the application form. The prefix names the tables and, in lower case,
// the commands: CAM gives cam-receive. listed must return the status the list shows at the time of
// the call.
void CaseScenario::twinLifeFromReceiptToArchive(cases::TCaseListForm& list,
                                                const std::function<QString()>& listed, const QString& prefix,
                                                const QString& fileKey, const QString& key, int documents,
                                                const QMetaObject& closingDialog)
{
    const QString command = prefix.toLower() + u'-';
    const QString table = prefix, keyField = prefix + QStringLiteral("ID");

    step("the authority receives the case");
    ageHistory(key);
    authority({command + QStringLiteral("receive"), key, QLatin1String(localserver::seed::kOfficer)});
    expectRecords(key, QStringLiteral("已收件"), {QStringLiteral("掛號"), QStringLiteral("收件")});
    EXPECT_GT(value(QStringLiteral("SELECT %1NUM FROM %1 WHERE %2 = ?").arg(table, keyField), {key}).toInt(),
              0);
    EXPECT_EQ(listed(), QStringLiteral("已收件"));

    step("the authority reviews the documents and asks for the closing signature");
    for (int sequence = 1; sequence <= documents; ++sequence)
        authority(
            {command + QStringLiteral("review"), key, QString::number(sequence), QStringLiteral("已審核")});
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM %1ATTS WHERE %2 = ? AND %1CHK = '已審核'")
                        .arg(table, keyField),
                    {key})
                  .toInt(),
              documents);
    authority({command + QStringLiteral("ask-sign"), key});
    // Grows along with the case. Two documents give 掛號, 收件, 審查, 審查, 待簽章, and each later << appends
    // to this same list, so the following checks expect the earlier entries too.
    QStringList lived = {QStringLiteral("掛號"), QStringLiteral("收件")};
    for (int review = 0; review < documents; ++review)
        lived << QStringLiteral("審查");
    lived << QStringLiteral("待簽章");
    expectRecords(key, QStringLiteral("待簽章"), lived);
    EXPECT_EQ(listed(), QStringLiteral("待簽章"));

    step("the professional's closing signature");
    ageHistory(key);
    ModalAnswers::setNextAnswer([this, &closingDialog, command](QDialog& d) {
        // Compares the meta-objects themselves, so the dialog must be exactly the expected class;
        // a subclass doesn't pass.
        EXPECT_EQ(d.metaObject(), &closingDialog) << d.metaObject()->className();
        signClosing(d, command + QStringLiteral("closing-signature"));
    });
    run(list.ActionOf(QStringLiteral("結案簽章")));
    expectRecords(key, QStringLiteral("已簽章"), lived << QStringLiteral("結案簽章"));
    const int signatures = documents + 1;  // the application form too
    EXPECT_EQ(expectSignedBy("citizen", twinCertificate(prefix, false),
                             twinSignedFiles(prefix, fileKey, false), key),
              signatures);
    EXPECT_EQ(listed(), QStringLiteral("已簽章"));

    step("the authority closes and archives the case");
    authority({command + QStringLiteral("close"), key});
    expectRecords(key, QStringLiteral("已結案"), lived << QStringLiteral("結案"));
    authority({command + QStringLiteral("archive"), key});
    expectRecords(key, QStringLiteral("已結案"), lived << QStringLiteral("歸檔"));
    EXPECT_EQ(
        value(QStringLiteral("SELECT ISHISTORY FROM %1 WHERE %2 = ?").arg(table, keyField), {key}).toInt(),
        1);
    // The live file table must be empty for the case once it is archived, while the archive tables
    // still verify the same number of signatures.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM %1FILES F JOIN %1ATTS A ON F.%3 = A.%1ATTSGUID"
                                   " WHERE A.%2 = ?")
                        .arg(table, keyField, fileKey),
                    {key})
                  .toInt(),
              0);
    EXPECT_EQ(
        expectSignedBy("citizen", twinCertificate(prefix, true), twinSignedFiles(prefix, fileKey, true), key),
        signatures);
    EXPECT_TRUE(authority({command + QStringLiteral("verify"), key})
                    .contains(QStringLiteral("簽章驗證: %1 筆成功, 0 筆失敗").arg(signatures)));
    list.edAllCase->setChecked(true);
    EXPECT_EQ(listed(), QStringLiteral("已結案"));
}

}  // namespace casedesk::test
