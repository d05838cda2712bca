#pragma once
// The update contract: library "UpdateLibrary", service UpdateService, from which program files
// are downloaded. Its messages travel unencrypted.

#include "platform/rpc/proxy.h"

#include <QByteArray>
#include <QUuid>

#include <memory>

namespace casedesk {

inline constexpr const char* kUpdateLibrary = "UpdateLibrary";
// The update service's module path under the host.
inline constexpr const char* kUpdateServicePath = "/UpdateISAPI.dll/bin";

class IUpdateService {
public:
    static inline const QUuid IID = QUuid::fromString(u"{F716D777-44FC-4FE1-8846-A5A3F6354161}");
    static constexpr const char* kWireName = "UpdateService";
    virtual ~IUpdateService() = default;

    // "FileName" ansi, "Version" ansi -> "Result" bool: true when the client must fetch the file.
    virtual bool UpdateCheck(const QString& FileName, const QString& Version) = 0;
    // "FileName" ansi -> "Result" binary: the whole file.
    virtual QByteArray UpdateClient(const QString& FileName) = 0;
    // "FileName" ansi -> "Result" int: the file's size in bytes.
    virtual qint32 UpdateSize(const QString& FileName) = 0;
    // "FileName" ansi, var "StartPos" int, "Count" int -> "Result" binary, then "StartPos" int:
    // the bytes from StartPos on, and the position of the next chunk (0 when complete).
    virtual QByteArray UpdateChunk(const QString& FileName, qint32& StartPos, qint32 Count) = 0;
};

class TUpdateService_Proxy : public rpc::Proxy, public IUpdateService {
public:
    using rpc::Proxy::Proxy;
    QString interfaceName() const override { return QLatin1String(kWireName); }
    QString libraryName() const override { return QLatin1String(kUpdateLibrary); }
    bool UpdateCheck(const QString& FileName, const QString& Version) override;
    QByteArray UpdateClient(const QString& FileName) override;
    qint32 UpdateSize(const QString& FileName) override;
    QByteArray UpdateChunk(const QString& FileName, qint32& StartPos, qint32 Count) override;
};

struct CoUpdateService {
    static std::unique_ptr<IUpdateService> Create(rpc::BinMessage& aMessage,
                                                  rpc::HttpChannel& aTransportChannel);
};

void RegisterUpdateLibrary();
void UnregisterUpdateLibrary();

}  // namespace casedesk
