#pragma once
// The client-side rules of the site-inspection datasets, on top of the dataset classes of
// cbmrmcds.h: the plan-review rules of camrmcdsex.h on the site-inspection fields and lists, with
// these differences:
//
//   TCBMCDSEx        new case: CBMID a new key (the rest as plan review); A02 from ADDR; S204NAME
//   TCBMManCDSEx     CBMNOTIFY hidden but for the first authority; before post: 0 stored as null
//   TCBMFloorCDSEx   sequence CBMFSEQ; the property items depend on the authority
//                    (SiteInspectionFloorPropertyItems); the moves
//   TCBMAttsCDSEx    review columns shown when the authority reviews site-inspection attachments
//                    (SCBMATTSCHK); DSIZE shown "##,###,##0", width 10; CBMATTSKINDNAME string 30
//   TCBMAttcCDSEx    CBMATTSKIND hidden, lookup CBMATTSKINDNAME shown in its place
//   TCBMPageCDSEx    new key; an empty note stored as null; lookup CBMNAME (string 46, "概要表")
//   TCBMZ1CDSEx, TCBMZ2CDSEx   a new count row gets its own key at once
//
// The lookup lists come from ICBMRM, on the same connection, owned by the extension dataset.

#include "cases/cam_cbm/cbmrmcds.h"

namespace casedesk::cbmrm {

class TCBMCDSEx : public TCBMCDS {
public:
    using TCBMCDS::TCBMCDS;
    TS204CDS* cdS204 = nullptr;
    Field* S204Name = nullptr;

protected:
    void DefineDataSet() override;
};

class TCBMManCDSEx : public TCBMManCDS {
public:
    using TCBMManCDS::TCBMManCDS;

protected:
    void DefineDataSet() override;
};

class TCBMFloorCDSEx : public TCBMFloorCDS {
public:
    using TCBMFloorCDS::TCBMFloorCDS;
    // The next sequence number, set before a floor is inserted.
    int FInc = 0;
    TS204CDS* cdS204 = nullptr;
    Field* S204Name = nullptr;

    // The floors tab's "上移", "下移", "置頂" and "置尾" (the sender is ignored), and whether they
    // are enabled (more than one floor).
    void MoveUpExecute(QObject* Sender = nullptr);
    void MoveDnExecute(QObject* Sender = nullptr);
    void MoveTopExecute(QObject* Sender = nullptr);
    void MoveBotExecute(QObject* Sender = nullptr);
    bool MoveUpdate() const;

protected:
    void DefineDataSet() override;
};

class TCBMAttsCDSEx : public TCBMAttsCDS {
public:
    using TCBMAttsCDS::TCBMAttsCDS;
    TCBMAttsKindCDS* cdCBMAttsKind = nullptr;
    Field* CBMAttsKindName = nullptr;
    Field* DSize = nullptr;

protected:
    void DefineDataSet() override;
};

class TCBMAttcCDSEx : public TCBMAttCCDS {
public:
    using TCBMAttCCDS::TCBMAttCCDS;
    TCBMAttsKindCDS* cdCBMAttsKind = nullptr;
    Field* CBMAttsKindName = nullptr;

protected:
    void DefineDataSet() override;
};

class TCBMPageCDSEx : public TCBMPageCDS {
public:
    using TCBMPageCDS::TCBMPageCDS;
    TCBMCodeCDS* cdCBMCode = nullptr;
    Field* FCBMPageName = nullptr;

protected:
    void DefineDataSet() override;
};

class TCBMZ1CDSEx : public TCBMZ1CDS {
public:
    using TCBMZ1CDS::TCBMZ1CDS;

protected:
    void DefineDataSet() override;
};

class TCBMZ2CDSEx : public TCBMZ2CDS {
public:
    using TCBMZ2CDS::TCBMZ2CDS;

protected:
    void DefineDataSet() override;
};

}  // namespace casedesk::cbmrm
