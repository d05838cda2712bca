#pragma once
// One PKCS#11 session on a card, owned: the destructor logs out (when this session logged in)
// and closes it on every path.

#include "platform/pkcs11/pkcs11module.h"
#include "platform/pkcs11/securebytes.h"

#include <QByteArray>

#include <memory>
#include <vector>

namespace casedesk::pkcs11 {

class Certificate;

class TokenSession {
public:
    // Opens a read-only session on the slot's token.
    static CK_RV open(std::shared_ptr<Pkcs11Module> module, CK_SLOT_ID slot,
                      std::shared_ptr<TokenSession>& out);
    ~TokenSession();
    TokenSession(const TokenSession&) = delete;
    TokenSession& operator=(const TokenSession&) = delete;

    CK_FUNCTION_LIST* functions() const { return m_module->functions(); }
    CK_SESSION_HANDLE handle() const { return m_handle; }
    CK_SLOT_ID slot() const { return m_slot; }
    bool loggedIn() const { return m_loggedIn; }

    CK_RV tokenInfo(CK_TOKEN_INFO& info) const;
    // The user login with the PIN, which is wiped afterwards whatever happens. When the token is
    // already logged in (by another session of this process) the PIN is still checked: that
    // login is ended and the user logs in again.
    CK_RV login(SecureBytes& pin);
    // Logs out (when logged in here) and closes; answers the first failure. Later calls do nothing.
    CK_RV close();

    // Every object matching the template.
    CK_RV findObjects(std::vector<CK_ATTRIBUTE> pattern, std::vector<CK_OBJECT_HANDLE>& out) const;
    // One attribute's value.
    CK_RV attribute(CK_OBJECT_HANDLE object, CK_ATTRIBUTE_TYPE type, QByteArray& out) const;
    // The mechanisms of the session's slot.
    CK_RV mechanisms(std::vector<CK_MECHANISM_TYPE>& out) const;

    // The signature certificate found on this card, and its object identifier on the token.
    std::shared_ptr<Certificate> signatureCertificate;
    QByteArray signatureCertificateId;

private:
    TokenSession(std::shared_ptr<Pkcs11Module> module, CK_SLOT_ID slot, CK_SESSION_HANDLE handle);

    std::shared_ptr<Pkcs11Module> m_module;
    CK_SLOT_ID m_slot;
    CK_SESSION_HANDLE m_handle;
    bool m_open = true;
    bool m_loggedIn = false;
};

}  // namespace casedesk::pkcs11
