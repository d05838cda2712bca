// A small PKCS#11 module for the tests: readers and cards that the tests set up through the
// control functions of fakecontrol.h, with what SoftHSM cannot show: PIN tries counting down to a
// lock, cards pulled out mid-session, several readers, failing calls.

#include "tests/platform/pkcs11/fakecontrol.h"

#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using Bytes = std::vector<unsigned char>;

struct KeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};

struct Object {
    CK_OBJECT_HANDLE handle;
    CK_OBJECT_CLASS objectClass;
    Bytes value;  // certificate DER
    Bytes id;
    Bytes modulus;
    std::shared_ptr<EVP_PKEY> key;
    bool isPrivate() const { return objectClass == CKO_PRIVATE_KEY; }
};

struct Token {
    bool initialized = true;
    std::string pin = "123456";
    int maxTries = 3;
    int triesLeft = 3;
    CK_ULONG minPin = 4;
    CK_ULONG maxPin = 8;
    std::vector<Object> objects;
    std::vector<CK_MECHANISM_TYPE> mechanisms{CKM_RSA_PKCS, CKM_SHA1_RSA_PKCS};
    bool loggedIn = false;
    int loginAttempts = 0;
};

struct Slot {
    CK_SLOT_ID id;
    bool present;
    unsigned generation = 0;
    Token token;
};

struct Session {
    CK_SLOT_ID slot;
    unsigned generation;
    std::vector<CK_OBJECT_HANDLE> found;
    std::size_t next = 0;
    bool finding = false;
    bool signing = false;
    CK_MECHANISM_TYPE mechanism = 0;
    CK_OBJECT_HANDLE key = 0;
};

struct State {
    std::recursive_mutex mutex;
    bool initialized = false;
    int initializeCalls = 0;
    int finalizeCalls = 0;
    int signCalls = 0;
    int sessionOpens = 0;
    std::vector<Slot> slots;
    std::map<CK_SESSION_HANDLE, Session> sessions;
    CK_SESSION_HANDLE nextSession = 1;
    CK_OBJECT_HANDLE nextObject = 100;
    std::map<std::string, CK_RV> failures;
    std::string removeOn;
    CK_SLOT_ID removeSlot = 0;
};

State& state()
{
    static State s;
    return s;
}

Slot* slotOf(CK_SLOT_ID id)
{
    for (Slot& slot : state().slots)
        if (slot.id == id)
            return &slot;
    return nullptr;
}

void removeCard(Slot& slot)
{
    slot.present = false;
    ++slot.generation;
    slot.token.loggedIn = false;
}

// What every entry point does first: the injected failure or removal, the initialisation check.
CK_RV enter(const char* function)
{
    State& s = state();
    if (auto it = s.failures.find(function); it != s.failures.end()) {
        const CK_RV rv = it->second;
        s.failures.erase(it);
        return rv;
    }
    if (s.removeOn == function) {
        s.removeOn.clear();
        if (Slot* slot = slotOf(s.removeSlot))
            removeCard(*slot);
    }
    return s.initialized ? CKR_OK : CKR_CRYPTOKI_NOT_INITIALIZED;
}

CK_RV sessionOf(CK_SESSION_HANDLE handle, Session*& session, Slot*& slot)
{
    auto it = state().sessions.find(handle);
    if (it == state().sessions.end())
        return CKR_SESSION_HANDLE_INVALID;
    session = &it->second;
    slot = slotOf(session->slot);
    if (!slot || !slot->present || slot->generation != session->generation)
        return CKR_DEVICE_REMOVED;
    return CKR_OK;
}

Object* objectOf(Token& token, CK_OBJECT_HANDLE handle)
{
    for (Object& object : token.objects)
        if (object.handle == handle)
            return &object;
    return nullptr;
}

template <class T>
Bytes bytesOf(const T& value)
{
    Bytes b(sizeof(T));
    std::memcpy(b.data(), &value, sizeof(T));
    return b;
}

