#pragma once
// The site-inspection data module "ICBMRM": its connection, the base class of its datasets and
// one dataset class per provider (the case with its eight nested details, attachment and
// proofread-attachment contents and certificates live and archived, history, lists, catalogues,
// review remarks, change requests, the registration block, the inspection-record attachments,
// the detector counts and the fire-protection plan check). The fields are the contract with the
// server: names, types, sizes, flags and order.
//
// The classes are the plan-review classes (camrmcds.h) with "CAM" read "CBM", except where the
// two modules differ; names without "CAM", the building-use list TS204CDS and the plan-review
// search list TCAMOriListCDS (provider pCAMOriList, fields CAMNUM, CAMID, CAMNAME) keep theirs,
// and so does the case's link CAMID to the plan-review case the inspection follows.
//
// A window makes a connection of its own and its datasets on it:
//   auto* con = TBaseGenRODataSnapConnection::CreateByChannel<TCBMRMDataSnapConnection>(owner, msg, channel);
//   auto* cbm = TBaseCBMRMCDS::CreateByConnection<TCBMCDS>(con);  // owned by the connection
//   auto* floors = TBaseGenCDS::CreateByDataSetField<TCBMFloorCDS>(cbm, cbm->qCBMFloor);
//   cbm->ParamCBMID->setAsString(key); cbm->Open();
//
// Attachment and proofread-attachment contents and certificates of an archived case (ISHISTORY
// 1) are read through the archive classes T_CBMFilesCDS, T_CBMProfFilesCDS and T_CBMCERCDS; see
// IsArchivedCase (caserules.h).

#include "framework/data/gencds.h"

#include <functional>
#include <memory>
#include <vector>

namespace casedesk::cbmrm {

using data::Field;
using data::Param;

// The connection to "ICBMRM".
class TCBMRMDataSnapConnection final : public TBaseGenRODataSnapConnection {
    Q_OBJECT
public:
    TCBMRMDataSnapConnection(QObject* AOwner, rpc::BinMessage& aMessage, rpc::HttpChannel& aChannel);
    void DefineServerName() override;
};

inline constexpr const char* kCBMRMServerName = "ICBMRM";

class TBaseCBMRMCDS : public TBaseGenCDS {
    Q_OBJECT
public:
    // CreateByConnection: on oCon, owned by it. Without a connection: a dataset without server
    // (what the server makes to learn a provider's fields).
    explicit TBaseCBMRMCDS(TBaseGenRODataSnapConnection* oCon = nullptr) : TBaseGenCDS(oCon, nullptr) {}
    // CreateByCDS: on aCDS's connection, owned by aCDS (lookup lists).
    TBaseCBMRMCDS(TBaseGenRODataSnapConnection* oCon, QObject* aOwner) : TBaseGenCDS(oCon, aOwner) {}
    // CreateByDataSetField: a nested detail of aParent.
    TBaseCBMRMCDS(TBaseGenCDS* aParent, data::Field* aDataSetField) : TBaseGenCDS(aParent, aDataSetField) {}

