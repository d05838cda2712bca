#include "tests/platform/pkcs11/fakecards.h"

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

void addEmptyReader(CK_SLOT_ID slot)
{
    fake_p11_add_slot(slot, 0, 0);
}

void addBlankCard(CK_SLOT_ID slot)
{
    fake_p11_add_slot(slot, 1, 0);
}

}  // namespace casedesk::test
