#pragma once
// The client-side rules of the plan-review datasets, on top of the dataset classes of
// camrmcds.h (same providers, parameters and fields; the definitions add lookups, a calculated
// size, visibility, order and the events below). The case frame, the registration, the new-case
// dialog and a few list-window steps work on these classes. They read the session through
// CurrentCaseSession() (casesession.h).
//
//   TCAMCDSEx        new case: key, user-kind parties, "未掛號", today; before post: A02 from ADDR;
//                    lookup S204NAME after S204
//   TCAMManCDSEx     CAMNOTIFY hidden but for the first authority; before post: 0 stored as null
//   TCAMFloorCDSEx   a new floor's CAMFSEQ follows the last floor's; "5" stored as "05"; the moves;
//                    the first authority shows floors in CAMFSEQ order; lookup S204NAME
//   TCAMAttsCDSEx    new key; DSIZE (the larger of XSIZE and YSIZE); the review columns shown when
//                    the authority reviews attachments; lookup CAMATTSKINDNAME
//   TCAMAttcCDSEx    CAMATTSKIND hidden, lookup CAMATTSKINDNAME shown in its place
//   TCAMPageCDSEx    new key; an empty note stored as null; lookup CAMNAME (the page kind's name)
//
// The lookup lists are datasets on the same connection, owned by the extension dataset and
// fetched when it opens. The editor items of the building use and floor property belong to the
// windows (widgets/caseeditoritems.h makes them from cdS204 and FloorPropertyItems()).

#include "cases/cam_cbm/camrmcds.h"

namespace casedesk::camrm {

class TCAMCDSEx : public TCAMCDS {
public:
    using TCAMCDS::TCAMCDS;
    TS204CDS* cdS204 = nullptr;
    Field* S204Name = nullptr;

protected:
    void DefineDataSet() override;
};

class TCAMManCDSEx : public TCAMManCDS {
public:
    using TCAMManCDS::TCAMManCDS;

protected:
    void DefineDataSet() override;
};

class TCAMFloorCDSEx : public TCAMFloorCDS {
public:
    using TCAMFloorCDS::TCAMFloorCDS;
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

class TCAMAttsCDSEx : public TCAMAttsCDS {
public:
    using TCAMAttsCDS::TCAMAttsCDS;
    TCAMAttsKindCDS* cdCAMAttsKind = nullptr;
    Field* CAMAttsKindName = nullptr;
    Field* DSize = nullptr;

protected:
    void DefineDataSet() override;
};

class TCAMAttcCDSEx : public TCAMAttCCDS {
public:
    using TCAMAttCCDS::TCAMAttCCDS;
    TCAMAttsKindCDS* cdCAMAttsKind = nullptr;
    Field* CAMAttsKindName = nullptr;

protected:
    void DefineDataSet() override;
};

class TCAMPageCDSEx : public TCAMPageCDS {
public:
    using TCAMPageCDS::TCAMPageCDS;
    TCAMCodeCDS* cdCAMCode = nullptr;
    Field* FCAMPageName = nullptr;

protected:
    void DefineDataSet() override;
};

}  // namespace casedesk::camrm
