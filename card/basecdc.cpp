#include "card/basecdc.h"

#include "card/carderrors.h"
#include "card/cardprompts.h"
#include "platform/pkcs11/pkcs11module.h"

#include <QFile>
#include <QtDebug>

namespace casedesk::card {

TBaseCDC::TBaseCDC(const CardSettings& settings)
{
    hHiSecure = pkcs11::Pkcs11Module::load(settings.modulePath);
    if (!hHiSecure)
        throw CardMiddlewareMissingError(settings.modulePath);
    if (!settings.invalidKey.isEmpty()) {
        qWarning("card setting %s is not valid", qPrintable(settings.invalidKey));
        throw CardSetupError();
    }
    const QByteArray fileName = QFile::encodeName(settings.modulePath);
    if (const quint32 rc = pkcs11::InitLibrary(fileName.constData(), &p11, settings.rules);
        rc != pkcs11::result::kOk)
        throw CardSetupError(rc);
}

TBaseCDC::~TBaseCDC()
{
    if (p11.module)
        pkcs11::CloseLibrary(&p11);
    hHiSecure.reset();
}

bool TBaseCDC::FindTokenSlot()
{
    quint32 count = quint32(slotID.size());
    if (const quint32 rc = pkcs11::GetSlotID(&p11, slotID.data(), &count); rc != pkcs11::result::kOk)
        RaiseCardError(rc);
    slotIDNum = kNoSlot;
    for (quint32 i = 0; i < count && i < slotID.size(); ++i) {
        if (pkcs11::IsTokenPresent(&p11, slotID[i]) == 1) {
            slotIDNum = int(i);
            break;
        }
    }
    return slotIDNum != kNoSlot;
}

void TBaseCDC::RaiseCardError(quint32 result) const
{
    if (result == pkcs11::result::kCardRemoved)
        throw CardRemovedError(result);
    throw CardError(CardErrorMessage(), result);
}

void TBaseCDC::ShowMessage(const QString& message) const
{
    CardPrompter().showMessage(message);
}

}  // namespace casedesk::card
