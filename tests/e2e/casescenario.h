#pragma once
// What the whole-life scenarios of the case kinds share. A scenario tells a case's story in
// steps: the user works in the client's own windows (logged in with a SoftHSM test card, the
// main menu as the program registers it, modal windows answered through the modal seam) and the
// authority answers through the server's admin commands. After each step the scenario checks the
// server's records (status, history, files, signatures checked with OpenSSL against the stored
// certificate) and what the client's list shows. With CASEDESK_LIFE_SHOTS set, the windows are
// also saved as pictures along the way.

#include "tests/e2e/clientfixture.h"

#include "shell/usermenus.h"
#include "signing/signers.h"

#include <QDialog>
#include <QTemporaryDir>
#include <QVariant>

#include <functional>
#include <optional>
#include <source_location>

namespace casedesk {
class TBaseGenCDS;
class TevAction;
namespace data {
class Field;
}
namespace cases {
class TCaseListForm;
}
}  // namespace casedesk

namespace casedesk::test {

// Where a case kind keeps its records on the server.
struct CaseRecords {
    QString table;        // "CAM"
    QString key;          // "CAMID"
    QString status;       // "STATUS"
    QString history;      // "CAMHISTORY"
    QString historyTime;  // "HDATE"
    QString historyKind;  // "HKIND"
};

class CaseScenario : public ClientTest {
protected:
    explicit CaseScenario(CaseRecords records) : m_records(std::move(records)) {}
    void SetUp() override;
    void TearDown() override;

    // The story's next step: a failure from here on names it.
    void step(const char* what, std::source_location where = std::source_location::current());

    // Logs in with the test card (the earlier main window ends first), shows the main window and
    // clicks the main menu's entry: its window shows, maximised.
    void openModule(const char* card, MenuEntry entry);
    // Runs the action as its button does: only while its rule enables it.
    static void run(TevAction* action);

    // The authority's admin command; its output. A refusal fails the scenario.
    QString authority(const QStringList& command);

    // The first value of the query on the server's database.
    QVariant value(const QString& sql, const QVariantList& values);
    // The case's status and its history rows' kinds, oldest first.
    QString status(const QString& key);
    QStringList history(const QString& key);
    // Both at once, as the step left them.
    void expectRecords(const QString& key, const QString& status, const QStringList& history);
    // The server's history rows come at the first free second: the client's next rows come after
    // them only once the case's history lies in the past (an hour back).
    void ageHistory(const QString& key);

    // Every row of sql (bound to key) is a signed file: name, content, signature. Each signature
    // is checked with OpenSSL against the certificate (DER) the sql of certificate gives, which
    // must be the card's. Answers how many verified; each failure is reported by name.
    int expectSignedBy(const char* card, const QString& certificateSql, const QString& filesSql,
                       const QString& key);

    // The twins (plan review, site inspection) ----------------------------------------------------
    // The list window's list (rows, with its status field) read again, standing on the case: the
    // status it shows.
    QString listed(cases::TCaseListForm& list, TBaseGenCDS& rows, data::Field& rowStatus, const QString& key);
    // The closing signature's dialog: the card read, its PIN typed, confirmed (taken as a picture
    // when named).
    void signClosing(QDialog& dialog, const QString& shotName = {});
    // For expectSignedBy: every attachment of a twin's case (prefix "CAM", its content keyed by
    // fileKey) with its content and the professional's signature, and the case's certificate; live
    // or archived.
    static QString twinSignedFiles(const QString& prefix, const QString& fileKey, bool archived);
    static QString twinCertificate(const QString& prefix, bool archived);
    // The rest of a twin's life once the professional has registered the case, checked at every
    // step: the authority receives it, reviews its documents (sequences 1 to documents) and asks
    // for the closing signature; the professional signs the closing in the list window (with
    // closingDialog, its application form and every document signed and verified); the authority
    // closes and archives it (the archived signatures verified again, and by the admin's verify).
    // listed answers the list window's status of the case.
    void twinLifeFromReceiptToArchive(cases::TCaseListForm& list, const std::function<QString()>& listed,
                                      const QString& prefix, const QString& fileKey, const QString& key,
                                      int documents, const QMetaObject& closingDialog);

    // A picture of the window as it shows now, for a look by eye: saved as NAME.png in the folder
    // CASEDESK_LIFE_SHOTS names (nothing without it). For a module window the main window is taken.
    void shot(QWidget& window, const QString& name);

    // A file of the user's to upload.
    QString writeFile(const QString& name, const QByteArray& content);
    // The next upload dialog with attachment kinds (TFileUploadWithCodeDialog) picks the files
    // and gives each its kind, in order, and is confirmed.
    static void answerUpload(const QStringList& paths, const QStringList& kinds);

    // A confirm dialog confirmed, once its checks allow it.
    static void confirm(QDialog& dialog);

    // The staged signing wizard on the signer's page: the card read, its PIN typed (the page
    // taken as a picture when named), on to the next page (signing as that signer).
    void signOnPage(QDialog& wizard, signing::Signer signer, const QString& shotName = {});
    // The staged wizard's next page, once its checks allow it.
    static void nextPage(QDialog& wizard);
    // The wizard's box of whether the signer signs now (its settings page).
    static void setSigning(QDialog& wizard, signing::Signer signer, bool signs);

    std::unique_ptr<TMainForm> main;
    QStringList opened;  // files and pages handed to the default program
    QTemporaryDir userFiles;

private:
    CaseRecords m_records;
    std::optional<testing::ScopedTrace> m_step;
};

}  // namespace casedesk::test
