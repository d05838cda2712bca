#include "tests/platform/pkcs11/fakecards.h"

#include <openssl/x509v3.h>

namespace casedesk::test {

QString fakeModulePath()
{
    return QStringLiteral(CASEDESK_FAKE_PKCS11);
}

void resetFakeModule()
{
    fake_p11_reset();
}

void addFakeCard(CK_SLOT_ID slot, const QByteArray& certificateDer, const TestKey& key, const QByteArray& id)
{
    fake_p11_add_slot(slot, 1, 1);
    const auto* idBytes = reinterpret_cast<const unsigned char*>(id.constData());
    fake_p11_add_certificate(slot, reinterpret_cast<const unsigned char*>(certificateDer.constData()),
                             CK_ULONG(certificateDer.size()), idBytes, CK_ULONG(id.size()));
    const QByteArray keyDer = key.privateDer();
    fake_p11_add_private_key(slot, reinterpret_cast<const unsigned char*>(keyDer.constData()),
                             CK_ULONG(keyDer.size()), idBytes, CK_ULONG(id.size()));
}

void addFakeCitizenCard(CK_SLOT_ID slot, const char* idNumber, const char* name, const TestKey& key)
{
    CertificateRecipe recipe;
    recipe.subject = {
        {"C", "TW"}, {"CN", QString::fromUtf8(name)}, {"serialNumber", QString::fromUtf8(idNumber)}};
    recipe.directoryAttributes = {{"2.16.886.1.100.2.1", "oid:2.16.886.1.100.3.1.1"}};
    recipe.keyUsage = KU_DIGITAL_SIGNATURE | KU_NON_REPUDIATION;
    addFakeCard(slot, makeCertificate(recipe, key), key);
}

void addEmptyReader(CK_SLOT_ID slot)
{
    fake_p11_add_slot(slot, 0, 0);
}

void addBlankCard(CK_SLOT_ID slot)
{
    fake_p11_add_slot(slot, 1, 0);
}

}  // namespace casedesk::test
