#include "platform/rpc/registry.h"

#include "platform/rpc/complextype.h"
#include "platform/rpc/errors.h"
#include "platform/rpc/proxy.h"

namespace casedesk::rpc {

ProxyRegistry& ProxyRegistry::instance()
{
    static ProxyRegistry registry;
    return registry;
}

void ProxyRegistry::add(const QUuid& interfaceId, const QString& interfaceName, Factory factory)
{
    m_entries.insert(interfaceId, Entry{interfaceName, std::move(factory)});
}

void ProxyRegistry::remove(const QUuid& interfaceId)
{
    m_entries.remove(interfaceId);
}

std::unique_ptr<Proxy> ProxyRegistry::create(const QUuid& interfaceId, BinMessage& message,
                                             HttpChannel& channel) const
{
    const auto it = m_entries.constFind(interfaceId);
    if (it == m_entries.constEnd())
        throw RpcError(QStringLiteral("遠端服務介面 %1 沒有登錄")
                           .arg(interfaceId.toString(QUuid::WithBraces).toUpper()));
    return it->factory(message, channel);
}

ExceptionRegistry& ExceptionRegistry::instance()
{
    static ExceptionRegistry registry;
    return registry;
}

void ExceptionRegistry::add(const QString& className, Raiser raiser)
{
    m_raisers.insert(className, std::move(raiser));
}

void ExceptionRegistry::remove(const QString& className)
{
    m_raisers.remove(className);
}

void ExceptionRegistry::raise(const QString& className, const QString& message) const
{
    const auto it = m_raisers.constFind(className);
    if (it != m_raisers.constEnd())
        (*it)(className, message);
    throw ServerException(className, message);
}

EnumRegistry& EnumRegistry::instance()
{
    static EnumRegistry registry;
    return registry;
}

void EnumRegistry::addEnum(const QString& typeName, const QStringList& valueNames)
{
    m_enums.insert(typeName, Enum{valueNames, {}});
}

void EnumRegistry::addWireName(const QString& typeName, const QString& valueName, const QString& wireName)
{
    const auto it = m_enums.find(typeName);
    if (it == m_enums.end() || !it->valueNames.contains(valueName))
        throw RpcError(QStringLiteral("列舉 %1 沒有值 %2").arg(typeName, valueName));
    it->wireByValue.insert(valueName, wireName);
}

void EnumRegistry::remove(const QString& typeName)
{
    m_enums.remove(typeName);
}

QStringList EnumRegistry::valueNames(const QString& typeName) const
{
    return m_enums.value(typeName).valueNames;
}

QString EnumRegistry::wireName(const QString& typeName, const QString& valueName) const
{
    const auto it = m_enums.constFind(typeName);
    if (it == m_enums.constEnd())
        throw MessageError(QStringLiteral("列舉 %1 沒有登錄").arg(typeName));
    if (!it->valueNames.contains(valueName))
        throw MessageError(QStringLiteral("列舉 %1 沒有值 %2").arg(typeName, valueName));
    return it->wireByValue.value(valueName, valueName);
}

QString EnumRegistry::valueName(const QString& typeName, const QString& wireName) const
{
    const auto it = m_enums.constFind(typeName);
    if (it == m_enums.constEnd())
        throw MessageError(QStringLiteral("列舉 %1 沒有登錄").arg(typeName));
    for (const QString& value : it->valueNames)
        if (it->wireByValue.value(value, value) == wireName)
            return value;
    throw MessageError(QStringLiteral("列舉 %1 沒有名為 \"%2\" 的值").arg(typeName, wireName));
}

ComplexTypeRegistry& ComplexTypeRegistry::instance()
{
    static ComplexTypeRegistry registry;
    return registry;
}

void ComplexTypeRegistry::add(const QString& typeName, Factory factory)
{
    m_factories.insert(typeName, std::move(factory));
}

void ComplexTypeRegistry::remove(const QString& typeName)
{
    m_factories.remove(typeName);
}

std::unique_ptr<ComplexType> ComplexTypeRegistry::create(const QString& typeName) const
{
    const auto it = m_factories.constFind(typeName);
    if (it == m_factories.constEnd())
        throw RpcError(QStringLiteral("複合型別 %1 沒有登錄").arg(typeName));
    return (*it)();
}

}  // namespace casedesk::rpc
