#pragma once
// The account-application data module "INewIDRM": what a card holder without an account reads and
// files before any login. Its connection runs on a channel and message of its own (the session's
// encryption, a client identifier of its own, no login); every request for an application record
// carries the access key (a setting) as parameter KEY. The fields are the contract with the
// server: names, types, sizes, flags and order.
//
//   auto* con = TBaseGenRODataSnapConnection::CreateByChannel<TNewIDRMDataSnapConnection>(owner, msg, ch);
//   auto* user = TBaseNewIDRMCDS::CreateByConnection<TKaUserCDS>(con);
//   user->ParamKaUSERID->setAsString(id); user->ParamKEY->setAsString(AccountAccessKey()); user->Open();
//
// Status of an application record: a person's ACTIVE = "Y" (a company's ACTIVE = 1) is an enabled
// account; otherwise a filled KaUISS (KaCISS) is an open application and an empty one an account
// the authority approved and then disabled.

#include "framework/data/gencds.h"

#include <functional>
#include <memory>
#include <vector>

namespace casedesk::newidrm {

using data::Field;
using data::Param;

inline constexpr const char* kNewIDRMServerName = "INewIDRM";

// The access key setting ([Accounts] AccessKey): a GUID in its 38-character form, upper case.
// Raises SettingsError naming the setting when the value is not one. Never shown or logged.
inline constexpr const char* kAccessKeySetting = "Accounts/AccessKey";
QString AccountAccessKey();

// The status value a new person's or company's application starts with (KaUISS, KaCISS).
inline constexpr int kOpenApplication = 1;

class TNewIDRMDataSnapConnection final : public TBaseGenRODataSnapConnection {
    Q_OBJECT
public:
    TNewIDRMDataSnapConnection(QObject* AOwner, rpc::BinMessage& aMessage, rpc::HttpChannel& aChannel);
    void DefineServerName() override;
};

class TBaseNewIDRMCDS : public TBaseGenCDS {
    Q_OBJECT
public:
    // Without a connection: a dataset without server (what the server learns the fields from).
    explicit TBaseNewIDRMCDS(TNewIDRMDataSnapConnection* oCon = nullptr) : TBaseGenCDS(oCon, nullptr) {}

    // On oCon, owned by it.
    template <class T>
    static T* CreateByConnection(TNewIDRMDataSnapConnection* oCon)
    {
        return data::NewDataSet<T>(oCon);
    }
};

// pKaUser: a professional's application record (parameters KaUSERID, KaUSERNAME, KEY).
class TKaUserCDS : public TBaseNewIDRMCDS {
public:
    using TBaseNewIDRMCDS::TBaseNewIDRMCDS;
    Param *ParamKaUSERID = nullptr, *ParamKaUSERNAME = nullptr, *ParamKEY = nullptr;
    Field *KaUSERID = nullptr, *CNAME = nullptr, *KaLNO = nullptr, *KaHNO = nullptr, *CBIRTH = nullptr,
          *NOTIFY = nullptr, *CTEL = nullptr, *CMOBIL = nullptr, *EMAIL = nullptr, *CADDR = nullptr,
          *HADDR = nullptr, *KaCOMPID = nullptr, *LASTTDATE = nullptr, *ACTIVE = nullptr, *KaUISS = nullptr;

protected:
    void DefineDataSet() override;
};

// pKaSubUser: an assistant's application record (parameters KaSUBUSERID, KaSUBUSERNAME, KEY).
class TKaSubUserCDS : public TBaseNewIDRMCDS {
public:
    using TBaseNewIDRMCDS::TBaseNewIDRMCDS;
    Param *ParamKaSUBUSERID = nullptr, *ParamKaSUBUSERNAME = nullptr, *ParamKEY = nullptr;
    Field *KaSUBUSERID = nullptr, *KaSUBUSERNAME = nullptr, *ACTIVE = nullptr, *LASTLOGIN = nullptr,
          *KaSISS = nullptr;

protected:
    void DefineDataSet() override;
};

// pKoUserFiles: a professional's four document pictures (parameter KaUSERID; no key).
class TKoUserFilesCDS : public TBaseNewIDRMCDS {
public:
    using TBaseNewIDRMCDS::TBaseNewIDRMCDS;
    Param* ParamKaUSERID = nullptr;
    Field *KaUSERID = nullptr, *KaUSERIDNOFILE = nullptr, *KaUSERPASSFILE = nullptr, *KaUSERPIC = nullptr,
          *KaUSERIDPIC = nullptr;

protected:
    void DefineDataSet() override;
};

// pKaComp: an inspection company's application record (parameters KaCOMPID, KaCOMPNAME, KEY).
class TKaCompCDS : public TBaseNewIDRMCDS {
public:
    using TBaseNewIDRMCDS::TBaseNewIDRMCDS;
    Param *ParamKaCOMPID = nullptr, *ParamKaCOMPNAME = nullptr, *ParamKEY = nullptr;
    Field *KaCOMPID = nullptr, *CNAME = nullptr, *IDNO = nullptr, *CADDR = nullptr, *CMAN = nullptr,
          *CID = nullptr, *HADDR = nullptr, *CBIRTH = nullptr, *CTEL = nullptr, *XMAN = nullptr,
          *VALIDTRU = nullptr, *ACTIVE = nullptr, *LASTLOGIN = nullptr, *KaCISS = nullptr;

protected:
    void DefineDataSet() override;
};

// pKoCompFile: a company's registration and agency certificates (parameter KaCOMPID; no key).
class TKoCompFileCDS : public TBaseNewIDRMCDS {
public:
    using TBaseNewIDRMCDS::TBaseNewIDRMCDS;
    Param* ParamKaCOMPID = nullptr;
    Field *KaCOMPID = nullptr, *KaCOMPIDNOFILE = nullptr, *KaCOMPPASSFILE = nullptr;

protected:
    void DefineDataSet() override;
};

// Every provider of the module with a maker of its dataset class without server.
struct NewIDRMProviderClass {
    QString provider;
    std::function<std::unique_ptr<TServerGenCDS>()> make;
};
const std::vector<NewIDRMProviderClass>& NewIDRMProviderClasses();

}  // namespace casedesk::newidrm
