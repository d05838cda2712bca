#pragma once
// The main service contract: library "QRAKaLibrary" with its five services, their proxies and
// factories, the exception class ERRNOTLOGIN, and the start-up registrations.
//
// Every operation sends its parameters by name, type and order as listed beside it and reads
// "Result" and then the out parameters; transport failures and server exceptions reach the
// caller as exceptions (ERRNOTLOGIN as its own class). Binary results belong to the caller.

#include "platform/rpc/errors.h"
#include "platform/rpc/proxy.h"
#include "services/kauserinfo.h"

#include <QByteArray>
#include <QUuid>

#include <memory>

namespace casedesk {

inline constexpr const char* kQRAKaLibrary = "QRAKaLibrary";

// The server holds no login for this client.
class ERRNOTLOGIN : public rpc::RemoteException {
public:
    static constexpr const char* kClassName = "ERRNOTLOGIN";
    explicit ERRNOTLOGIN(const QString& message) : rpc::RemoteException(QLatin1String(kClassName), message) {}
};

class IQRAKaService {
public:
    static inline const QUuid IID = QUuid::fromString(u"{061617A1-B667-4B38-B4B3-81B1C4D543F0}");
    static constexpr const char* kWireName = "QRAKaService";
    virtual ~IQRAKaService() = default;

    // Sends nothing, reads nothing back.
    virtual void LogOut() = 0;
    // "UserID" ansi, "UserName" wide -> "Result" bool, out "KaUserInfo". KaUserInfo is emptied
    // before the request is sent, so a call that fails leaves it empty.
    virtual bool LoginByCDC(const QString& UserID, const QString& UserName,
                            std::unique_ptr<TKaUserInfo>& KaUserInfo) = 0;
};

class IQRAKaPrintService {
public:
    static inline const QUuid IID = QUuid::fromString(u"{A3C06C64-931A-47FF-B1BF-6047984B1129}");
    static constexpr const char* kWireName = "QRAKaPrintService";
    virtual ~IQRAKaPrintService() = default;

    // "CCMID" ansi -> "Result" binary (each).
    virtual QByteArray PrintCCM(const QString& CCMID) = 0;
    virtual QByteArray PreViewCCM(const QString& CCMID) = 0;
    virtual QByteArray PrintAcceptCCM(const QString& CCMID) = 0;
};

class ICAMPrintService {
public:
    static inline const QUuid IID = QUuid::fromString(u"{4B3E1154-727C-447C-A596-8FAB1C8B1B27}");
    static constexpr const char* kWireName = "CAMPrintService";
    virtual ~ICAMPrintService() = default;

    // "CAMID" ansi -> "Result" binary.
    virtual QByteArray PreViewCAM(const QString& CAMID) = 0;
    // "aCAMATTSGUID" wide -> "Result" binary.
    virtual QByteArray GetSignedPDF(const QString& aCAMATTSGUID) = 0;
};

class ICBMPrintService {
public:
    static inline const QUuid IID = QUuid::fromString(u"{B7BB79C3-AFEC-4A1F-A32C-2540B24CBCD3}");
    static constexpr const char* kWireName = "CBMPrintService";
    virtual ~ICBMPrintService() = default;

    // "CBMID" ansi -> "Result" binary.
    virtual QByteArray PreViewCBM(const QString& CBMID) = 0;
    // "aCBMATTSGUID" wide -> "Result" binary.
    virtual QByteArray GetSignedPDF(const QString& aCBMATTSGUID) = 0;
};

class IKaPubService {
public:
    static inline const QUuid IID = QUuid::fromString(u"{28A58F54-B339-4BFB-B6C1-FAE3452ABA89}");
    static constexpr const char* kWireName = "KaPubService";
    virtual ~IKaPubService() = default;

