#include "card/cdcsignature.h"

#include "card/carderrors.h"

#include <QBuffer>
#include <QIODevice>

#include <limits>
#include <vector>

namespace casedesk::card {

using namespace pkcs11;

bool TCDCSignature::BeginSignature(const QByteArray& sPinCode)
{
    if (!VerifyUserPIN(sPinCode, false, false))
        return false;
    if (const quint32 rc = GetSignatureKey(&p11, &sig_key); rc != result::kOk)
        RaiseCardError(rc);
    return true;
}

bool TCDCSignature::DoMakeSignature(QIODevice& msSource, QIODevice& msTarget, bool bShowMessage)
{
    if (msSource.size() == 0) {
        if (bShowMessage)
            ShowMessage(EmptySourceMessage());
        return false;
    }
    msSource.seek(0);
    msTarget.seek(0);
    QByteArray data;
    if (auto* buffer = qobject_cast<QBuffer*>(&msSource)) {  // memory streams are read without a copy
        data = buffer->data();
        buffer->seek(buffer->size());
    } else {
        data = msSource.readAll();
    }
    quint32 rc = result::kBadArguments;
    std::vector<quint8> signature(1024);
    quint32 length = quint32(signature.size());
    if (!data.isEmpty() && quint64(data.size()) <= std::numeric_limits<quint32>::max()) {
        const auto* bytes = reinterpret_cast<const quint8*>(data.constData());
        const auto size = quint32(data.size());
        rc = BasicSign(kMechanismSha1RsaPkcs, bytes, size, sig_key, signature.data(), &length);
        if (rc == result::kBufferTooSmall && length > signature.size()) {  // keys beyond 8192 bits
            signature.resize(length);
            rc = BasicSign(kMechanismSha1RsaPkcs, bytes, size, sig_key, signature.data(), &length);
        }
    }
    if (rc == result::kCardRemoved)
        RaiseCardError(rc);
    if (rc == result::kOk &&
        msTarget.write(reinterpret_cast<const char*>(signature.data()), qint64(length)) == qint64(length))
        return true;
    if (bShowMessage)
        ShowMessage(SignatureFailedMessage());
    return false;
}

void TCDCSignature::EndSignature()
{
    sig_key = nullptr;
    if (const quint32 rc = LogoutToken(&p11); rc != result::kOk)
        RaiseCardError(rc);
}

bool TCDCSignature::MakeSignature(QIODevice& msSource, QIODevice& msTarget, const QByteArray& sPinCode)
{
    if (!BeginSignature(sPinCode))
        return false;
    bool signedOk = false;
    try {
        signedOk = DoMakeSignature(msSource, msTarget, false);
    } catch (...) {
        sig_key = nullptr;
        LogoutToken(&p11);
        throw;
    }
    EndSignature();
    return signedOk;
}

void TCDCSignature::DoExportSignatureCertificate(QIODevice& msCert)
{
    if (!FindTokenSlot())
        RaiseCardError();
    quint32 status = 0;
    const quint32 login = LoginToken(&p11, takenSlot(), nullptr, &status);
    if (login != result::kOk && login != result::kSessionExists)
        RaiseCardError(login);
    const bool ownSession = login == result::kOk;
    CertHandle cert = nullptr;
    try {
        if (const quint32 rc = GetSignatureCert(&p11, &cert); rc != result::kOk)
            RaiseCardError(rc);
        if (!cert)
            RaiseCardError(result::kNotFound);
        const QByteArray der = ReadItem([cert](quint8* b, quint32* n) { return Cert2DER(cert, b, n); }, 4096);
        if (msCert.write(der) != der.size())
            RaiseCardError();
        const quint32 rc = FreeCert(cert);
        cert = nullptr;
        if (rc != result::kOk)
            RaiseCardError(rc);
    } catch (...) {
        if (cert)
            FreeCert(cert);
        if (ownSession)
            LogoutToken(&p11);
        throw;
    }
    if (ownSession)
        if (const quint32 rc = LogoutToken(&p11); rc != result::kOk)
            RaiseCardError(rc);
}

}  // namespace casedesk::card
