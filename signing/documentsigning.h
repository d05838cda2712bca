#pragma once
// One document signed with a card in an open PIN session (card::TCDCSignature::BeginSignature),
// and the signature checked against the card's own signing certificate before anyone stores it.

#include <QByteArray>

namespace casedesk::card {
class TCDCSignature;
}

namespace casedesk::signing {

// The card's signing certificate, DER.
QByteArray ExportCertificate(card::TCDCSignature& card);

// The card's signature of the content (SHA-1 RSA), checked against the certificate; empty when
// the content is empty, the card did not sign it, or the signature does not verify. Throws
// CardRemovedError when the card went away.
QByteArray SignAndVerify(card::TCDCSignature& card, const QByteArray& content,
                         const QByteArray& certificateDer);

}  // namespace casedesk::signing
