#pragma once
// The card middleware binding every card task stands on: loads the PKCS#11 module the settings
// name and sets up the middleware on creation, tears both down when destroyed (which also ends
// any card session still open). Create one object per card task.

#include "card/cardsettings.h"
#include "platform/pkcs11/middleware.h"

#include <QString>

#include <array>
#include <memory>

namespace casedesk::pkcs11 {
class Pkcs11Module;
}

namespace casedesk::card {

class TBaseCDC {
public:
    static constexpr int kNoSlot = 999;

    // Throws CardMiddlewareMissingError when the module cannot be loaded and CardSetupError when
    // it (or the card settings) cannot be set up.
    explicit TBaseCDC(const CardSettings& settings = CardSettings::load());
    virtual ~TBaseCDC();
    TBaseCDC(const TBaseCDC&) = delete;
    TBaseCDC& operator=(const TBaseCDC&) = delete;

    // Takes the first reader holding a card; false when none does. Throws CardError when the
    // readers cannot be listed.
    bool FindTokenSlot();
    // The index of the taken reader in slotID, kNoSlot when none.
    int SlotIDNum() const { return slotIDNum; }

    // Throws the exception for a failed middleware call: CardRemovedError when the card went
    // away, else CardError "無法正常使用憑證管理工具".
    [[noreturn]] void RaiseCardError(quint32 result = 0) const;

protected:
    void ShowMessage(const QString& message) const;
    quint32 takenSlot() const { return slotID[std::size_t(slotIDNum)]; }

    pkcs11::PKCS11 p11;
    std::shared_ptr<pkcs11::Pkcs11Module> hHiSecure;
    std::array<quint32, 10> slotID{};
    int slotIDNum = kNoSlot;
    pkcs11::CertHandle sig_cert = nullptr;
};

}  // namespace casedesk::card
