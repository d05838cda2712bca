#pragma once
// The seeded filings signed as their filings left them, by the demo's cards: the folder
// tests/fixtures/make-tokens fills, whose citizen card is the seeded professional's (王小明),
// whose company card is his company's (12345675) and whose officer card is the authority's
// officer's (陳承辦); each card's folder holds its key (key.pem) and certificate (cert.der), the
// very key the card holds. The seed has stored every application form as the print service made
// it (StoreSeededApplicationForms), so what is signed is what was filed. In one transaction:
//   - every inspection report of the professional that was filed (待簽章, 申報中, 已受理, 已退件;
//     archived or not): the professional's certificate and his signature of every attachment;
//   - those his company signed (with the company, 申報中, 已受理 or 已退件): the company's too;
//   - the accepted ones: the officer's (his certificate, M1ED "Y");
//   - every plan-review and site-inspection case of the professional past the closing signature
//     (已簽章, 待結案, 已結案; archived or not): what his closing signature leaves, his certificate
//     in the case's certificate record and his signature of every attachment in its file record.
// Signatures are the cards': RSA PKCS #1 v1.5 over the SHA-1 digest of the whole file. One line
// per case signed: "KEY STATUS M1+M2 簽章 N 個檔案".
//
//   demo-sign --cards DIR        the admin command (make run runs it on a new database)

#include "localserver/admin.h"

namespace casedesk::localserver {

void SignSeededFilings(Database& database, const QString& cardsFolder, QTextStream& out);

void AddDemoSignatureCommand(AdminCommands& commands);

}  // namespace casedesk::localserver
