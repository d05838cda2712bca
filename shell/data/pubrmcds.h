#pragma once
// The public data module "IPubRM": its connection, the base class of its datasets and its 28
// dataset classes (professionals and companies as registered, the three page catalogues, saved
// pages, the pick lists, the accounts and their links, the shared files, districts and land
// sections). The fields are the contract with the server: names, types, sizes, flags and order.
//
// Create a dataset on a connection of your own:
//   auto* con = TBaseGenRODataSnapConnection::CreateByChannel<TPubRMDataSnapConnection>(owner, msg, channel);
//   auto* man = TBasePubRMCDS::CreateByConnection<TEManCDS>(con);  // owned by the connection
//   man->ParamKaUSER->setAsString(id); man->Open();

#include "framework/data/gencds.h"

#include <functional>
#include <memory>
#include <vector>

namespace casedesk::pubrm {

using data::Field;
using data::Param;

// The connection to "IPubRM".
class TPubRMDataSnapConnection final : public TBaseGenRODataSnapConnection {
    Q_OBJECT
public:
    TPubRMDataSnapConnection(QObject* AOwner, rpc::BinMessage& aMessage, rpc::HttpChannel& aChannel);
    void DefineServerName() override;
};

// The module's server name.
inline constexpr const char* kPubRMServerName = "IPubRM";

class TBasePubRMCDS : public TBaseGenCDS {
    Q_OBJECT
public:
    // CreateByConnection: on oCon, owned by it. Without a connection: a dataset without server
    // (what the server makes to learn a provider's fields).
    explicit TBasePubRMCDS(TPubRMDataSnapConnection* oCon = nullptr) : TBaseGenCDS(oCon, nullptr) {}
    // CreateByDataSetField: a nested detail of aParent.
    TBasePubRMCDS(TBaseGenCDS* aParent, data::Field* aDataSetField) : TBaseGenCDS(aParent, aDataSetField) {}