bool attributeOf(const Object& object, CK_ATTRIBUTE_TYPE type, Bytes& out)
{
    const CK_BBOOL yes = CK_TRUE;
    switch (type) {
        case CKA_CLASS:
            out = bytesOf(object.objectClass);
            return true;
        case CKA_ID:
            out = object.id;
            return true;
        case CKA_TOKEN:
            out = bytesOf(yes);
            return true;
        case CKA_PRIVATE:
            out = bytesOf(CK_BBOOL(object.isPrivate() ? CK_TRUE : CK_FALSE));
            return true;
    }
    if (object.objectClass == CKO_CERTIFICATE) {
        if (type == CKA_CERTIFICATE_TYPE) {
            out = bytesOf(CK_CERTIFICATE_TYPE(CKC_X_509));
            return true;
        }
        if (type == CKA_VALUE) {
            out = object.value;
            return true;
        }
    } else {
        if (type == CKA_KEY_TYPE) {
            out = bytesOf(CK_KEY_TYPE(CKK_RSA));
            return true;
        }
        if (type == CKA_MODULUS) {
            out = object.modulus;
            return true;
        }
        if (type == CKA_SIGN) {
            out = bytesOf(yes);
            return true;
        }
    }
    return false;
}

CK_FLAGS tokenFlags(const Token& token)
{
    CK_FLAGS flags = CKF_LOGIN_REQUIRED | CKF_USER_PIN_INITIALIZED;
    if (token.initialized)
        flags |= CKF_TOKEN_INITIALIZED;
    if (token.triesLeft <= 0)
        return flags | CKF_USER_PIN_LOCKED;
    if (token.triesLeft < token.maxTries)
        flags |= CKF_USER_PIN_COUNT_LOW;
    if (token.triesLeft == 1)
        flags |= CKF_USER_PIN_FINAL_TRY;
    return flags;
}

void padded(unsigned char* field, std::size_t size, const char* text)
{
    std::memset(field, ' ', size);
    std::memcpy(field, text, std::min(size, std::strlen(text)));
}

#define LOCKED std::lock_guard<std::recursive_mutex> lock(state().mutex)
#define ENTER(name)                           \
    LOCKED;                                   \
    if (CK_RV rv = enter(name); rv != CKR_OK) \
    return rv

CK_RV fakeInitialize(CK_VOID_PTR)
{
    LOCKED;
    State& s = state();
    if (auto it = s.failures.find("C_Initialize"); it != s.failures.end()) {
        const CK_RV rv = it->second;
        s.failures.erase(it);
        return rv;
    }
    if (s.initialized)
        return CKR_CRYPTOKI_ALREADY_INITIALIZED;
    s.initialized = true;
    ++s.initializeCalls;
    return CKR_OK;
}

CK_RV fakeFinalize(CK_VOID_PTR)
{
    ENTER("C_Finalize");
    State& s = state();
    s.initialized = false;
    ++s.finalizeCalls;
    s.sessions.clear();
    for (Slot& slot : s.slots)
        slot.token.loggedIn = false;
    return CKR_OK;
}

CK_RV fakeGetInfo(CK_INFO_PTR info)
{
    ENTER("C_GetInfo");
    std::memset(info, 0, sizeof *info);
    info->cryptokiVersion = {2, 40};
    padded(info->manufacturerID, sizeof info->manufacturerID, "casedesk tests");
    padded(info->libraryDescription, sizeof info->libraryDescription, "fake card module");
    return CKR_OK;
}

CK_RV fakeGetSlotList(CK_BBOOL tokenPresent, CK_SLOT_ID_PTR list, CK_ULONG_PTR count)
{
    ENTER("C_GetSlotList");
    std::vector<CK_SLOT_ID> ids;
    for (const Slot& slot : state().slots)
        if (!tokenPresent || slot.present)
            ids.push_back(slot.id);
    if (!list) {
        *count = ids.size();
        return CKR_OK;
    }
    if (*count < ids.size()) {
        *count = ids.size();
        return CKR_BUFFER_TOO_SMALL;
    }
    std::copy(ids.begin(), ids.end(), list);
    *count = ids.size();
    return CKR_OK;
}

CK_RV fakeGetSlotInfo(CK_SLOT_ID id, CK_SLOT_INFO_PTR info)
{
    ENTER("C_GetSlotInfo");
    Slot* slot = slotOf(id);
    if (!slot)
        return CKR_SLOT_ID_INVALID;
    std::memset(info, 0, sizeof *info);
    padded(info->slotDescription, sizeof info->slotDescription, "fake reader");
    padded(info->manufacturerID, sizeof info->manufacturerID, "casedesk tests");
    info->flags = CKF_REMOVABLE_DEVICE | CKF_HW_SLOT | (slot->present ? CKF_TOKEN_PRESENT : 0);
    return CKR_OK;
}

