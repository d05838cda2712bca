/*
 * Runs the token-making program at most once per test process and answers paths and certificates
 * out of the temporary folder it filled. Make has to run first: until then Folder is empty and a
 * card path begins at the root. Choosing a card only sets an environment variable, so the choice
 * holds for the whole process.
 */
#include "tests/card/softhsmtokens.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <optional>

namespace casedesk::test {
namespace {

struct Cards {
    QTemporaryDir dir;
    QString failure;
};

std::optional<Cards>& cards()
{
    // Lives until the program exits, when QTemporaryDir deletes the folder and the cards in it.
    static std::optional<Cards> c;
    return c;
}

}  // namespace

QString SoftHsmTokens::Make()
{
    // A failed run also leaves the optional filled, so later calls return the same failure text
    // instead of starting the program again.
    if (!cards()) {
        cards().emplace();
        QProcess script;
        script.setProcessChannelMode(QProcess::MergedChannels);
        script.start(QStringLiteral(CASEDESK_MAKE_TOKENS), {cards()->dir.path()});
        const bool finished = script.waitForFinished(120000);
        if (!finished || script.exitStatus() != QProcess::NormalExit || script.exitCode() != 0)
            cards()->failure =
                QStringLiteral("make-tokens failed: ") + QString::fromLocal8Bit(script.readAll());
    }
    return cards()->failure;
}

void SoftHsmTokens::Insert(const char* card)
{
    qputenv("SOFTHSM2_CONF", QFile::encodeName(CardFile(card, "softhsm2.conf")));
}

QString SoftHsmTokens::Folder()
{
    return cards() ? cards()->dir.path() : QString();
}

QString SoftHsmTokens::CardFile(const char* card, const char* file)
{
    return Folder() + u'/' + QLatin1String(card) + u'/' + QLatin1String(file);
}

QString SoftHsmTokens::PutInDemoReader(const char* card)
{
    QProcess script;
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start(QStringLiteral(CASEDESK_DEMO_CARD), {QLatin1String(card), Folder()});
    const bool finished = script.waitForFinished(120000);
    if (!finished || script.exitStatus() != QProcess::NormalExit || script.exitCode() != 0)
        return QStringLiteral("demo-card failed: ") + QString::fromLocal8Bit(script.readAll());
    return QString();
}

void SoftHsmTokens::InsertDemoReader()
{
    Insert("reader");
}

QByteArray SoftHsmTokens::Certificate(const char* card)
{
    QFile f(CardFile(card, "cert.der"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace casedesk::test
