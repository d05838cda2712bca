#pragma once
// The seeded inspection reports signed as their filings left them, by the demo's cards: the
// folder tests/fixtures/make-tokens fills, whose citizen card is the seeded professional's
// (王小明), whose company card is his company's (12345675) and whose officer card is the
// authority's officer's (陳承辦); each card's folder holds its key (key.pem) and certificate
// (cert.der), the very key the card holds. In one transaction:
//   - every report of the professional that was filed (待簽章, 申報中, 已受理, 已退件; archived
//     or not): its application form (running number 0) as the print service makes it for the
//     filing (PrintCCM), then the professional's certificate and his signature of every
//     attachment;
//   - those his company signed (with the company, 申報中, 已受理 or 已退件): the company's too;
//   - the accepted ones: the officer's (his certificate, M1ED "Y").
// Signatures are the cards': RSA PKCS #1 v1.5 over the SHA-1 digest of the whole file.
//
//   demo-sign --cards DIR        the admin command (make run runs it on a new database)

#include "localserver/admin.h"

namespace casedesk::localserver {

void SignSeededFilings(Database& database, const QString& cardsFolder, QTextStream& out);

void AddDemoSignatureCommand(AdminCommands& commands);

}  // namespace casedesk::localserver
