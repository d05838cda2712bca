#pragma once
// What a service contract registers at start-up and removes at its end: the proxy class of each
// service interface, the exception classes the server may raise, enumeration value names, and
// complex types. Registrations happen on the UI thread before any call is made.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <memory>

namespace casedesk::rpc {

class BinMessage;
class ComplexType;
class HttpChannel;
class Proxy;

// Service interface identifier -> the proxy class that implements it.
class ProxyRegistry {
public:
    using Factory = std::function<std::unique_ptr<Proxy>(BinMessage& message, HttpChannel& channel)>;
    static ProxyRegistry& instance();

    void add(const QUuid& interfaceId, const QString& interfaceName, Factory factory);
    void remove(const QUuid& interfaceId);
    bool contains(const QUuid& interfaceId) const { return m_entries.contains(interfaceId); }
    // A new proxy for the interface; raises RpcError when none is registered.
    std::unique_ptr<Proxy> create(const QUuid& interfaceId, BinMessage& message, HttpChannel& channel) const;

private:
    struct Entry {
        QString interfaceName;
        Factory factory;
    };
    QHash<QUuid, Entry> m_entries;
};

// Server exception class name -> how to raise it on the client. Unregistered classes are
// raised as ServerException.
class ExceptionRegistry {
public:
    using Raiser = std::function<void(const QString& className, const QString& message)>;
    static ExceptionRegistry& instance();

    template <class E>
    void add(const QString& className)
    {
        add(className, [](const QString&, const QString& message) { throw E(message); });
    }
    void add(const QString& className, Raiser raiser);
    void remove(const QString& className);
    bool contains(const QString& className) const { return m_raisers.contains(className); }
    [[noreturn]] void raise(const QString& className, const QString& message) const;

private:
    QHash<QString, Raiser> m_raisers;
};

// Enumerations by type name: each value name with the name it has on the wire.
class EnumRegistry {
public:
    static EnumRegistry& instance();

    void addEnum(const QString& typeName, const QStringList& valueNames);
    void addWireName(const QString& typeName, const QString& valueName, const QString& wireName);
    void remove(const QString& typeName);
    bool contains(const QString& typeName) const { return m_enums.contains(typeName); }
    QStringList valueNames(const QString& typeName) const;
    // Raise MessageError for an unregistered type or an unknown name.
    QString wireName(const QString& typeName, const QString& valueName) const;
    QString valueName(const QString& typeName, const QString& wireName) const;

private:
    struct Enum {
        QStringList valueNames;
        QHash<QString, QString> wireByValue;
    };
    QHash<QString, Enum> m_enums;
};

// Complex types by type name.
class ComplexTypeRegistry {
public:
    using Factory = std::function<std::unique_ptr<ComplexType>()>;
    static ComplexTypeRegistry& instance();

    void add(const QString& typeName, Factory factory);
    void remove(const QString& typeName);
    bool contains(const QString& typeName) const { return m_factories.contains(typeName); }
    // A new empty instance; raises RpcError for an unregistered type.
    std::unique_ptr<ComplexType> create(const QString& typeName) const;

private:
    QHash<QString, Factory> m_factories;
};

}  // namespace casedesk::rpc
