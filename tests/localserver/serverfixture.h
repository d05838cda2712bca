#pragma once
// What the localserver tests share: a fresh server database in a temporary folder, an in-process
// server on an ephemeral port with the client's proxies bound to it, program files with a
// version note, and the text of a PDF.

#include "tests/support/programfiles.h"
#include "localserver/database.h"
#include "localserver/localserver.h"
#include "platform/rpc/httpchannel.h"
#include "platform/rpc/message.h"
#include "services/contracts.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

namespace casedesk::localserver::test {

// The access key the tests' server uses (never the setting's default).
inline constexpr const char* kTestAccessKey = "{0F0E0D0C-0B0A-0908-0706-050403020100}";

// Seeded accounts.
inline constexpr const char16_t* kProfessionalId = u"A123456789";
inline constexpr const char16_t* kProfessionalName = u"王小明";
inline constexpr const char16_t* kCompanyId = u"12345675";

// A fresh, seeded database file in its own temporary folder.
class TempDatabase {
public:
    TempDatabase();
    QString path() const { return m_dir.filePath(QStringLiteral("server.db")); }
    QString folder() const { return m_dir.path(); }
    std::unique_ptr<Database> open() const { return OpenServerDatabase(path()); }

private:
    QTemporaryDir m_dir;
};

// Runs an admin command on the database and answers what it wrote.
QString RunAdmin(Database& database, const QStringList& command);

using casedesk::test::ProgramFileWithVersion;
// Bytes of the size given whose every position differs from its neighbours' (reassembly shows).
QByteArray NumberedBytes(qsizetype size);
void WriteFile(const QString& path, const QByteArray& bytes);

// Posts bytes to the URL with QNetworkAccessManager; answers the HTTP status and body.
std::pair<int, QByteArray> PostBytes(const QUrl& url, const QByteArray& body);
// Writes raw bytes to a server's port (in this thread, so through an event loop) and answers the
// first `count` answers it reads back (each a head and a body of its Content-Length), or what
// came before the server closed or five seconds passed. The pieces are written one after the
// other, each gapMs after the one before.
QByteArray RawExchangeInPieces(quint16 port, const QList<QByteArray>& pieces, int count, int gapMs = 50);
QByteArray RawExchange(quint16 port, const QByteArray& bytes, int count = 1);
// The bytes one by one.
QList<QByteArray> BytePieces(const QByteArray& bytes);
// The first line of an answer, without its line end.
QByteArray StatusLine(const QByteArray& answer);
// Runs the event loop until done() or the time is up; answers done().
bool WaitUntil(const std::function<bool()>& done, int maxMs = 5000);

// The text pdftotext reads from the PDF; fonts: the font names pdffonts lists.
QString PdfText(const QByteArray& pdf);
QString PdfFonts(const QByteArray& pdf);

// An in-process server with the test keys, its update folder, and client channels bound to it.
class ServerTest : public ::testing::Test {
protected:
    ServerTest();
    ~ServerTest() override;

    QString mainPath() const;
    // A channel to an application server path (sealed with the test keys).
    std::unique_ptr<rpc::HttpChannel> channelTo(const QString& path) const;
    // The update service's channel (plain).
    std::unique_ptr<rpc::HttpChannel> updateChannel() const;
    QString filesFolder() const { return filesDir.path(); }

    // Logs the message in as the seeded professional on the main channel.
    void loginProfessional();

    ServiceContracts contracts;
    TempDatabase db;
    QTemporaryDir filesDir;
    std::unique_ptr<LocalServer> server;
    std::unique_ptr<rpc::HttpChannel> main;
    rpc::BinMessage message;
};

}  // namespace casedesk::localserver::test