CK_RV fakeGetTokenInfo(CK_SLOT_ID id, CK_TOKEN_INFO_PTR info)
{
    ENTER("C_GetTokenInfo");
    Slot* slot = slotOf(id);
    if (!slot)
        return CKR_SLOT_ID_INVALID;
    if (!slot->present)
        return CKR_TOKEN_NOT_PRESENT;
    std::memset(info, 0, sizeof *info);
    padded(info->label, sizeof info->label, "fake card");
    padded(info->manufacturerID, sizeof info->manufacturerID, "casedesk tests");
    padded(info->model, sizeof info->model, "fake");
    padded(info->serialNumber, sizeof info->serialNumber, "0001");
    info->flags = tokenFlags(slot->token);
    info->ulMinPinLen = slot->token.minPin;
    info->ulMaxPinLen = slot->token.maxPin;
    info->ulMaxSessionCount = CK_EFFECTIVELY_INFINITE;
    return CKR_OK;
}

CK_RV fakeGetMechanismList(CK_SLOT_ID id, CK_MECHANISM_TYPE_PTR list, CK_ULONG_PTR count)
{
    ENTER("C_GetMechanismList");
    Slot* slot = slotOf(id);
    if (!slot)
        return CKR_SLOT_ID_INVALID;
    if (!slot->present)
        return CKR_TOKEN_NOT_PRESENT;
    const auto& mechanisms = slot->token.mechanisms;
    if (!list) {
        *count = mechanisms.size();
        return CKR_OK;
    }
    if (*count < mechanisms.size()) {
        *count = mechanisms.size();
        return CKR_BUFFER_TOO_SMALL;
    }
    std::copy(mechanisms.begin(), mechanisms.end(), list);
    *count = mechanisms.size();
    return CKR_OK;
}

CK_RV fakeOpenSession(CK_SLOT_ID id, CK_FLAGS flags, CK_VOID_PTR, CK_NOTIFY, CK_SESSION_HANDLE_PTR handle)
{
    ENTER("C_OpenSession");
    if (!(flags & CKF_SERIAL_SESSION))
        return CKR_SESSION_PARALLEL_NOT_SUPPORTED;
    Slot* slot = slotOf(id);
    if (!slot)
        return CKR_SLOT_ID_INVALID;
    if (!slot->present)
        return CKR_TOKEN_NOT_PRESENT;
    if (!slot->token.initialized)
        return CKR_TOKEN_NOT_RECOGNIZED;
    ++state().sessionOpens;
    *handle = state().nextSession++;
    state().sessions[*handle] = Session{id, slot->generation, {}, 0, false, false, 0, 0};
    return CKR_OK;
}

CK_RV fakeCloseSession(CK_SESSION_HANDLE handle)
{
    LOCKED;
    const CK_RV entered = enter("C_CloseSession");  // an injected failure still closes the session
    if (entered == CKR_CRYPTOKI_NOT_INITIALIZED)
        return entered;
    Session* session;
    Slot* slot;
    CK_RV rv = sessionOf(handle, session, slot);
    if (rv == CKR_SESSION_HANDLE_INVALID)
        return rv;
    if (entered != CKR_OK)
        rv = entered;
    const CK_SLOT_ID id = session->slot;
    state().sessions.erase(handle);
    const bool others = std::any_of(state().sessions.begin(), state().sessions.end(),
                                    [id](const auto& entry) { return entry.second.slot == id; });
    if (!others)
        if (Slot* s = slotOf(id))
            s->token.loggedIn = false;
    return rv;
}

CK_RV fakeCloseAllSessions(CK_SLOT_ID id)
{
    ENTER("C_CloseAllSessions");
    std::erase_if(state().sessions, [id](const auto& entry) { return entry.second.slot == id; });
    if (Slot* slot = slotOf(id))
        slot->token.loggedIn = false;
    return CKR_OK;
}

CK_RV fakeLogin(CK_SESSION_HANDLE handle, CK_USER_TYPE user, CK_UTF8CHAR_PTR pin, CK_ULONG length)
{
    ENTER("C_Login");
    Session* session;
    Slot* slot;
    if (CK_RV rv = sessionOf(handle, session, slot); rv != CKR_OK)
        return rv;
    if (user != CKU_USER)
        return CKR_USER_TYPE_INVALID;
    Token& token = slot->token;
    if (token.triesLeft <= 0)
        return CKR_PIN_LOCKED;
    if (token.loggedIn)
        return CKR_USER_ALREADY_LOGGED_IN;
    // No length check here: the card's limits are only reported (C_GetTokenInfo), so a PIN of
    // the wrong length that reaches the card shows that the binding failed to refuse it.
    ++token.loginAttempts;
    if (std::string(reinterpret_cast<const char*>(pin), length) != token.pin) {
        --token.triesLeft;
        return CKR_PIN_INCORRECT;
    }
    token.triesLeft = token.maxTries;
    token.loggedIn = true;
    return CKR_OK;
}

