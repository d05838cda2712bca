#pragma once
// The conversion contract: library "GhostScripLibrary", service GhostScripService. Its proxy is
// registered; the client has no factory for it and never calls it.

#include "platform/rpc/proxy.h"

#include <QByteArray>
#include <QUuid>

namespace casedesk {

inline constexpr const char* kGhostScripLibrary = "GhostScripLibrary";

class IGhostScripService {
public:
    static inline const QUuid IID = QUuid::fromString(u"{2D1B2063-4B5D-4789-9AB1-F8BD81BCFFA5}");
    static constexpr const char* kWireName = "GhostScripService";
    virtual ~IGhostScripService() = default;

    // "CodeRep" binary -> "Result" binary.
    virtual QByteArray CodeRepToPDF(const QByteArray& CodeRep) = 0;
};

class TGhostScripService_Proxy : public rpc::Proxy, public IGhostScripService {
public:
    using rpc::Proxy::Proxy;
    QString interfaceName() const override { return QLatin1String(kWireName); }
    QString libraryName() const override { return QLatin1String(kGhostScripLibrary); }
    QByteArray CodeRepToPDF(const QByteArray& CodeRep) override;
};

void RegisterGhostScripLibrary();
void UnregisterGhostScripLibrary();

}  // namespace casedesk
