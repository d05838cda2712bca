#include "platform/pkcs11/tokensession.h"

#include "platform/pkcs11/certificate.h"

namespace casedesk::pkcs11 {

CK_RV TokenSession::open(std::shared_ptr<Pkcs11Module> module, CK_SLOT_ID slot,
                         std::shared_ptr<TokenSession>& out)
{
    CK_SESSION_HANDLE handle = CK_INVALID_HANDLE;
    const CK_RV rv = module->functions()->C_OpenSession(slot, CKF_SERIAL_SESSION, nullptr, nullptr, &handle);
    if (rv != CKR_OK)
        return rv;
    out.reset(new TokenSession(std::move(module), slot, handle));
    return CKR_OK;
}

TokenSession::TokenSession(std::shared_ptr<Pkcs11Module> module, CK_SLOT_ID slot, CK_SESSION_HANDLE handle)
    : m_module(std::move(module)), m_slot(slot), m_handle(handle)
{
}

TokenSession::~TokenSession()
{
    close();
}

CK_RV TokenSession::tokenInfo(CK_TOKEN_INFO& info) const
{
    return functions()->C_GetTokenInfo(m_slot, &info);
}

CK_RV TokenSession::login(SecureBytes& pin)
{
    CK_RV rv = functions()->C_Login(m_handle, CKU_USER, pin.data(), pin.size());
    if (rv == CKR_USER_ALREADY_LOGGED_IN) {
        functions()->C_Logout(m_handle);
        rv = functions()->C_Login(m_handle, CKU_USER, pin.data(), pin.size());
    }
    pin.wipe();
    m_loggedIn = rv == CKR_OK;
    return rv;
}

CK_RV TokenSession::close()
{
    if (!m_open)
        return CKR_OK;
    m_open = false;
    CK_RV first = CKR_OK;
    if (m_loggedIn) {
        m_loggedIn = false;
        const CK_RV rv = functions()->C_Logout(m_handle);
        if (rv != CKR_USER_NOT_LOGGED_IN)
            first = rv;
    }
    const CK_RV rv = functions()->C_CloseSession(m_handle);
    return first != CKR_OK ? first : rv;
}

CK_RV TokenSession::findObjects(std::vector<CK_ATTRIBUTE> pattern, std::vector<CK_OBJECT_HANDLE>& out) const
{
    out.clear();
    CK_RV rv = functions()->C_FindObjectsInit(m_handle, pattern.data(), pattern.size());
    if (rv != CKR_OK)
        return rv;
    CK_OBJECT_HANDLE batch[32];
    for (;;) {
        CK_ULONG found = 0;
        rv = functions()->C_FindObjects(m_handle, batch, 32, &found);
        if (rv != CKR_OK || found == 0)
            break;
        out.insert(out.end(), batch, batch + found);
    }
    const CK_RV finalRv = functions()->C_FindObjectsFinal(m_handle);
    return rv != CKR_OK ? rv : finalRv;
}

CK_RV TokenSession::attribute(CK_OBJECT_HANDLE object, CK_ATTRIBUTE_TYPE type, QByteArray& out) const
{
    CK_ATTRIBUTE query{type, nullptr, 0};
    CK_RV rv = functions()->C_GetAttributeValue(m_handle, object, &query, 1);
    if (rv != CKR_OK)
        return rv;
    if (query.ulValueLen == CK_UNAVAILABLE_INFORMATION)
        return CKR_ATTRIBUTE_TYPE_INVALID;
    out.resize(qsizetype(query.ulValueLen));
    query.pValue = out.data();
    rv = functions()->C_GetAttributeValue(m_handle, object, &query, 1);
    if (rv == CKR_OK)
        out.resize(qsizetype(query.ulValueLen));
    return rv;
}

CK_RV TokenSession::mechanisms(std::vector<CK_MECHANISM_TYPE>& out) const
{
    CK_ULONG count = 0;
    CK_RV rv = functions()->C_GetMechanismList(m_slot, nullptr, &count);
    if (rv != CKR_OK)
        return rv;
    out.resize(count);
    rv = functions()->C_GetMechanismList(m_slot, out.data(), &count);
    out.resize(rv == CKR_OK ? count : 0);
    return rv;
}

}  // namespace casedesk::pkcs11
