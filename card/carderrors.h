#pragma once
// Exceptions of the card classes. The text is the message to show; the code is the card
// middleware's result, for diagnosis (never shown). No PIN ever goes into one.

#include "card/cardmessages.h"

#include <QString>

#include <stdexcept>

namespace casedesk::card {

class CardError : public std::runtime_error {
public:
    explicit CardError(const QString& message, quint32 code = 0)
        : std::runtime_error(message.toStdString()), m_message(message), m_code(code)
    {
    }
    const QString& message() const { return m_message; }
    quint32 code() const { return m_code; }

private:
    QString m_message;
    quint32 m_code;
};

// The PKCS#11 module named by the settings cannot be loaded.
class CardMiddlewareMissingError : public CardError {
public:
    explicit CardMiddlewareMissingError(const QString& fileName)
        : CardError(MiddlewareMissingMessage(fileName))
    {
    }
};

// The module loaded but could not be set up (or the card settings are not valid).
class CardSetupError : public CardError {
public:
    explicit CardSetupError(quint32 code = 0) : CardError(MiddlewareSetupMessage(), code) {}
};

// No card in any reader, when asked to say so.
class NoCardError : public CardError {
public:
    NoCardError() : CardError(NoCardMessage()) {}
};

// The card (or its reader) went away during a card task.
class CardRemovedError : public CardError {
public:
    explicit CardRemovedError(quint32 code) : CardError(NoCardMessage(), code) {}
};

}  // namespace casedesk::card
