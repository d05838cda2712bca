#pragma once
// The inspection-report data module "ICCMRM": its connection, the base class of its datasets and
// one dataset class per provider (the case with its pages and attachments nested, attachment
// contents and certificates live and archived, the fire-brigade units, the list, the catalogues,
// the return records, the second professional and the floor-plan marker). The fields are the
// contract with the server: names, types, sizes, flags and order.
//
// A window makes a connection of its own and its datasets on it:
//   auto* con = TBaseGenRODataSnapConnection::CreateByChannel<TCCMRMDataSnapConnection>(owner, msg, channel);
//   auto* ccm = TBaseCCMRMCDS::CreateByConnection<TCCMCDS>(con);  // owned by the connection
//   auto* pages = TBaseGenCDS::CreateByDataSetField<TCCMPageCDSEx>(ccm, ccm->qCCMPage);
//   ccm->ParamCCMID->setAsString(key); ccm->Open();
//
// Attachment contents and certificates of an archived case (ISHISTORY 1) are read through the
// archive classes T_CCMFilesCDS and T_CCMCERCDS (see UsesArchiveProviders in ccmstatus.h).

#include "framework/data/gencds.h"

#include <functional>
#include <memory>
#include <vector>

namespace casedesk::ccmrm {

using data::Field;
using data::Param;

inline constexpr const char* kCCMRMServerName = "ICCMRM";

// The connection to "ICCMRM".
class TCCMRMDataSnapConnection final : public TBaseGenRODataSnapConnection {
    Q_OBJECT
public:
    TCCMRMDataSnapConnection(QObject* AOwner, rpc::BinMessage& aMessage, rpc::HttpChannel& aChannel);
    void DefineServerName() override;
};

class TBaseCCMRMCDS : public TBaseGenCDS {
    Q_OBJECT
public:
    // CreateByConnection: on oCon, owned by it. Without a connection: a dataset without server
    // (what the server makes to learn a provider's fields).
    explicit TBaseCCMRMCDS(TBaseGenRODataSnapConnection* oCon = nullptr) : TBaseGenCDS(oCon, nullptr) {}
    // CreateByCDS: on aCDS's connection, owned by aCDS (lookup lists).
    TBaseCCMRMCDS(TBaseGenRODataSnapConnection* oCon, QObject* aOwner) : TBaseGenCDS(oCon, aOwner) {}
    // CreateByDataSetField: a nested detail of aParent.
    TBaseCCMRMCDS(TBaseGenCDS* aParent, data::Field* aDataSetField) : TBaseGenCDS(aParent, aDataSetField) {}