CK_RV fakeLogout(CK_SESSION_HANDLE handle)
{
    ENTER("C_Logout");
    Session* session;
    Slot* slot;
    if (CK_RV rv = sessionOf(handle, session, slot); rv != CKR_OK)
        return rv;
    if (!slot->token.loggedIn)
        return CKR_USER_NOT_LOGGED_IN;
    slot->token.loggedIn = false;
    return CKR_OK;
}

CK_RV fakeGetAttributeValue(CK_SESSION_HANDLE handle, CK_OBJECT_HANDLE objectHandle, CK_ATTRIBUTE_PTR pattern,
                            CK_ULONG count)
{
    ENTER("C_GetAttributeValue");
    Session* session;
    Slot* slot;
    if (CK_RV rv = sessionOf(handle, session, slot); rv != CKR_OK)
        return rv;
    Object* object = objectOf(slot->token, objectHandle);
    if (!object || (object->isPrivate() && !slot->token.loggedIn))
        return CKR_OBJECT_HANDLE_INVALID;
    CK_RV result = CKR_OK;
    for (CK_ULONG i = 0; i < count; ++i) {
        Bytes value;
        if (!attributeOf(*object, pattern[i].type, value)) {
            pattern[i].ulValueLen = CK_UNAVAILABLE_INFORMATION;
            result = CKR_ATTRIBUTE_TYPE_INVALID;
        } else if (!pattern[i].pValue) {
            pattern[i].ulValueLen = value.size();
        } else if (pattern[i].ulValueLen < value.size()) {
            pattern[i].ulValueLen = CK_UNAVAILABLE_INFORMATION;
            result = CKR_BUFFER_TOO_SMALL;
        } else {
            std::memcpy(pattern[i].pValue, value.data(), value.size());
            pattern[i].ulValueLen = value.size();
        }
    }
    return result;
}

CK_RV fakeFindObjectsInit(CK_SESSION_HANDLE handle, CK_ATTRIBUTE_PTR pattern, CK_ULONG count)
{
    ENTER("C_FindObjectsInit");
    Session* session;
    Slot* slot;
    if (CK_RV rv = sessionOf(handle, session, slot); rv != CKR_OK)
        return rv;
    if (session->finding)
        return CKR_OPERATION_ACTIVE;
    session->found.clear();
    session->next = 0;
    for (const Object& object : slot->token.objects) {
        if (object.isPrivate() && !slot->token.loggedIn)
            continue;
        bool matches = true;
        for (CK_ULONG i = 0; i < count && matches; ++i) {
            Bytes value;
            matches = attributeOf(object, pattern[i].type, value) && value.size() == pattern[i].ulValueLen &&
                      std::memcmp(value.data(), pattern[i].pValue, value.size()) == 0;
        }
        if (matches)
            session->found.push_back(object.handle);
    }
    session->finding = true;
    return CKR_OK;
}

CK_RV fakeFindObjects(CK_SESSION_HANDLE handle, CK_OBJECT_HANDLE_PTR objects, CK_ULONG max,
                      CK_ULONG_PTR count)
{
    ENTER("C_FindObjects");
    Session* session;
    Slot* slot;
    if (CK_RV rv = sessionOf(handle, session, slot); rv != CKR_OK)
        return rv;
    if (!session->finding)
        return CKR_OPERATION_NOT_INITIALIZED;
    *count = 0;
    while (*count < max && session->next < session->found.size())
        objects[(*count)++] = session->found[session->next++];
    return CKR_OK;
}

CK_RV fakeFindObjectsFinal(CK_SESSION_HANDLE handle)
{
    ENTER("C_FindObjectsFinal");
    Session* session;
    Slot* slot;
    if (CK_RV rv = sessionOf(handle, session, slot); rv != CKR_OK)
        return rv;
    if (!session->finding)
        return CKR_OPERATION_NOT_INITIALIZED;
    session->finding = false;
    return CKR_OK;
}

