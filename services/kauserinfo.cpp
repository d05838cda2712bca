#include "services/kauserinfo.h"

#include "platform/rpc/errors.h"
#include "platform/rpc/registry.h"

#include <array>
#include <functional>

namespace casedesk {
namespace {

constexpr std::array<const char*, 3> kKindNames = {"KaUSER", "KaSUBUSER", "KaCOMPANY"};

// Reads one field; any failure is raised again naming its class, its message and the field.
void readField(const QString& field, const std::function<void()>& read)
{
    try {
        read();
    } catch (const rpc::RpcError& e) {
        throw rpc::MessageError(
            QStringLiteral("%1 讀取欄位 %2 失敗: %3: %4")
                .arg(QLatin1String(TKaUserInfo::kTypeName), field, e.className(), e.message()));
    } catch (const std::exception& e) {
        throw rpc::MessageError(
            QStringLiteral("%1 讀取欄位 %2 失敗: std::exception: %3")
                .arg(QLatin1String(TKaUserInfo::kTypeName), field, QString::fromUtf8(e.what())));
    }
}

}  // namespace

QString KaUserKindName(TKaUserKind kind)
{
    const auto index = static_cast<size_t>(kind);
    if (index >= kKindNames.size())
        throw rpc::MessageError(QStringLiteral("TKaUserKind 沒有值 %1").arg(static_cast<int>(kind)));
    return QLatin1String(kKindNames[index]);
}

TKaUserKind KaUserKindFromName(const QString& valueName)
{
    for (size_t i = 0; i < kKindNames.size(); ++i)
        if (valueName == QLatin1String(kKindNames[i]))
            return static_cast<TKaUserKind>(i);
    throw rpc::MessageError(QStringLiteral("TKaUserKind 沒有名為 \"%1\" 的值").arg(valueName));
}

rpc::FieldList TKaUserInfo::toFields() const
{
    const QString kindWireName = rpc::EnumRegistry::instance().wireName(QLatin1String(kKaUserKindTypeName),
                                                                        KaUserKindName(m_UserKind));
    return {
        {QStringLiteral("CompID"), rpc::Value::ansi(m_CompID)},
        {QStringLiteral("Tester"), rpc::Value::boolean(m_Tester)},
        {QStringLiteral("UserID"), rpc::Value::ansi(m_UserID)},
        {QStringLiteral("UserKind"), rpc::Value::enumeration(kindWireName)},
        {QStringLiteral("UserName"), rpc::Value::wide(m_UserName)},
    };
}

void TKaUserInfo::fromFields(const rpc::FieldList& fields)
{
    rpc::FieldReader reader(fields, QLatin1String(kTypeName));
    readField(QStringLiteral("CompID"), [&] { m_CompID = reader.readAnsi(QStringLiteral("CompID")); });
    readField(QStringLiteral("Tester"), [&] { m_Tester = reader.readBoolean(QStringLiteral("Tester")); });
    readField(QStringLiteral("UserID"), [&] { m_UserID = reader.readAnsi(QStringLiteral("UserID")); });
    readField(QStringLiteral("UserKind"), [&] {
        const QString wireName = reader.readEnum(QStringLiteral("UserKind"));
        m_UserKind = KaUserKindFromName(
            rpc::EnumRegistry::instance().valueName(QLatin1String(kKaUserKindTypeName), wireName));
    });
    readField(QStringLiteral("UserName"), [&] { m_UserName = reader.readWide(QStringLiteral("UserName")); });
    reader.finish();
}

void TKaUserInfo::Assign(const rpc::ComplexType& source)
{
    rpc::ComplexType::Assign(source);
    if (const auto* info = dynamic_cast<const TKaUserInfo*>(&source)) {
        m_UserID = info->m_UserID;
        m_UserName = info->m_UserName;
        m_UserKind = info->m_UserKind;
        m_Tester = info->m_Tester;
        m_CompID = info->m_CompID;
    }
}

}  // namespace casedesk
