#include "card/pincopy.h"

#include "platform/text/cp950.h"

#include <openssl/crypto.h>

namespace casedesk::card {

PinCopy::PinCopy(QString typed) : m_bytes(text::toAnsi(typed))
{
    if (!typed.isEmpty() && typed.isDetached())
        OPENSSL_cleanse(typed.data(), std::size_t(typed.size()) * sizeof(QChar));
}

PinCopy::~PinCopy()
{
    if (!m_bytes.isEmpty())
        OPENSSL_cleanse(m_bytes.data(), std::size_t(m_bytes.size()));
}

}  // namespace casedesk::card
