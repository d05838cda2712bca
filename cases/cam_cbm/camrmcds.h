#pragma once
// The plan-review data module "ICAMRM": its connection, the base class of its datasets and one
// dataset class per provider (the case with its nested details, attachment contents and
// certificates live and archived, history, lists, catalogues, review remarks, change requests,
// the self-check report, the required equipment and the fire-protection plan check). The fields
// are the contract with the server: names, types, sizes, flags and order.
//
// A window makes a connection of its own and its datasets on it:
//   auto* con = TBaseGenRODataSnapConnection::CreateByChannel<TCAMRMDataSnapConnection>(owner, msg, channel);
//   auto* cam = TBaseCAMRMCDS::CreateByConnection<TCAMCDS>(con);  // owned by the connection
//   auto* floors = TBaseGenCDS::CreateByDataSetField<TCAMFloorCDS>(cam, cam->qCAMFloor);
//   cam->ParamCAMID->setAsString(key); cam->Open();
//
// Attachment contents and certificates of an archived case (ISHISTORY 1) are read through the
// archive classes T_CAMFilesCDS and T_CAMCERCDS; see IsArchivedCase (caserules.h).

#include "framework/data/gencds.h"

#include <functional>
#include <memory>
#include <vector>

namespace casedesk::camrm {

using data::Field;
using data::Param;

// The connection to "ICAMRM".
class TCAMRMDataSnapConnection final : public TBaseGenRODataSnapConnection {
    Q_OBJECT
public:
    TCAMRMDataSnapConnection(QObject* AOwner, rpc::BinMessage& aMessage, rpc::HttpChannel& aChannel);
    void DefineServerName() override;
};

inline constexpr const char* kCAMRMServerName = "ICAMRM";

class TBaseCAMRMCDS : public TBaseGenCDS {
    Q_OBJECT
public:
    // CreateByConnection: on oCon, owned by it. Without a connection: a dataset without server
    // (what the server makes to learn a provider's fields).
    explicit TBaseCAMRMCDS(TBaseGenRODataSnapConnection* oCon = nullptr) : TBaseGenCDS(oCon, nullptr) {}
    // CreateByCDS: on aCDS's connection, owned by aCDS (lookup lists).
    TBaseCAMRMCDS(TBaseGenRODataSnapConnection* oCon, QObject* aOwner) : TBaseGenCDS(oCon, aOwner) {}
    // CreateByDataSetField: a nested detail of aParent.
    TBaseCAMRMCDS(TBaseGenCDS* aParent, data::Field* aDataSetField) : TBaseGenCDS(aParent, aDataSetField) {}