    template <class T>
    static T* CreateByConnection(TCCMRMDataSnapConnection* oCon)
    {
        return data::NewDataSet<T>(static_cast<TBaseGenRODataSnapConnection*>(oCon));
    }
};

// The case and its nested details -------------------------------------------------------------

// pCCM: one case by its key, with its pages and attachments nested.
class TCCMCDS : public TBaseCCMRMCDS {
public:
    using TBaseCCMRMCDS::TBaseCCMRMCDS;
    Param* ParamCCMID = nullptr;
    Field *USERCCMID = nullptr, *CCMID = nullptr, *MID = nullptr, *MNAME = nullptr, *MBIRTHDAY = nullptr,
          *MBORN = nullptr, *MCADDR = nullptr, *MHADDR = nullptr, *MTEL = nullptr, *MEMAIL = nullptr,
          *MISMAIL = nullptr, *MMOBIL = nullptr, *SBMNAME = nullptr, *SBMADDR = nullptr, *BUFLOOR = nullptr,
          *BDFLOOR = nullptr, *CCMFLOOR = nullptr, *USELIC = nullptr, *AREA = nullptr, *USENAME = nullptr,
          *USEREAL = nullptr, *IDNO = nullptr, *SKIND = nullptr, *IYEAR = nullptr, *ISEQ = nullptr,
          *BDATE = nullptr, *EDATE = nullptr, *STATUS = nullptr, *FMETHOD = nullptr, *FDATE = nullptr,
          *S103 = nullptr, *KaSTATUS = nullptr, *KaUSERID = nullptr, *KaCOMPID = nullptr, *KaRESULT = nullptr,
          *M1ED = nullptr, *M2ED = nullptr, *USERID = nullptr, *KaUSERNAME = nullptr, *KaCOMPNAME = nullptr,
          *USERNAME = nullptr, *KaSUBUSERID = nullptr, *KaSUBUSERNAME = nullptr, *CDATE = nullptr,
          *ADATE = nullptr, *USERMAN = nullptr, *USERTEL = nullptr, *ISHISTORY = nullptr, *MCIDKIND = nullptr,
          *MREPRESENTATIVE = nullptr, *MREJOBS = nullptr, *MSEX = nullptr, *USERMEMO = nullptr;
    Field *qCCMPage = nullptr, *qCCMATTS = nullptr;

protected:
    void DefineDataSet() override;
};

// qCCMPage: the case's inspection-table pages.
class TCCMPageCDS : public TBaseCCMRMCDS {
public:
    using TBaseCCMRMCDS::TBaseCCMRMCDS;
    Field *CCMID = nullptr, *CCMCODEID = nullptr, *CCMDATA = nullptr, *CCMPAGEGUID = nullptr,
          *CCMPAGENOTE = nullptr, *CCMDISP = nullptr, *CCMSUBDISP = nullptr;

protected:
    void DefineDataSet() override;
};

// qCCMATTS: the case's attachment records, without their content.
class TCCMATTSCDS : public TBaseCCMRMCDS {
public:
    using TBaseCCMRMCDS::TBaseCCMRMCDS;
    Field *CCMATTSID = nullptr, *CCMID = nullptr, *CCMSEQ = nullptr, *CCMATTSKIND = nullptr,
          *FILENAME = nullptr, *EXT = nullptr, *XSIZE = nullptr, *YSIZE = nullptr;

protected:
    void DefineDataSet() override;
};

// Attachment contents and certificates ----------------------------------------------------------

// pCCMFiles: one attachment's content and the signatures over it (officer, professional,
// company); CCMGUID is the attachment's CCMATTSID.
class TCCMFilesCDS : public TBaseCCMRMCDS {
public:
    using TBaseCCMRMCDS::TBaseCCMRMCDS;
    Param* ParamCCMGUID = nullptr;
    Field *CCMGUID = nullptr, *CCMFILE = nullptr, *CCMM1SIG = nullptr, *CCMM2SIG = nullptr,
          *CCMM3SIG = nullptr;

protected:
    void DefineDataSet() override;
};

// p_CCMFiles: the same for archived cases.
class T_CCMFilesCDS : public TCCMFilesCDS {
public:
    using TCCMFilesCDS::TCCMFilesCDS;

protected:
    void DefineDataSet() override;
};

// pCCMCER: the three signers' certificates of a case.
class TCCMCERCDS : public TBaseCCMRMCDS {
public:
    using TBaseCCMRMCDS::TBaseCCMRMCDS;
    Param* ParamCCMID = nullptr;
    Field *CCMID = nullptr, *CCMM1CER = nullptr, *CCMM2CER = nullptr, *CCMM3CER = nullptr;

protected:
    void DefineDataSet() override;
};

// p_CCMCER: the same for archived cases.
class T_CCMCERCDS : public TCCMCERCDS {
public:
    using TCCMCERCDS::TCCMCERCDS;

protected:
    void DefineDataSet() override;
};

// Lists and code tables ----------------------------------------------------------------------------

// pS103: the fire-brigade units a report is filed with.
class TS103CDS : public TBaseCCMRMCDS {
public:
    using TBaseCCMRMCDS::TBaseCCMRMCDS;
    Field *S103 = nullptr, *S103NAME = nullptr, *TEL = nullptr, *ADDR = nullptr;

protected:
    void DefineDataSet() override;
};

// pCCMList: the list window's rows (the window adds its condition texts).
class TCCMListCDS : public TBaseCCMRMCDS {
public:
    using TBaseCCMRMCDS::TBaseCCMRMCDS;
    Field *USERCCMID = nullptr, *CCMID = nullptr, *KaSTATUS = nullptr, *IYEAR = nullptr, *ISEQ = nullptr,
          *MNAME = nullptr, *SBMNAME = nullptr, *SBMADDR = nullptr, *S103NAME = nullptr, *STATUS = nullptr,
          *FMETHOD = nullptr, *BUFLOOR = nullptr, *BDFLOOR = nullptr, *CCMFLOOR = nullptr, *CDATE = nullptr,
          *ADATE = nullptr, *KaRESULT = nullptr, *KaSUBUSERID = nullptr, *KaSUBUSERNAME = nullptr,
          *KaUSERID = nullptr, *KaUSERNAME = nullptr, *KaCOMPID = nullptr, *KaCOMPNAME = nullptr,
          *USERNAME = nullptr, *USERID = nullptr, *M1ED = nullptr, *M2ED = nullptr;

protected:
    void DefineDataSet() override;
};

// pCCMCode: the catalogue of the book's page kinds (this module's; the public module has a
// namesake class with more fields).
class TCCMCodeCDS : public TBaseCCMRMCDS {
public:
    using TBaseCCMRMCDS::TBaseCCMRMCDS;
    Field *CCMCODEID = nullptr, *CCMNAME = nullptr;

protected:
    void DefineDataSet() override;
};

// pCCMAttsKind: attachment kinds, in the server's order (the first is the application form's).
class TCCMAttsKindCDS : public TBaseCCMRMCDS {
public:
    using TBaseCCMRMCDS::TBaseCCMRMCDS;
    Field *CCMATTSKIND = nullptr, *CCMATTSKINDNAME = nullptr;

protected:
    void DefineDataSet() override;
};

// The case's other records ---------------------------------------------------------------------

// pCCMHistory: the returns and cancelled filings of a case (CCMID is a fixed-length parameter).
class TCCMHistoryCDS : public TBaseCCMRMCDS {
public:
    using TBaseCCMRMCDS::TBaseCCMRMCDS;
    Param* ParamCCMID = nullptr;
    Field *CCMID = nullptr, *BACKDATE = nullptr, *SENDDATE = nullptr, *BACKUSER = nullptr,
          *BACKMEMO = nullptr;

protected:
    void DefineDataSet() override;
};

// pCCMKa: the case's second professional (at most one row).
class TCCMKaCDS : public TBaseCCMRMCDS {
public:
    using TBaseCCMRMCDS::TBaseCCMRMCDS;
    Param* ParamCCMID = nullptr;
    Field *CCMID = nullptr, *KaUSERID = nullptr, *CNAME = nullptr;

protected:
    void DefineDataSet() override;
};

// pKaUserFind: a professional found by the tail of his identity number and his name.
class TKaUserFindCDS : public TBaseCCMRMCDS {
public:
    using TBaseCCMRMCDS::TBaseCCMRMCDS;
    Param *ParamUSERID4 = nullptr, *ParamUSERNAME = nullptr;
    Field *KaUSERID = nullptr, *CNAME = nullptr;

protected:
    void DefineDataSet() override;
};

// pCCMOD: the marker row of a case whose floor plan marks the detectors of door-release devices.
class TCCMODCDS : public TBaseCCMRMCDS {
public:
    using TBaseCCMRMCDS::TBaseCCMRMCDS;
    Param* ParamCCMID = nullptr;
    Field* CCMID = nullptr;

protected:
    void DefineDataSet() override;
};

// Every provider of the module with makers of its dataset class: without server (what the server
// declares its providers from; pCCM with its two nested details made, so its nested fields are
// known), and on a connection (owned by it).
struct CCMRMProviderClass {
    QString provider;
    std::function<std::unique_ptr<TServerGenCDS>()> make;
    std::function<TBaseCCMRMCDS*(TCCMRMDataSnapConnection*)> create;
};
const std::vector<CCMRMProviderClass>& CCMRMProviderClasses();

}  // namespace casedesk::ccmrm
