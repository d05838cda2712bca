#pragma once
// A byte buffer for secrets (PINs): never copied, wiped when it goes.

#include <openssl/crypto.h>

#include <cstring>
#include <vector>

namespace casedesk::pkcs11 {

class SecureBytes {
public:
    SecureBytes(const char* data, std::size_t size) : m_bytes(data, data + size) {}
    explicit SecureBytes(const char* zeroTerminated)
        : SecureBytes(zeroTerminated, zeroTerminated ? std::strlen(zeroTerminated) : 0)
    {
    }
    ~SecureBytes() { wipe(); }
    SecureBytes(const SecureBytes&) = delete;
    SecureBytes& operator=(const SecureBytes&) = delete;

    unsigned char* data() { return reinterpret_cast<unsigned char*>(m_bytes.data()); }
    std::size_t size() const { return m_bytes.size(); }
    void wipe()
    {
        if (!m_bytes.empty())
            OPENSSL_cleanse(m_bytes.data(), m_bytes.size());
        m_bytes.clear();
    }

private:
    std::vector<char> m_bytes;
};

}  // namespace casedesk::pkcs11
