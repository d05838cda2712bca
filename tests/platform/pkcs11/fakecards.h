#pragma once
// Readers and cards of the fake PKCS#11 module, set up in one call per card.

#include "tests/platform/pkcs11/fakecontrol.h"
#include "tests/platform/pkcs11/testcertificates.h"

#include <QString>

namespace casedesk::test {

// The fake module's file, for InitLibrary and the card settings.
QString fakeModulePath();

// Forgets every reader and card; then adds one reader per call below.
void resetFakeModule();
// A reader with a card holding the certificate and its key (same object identifier).
void addFakeCard(CK_SLOT_ID slot, const QByteArray& certificateDer, const TestKey& key,
                 const QByteArray& id = QByteArray("\x01", 1));
// A reader with a citizen card (signature and non-repudiation key usage) of that person.
void addFakeCitizenCard(CK_SLOT_ID slot, const char* idNumber, const char* name, const TestKey& key);
// A reader without a card, or with a blank card.
void addEmptyReader(CK_SLOT_ID slot);
void addBlankCard(CK_SLOT_ID slot);

}  // namespace casedesk::test
