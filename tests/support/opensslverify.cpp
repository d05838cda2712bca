#include "tests/support/opensslverify.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace casedesk::test {
namespace {

// Runs openssl in the folder; its exit code and what it wrote.
std::pair<int, QString> OpenSsl(const QString& folder, const QStringList& arguments)
{
    QProcess openssl;
    openssl.setWorkingDirectory(folder);
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"), arguments);
    if (!openssl.waitForFinished(60000))
        return {-1, QStringLiteral("openssl did not finish")};
    return {openssl.exitStatus() == QProcess::NormalExit ? openssl.exitCode() : -1,
            QString::fromUtf8(openssl.readAll()).trimmed()};
}

}  // namespace

QList<OpenSslCheck> VerifyFolderWithOpenSsl(const QString& folder)
{
    static const QRegularExpression signatureName(QStringLiteral("^(.+)\\.m([123])\\.sig$"));
    const QStringList certificates{QStringLiteral("承辦人員.cer"), QStringLiteral("專技人員.cer"),
                                   QStringLiteral("專業機構.cer")};
    QTemporaryDir keys;
    QList<OpenSslCheck> checks;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.sig")}, QDir::Files, QDir::Name)) {
        OpenSslCheck check;
        check.signature = name;
        const QRegularExpressionMatch match = signatureName.match(name);
        if (!match.hasMatch()) {
            check.output = QStringLiteral("not a signature file's name");
            checks.append(check);
            continue;
        }
        check.file = match.captured(1);
        check.certificate = certificates[match.captured(2).toInt() - 1];
        const QString key = keys.filePath(QStringLiteral("m%1.pem").arg(match.captured(2)));
        const auto [keyCode, keyOutput] =
            OpenSsl(folder, {QStringLiteral("x509"), QStringLiteral("-inform"), QStringLiteral("DER"),
                             QStringLiteral("-in"), check.certificate, QStringLiteral("-pubkey"),
                             QStringLiteral("-noout"), QStringLiteral("-out"), key});
        if (keyCode != 0) {
            check.output = keyOutput;
            checks.append(check);
            continue;
        }
        const auto [code, output] =
            OpenSsl(folder, {QStringLiteral("dgst"), QStringLiteral("-sha1"), QStringLiteral("-verify"), key,
                             QStringLiteral("-signature"), name, check.file});
        check.verified = code == 0 && output == QStringLiteral("Verified OK");
        check.output = output;
        checks.append(check);
    }
    return checks;
}

}  // namespace casedesk::test