    // "cUserID" ansi, "cMsg" utf8; reads nothing back.
    virtual void NotifyToUser(const QString& cUserID, const QString& cMsg) = 0;
    // "cKaUserID" wide, "cKaUserName" wide, "cSBMName" wide, "bUserAnswer" bool; reads nothing back.
    virtual void LogKaCompStaffNotify(const QString& cKaUserID, const QString& cKaUserName,
                                      const QString& cSBMName, bool bUserAnswer) = 0;
};

class TQRAKaService_Proxy : public rpc::Proxy, public IQRAKaService {
public:
    using rpc::Proxy::Proxy;
    QString interfaceName() const override { return QLatin1String(kWireName); }
    QString libraryName() const override { return QLatin1String(kQRAKaLibrary); }
    void LogOut() override;
    bool LoginByCDC(const QString& UserID, const QString& UserName,
                    std::unique_ptr<TKaUserInfo>& KaUserInfo) override;
};

class TQRAKaPrintService_Proxy : public rpc::Proxy, public IQRAKaPrintService {
public:
    using rpc::Proxy::Proxy;
    QString interfaceName() const override { return QLatin1String(kWireName); }
    QString libraryName() const override { return QLatin1String(kQRAKaLibrary); }
    QByteArray PrintCCM(const QString& CCMID) override;
    QByteArray PreViewCCM(const QString& CCMID) override;
    QByteArray PrintAcceptCCM(const QString& CCMID) override;
};

class TCAMPrintService_Proxy : public rpc::Proxy, public ICAMPrintService {
public:
    using rpc::Proxy::Proxy;
    QString interfaceName() const override { return QLatin1String(kWireName); }
    QString libraryName() const override { return QLatin1String(kQRAKaLibrary); }
    QByteArray PreViewCAM(const QString& CAMID) override;
    QByteArray GetSignedPDF(const QString& aCAMATTSGUID) override;
};

class TCBMPrintService_Proxy : public rpc::Proxy, public ICBMPrintService {
public:
    using rpc::Proxy::Proxy;
    QString interfaceName() const override { return QLatin1String(kWireName); }
    QString libraryName() const override { return QLatin1String(kQRAKaLibrary); }
    QByteArray PreViewCBM(const QString& CBMID) override;
    QByteArray GetSignedPDF(const QString& aCBMATTSGUID) override;
};

class TKaPubService_Proxy : public rpc::Proxy, public IKaPubService {
public:
    using rpc::Proxy::Proxy;
    QString interfaceName() const override { return QLatin1String(kWireName); }
    QString libraryName() const override { return QLatin1String(kQRAKaLibrary); }
    void NotifyToUser(const QString& cUserID, const QString& cMsg) override;
    void LogKaCompStaffNotify(const QString& cKaUserID, const QString& cKaUserName, const QString& cSBMName,
                              bool bUserAnswer) override;
};

// Factories: a new proxy that sends through the message and channel given. (QRAKaService has
// none: the session asks its remote-service object for IQRAKaService.)
struct CoQRAKaPrintService {
    static std::unique_ptr<IQRAKaPrintService> Create(rpc::BinMessage& aMessage,
                                                      rpc::HttpChannel& aTransportChannel);
};
struct CoCAMPrintService {
    static std::unique_ptr<ICAMPrintService> Create(rpc::BinMessage& aMessage,
                                                    rpc::HttpChannel& aTransportChannel);
};
struct CoCBMPrintService {
    static std::unique_ptr<ICBMPrintService> Create(rpc::BinMessage& aMessage,
                                                    rpc::HttpChannel& aTransportChannel);
};
struct CoKaPubService {
    static std::unique_ptr<IKaPubService> Create(rpc::BinMessage& aMessage,
                                                 rpc::HttpChannel& aTransportChannel);
};

// Start-up registration, in this order: the complex type TKaUserInfo, the exception class
// ERRNOTLOGIN, the five proxy classes under their interface identifiers, the enumeration
// "TKaUserKind" and its three value names with their wire names. The removal undoes all of it.
void RegisterQRAKaLibrary();
void UnregisterQRAKaLibrary();

}  // namespace casedesk
