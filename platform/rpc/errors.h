#pragma once
// The failures of a remote call. Every one is an RpcError whose text says, in the system's own
// words, what went wrong; the classes let callers (and the channel's failure event) tell them
// apart without reading the text.

#include <QString>

#include <stdexcept>

namespace casedesk::rpc {

class RpcError : public std::runtime_error {
public:
    explicit RpcError(const QString& message);
    // The text as shown to the user.
    QString message() const { return m_message; }
    // The class name that describes this failure in texts and logs.
    virtual QString className() const { return QStringLiteral("RpcError"); }

private:
    QString m_message;
};

// A settings value that is not a usable key.
class KeyError : public RpcError {
public:
    using RpcError::RpcError;
    QString className() const override { return QStringLiteral("KeyError"); }
};

// A message envelope that cannot be opened.
class EnvelopeError : public RpcError {
public:
    enum class Reason {
        Truncated,       // shorter than its header or its sealed payload
        NotOurs,         // does not start with the magic
        BadVersion,      // a version this program does not read
        BadFlags,        // flag bits this program does not know
        NotEncrypted,    // plain where the channel expects a sealed message
        NoKey,           // sealed where the channel has no key
        CannotDecrypt,   // authentication failed: another key, or altered on the way
        BadCompression,  // the deflated body does not inflate
        TooLarge,        // the body inflates beyond the limit
        OtherClient,     // a reply for another client identifier
    };
    EnvelopeError(Reason reason, const QString& message);
    Reason reason() const { return m_reason; }
    QString className() const override { return QStringLiteral("EnvelopeError"); }

private:
    Reason m_reason;
};

// A message body (request or reply) that does not follow the format, or a value of another
// name or type than the contract expects.
class MessageError : public RpcError {
public:
    using RpcError::RpcError;
    QString className() const override { return QStringLiteral("MessageError"); }
};

// The request did not reach the server or its answer did not come back.
class TransportError : public RpcError {
public:
    // httpStatus is 0 when no HTTP answer came.
    TransportError(const QString& message, int httpStatus = 0);
    int httpStatus() const { return m_httpStatus; }
    QString className() const override { return QStringLiteral("TransportError"); }

private:
    int m_httpStatus;
};

// The server did not answer within the channel's time limit.
class TimeoutError : public TransportError {
public:
    using TransportError::TransportError;
    QString className() const override { return QStringLiteral("TimeoutError"); }
};

// An exception the server raised. A class registered with the exception registry arrives as
// an instance of its own C++ class (derived from this one); any other arrives as ServerException.
class RemoteException : public RpcError {
public:
    RemoteException(const QString& remoteClass, const QString& serverMessage);
    // The server's class name, as it travels on the wire.
    QString className() const override { return m_remoteClass; }
    // The server's own message text.
    QString serverMessage() const { return m_serverMessage; }

protected:
    RemoteException(const QString& remoteClass, const QString& serverMessage, const QString& shownText);

private:
    QString m_remoteClass;
    QString m_serverMessage;
};

// A server exception whose class is not registered: its text reads
// "An exception was raised on the server: " followed by the server's message.
class ServerException : public RemoteException {
public:
    ServerException(const QString& remoteClass, const QString& serverMessage);
};

}  // namespace casedesk::rpc
