#include "signing/documentsigning.h"

#include "card/cdcsignature.h"
#include "platform/pkcs11/certificate.h"

#include <QBuffer>

namespace casedesk::signing {

QByteArray ExportCertificate(card::TCDCSignature& card)
{
    QBuffer exported;
    exported.open(QIODevice::ReadWrite);
    card.DoExportSignatureCertificate(exported);
    return exported.data();
}

QByteArray SignAndVerify(card::TCDCSignature& card, const QByteArray& content,
                         const QByteArray& certificateDer)
{
    const std::unique_ptr<pkcs11::Certificate> certificate = pkcs11::Certificate::fromDer(certificateDer);
    if (!certificate || content.isEmpty())
        return QByteArray();
    QByteArray source = content;
    QBuffer input(&source);
    input.open(QIODevice::ReadOnly);
    QBuffer signature;
    signature.open(QIODevice::ReadWrite);
    if (!card.DoMakeSignature(input, signature) ||
        !certificate->verifiesSha1RsaSignature(content, signature.data()))
        return QByteArray();
    return signature.data();
}

}  // namespace casedesk::signing
