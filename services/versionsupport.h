#pragma once
// The version contract: library "VersionSupport", service VersionSupportService, with which the
// client reads the server's service version and clock.

#include "platform/rpc/proxy.h"

#include <QDateTime>
#include <QUuid>

#include <memory>

namespace casedesk {

inline constexpr const char* kVersionSupportLibrary = "VersionSupport";

class IVersionSupportService {
public:
    static inline const QUuid IID = QUuid::fromString(u"{D46F3AF2-0F15-4758-8AC7-C58FDFFCF99C}");
    static constexpr const char* kWireName = "VersionSupportService";
    virtual ~IVersionSupportService() = default;

    // Sends nothing -> "Result" double: the version number of the server's services.
    virtual double SupportVersion() = 0;
    // Sends nothing -> "Result" datetime: the server's current local date and time.
    virtual QDateTime SysDate() = 0;
};

class TVersionSupportService_Proxy : public rpc::Proxy, public IVersionSupportService {
public:
    using rpc::Proxy::Proxy;
    QString interfaceName() const override { return QLatin1String(kWireName); }
    QString libraryName() const override { return QLatin1String(kVersionSupportLibrary); }
    double SupportVersion() override;
    QDateTime SysDate() override;
};

struct CoVersionSupportService {
    static std::unique_ptr<IVersionSupportService> Create(rpc::BinMessage& aMessage,
                                                          rpc::HttpChannel& aTransportChannel);
};

void RegisterVersionSupport();
void UnregisterVersionSupport();

}  // namespace casedesk