    template <class T>
    static T* CreateByConnection(TPubRMDataSnapConnection* oCon)
    {
        return data::NewDataSet<T>(oCon);
    }
};

// Professionals and companies as registered ---------------------------------------------------

// pEMan: one professional by national ID (parameter KaUSER).
class TEManCDS : public TBasePubRMCDS {
public:
    using TBasePubRMCDS::TBasePubRMCDS;
    Param* ParamKaUSER = nullptr;
    Field *KaUSERID = nullptr, *CNAME = nullptr, *CBIRTH = nullptr, *CTEL = nullptr, *CMOBIL = nullptr,
          *KaHNO = nullptr, *KaLNO = nullptr, *CADDR = nullptr, *HADDR = nullptr, *KaCOMPID = nullptr,
          *KaCOMPNAME = nullptr;

protected:
    void DefineDataSet() override;
};

// pEComp: one inspection company by its eight-digit number (parameter KaCOMPID).
class TECompCDS : public TBasePubRMCDS {
public:
    using TBasePubRMCDS::TBasePubRMCDS;
    Param* ParamKaCOMPID = nullptr;
    Field *KaCOMPID = nullptr, *CNAME = nullptr, *IDNO = nullptr, *CADDR = nullptr, *CMAN = nullptr,
          *CID = nullptr, *HADDR = nullptr, *CBIRTH = nullptr, *CTEL = nullptr, *XMAN = nullptr,
          *VALIDTRU = nullptr;

protected:
    void DefineDataSet() override;
};

// Page catalogues (the public module's; distinct from the case modules' namesakes) -------------

class TCCMCodeCDS : public TBasePubRMCDS {
public:
    using TBasePubRMCDS::TBasePubRMCDS;
    Field *CCMCODEID = nullptr, *CCMNAME = nullptr, *CCMDISP = nullptr, *CCMSUBDISP = nullptr,
          *CCMVER = nullptr, *CCMDATE = nullptr, *CCMMEMO = nullptr;

protected:
    void DefineDataSet() override;
};

class TCAMCodeCDS : public TBasePubRMCDS {
public:
    using TBasePubRMCDS::TBasePubRMCDS;
    Field *CAMCODEID = nullptr, *CAMNAME = nullptr, *CAMDISP = nullptr, *CAMSUBDISP = nullptr,
          *CAMVER = nullptr, *CAMDATE = nullptr, *CAMMEMO = nullptr;

protected:
    void DefineDataSet() override;
};

class TCBMCodeCDS : public TBasePubRMCDS {
public:
    using TBasePubRMCDS::TBasePubRMCDS;
    Field *CBMCODEID = nullptr, *CBMNAME = nullptr, *CBMDISP = nullptr, *CBMSUBDISP = nullptr,
          *CBMVER = nullptr, *CBMDATE = nullptr, *CBMMEMO = nullptr;

protected:
    void DefineDataSet() override;
};

// Saved pages: headers of one page kind (integer parameter: the kind) -------------------------

class TCAMCodeUserCDS : public TBasePubRMCDS {
public:
    using TBasePubRMCDS::TBasePubRMCDS;
    Param* ParamCAMCODEID = nullptr;
    Field *PAGEGUID = nullptr, *CAMCODEID = nullptr, *USERID = nullptr, *PAGENAME = nullptr, *UDATE = nullptr;

protected:
    void DefineDataSet() override;
};

class TCBMCodeUserCDS : public TBasePubRMCDS {
public:
    using TBasePubRMCDS::TBasePubRMCDS;
    Param* ParamCBMCODEID = nullptr;
    Field *PAGEGUID = nullptr, *CBMCODEID = nullptr, *USERID = nullptr, *PAGENAME = nullptr, *UDATE = nullptr;

protected:
    void DefineDataSet() override;
};

class TCCMCodeUserCDS : public TBasePubRMCDS {
public:
    using TBasePubRMCDS::TBasePubRMCDS;
    Param* ParamCCMCODEID = nullptr;
    Field *PAGEGUID = nullptr, *CCMCODEID = nullptr, *USERID = nullptr, *PAGENAME = nullptr, *UDATE = nullptr;

protected:
    void DefineDataSet() override;
};

// Saved pages: one page's content (parameter PAGEGUID) -----------------------------------------

class TCAMCodePageCDS : public TBasePubRMCDS {
public:
    using TBasePubRMCDS::TBasePubRMCDS;
    Param* ParamPAGEGUID = nullptr;
    Field *PAGEGUID = nullptr, *PAGEDATA = nullptr;

protected:
    void DefineDataSet() override;
};

class TCBMCodePageCDS : public TBasePubRMCDS {
public:
    using TBasePubRMCDS::TBasePubRMCDS;
    Param* ParamPAGEGUID = nullptr;
    Field *PAGEGUID = nullptr, *PAGEDATA = nullptr;

protected:
    void DefineDataSet() override;
};

class TCCMCodePageCDS : public TBasePubRMCDS {
public:
    using TBasePubRMCDS::TBasePubRMCDS;
    Param* ParamPAGEGUID = nullptr;
    Field *PAGEGUID = nullptr, *PAGEDATA = nullptr;

protected:
    void DefineDataSet() override;
};

// Saved pages offered for selection: the user's and the company's --------------------------------

class TCAMUserCodeListCDS : public TBasePubRMCDS {
public:
    using TBasePubRMCDS::TBasePubRMCDS;
    Field *PAGEGUID = nullptr, *CAMCODEID = nullptr, *PAGENAME = nullptr;

protected:
    void DefineDataSet() override;
};

class TCBMUserCodeListCDS : public TBasePubRMCDS {
public:
    using TBasePubRMCDS::TBasePubRMCDS;
    Field *PAGEGUID = nullptr, *CBMCODEID = nullptr, *PAGENAME = nullptr;

protected:
    void DefineDataSet() override;
};

class TCCMUserCodeListCDS : public TBasePubRMCDS {
public:
    using TBasePubRMCDS::TBasePubRMCDS;
    Field *PAGEGUID = nullptr, *CCMCODEID = nullptr, *PAGENAME = nullptr, *CCMDISP = nullptr,
          *CCMSUBDISP = nullptr;

protected:
    void DefineDataSet() override;
};

class TCAMCompCodeListCDS : public TBasePubRMCDS {
public:
    using TBasePubRMCDS::TBasePubRMCDS;
    Field *PAGEGUID = nullptr, *CAMCODEID = nullptr, *PAGENAME = nullptr;

protected:
    void DefineDataSet() override;
};

class TCBMCompCodeListCDS : public TBasePubRMCDS {
public:
    using TBasePubRMCDS::TBasePubRMCDS;
    Field *PAGEGUID = nullptr, *CBMCODEID = nullptr, *PAGENAME = nullptr;

protected:
    void DefineDataSet() override;
};

class TCCMCompCodeListCDS : public TBasePubRMCDS {
public:
    using TBasePubRMCDS::TBasePubRMCDS;
    Field *PAGEGUID = nullptr, *CCMCODEID = nullptr, *PAGENAME = nullptr, *CCMDISP = nullptr,
          *CCMSUBDISP = nullptr;

protected:
    void DefineDataSet() override;
};

// Pick lists of professionals, companies and assistants ----------------------------------------

class TKaUserListsCDS : public TBasePubRMCDS {
public:
    using TBasePubRMCDS::TBasePubRMCDS;
    Field *KaUSERID = nullptr, *KaUSERNAME = nullptr, *KaCOMPID = nullptr, *KaCOMPNAME = nullptr;

protected:
    void DefineDataSet() override;
};

class TKaCompListCDS : public TBasePubRMCDS {
public:
    using TBasePubRMCDS::TBasePubRMCDS;
    Field *KaCOMPID = nullptr, *KaCOMPNAME = nullptr;

protected:
    void DefineDataSet() override;
};

class TKaSubUserListCDS : public TBasePubRMCDS {
public:
    using TBasePubRMCDS::TBasePubRMCDS;
    Field *KaSUBUSERID = nullptr, *KaSUBUSERNAME = nullptr;

protected:
    void DefineDataSet() override;
};

// Accounts --------------------------------------------------------------------------------------

// pKaUser: the logged-in professional's own account record.
class TKaUserCDS : public TBasePubRMCDS {
public:
    using TBasePubRMCDS::TBasePubRMCDS;
    Field *KaUSERID = nullptr, *CNAME = nullptr, *KaLNO = nullptr, *KaHNO = nullptr, *CBIRTH = nullptr,
          *NOTIFY = nullptr, *CTEL = nullptr, *CMOBIL = nullptr, *EMAIL = nullptr, *CADDR = nullptr,
          *HADDR = nullptr, *KaCOMPID = nullptr, *KaCOMPNAME = nullptr, *LASTTDATE = nullptr;

protected:
    void DefineDataSet() override;
};

// The professional's own record as his account maintenance keeps it: a NOTIFY of 0 (no way of
// notification ticked) is stored empty, never 0.
class TKaUserCDSEx : public TKaUserCDS {
public:
    using TKaUserCDS::TKaUserCDS;

protected:
    void DefineDataSet() override;
};

// pKoUserFiles: the four document pictures of one professional (parameter KaUSERID).
class TKoUserFilesCDS : public TBasePubRMCDS {
public:
    using TBasePubRMCDS::TBasePubRMCDS;
    Param* ParamKaUSERID = nullptr;
    Field *KaUSERID = nullptr, *KaUSERIDNOFILE = nullptr, *KaUSERPASSFILE = nullptr, *KaUSERPIC = nullptr,
          *KaUSERIDPIC = nullptr;

protected:
    void DefineDataSet() override;
};

// pKaSubUser: the assistant accounts the server offers the logged-in professional.
class TKaSubUserCDS : public TBasePubRMCDS {
public:
    using TBasePubRMCDS::TBasePubRMCDS;
    Field *KaSUBUSERID = nullptr, *KaSUBUSERNAME = nullptr, *ACTIVE = nullptr, *LASTLOGIN = nullptr;

protected:
    void DefineDataSet() override;
};

// pKaUserLink: the assistants linked to one professional (parameter KaUSERID).
class TKaUserLinkCDS : public TBasePubRMCDS {
public:
    using TBasePubRMCDS::TBasePubRMCDS;
    Param* ParamKaUSERID = nullptr;
    Field *KaSUBUSERID = nullptr, *KaSUBUSERNAME = nullptr, *KaUSERID = nullptr;

protected:
    void DefineDataSet() override;
};

// Shared files ----------------------------------------------------------------------------------

class TCMAttsCDS : public TBasePubRMCDS {
public:
    using TBasePubRMCDS::TBasePubRMCDS;
    Field *CMATTSGUID = nullptr, *UDATE = nullptr, *UKIND = nullptr, *FILENAME = nullptr;

protected:
    void DefineDataSet() override;
};

class TCMFilesCDS : public TBasePubRMCDS {
public:
    using TBasePubRMCDS::TBasePubRMCDS;
    Param* ParamCMATTSGUID = nullptr;
    Field *CMATTSGUID = nullptr, *CMFILE = nullptr;

protected:
    void DefineDataSet() override;
};

// Districts and land sections -------------------------------------------------------------------

class TSRegionCDS : public TBasePubRMCDS {
public:
    using TBasePubRMCDS::TBasePubRMCDS;
    Field *REGIONID = nullptr, *REGIONNAME = nullptr;

protected:
    void DefineDataSet() override;
};

class TSGddrCDS : public TBasePubRMCDS {
public:
    using TBasePubRMCDS::TBasePubRMCDS;
    Field *REGIONID = nullptr, *GDDRNAME = nullptr;

protected:
    void DefineDataSet() override;
};

// Every provider of the module with makers of its dataset class, in the order above: without
// server (what the server declares its providers from), and on a connection (owned by it).
struct PubRMProviderClass {
    QString provider;
    std::function<std::unique_ptr<TServerGenCDS>()> make;
    std::function<TBasePubRMCDS*(TPubRMDataSnapConnection*)> create;
};
const std::vector<PubRMProviderClass>& PubRMProviderClasses();

}  // namespace casedesk::pubrm
