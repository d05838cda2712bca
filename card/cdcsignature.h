#pragma once
// Card signing: a PIN session with the signing key, any number of signatures in it, and the
// signature certificate in DER form.

#include "card/cdclogin.h"

#include <QByteArray>

class QIODevice;

namespace casedesk::card {

class TCDCSignature : public TCDCLogin {
public:
    using TCDCLogin::TCDCLogin;

    // Card check, validity (their messages shown) and PIN (no PIN messages); the PIN session
    // stays open with the signing key taken. False when the PIN was refused.
    bool BeginSignature(const QByteArray& sPinCode);
    // Signs the whole source and writes the signature to the target from position 0 (the target
    // should be empty). False for an empty source (never sent to the card) or a refused signature,
    // explained with bShowMessage. Throws CardRemovedError when the card went away.
    bool DoMakeSignature(QIODevice& msSource, QIODevice& msTarget, bool bShowMessage = false);
    // Ends the PIN session.
    void EndSignature();
    // Begin, one signature, end.
    bool MakeSignature(QIODevice& msSource, QIODevice& msTarget, const QByteArray& sPinCode);
    // Writes the signature certificate's DER bytes at the stream's position; uses the PIN session
    // when one is open, else opens and closes a session of its own.
    void DoExportSignatureCertificate(QIODevice& msCert);

protected:
    pkcs11::KeyHandle sig_key = nullptr;
};

}  // namespace casedesk::card
