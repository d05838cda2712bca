#pragma once
// The supervision data module "ICDMRM": its connection, the base class of its datasets and one
// dataset class per provider (the case, the list, documents, their contents, certificates,
// history, the work-progress log, and the related plan-review case read only with its nested
// parties, floors and history). The fields are the contract with the server: names, types,
// sizes, flags and order.
//
// A window makes a connection of its own and its datasets on it:
//   auto* con = TBaseGenRODataSnapConnection::CreateByChannel<TCDMRMDataSnapConnection>(owner, msg, channel);
//   auto* cdm = TBaseCDMRMCDS::CreateByConnection<TCDMCDS>(con);  // owned by the connection
//   cdm->ParamCDMID->setAsString(key); cdm->Open();
//
// The plan-review module has classes of the same names on "ICAMRM" (cases/cam_cbm); the ones
// here live in namespace cdmrm and their fields differ.

#include "framework/data/gencds.h"

#include <functional>
#include <memory>
#include <vector>

namespace casedesk::cdmrm {

using data::Field;
using data::Param;

// The connection to "ICDMRM".
class TCDMRMDataSnapConnection final : public TBaseGenRODataSnapConnection {
    Q_OBJECT
public:
    TCDMRMDataSnapConnection(QObject* AOwner, rpc::BinMessage& aMessage, rpc::HttpChannel& aChannel);
    void DefineServerName() override;
};

inline constexpr const char* kCDMRMServerName = "ICDMRM";

class TBaseCDMRMCDS : public TBaseGenCDS {
    Q_OBJECT
public:
    // CreateByConnection: on oCon, owned by it. Without a connection: a dataset without server
    // (what the server makes to learn a provider's fields).
    explicit TBaseCDMRMCDS(TBaseGenRODataSnapConnection* oCon = nullptr) : TBaseGenCDS(oCon, nullptr) {}
    // CreateByCDS: on aCDS's connection, owned by aCDS.
    TBaseCDMRMCDS(TBaseGenRODataSnapConnection* oCon, QObject* aOwner) : TBaseGenCDS(oCon, aOwner) {}
    // CreateByDataSetField: a nested detail of aParent.
    TBaseCDMRMCDS(TBaseGenCDS* aParent, data::Field* aDataSetField) : TBaseGenCDS(aParent, aDataSetField) {}

