#pragma once
// The signatures of an exported folder checked with the openssl command alone, as whoever
// receives the folder can check them: each "NAME.mN.sig" against the file NAME and the
// certificate of its role (m1 "承辦人員.cer", m2 "專技人員.cer", m3 "專業機構.cer"). A card's
// signature is RSA PKCS #1 v1.5 over the SHA-1 digest of the whole file (CKM_SHA1_RSA_PKCS), no
// CMS envelope, so in the folder:
//   openssl x509 -inform DER -in 專技人員.cer -pubkey -noout -out KEY.pem
//   openssl dgst -sha1 -verify KEY.pem -signature NAME.m2.sig NAME        -> "Verified OK"

#include <QList>
#include <QString>

namespace casedesk::test {

struct OpenSslCheck {
    QString signature;    // "01-檢修申報申請書.pdf.m2.sig"
    QString file;         // "01-檢修申報申請書.pdf"
    QString certificate;  // "專技人員.cer"
    bool verified = false;
    QString output;  // what openssl said
};

// Every signature file of the folder, in name order.
QList<OpenSslCheck> VerifyFolderWithOpenSsl(const QString& folder);

}  // namespace casedesk::test