    template <class T>
    static T* CreateByConnection(TCAMRMDataSnapConnection* oCon)
    {
        return data::NewDataSet<T>(static_cast<TBaseGenRODataSnapConnection*>(oCon));
    }
};

// The case and its nested details -------------------------------------------------------------

// pCAM: one case by its key, with its seven nested details.
class TCAMCDS : public TBaseCAMRMCDS {
public:
    using TBaseCAMRMCDS::TBaseCAMRMCDS;
    Param* ParamCAMID = nullptr;
    Field *USERCAMID = nullptr, *CAMID = nullptr, *ADATE = nullptr, *STATUS = nullptr, *CDATE = nullptr,
          *USERID = nullptr, *USERNAME = nullptr, *KIND = nullptr, *CAMNAME = nullptr, *A02 = nullptr,
          *ADDR = nullptr, *CAMGDDR = nullptr, *BUILDDATE = nullptr, *BUILDLIC = nullptr, *USETYPE = nullptr,
          *USELIC = nullptr, *USERCOMMENT = nullptr, *SENDID = nullptr, *BHEIGHT = nullptr, *UFLOOR = nullptr,
          *DFLOOR = nullptr, *ALLAREA = nullptr, *CASEAREA = nullptr, *BASEAREA = nullptr, *S204 = nullptr,
          *KaUSERID = nullptr, *KaUSERNAME = nullptr, *KaSUBUSERID = nullptr, *KaSUBUSERNAME = nullptr,
          *KaCOMPID = nullptr, *KaCOMPNAME = nullptr, *CAMNUM = nullptr, *USERMAN = nullptr,
          *USERTEL = nullptr, *ISHISTORY = nullptr, *CAMUSERMEMO = nullptr, *CAMPID = nullptr,
          *EXTTEL = nullptr, *CAMDEPNUM = nullptr;
    Field *qCAMMan = nullptr, *qCAMFloor = nullptr, *qCAMPage = nullptr, *qCAMAtts = nullptr,
          *qCAMProf = nullptr, *qCAMNum = nullptr, *qCAMKS = nullptr;

protected:
    void DefineDataSet() override;
};

// qCAMMan: the case's parties (case, party kind and name identify one).
class TCAMManCDS : public TBaseCAMRMCDS {
public:
    using TBaseCAMRMCDS::TBaseCAMRMCDS;
    Field *CAMID = nullptr, *KIND = nullptr, *INVOICE_NO = nullptr, *CNAME = nullptr, *CAMNOTIFY = nullptr,
          *TEL = nullptr, *EMAIL = nullptr, *DIPLOMA = nullptr, *ADDR = nullptr;

protected:
    void DefineDataSet() override;
};

// qCAMFloor: the building's floors (case and floor designation identify one).
class TCAMFloorCDS : public TBaseCAMRMCDS {
public:
    using TBaseCAMRMCDS::TBaseCAMRMCDS;
    Field *CAMID = nullptr, *BLEVEL = nullptr, *HEIGHT = nullptr, *AREA_ORIGINAL = nullptr,
          *AREA_APPLY = nullptr, *S204 = nullptr, *PURPOSE = nullptr, *PURPOSE_CHANGE = nullptr,
          *_PROPERTY = nullptr, *CAMFSEQ = nullptr;

protected:
    void DefineDataSet() override;
};

// qCAMPage: the pages of the case's book.
class TCAMPageCDS : public TBaseCAMRMCDS {
public:
    using TBaseCAMRMCDS::TBaseCAMRMCDS;
    Field *CAMPAGEGUID = nullptr, *CAMID = nullptr, *CAMCODEID = nullptr, *CAMDATA = nullptr,
          *CAMPAGENOTE = nullptr, *CAMDISP = nullptr, *CAMSUBDISP = nullptr;

protected:
    void DefineDataSet() override;
};

// qCAMAtts: the attachment records, without their content.
class TCAMAttsCDS : public TBaseCAMRMCDS {
public:
    using TBaseCAMRMCDS::TBaseCAMRMCDS;
    Field *CAMATTSGUID = nullptr, *CAMID = nullptr, *CAMATTSKIND = nullptr, *CAMATTSNAME = nullptr,
          *CAMSEQ = nullptr, *CAMATTSDATE = nullptr, *CAMCHK = nullptr, *CAMCHKDATE = nullptr,
          *CAMATTSMEMO = nullptr, *XSIZE = nullptr, *YSIZE = nullptr;

protected:
    void DefineDataSet() override;
};

// qCAMProf: the proofread attachments the authority keeps with the case (read only; the
// module's windows do not show them).
class TCAMProfCDS : public TBaseCAMRMCDS {
public:
    using TBaseCAMRMCDS::TBaseCAMRMCDS;
    Field *CAMPROFGUID = nullptr, *CAMID = nullptr, *CAMPROFNAME = nullptr, *CAMPROFEXT = nullptr;

protected:
    void DefineDataSet() override;
};

// qCAMNum: the receipt records, one per registration the authority received.
class TCAMNumCDS : public TBaseCAMRMCDS {
public:
    using TBaseCAMRMCDS::TBaseCAMRMCDS;
    Field *CAMID = nullptr, *CAMNUM = nullptr, *CAMDEPNUM = nullptr, *ADATE = nullptr, *BDATE = nullptr,
          *CDATE = nullptr, *CAMSTATUS = nullptr;

protected:
    void DefineDataSet() override;
};

// qCAMKS: the application sub-kinds chosen for the case.
class TCAMKSCDS : public TBaseCAMRMCDS {
public:
    using TBaseCAMRMCDS::TBaseCAMRMCDS;
    Field *CAMID = nullptr, *CAMKDID = nullptr, *CAMKDNAME = nullptr;

protected:
    void DefineDataSet() override;
};

// Attachment contents, certificates and history ------------------------------------------------

// pCAMFiles: one attachment's content and the signatures over it (officer, professional,
// company); CAMFILESGUID is the attachment's CAMATTSGUID.
class TCAMFilesCDS : public TBaseCAMRMCDS {
public:
    using TBaseCAMRMCDS::TBaseCAMRMCDS;
    Param* ParamCAMFILESGUID = nullptr;
    Field *CAMFILESGUID = nullptr, *CAMFILE = nullptr, *CAMM1SIG = nullptr, *CAMM2SIG = nullptr,
          *CAMM3SIG = nullptr;

protected:
    void DefineDataSet() override;
};

// p_CAMFiles: the same for archived cases.
class T_CAMFilesCDS : public TCAMFilesCDS {
public:
    using TCAMFilesCDS::TCAMFilesCDS;

protected:
    void DefineDataSet() override;
};

// pCAMCER: the signers' certificates of a case.
class TCAMCERCDS : public TBaseCAMRMCDS {
public:
    using TBaseCAMRMCDS::TBaseCAMRMCDS;
    Param* ParamCAMID = nullptr;
    Field *CAMID = nullptr, *CAMM1CER = nullptr, *CAMM2CER = nullptr, *CAMM3CER = nullptr;

protected:
    void DefineDataSet() override;
};

// p_CAMCER: the same for archived cases.
class T_CAMCERCDS : public TCAMCERCDS {
public:
    using TCAMCERCDS::TCAMCERCDS;

protected:
    void DefineDataSet() override;
};

// pCAMHistory: the case's processing history; the server gives the newest row first.
class TCAMHistoryCDS : public TBaseCAMRMCDS {
public:
    using TBaseCAMRMCDS::TBaseCAMRMCDS;
    Param* ParamCAMID = nullptr;
    Field *CAMID = nullptr, *HDATE = nullptr, *HKIND = nullptr, *HMEMO = nullptr, *USERNAME = nullptr;

protected:
    void DefineDataSet() override;
};

// Lists and code tables ----------------------------------------------------------------------------

// pCAMList: the list window's rows (the window adds its condition texts).
class TCAMListCDS : public TBaseCAMRMCDS {
public:
    using TBaseCAMRMCDS::TBaseCAMRMCDS;
    Field *USERCAMID = nullptr, *CAMNUM = nullptr, *CAMDEPNUM = nullptr, *CAMID = nullptr, *ADATE = nullptr,
          *STATUS = nullptr, *ISPROOFED = nullptr, *USERCOMMENT = nullptr, *CDATE = nullptr,
          *USERID = nullptr, *USERNAME = nullptr, *KIND = nullptr, *CAMNAME = nullptr, *A02 = nullptr,
          *ADDR = nullptr, *BUILDDATE = nullptr, *BUILDLIC = nullptr, *USETYPE = nullptr, *USELIC = nullptr,
          *SENDID = nullptr, *CASEAREA = nullptr, *KaUSERID = nullptr, *KaUSERNAME = nullptr,
          *KaSUBUSERID = nullptr, *KaSUBUSERNAME = nullptr, *KaCOMPID = nullptr, *KaCOMPNAME = nullptr;

protected:
    void DefineDataSet() override;
};

// pCAMCode: the catalogue of the book's page kinds (this module's, not IPubRM's namesake).
class TCAMCodeCDS : public TBaseCAMRMCDS {
public:
    using TBaseCAMRMCDS::TBaseCAMRMCDS;
    Field *CAMCODEID = nullptr, *CAMNAME = nullptr, *CAMDISP = nullptr, *CAMSUBDISP = nullptr,
          *CAMVER = nullptr, *CAMDATE = nullptr, *CAMMEMO = nullptr;

protected:
    void DefineDataSet() override;
};

// pCAMAttsKind: attachment kind codes and names.
class TCAMAttsKindCDS : public TBaseCAMRMCDS {
public:
    using TBaseCAMRMCDS::TBaseCAMRMCDS;
    Field *CAMATTSKIND = nullptr, *CAMATTSKINDNAME = nullptr;

protected:
    void DefineDataSet() override;
};

// pS204: building use codes.
class TS204CDS : public TBaseCAMRMCDS {
public:
    using TBaseCAMRMCDS::TBaseCAMRMCDS;
    Field *S204 = nullptr, *S204NAME = nullptr, *S204DESC = nullptr;

protected:
    void DefineDataSet() override;
};

// pCAMSubUser: names shown with the case's officer, by case.
class TCAMSubUserCDS : public TBaseCAMRMCDS {
public:
    using TBaseCAMRMCDS::TBaseCAMRMCDS;
    Param* ParamCAMID = nullptr;
    Field* USERNAME = nullptr;

protected:
    void DefineDataSet() override;
};

// pCAMUserLink: names shown with the case's officer, by the officer.
class TCAMUserLinkCDS : public TBaseCAMRMCDS {
public:
    using TBaseCAMRMCDS::TBaseCAMRMCDS;
    Param* ParamUSERID = nullptr;
    Field* USERNAME = nullptr;

protected:
    void DefineDataSet() override;
};

// pCAMOriList: closed cases to pick the earlier review from (the dialog adds its conditions).
class TCAMOriListCDS : public TBaseCAMRMCDS {
public:
    using TBaseCAMRMCDS::TBaseCAMRMCDS;
    Field *CAMNUM = nullptr, *CAMID = nullptr, *CDATE = nullptr, *KIND = nullptr, *CAMNAME = nullptr,
          *ADDR = nullptr, *BUILDDATE = nullptr, *BUILDLIC = nullptr, *USETYPE = nullptr, *USELIC = nullptr;

protected:
    void DefineDataSet() override;
};

// pCAMKD: application sub-kind codes.
class TCAMKDCDS : public TBaseCAMRMCDS {
public:
    using TBaseCAMRMCDS::TBaseCAMRMCDS;
    Field *CAMKDID = nullptr, *CAMKDNAME = nullptr;

protected:
    void DefineDataSet() override;
};

// Review remarks and change requests -------------------------------------------------------------

// pCAMAttfFiles: the content of one file of a review remark.
class TCAMAttfFilesCDS : public TBaseCAMRMCDS {
public:
    using TBaseCAMRMCDS::TBaseCAMRMCDS;
    Param* ParamCAMATTFGUID = nullptr;
    Field *CAMATTFGUID = nullptr, *CAMATTFFILE = nullptr;

protected:
    void DefineDataSet() override;
};

// pCAMAttf: the files of the review remarks of a case.
class TCAMAttfCDS : public TBaseCAMRMCDS {
public:
    using TBaseCAMRMCDS::TBaseCAMRMCDS;
    Param* ParamCAMID = nullptr;
    Field *CAMATTFGUID = nullptr, *CAMATTSGUID = nullptr, *CAMATTFDATE = nullptr, *CAMATTFNAME = nullptr;

protected:
    void DefineDataSet() override;
};

// pCAMAttz: the authority's remarks on the attachments of a case.
class TCAMAttzCDS : public TBaseCAMRMCDS {
public:
    using TBaseCAMRMCDS::TBaseCAMRMCDS;
    Param* ParamCAMID = nullptr;
    Field *CAMATTZGUID = nullptr, *CAMATTSGUID = nullptr, *CAMATTZKIND = nullptr, *CAMATTZDATE = nullptr,
          *CAMATTZMEMO = nullptr, *CAMERR1NAME = nullptr, *CAMERR2NAME = nullptr, *CAMERR3NAME = nullptr;

protected:
    void DefineDataSet() override;
};

// pCAMAttC: the user's change requests on attachments.
class TCAMAttCCDS : public TBaseCAMRMCDS {
public:
    using TBaseCAMRMCDS::TBaseCAMRMCDS;
    Param* ParamCAMID = nullptr;
    Field *CAMATTCGUID = nullptr, *CAMATTCKIND = nullptr, *CAMATTSNAME = nullptr, *CAMATTSKIND = nullptr,
          *CAMATTCMEMO = nullptr, *CAMATTCSTATUS = nullptr, *CAMID = nullptr;

protected:
    void DefineDataSet() override;
};

// pCAMAttcFiles: the content of a change request's file.
class TCAMAttcFilesCDS : public TBaseCAMRMCDS {
public:
    using TBaseCAMRMCDS::TBaseCAMRMCDS;
    Param* ParamCAMATTCGUID = nullptr;
    Field *CAMATTCGUID = nullptr, *CAMATTCFILE = nullptr;

protected:
    void DefineDataSet() override;
};

// Self-check report, review record, equipment and fire-protection plan ----------------------------

// pCAMManX: the design-change self-check report of a case.
class TCAMManXCDS : public TBaseCAMRMCDS {
public:
    using TBaseCAMRMCDS::TBaseCAMRMCDS;
    Param* ParamCAMID = nullptr;
    Field *CAMID = nullptr, *KaUSERID = nullptr, *CNAME = nullptr, *CAMMANMEMO = nullptr;

protected:
    void DefineDataSet() override;
};

// PCAMManY (spelled with a capital P): the review record's opinions and the replies.
class TCAMManYCDS : public TBaseCAMRMCDS {
public:
    using TBaseCAMRMCDS::TBaseCAMRMCDS;
    Param* ParamCAMID = nullptr;
    Field *CAMID = nullptr, *CAMYDATE = nullptr, *MEMO = nullptr, *GRAPH = nullptr, *ANS = nullptr;

protected:
    void DefineDataSet() override;
};

// pCAMManFiles: the self-check report's file, the two signers' certificates and signatures.
class TCAMManFilesCDS : public TBaseCAMRMCDS {
public:
    using TBaseCAMRMCDS::TBaseCAMRMCDS;
    Param* ParamCAMID = nullptr;
    Field *CAMID = nullptr, *CAMMANFILE = nullptr, *S1CER = nullptr, *S2CER = nullptr, *S1 = nullptr,
          *S2 = nullptr, *S1SIG = nullptr, *S2SIG = nullptr;

protected:
    void DefineDataSet() override;
};

// pLstCAMManX: the self-check reports waiting for a supervisor's signature.
class TLstCAMManXCDS : public TBaseCAMRMCDS {
public:
    using TBaseCAMRMCDS::TBaseCAMRMCDS;
    Param* ParamKaUSERID = nullptr;
    Field *CAMNAME = nullptr, *CAMID = nullptr, *CAMMANFILE = nullptr, *S1CER = nullptr, *S2CER = nullptr,
          *S1 = nullptr, *S2 = nullptr, *S1SIG = nullptr, *S2SIG = nullptr;

protected:
    void DefineDataSet() override;
};

// pCAMEQP: the case's required-equipment rows.
class TCAMEQPCDS : public TBaseCAMRMCDS {
public:
    using TBaseCAMRMCDS::TBaseCAMRMCDS;
    Param* ParamCAMID = nullptr;
    Field *CAMID = nullptr, *SYA01 = nullptr, *SYA01NAME = nullptr, *FREESETTING = nullptr,
          *FREEMEMO = nullptr;

protected:
    void DefineDataSet() override;
};

// pCAMFi: the construction-phase fire-protection plan check of a case (at most one row).
class TCAMFiCDS : public TBaseCAMRMCDS {
public:
    using TBaseCAMRMCDS::TBaseCAMRMCDS;
    Param* ParamCAMID = nullptr;
    Field *CAMID = nullptr, *CAMFI = nullptr;

protected:
    void DefineDataSet() override;
};

// Every provider of the module with makers of its dataset class, in the order above: without
// server (what the server declares its providers from; pCAM with all seven nested details
// made, so its nested fields are known), and on a connection (owned by it).
struct CAMRMProviderClass {
    QString provider;
    std::function<std::unique_ptr<TServerGenCDS>()> make;
    std::function<TBaseCAMRMCDS*(TCAMRMDataSnapConnection*)> create;
};
const std::vector<CAMRMProviderClass>& CAMRMProviderClasses();

}  // namespace casedesk::camrm