CK_RV fakeSignInit(CK_SESSION_HANDLE handle, CK_MECHANISM_PTR mechanism, CK_OBJECT_HANDLE key)
{
    ENTER("C_SignInit");
    Session* session;
    Slot* slot;
    if (CK_RV rv = sessionOf(handle, session, slot); rv != CKR_OK)
        return rv;
    if (session->signing)
        return CKR_OPERATION_ACTIVE;
    if (!slot->token.loggedIn)
        return CKR_USER_NOT_LOGGED_IN;
    const auto& mechanisms = slot->token.mechanisms;
    if (std::find(mechanisms.begin(), mechanisms.end(), mechanism->mechanism) == mechanisms.end())
        return CKR_MECHANISM_INVALID;
    Object* object = objectOf(slot->token, key);
    if (!object || !object->isPrivate())
        return CKR_KEY_HANDLE_INVALID;
    session->signing = true;
    session->mechanism = mechanism->mechanism;
    session->key = key;
    return CKR_OK;
}

CK_RV fakeSign(CK_SESSION_HANDLE handle, CK_BYTE_PTR data, CK_ULONG length, CK_BYTE_PTR signature,
               CK_ULONG_PTR signatureLength)
{
    LOCKED;
    Session* session;
    Slot* slot;
    const CK_RV found = sessionOf(handle, session, slot);
    if (CK_RV rv = enter("C_Sign"); rv != CKR_OK) {
        if (found == CKR_OK)
            session->signing = false;  // a failed C_Sign ends the operation
        return rv;
    }
    if (found != CKR_OK)
        return found;
    if (!session->signing)
        return CKR_OPERATION_NOT_INITIALIZED;
    Object* object = objectOf(slot->token, session->key);
    if (!object) {
        session->signing = false;
        return CKR_KEY_HANDLE_INVALID;
    }
    const CK_ULONG size = CK_ULONG(EVP_PKEY_get_size(object->key.get()));
    if (!signature) {
        *signatureLength = size;
        return CKR_OK;
    }
    if (*signatureLength < size) {
        *signatureLength = size;
        return CKR_BUFFER_TOO_SMALL;
    }
    session->signing = false;
    ++state().signCalls;
    std::size_t produced = size;
    bool ok = false;
    if (session->mechanism == CKM_SHA1_RSA_PKCS) {
        EVP_MD_CTX* md = EVP_MD_CTX_new();
        ok = EVP_DigestSignInit(md, nullptr, EVP_sha1(), nullptr, object->key.get()) == 1 &&
             EVP_DigestSign(md, signature, &produced, data, length) == 1;
        EVP_MD_CTX_free(md);
    } else {
        EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(object->key.get(), nullptr);
        ok = EVP_PKEY_sign_init(ctx) == 1 && EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) == 1 &&
             EVP_PKEY_sign(ctx, signature, &produced, data, length) == 1;
        EVP_PKEY_CTX_free(ctx);
    }
    if (!ok)
        return CKR_FUNCTION_FAILED;
    *signatureLength = produced;
    return CKR_OK;
}

CK_FUNCTION_LIST* functionList()
{
    static CK_FUNCTION_LIST list = [] {
        CK_FUNCTION_LIST l{};
        l.version = {2, 40};
        l.C_Initialize = fakeInitialize;
        l.C_Finalize = fakeFinalize;
        l.C_GetInfo = fakeGetInfo;
        l.C_GetSlotList = fakeGetSlotList;
        l.C_GetSlotInfo = fakeGetSlotInfo;
        l.C_GetTokenInfo = fakeGetTokenInfo;
        l.C_GetMechanismList = fakeGetMechanismList;
        l.C_OpenSession = fakeOpenSession;
        l.C_CloseSession = fakeCloseSession;
        l.C_CloseAllSessions = fakeCloseAllSessions;
        l.C_Login = fakeLogin;
        l.C_Logout = fakeLogout;
        l.C_GetAttributeValue = fakeGetAttributeValue;
        l.C_FindObjectsInit = fakeFindObjectsInit;
        l.C_FindObjects = fakeFindObjects;
        l.C_FindObjectsFinal = fakeFindObjectsFinal;
        l.C_SignInit = fakeSignInit;
        l.C_Sign = fakeSign;
        return l;
    }();
    return &list;
}

}  // namespace

FAKE_EXPORT CK_RV C_GetFunctionList(CK_FUNCTION_LIST_PTR_PTR list)
{
    if (!list)
        return CKR_ARGUMENTS_BAD;
    *list = functionList();
    return CKR_OK;
}

FAKE_EXPORT void fake_p11_reset(void)
{
    LOCKED;
    State& s = state();
    s.initialized = false;
    s.initializeCalls = s.finalizeCalls = s.signCalls = s.sessionOpens = 0;
    s.slots.clear();
    s.sessions.clear();
    s.failures.clear();
    s.removeOn.clear();
}