    template <class T>
    static T* CreateByConnection(TCDMRMDataSnapConnection* oCon)
    {
        return data::NewDataSet<T>(static_cast<TBaseGenRODataSnapConnection*>(oCon));
    }
};

// The supervision case ---------------------------------------------------------------------------

// pCDM: one case by its key.
class TCDMCDS : public TBaseCDMRMCDS {
public:
    using TBaseCDMRMCDS::TBaseCDMRMCDS;
    Param* ParamCDMID = nullptr;
    Field *USERCDMID = nullptr, *CDMID = nullptr, *CDMSTATUS = nullptr, *LHDATE = nullptr, *LHKIND = nullptr,
          *KaSUBUSERID = nullptr, *KaUSERID = nullptr, *KaCOMPID = nullptr, *SAMNAME = nullptr,
          *SAMADDR = nullptr, *CAMUSELIC = nullptr, *CAMBUILDLIC = nullptr, *SAMKIND = nullptr,
          *BDATE = nullptr, *EDATE = nullptr, *USERID = nullptr, *CAMID = nullptr, *KaUSERNAME = nullptr,
          *KaCOMPNAME = nullptr, *KaSUBUSERNAME = nullptr, *USERNAME = nullptr, *USERTEL = nullptr,
          *USERMAN = nullptr, *USERMEMO = nullptr;

protected:
    void DefineDataSet() override;
};

// pCDMList: the list window's cases (the window adds its condition texts); also where the list
// changes a case's status and deletes a case.
class TCDMListCDS : public TBaseCDMRMCDS {
public:
    using TBaseCDMRMCDS::TBaseCDMRMCDS;
    Field *USERCDMID = nullptr, *CDMNUM = nullptr, *CDMID = nullptr, *CDMSTATUS = nullptr, *LHDATE = nullptr,
          *LHKIND = nullptr, *SAMNAME = nullptr, *SAMADDR = nullptr, *SAMKIND = nullptr, *BDATE = nullptr,
          *EDATE = nullptr, *KaSUBUSERID = nullptr, *KaSUBUSERNAME = nullptr, *KaUSERID = nullptr,
          *KaUSERNAME = nullptr, *KaCOMPID = nullptr, *KaCOMPNAME = nullptr, *USERID = nullptr,
          *USERNAME = nullptr, *ADATE = nullptr, *CDATE = nullptr, *USERCOMMENT = nullptr;

protected:
    void DefineDataSet() override;
};

// pCDMATTS: the document records of a case, one category at a time (by condition texts).
class TCDMATTSCDS : public TBaseCDMRMCDS {
public:
    using TBaseCDMRMCDS::TBaseCDMRMCDS;
    Field *CDMATTSID = nullptr, *CDMID = nullptr, *CDMATTSKIND = nullptr, *CDMATTSNAME = nullptr,
          *CDMATTSUDATE = nullptr, *MEMOUSERNAME = nullptr, *CDMATTSMEMO = nullptr, *MEMODATE = nullptr;

protected:
    void DefineDataSet() override;
};

// pCDMFiles: one document's content and the signatures over it (officer, professional,
// company); CDMATTSGUID is the document's CDMATTSID.
class TCDMFilesCDS : public TBaseCDMRMCDS {
public:
    using TBaseCDMRMCDS::TBaseCDMRMCDS;
    Param* ParamCDMATTSGUID = nullptr;
    Field *CDMATTSGUID = nullptr, *CDMFILE = nullptr, *CDMM1SIG = nullptr, *CDMM2SIG = nullptr,
          *CDMM3SIG = nullptr;

protected:
    void DefineDataSet() override;
};

// pCDMCER: the three signers' certificates of a case.
class TCDMCERCDS : public TBaseCDMRMCDS {
public:
    using TBaseCDMRMCDS::TBaseCDMRMCDS;
    Param* ParamCDMID = nullptr;
    Field *CDMID = nullptr, *CDMM1CER = nullptr, *CDMM2CER = nullptr, *CDMM3CER = nullptr;

protected:
    void DefineDataSet() override;
};

// pCDMHistory: the case's history; the server gives the newest row first.
class TCDMHistoryCDS : public TBaseCDMRMCDS {
public:
    using TBaseCDMRMCDS::TBaseCDMRMCDS;
    Param* ParamCDMID = nullptr;
    Field *CDMID = nullptr, *HDATE = nullptr, *HKIND = nullptr, *HMEMO = nullptr, *USERNAME = nullptr;

protected:
    void DefineDataSet() override;
};

// pCDMWork: the work-progress log (CDMEDATE, the time of the last edit, is part of the key).
class TCDMWorkCDS : public TBaseCDMRMCDS {
public:
    using TBaseCDMRMCDS::TBaseCDMRMCDS;
    Param* ParamCDMID = nullptr;
    Field *CDMID = nullptr, *CDMEDATE = nullptr, *CDMUDATE = nullptr, *CDMUMEMO = nullptr,
          *CDMUNAME = nullptr, *CDEMSMEMO = nullptr, *CDMSDATE = nullptr, *CDMSNAME = nullptr;

protected:
    void DefineDataSet() override;
};

// The plan-review side ---------------------------------------------------------------------------

// pCAMOriList: plan-review cases a new supervision case may follow (the dialog adds conditions).
class TCAMOriListCDS : public TBaseCDMRMCDS {
public:
    using TBaseCDMRMCDS::TBaseCDMRMCDS;
    Field *CAMNUM = nullptr, *CAMID = nullptr, *ADATE = nullptr, *CDATE = nullptr, *KIND = nullptr,
          *CAMNAME = nullptr, *ADDR = nullptr, *BUILDDATE = nullptr, *BUILDLIC = nullptr, *USETYPE = nullptr,
          *USELIC = nullptr, *BHEIGHT = nullptr, *UFLOOR = nullptr, *DFLOOR = nullptr, *S204 = nullptr,
          *ALLAREA = nullptr;

protected:
    void DefineDataSet() override;
};

// pCAMMan0: the applicant of a plan-review case (at most one row).
class TCAMMan0CDS : public TBaseCDMRMCDS {
public:
    using TBaseCDMRMCDS::TBaseCDMRMCDS;
    Param* ParamCAMID = nullptr;
    Field *CNAME = nullptr, *TEL = nullptr, *INVOICE_NO = nullptr, *ADDR = nullptr;

protected:
    void DefineDataSet() override;
};

// pCAM: the related plan-review case, read only, with its parties, floors and history.
class TCAMCDS : public TBaseCDMRMCDS {
public:
    using TBaseCDMRMCDS::TBaseCDMRMCDS;
    Param* ParamCAMID = nullptr;
    Field *CAMID = nullptr, *ADATE = nullptr, *KIND = nullptr, *USERNAME = nullptr, *CDATE = nullptr,
          *KaUSERNAME = nullptr, *USERMAN = nullptr, *USERTEL = nullptr, *CAMNAME = nullptr, *ADDR = nullptr,
          *BUILDLIC = nullptr, *USELIC = nullptr, *BHEIGHT = nullptr, *UFLOOR = nullptr, *DFLOOR = nullptr,
          *ALLAREA = nullptr, *CASEAREA = nullptr, *S204NAME = nullptr;
    Field *qCAMMan = nullptr, *qCAMFloor = nullptr, *qCAMHistory = nullptr;

protected:
    void DefineDataSet() override;
};

// qCAMMan: its parties.
class TCAMManCDS : public TBaseCDMRMCDS {
public:
    using TBaseCDMRMCDS::TBaseCDMRMCDS;
    Field *CAMID = nullptr, *KIND = nullptr, *CNAME = nullptr;

protected:
    void DefineDataSet() override;
};

// qCAMFloor: its floors.
class TCAMFloorCDS : public TBaseCDMRMCDS {
public:
    using TBaseCDMRMCDS::TBaseCDMRMCDS;
    Field *CAMID = nullptr, *BLEVEL = nullptr, *HEIGHT = nullptr, *AREA_ORIGINAL = nullptr,
          *AREA_APPLY = nullptr, *S204NAME = nullptr, *PURPOSE = nullptr, *PURPOSE_CHANGE = nullptr,
          *_PROPERTY = nullptr;

protected:
    void DefineDataSet() override;
};

// qCAMHistory: its history.
class TCAMHistoryCDS : public TBaseCDMRMCDS {
public:
    using TBaseCDMRMCDS::TBaseCDMRMCDS;
    Field *CAMID = nullptr, *HDATE = nullptr, *HKIND = nullptr, *HMEMO = nullptr, *USERNAME = nullptr;

protected:
    void DefineDataSet() override;
};

// Every provider of the module with makers of its dataset class: without server (what the
// server declares its providers from; pCAM with its three nested details made, so its nested
// fields are known), and on a connection (owned by it).
struct CDMRMProviderClass {
    QString provider;
    std::function<std::unique_ptr<TServerGenCDS>()> make;
    std::function<TBaseCDMRMCDS*(TCDMRMDataSnapConnection*)> create;
};
const std::vector<CDMRMProviderClass>& CDMRMProviderClasses();

}  // namespace casedesk::cdmrm