    template <class T>
    static T* CreateByConnection(TCBMRMDataSnapConnection* oCon)
    {
        return data::NewDataSet<T>(static_cast<TBaseGenRODataSnapConnection*>(oCon));
    }
};

// The case and its nested details -------------------------------------------------------------

// pCBM: one case by its key, with its eight nested details. CAMID links the plan-review case.
class TCBMCDS : public TBaseCBMRMCDS {
public:
    using TBaseCBMRMCDS::TBaseCBMRMCDS;
    Param* ParamCBMID = nullptr;
    Field *USERCBMID = nullptr, *CBMID = nullptr, *ADATE = nullptr, *STATUS = nullptr, *CDATE = nullptr,
          *USERID = nullptr, *USERNAME = nullptr, *KIND = nullptr, *CBMNAME = nullptr, *A02 = nullptr,
          *ADDR = nullptr, *CBMGDDR = nullptr, *BUILDDATE = nullptr, *BUILDLIC = nullptr, *USETYPE = nullptr,
          *USELIC = nullptr, *USERCOMMENT = nullptr, *SENDID = nullptr, *BHEIGHT = nullptr, *UFLOOR = nullptr,
          *DFLOOR = nullptr, *ALLAREA = nullptr, *CASEAREA = nullptr, *BASEAREA = nullptr, *S204 = nullptr,
          *KaUSERID = nullptr, *KaUSERNAME = nullptr, *KaSUBUSERID = nullptr, *KaSUBUSERNAME = nullptr,
          *KaCOMPID = nullptr, *KaCOMPNAME = nullptr, *CBMNUM = nullptr, *USERMAN = nullptr,
          *USERTEL = nullptr, *ISPROOFED = nullptr, *ISHISTORY = nullptr, *CBMUSERMEMO = nullptr,
          *CAMID = nullptr, *CBMDEPNUM = nullptr;
    Field *qCBMMan = nullptr, *qCBMFloor = nullptr, *qCBMPage = nullptr, *qCBMAtts = nullptr,
          *qCBMProf = nullptr, *qCBMNum = nullptr, *qCBMCK = nullptr, *qCBMKS = nullptr;

protected:
    void DefineDataSet() override;
};

// qCBMMan: the case's parties (case, party kind and name identify one).
class TCBMManCDS : public TBaseCBMRMCDS {
public:
    using TBaseCBMRMCDS::TBaseCBMRMCDS;
    Field *CBMID = nullptr, *KIND = nullptr, *CNAME = nullptr, *CBMNOTIFY = nullptr, *TEL = nullptr,
          *EMAIL = nullptr, *DIPLOMA = nullptr, *INVOICE_NO = nullptr, *ADDR = nullptr;

protected:
    void DefineDataSet() override;
};

// qCBMFloor: the building's floors (case and floor designation identify one).
class TCBMFloorCDS : public TBaseCBMRMCDS {
public:
    using TBaseCBMRMCDS::TBaseCBMRMCDS;
    Field *CBMID = nullptr, *BLEVEL = nullptr, *HEIGHT = nullptr, *AREA_ORIGINAL = nullptr,
          *AREA_APPLY = nullptr, *AREA_CHANGE = nullptr, *AREA_TOTAL = nullptr, *S204 = nullptr,
          *PURPOSE = nullptr, *PURPOSE_CHANGE = nullptr, *_PROPERTY = nullptr, *CBMFSEQ = nullptr;

protected:
    void DefineDataSet() override;
};

// qCBMPage: the pages of the case's book.
class TCBMPageCDS : public TBaseCBMRMCDS {
public:
    using TBaseCBMRMCDS::TBaseCBMRMCDS;
    Field *CBMPAGEGUID = nullptr, *CBMID = nullptr, *CBMCODEID = nullptr, *CBMDATA = nullptr,
          *CBMPAGENOTE = nullptr, *CBMDISP = nullptr, *CBMSUBDISP = nullptr;

protected:
    void DefineDataSet() override;
};

// qCBMAtts: the attachment records, without their content.
class TCBMAttsCDS : public TBaseCBMRMCDS {
public:
    using TBaseCBMRMCDS::TBaseCBMRMCDS;
    Field *CBMATTSGUID = nullptr, *CBMID = nullptr, *CBMATTSKIND = nullptr, *CBMATTSNAME = nullptr,
          *CBMSEQ = nullptr, *CBMATTSDATE = nullptr, *CBMCHK = nullptr, *CBMCHKDATE = nullptr,
          *CBMATTSMEMO = nullptr, *XSIZE = nullptr, *YSIZE = nullptr;

protected:
    void DefineDataSet() override;
};

// qCBMProf: the proofread attachments the authority keeps with the case ("校對附件"; read only);
// their contents are in pCBMProfFiles / p_CBMProfFiles under the same CBMPROFGUID.
class TCBMProfCDS : public TBaseCBMRMCDS {
public:
    using TBaseCBMRMCDS::TBaseCBMRMCDS;
    Field *CBMPROFGUID = nullptr, *CBMID = nullptr, *CBMPROFNAME = nullptr, *CBMPROFEXT = nullptr;

protected:
    void DefineDataSet() override;
};

// qCBMNum: the receipt records, one per registration the authority received.
class TCBMNumCDS : public TBaseCBMRMCDS {
public:
    using TBaseCBMRMCDS::TBaseCBMRMCDS;
    Field *CBMID = nullptr, *CBMNUM = nullptr, *CBMDEPNUM = nullptr, *ADATE = nullptr, *BDATE = nullptr,
          *CDATE = nullptr, *CBMSTATUS = nullptr;

protected:
    void DefineDataSet() override;
};

// qCBMCK: the defects the authority found at the completion inspection (read only): officer,
// time, and the defect's category, kind and detail as codes with their names.
class TCBMCKCDS : public TBaseCBMRMCDS {
public:
    using TBaseCBMRMCDS::TBaseCBMRMCDS;
    Field *CBMCKGUID = nullptr, *USERID = nullptr, *USERNAME = nullptr, *CKDATE = nullptr, *CBMID = nullptr,
          *CBMERR1ID = nullptr, *CBMERR1NAME = nullptr, *CBMERR2ID = nullptr, *CBMERR2NAME = nullptr,
          *CBMERR3ID = nullptr, *CBMERR3NAME = nullptr, *CBMCKMEMO = nullptr;

protected:
    void DefineDataSet() override;
};

// qCBMKS: the application sub-kinds chosen for the case.
class TCBMKSCDS : public TBaseCBMRMCDS {
public:
    using TBaseCBMRMCDS::TBaseCBMRMCDS;
    Field *CBMID = nullptr, *CBMKDID = nullptr, *CBMKDNAME = nullptr;

protected:
    void DefineDataSet() override;
};

// Attachment contents, certificates and history ------------------------------------------------

// pCBMFiles: one attachment's content and the signatures over it (officer, professional,
// company), keyed by the attachment's own key CBMATTSGUID.
class TCBMFilesCDS : public TBaseCBMRMCDS {
public:
    using TBaseCBMRMCDS::TBaseCBMRMCDS;
    Param* ParamCBMATTSGUID = nullptr;
    Field *CBMATTSGUID = nullptr, *CBMFILE = nullptr, *CBMM1SIG = nullptr, *CBMM2SIG = nullptr,
          *CBMM3SIG = nullptr;

protected:
    void DefineDataSet() override;
};

// p_CBMFiles: the same for archived cases.
class T_CBMFilesCDS : public TCBMFilesCDS {
public:
    using TCBMFilesCDS::TCBMFilesCDS;

protected:
    void DefineDataSet() override;
};

// pCBMCER: the signers' certificates of a case.
class TCBMCERCDS : public TBaseCBMRMCDS {
public:
    using TBaseCBMRMCDS::TBaseCBMRMCDS;
    Param* ParamCBMID = nullptr;
    Field *CBMID = nullptr, *CBMM1CER = nullptr, *CBMM2CER = nullptr, *CBMM3CER = nullptr;

protected:
    void DefineDataSet() override;
};

// p_CBMCER: the same for archived cases.
class T_CBMCERCDS : public TCBMCERCDS {
public:
    using TCBMCERCDS::TCBMCERCDS;

protected:
    void DefineDataSet() override;
};

// pCBMHistory: the case's processing history; the server gives the newest row first.
class TCBMHistoryCDS : public TBaseCBMRMCDS {
public:
    using TBaseCBMRMCDS::TBaseCBMRMCDS;
    Param* ParamCBMID = nullptr;
    Field *CBMID = nullptr, *HDATE = nullptr, *HKIND = nullptr, *HMEMO = nullptr, *USERNAME = nullptr;

protected:
    void DefineDataSet() override;
};

// pCBMProfFiles: the content of one proofread attachment.
class TCBMProfFilesCDS : public TBaseCBMRMCDS {
public:
    using TBaseCBMRMCDS::TBaseCBMRMCDS;
    Param* ParamCBMPROFGUID = nullptr;
    Field *CBMPROFGUID = nullptr, *CBMPROFFILE = nullptr;

protected:
    void DefineDataSet() override;
};

// p_CBMProfFiles: the same for archived cases.
class T_CBMProfFilesCDS : public TCBMProfFilesCDS {
public:
    using TCBMProfFilesCDS::TCBMProfFilesCDS;

protected:
    void DefineDataSet() override;
};

// Lists and code tables ----------------------------------------------------------------------------

// pCBMList: the list window's rows (the window adds its condition texts).
class TCBMListCDS : public TBaseCBMRMCDS {
public:
    using TBaseCBMRMCDS::TBaseCBMRMCDS;
    Field *USERCBMID = nullptr, *CBMNUM = nullptr, *CBMDEPNUM = nullptr, *CBMID = nullptr, *ADATE = nullptr,
          *STATUS = nullptr, *ISPROOFED = nullptr, *USERCOMMENT = nullptr, *CDATE = nullptr,
          *USERID = nullptr, *USERNAME = nullptr, *KIND = nullptr, *CBMNAME = nullptr, *A02 = nullptr,
          *ADDR = nullptr, *BUILDDATE = nullptr, *BUILDLIC = nullptr, *CASEAREA = nullptr, *USETYPE = nullptr,
          *USELIC = nullptr, *SENDID = nullptr, *KaUSERID = nullptr, *KaUSERNAME = nullptr,
          *KaSUBUSERID = nullptr, *KaSUBUSERNAME = nullptr, *KaCOMPID = nullptr, *KaCOMPNAME = nullptr;

protected:
    void DefineDataSet() override;
};

// pCBMCode: the catalogue of the book's page kinds (this module's, not IPubRM's namesake).
class TCBMCodeCDS : public TBaseCBMRMCDS {
public:
    using TBaseCBMRMCDS::TBaseCBMRMCDS;
    Field *CBMCODEID = nullptr, *CBMNAME = nullptr, *CBMDISP = nullptr, *CBMSUBDISP = nullptr,
          *CBMVER = nullptr, *CBMDATE = nullptr, *CBMMEMO = nullptr;

protected:
    void DefineDataSet() override;
};

// pCBMAttsKind: attachment kind codes and names.
class TCBMAttsKindCDS : public TBaseCBMRMCDS {
public:
    using TBaseCBMRMCDS::TBaseCBMRMCDS;
    Field *CBMATTSKIND = nullptr, *CBMATTSKINDNAME = nullptr;

protected:
    void DefineDataSet() override;
};

// pS204: building use codes.
class TS204CDS : public TBaseCBMRMCDS {
public:
    using TBaseCBMRMCDS::TBaseCBMRMCDS;
    Field *S204 = nullptr, *S204NAME = nullptr, *S204DESC = nullptr;

protected:
    void DefineDataSet() override;
};

// pCBMSubUser: names shown with the case's officer, by case.
class TCBMSubUserCDS : public TBaseCBMRMCDS {
public:
    using TBaseCBMRMCDS::TBaseCBMRMCDS;
    Param* ParamCBMID = nullptr;
    Field* USERNAME = nullptr;

protected:
    void DefineDataSet() override;
};

// pCBMUserLink: names shown with the case's officer, by the officer.
class TCBMUserLinkCDS : public TBaseCBMRMCDS {
public:
    using TBaseCBMRMCDS::TBaseCBMRMCDS;
    Param* ParamUSERID = nullptr;
    Field* USERNAME = nullptr;

protected:
    void DefineDataSet() override;
};

// pCAMOriList: the closed plan-review cases a new inspection links to (the dialog adds its
// conditions), with the building data the link copies.
class TCAMOriListCDS : public TBaseCBMRMCDS {
public:
    using TBaseCBMRMCDS::TBaseCBMRMCDS;
    Field *CAMNUM = nullptr, *CAMID = nullptr, *CDATE = nullptr, *KIND = nullptr, *CAMNAME = nullptr,
          *ADDR = nullptr, *BUILDDATE = nullptr, *BUILDLIC = nullptr, *USETYPE = nullptr, *USELIC = nullptr,
          *BHEIGHT = nullptr, *UFLOOR = nullptr, *DFLOOR = nullptr, *ALLAREA = nullptr, *S204 = nullptr;

protected:
    void DefineDataSet() override;
};

// pCBMKD: application sub-kind codes.
class TCBMKDCDS : public TBaseCBMRMCDS {
public:
    using TBaseCBMRMCDS::TBaseCBMRMCDS;
    Field *CBMKDID = nullptr, *CBMKDNAME = nullptr;

protected:
    void DefineDataSet() override;
};

// Review remarks and change requests -------------------------------------------------------------

// pCBMAttfFiles: the content of one file of a review remark.
class TCBMAttfFilesCDS : public TBaseCBMRMCDS {
public:
    using TBaseCBMRMCDS::TBaseCBMRMCDS;
    Param* ParamCBMATTFGUID = nullptr;
    Field *CBMATTFGUID = nullptr, *CBMATTFFILE = nullptr;

protected:
    void DefineDataSet() override;
};

// pCBMAttf: the files of the review remarks of a case.
class TCBMAttfCDS : public TBaseCBMRMCDS {
public:
    using TBaseCBMRMCDS::TBaseCBMRMCDS;
    Param* ParamCBMID = nullptr;
    Field *CBMATTFGUID = nullptr, *CBMATTSGUID = nullptr, *CBMATTFDATE = nullptr, *CBMATTFNAME = nullptr;

protected:
    void DefineDataSet() override;
};

// pCBMAttz: the authority's remarks on the attachments of a case.
class TCBMAttzCDS : public TBaseCBMRMCDS {
public:
    using TBaseCBMRMCDS::TBaseCBMRMCDS;
    Param* ParamCBMID = nullptr;
    Field *CBMATTZGUID = nullptr, *CBMATTSGUID = nullptr, *CBMATTZKIND = nullptr, *CBMATTZDATE = nullptr,
          *CBMATTZMEMO = nullptr, *CBMERR1NAME = nullptr, *CBMERR2NAME = nullptr, *CBMERR3NAME = nullptr;

protected:
    void DefineDataSet() override;
};

// pCBMAttC: the user's change requests on attachments.
class TCBMAttCCDS : public TBaseCBMRMCDS {
public:
    using TBaseCBMRMCDS::TBaseCBMRMCDS;
    Param* ParamCBMID = nullptr;
    Field *CBMATTCGUID = nullptr, *CBMATTCKIND = nullptr, *CBMATTSNAME = nullptr, *CBMATTSKIND = nullptr,
          *CBMATTCMEMO = nullptr, *CBMATTCSTATUS = nullptr, *CBMID = nullptr;

protected:
    void DefineDataSet() override;
};

// pCBMAttcFiles: the content of a change request's file.
class TCBMAttcFilesCDS : public TBaseCBMRMCDS {
public:
    using TBaseCBMRMCDS::TBaseCBMRMCDS;
    Param* ParamCBMATTCGUID = nullptr;
    Field *CBMATTCGUID = nullptr, *CBMATTCFILE = nullptr;

protected:
    void DefineDataSet() override;
};

// Inspection records, detector counts and fire-protection plan -------------------------------

// pMCBCA: the attachments of the authority's inspection records (first authority).
class TMCBCACDS : public TBaseCBMRMCDS {
public:
    using TBaseCBMRMCDS::TBaseCBMRMCDS;
    Param* ParamCBMID = nullptr;  // fixed-length string
    Field *CBMCKATTSGUID = nullptr, *CBMID = nullptr, *CDATE = nullptr, *CBSYA01 = nullptr,
          *CBMCKATTSDATE = nullptr, *CBMCKATTSNAME = nullptr;

protected:
    void DefineDataSet() override;
};

// pMCBMCHECKATTSFILES: the content of one inspection-record attachment.
class TMCBMCHECKATTSFILESCDS : public TBaseCBMRMCDS {
public:
    using TBaseCBMRMCDS::TBaseCBMRMCDS;
    Param* ParamCBMCKATTSGUID = nullptr;
    Field *CBMCKATTSGUID = nullptr, *CBMCKATTSFILE = nullptr;

protected:
    void DefineDataSet() override;
};

// pCBMZ1: the automatic fire-alarm detectors per floor (second authority); a row has its own key.
class TCBMZ1CDS : public TBaseCBMRMCDS {
public:
    using TBaseCBMRMCDS::TBaseCBMRMCDS;
    Param* ParamCBMID = nullptr;  // fixed-length string
    Field *CBMZ1GUID = nullptr, *CBMID = nullptr, *Z1FLOOR = nullptr, *Z1QTY = nullptr;

protected:
    void DefineDataSet() override;
};

// pCBMZ2: the residential fire alarms per floor (second authority); a row has its own key.
class TCBMZ2CDS : public TBaseCBMRMCDS {
public:
    using TBaseCBMRMCDS::TBaseCBMRMCDS;
    Param* ParamCBMID = nullptr;  // fixed-length string
    Field *CBMZ2GUID = nullptr, *CBMID = nullptr, *Z2FLOOR = nullptr, *Z2QTY = nullptr;

protected:
    void DefineDataSet() override;
};

// pCBMLimit: a row when the case may not be registered because the documents of its return have
// not been collected (first authority).
class TCBMLimitCDS : public TBaseCBMRMCDS {
public:
    using TBaseCBMRMCDS::TBaseCBMRMCDS;
    Param* ParamCBMID = nullptr;
    Field* CBMID = nullptr;

protected:
    void DefineDataSet() override;
};

// pCBMFi: the construction-phase fire-protection plan check of a case (at most one row).
class TCBMFiCDS : public TBaseCBMRMCDS {
public:
    using TBaseCBMRMCDS::TBaseCBMRMCDS;
    Param* ParamCBMID = nullptr;
    Field *CBMID = nullptr, *CBMFI = nullptr;

protected:
    void DefineDataSet() override;
};

// Every provider of the module with makers of its dataset class, in the order above: without
// server (what the server declares its providers from; pCBM with all eight nested details
// made, so its nested fields are known), and on a connection (owned by it).
struct CBMRMProviderClass {
    QString provider;
    std::function<std::unique_ptr<TServerGenCDS>()> make;
    std::function<TBaseCBMRMCDS*(TCBMRMDataSnapConnection*)> create;
};
const std::vector<CBMRMProviderClass>& CBMRMProviderClasses();

}  // namespace casedesk::cbmrm