FAKE_EXPORT void fake_p11_add_slot(CK_SLOT_ID slot, int present, int initialized)
{
    LOCKED;
    Slot s{slot, present != 0, 0, {}};
    s.token.initialized = initialized != 0;
    state().slots.push_back(std::move(s));
}

FAKE_EXPORT void fake_p11_set_pin(CK_SLOT_ID slot, const char* pin, int maxTries, int triesLeft,
                                  CK_ULONG minLength, CK_ULONG maxLength)
{
    LOCKED;
    if (Slot* s = slotOf(slot)) {
        s->token.pin = pin;
        s->token.maxTries = maxTries;
        s->token.triesLeft = triesLeft;
        s->token.minPin = minLength;
        s->token.maxPin = maxLength;
    }
}

FAKE_EXPORT void fake_p11_add_certificate(CK_SLOT_ID slot, const unsigned char* der, CK_ULONG length,
                                          const unsigned char* id, CK_ULONG idLength)
{
    LOCKED;
    if (Slot* s = slotOf(slot)) {
        Object object{state().nextObject++,
                      CKO_CERTIFICATE,
                      Bytes(der, der + length),
                      Bytes(id, id + idLength),
                      {},
                      {}};
        s->token.objects.push_back(std::move(object));
    }
}

FAKE_EXPORT int fake_p11_add_private_key(CK_SLOT_ID slot, const unsigned char* der, CK_ULONG length,
                                         const unsigned char* id, CK_ULONG idLength)
{
    LOCKED;
    Slot* s = slotOf(slot);
    const unsigned char* p = der;
    EVP_PKEY* key = d2i_AutoPrivateKey(nullptr, &p, long(length));
    if (!s || !key) {
        EVP_PKEY_free(key);
        return 0;
    }
    BIGNUM* n = nullptr;
    EVP_PKEY_get_bn_param(key, "n", &n);
    Bytes modulus(n ? BN_num_bytes(n) : 0);
    if (n)
        BN_bn2bin(n, modulus.data());
    BN_free(n);
    Object object{state().nextObject++,     CKO_PRIVATE_KEY,    {},
                  Bytes(id, id + idLength), std::move(modulus), std::shared_ptr<EVP_PKEY>(key, KeyFree())};
    s->token.objects.push_back(std::move(object));
    return 1;
}

FAKE_EXPORT void fake_p11_set_mechanisms(CK_SLOT_ID slot, const CK_MECHANISM_TYPE* mechanisms, CK_ULONG count)
{
    LOCKED;
    if (Slot* s = slotOf(slot))
        s->token.mechanisms.assign(mechanisms, mechanisms + count);
}

FAKE_EXPORT void fake_p11_set_present(CK_SLOT_ID slot, int present)
{
    LOCKED;
    if (Slot* s = slotOf(slot)) {
        if (!present && s->present)
            removeCard(*s);
        s->present = present != 0;
    }
}

FAKE_EXPORT void fake_p11_remove_on(const char* function, CK_SLOT_ID slot)
{
    LOCKED;
    state().removeOn = function;
    state().removeSlot = slot;
}

FAKE_EXPORT void fake_p11_fail(const char* function, CK_RV rv)
{
    LOCKED;
    state().failures[function] = rv;
}

FAKE_EXPORT int fake_p11_open_sessions(void)
{
    LOCKED;
    return int(state().sessions.size());
}

FAKE_EXPORT int fake_p11_session_opens(void)
{
    LOCKED;
    return state().sessionOpens;
}

FAKE_EXPORT int fake_p11_initialize_calls(void)
{
    LOCKED;
    return state().initializeCalls;
}

FAKE_EXPORT int fake_p11_finalize_calls(void)
{
    LOCKED;
    return state().finalizeCalls;
}

FAKE_EXPORT int fake_p11_is_initialized(void)
{
    LOCKED;
    return state().initialized ? 1 : 0;
}

FAKE_EXPORT int fake_p11_login_attempts(CK_SLOT_ID slot)
{
    LOCKED;
    Slot* s = slotOf(slot);
    return s ? s->token.loginAttempts : -1;
}

FAKE_EXPORT int fake_p11_logged_in(CK_SLOT_ID slot)
{
    LOCKED;
    Slot* s = slotOf(slot);
    return s && s->token.loggedIn ? 1 : 0;
}

FAKE_EXPORT int fake_p11_sign_calls(void)
{
    LOCKED;
    return state().signCalls;
}
