/*
 * Adds client-side behaviour to the plan-review datasets. Each DefineDataSet runs its base
 * definition first, because the lookups and event handlers that follow use the field pointers it
 * sets. Defaults and the tidying of values then happen as rows are inserted and posted, largely
 * through helpers in the cases namespace. Column visibility and the floor order are decided from
 * the session once, during definition, so a later change of session does not alter a dataset
 * already defined. The new-case defaults read the session afresh at each insert.
 */
#include "cases/cam_cbm/camrmcdsex.h"

#include "cases/cam_cbm/caserules.h"
#include "cases/cam_cbm/casesession.h"
#include "cases/cam_cbm/fieldrules.h"
#include "cases/cam_cbm/floororder.h"
#include "cases/cam_cbm/newcase.h"
#include "framework/core/guid.h"

#include <algorithm>

namespace casedesk::camrm {
namespace {

qint64 WholeNumber(const Field* field)
{
    return cases::WholeNumber(field->Value());
}

}  // namespace

void TCAMCDSEx::DefineDataSet()
{
    TCAMCDS::DefineDataSet();
    cdS204 = TBaseGenCDS::CreateByCDS<TS204CDS>(this);
    S204Name = NewLookupField(cdS204, S204, cdS204->S204, cdS204->S204NAME);
    ClientDataSet()->OnNewRecord = [this](data::ClientDataSet&) {
        const cases::CaseSession session = cases::CurrentCaseSession();
        // The fields go in by position, so their order must agree with what ApplyNewCaseDefaults
        // expects.
        cases::ApplyNewCaseDefaults(
            {CAMID, STATUS, ADATE, KaUSERID, KaUSERNAME, KaSUBUSERID, KaSUBUSERNAME, KaCOMPID, KaCOMPNAME},
            session.user, cases::ServerPickLists(Connection()), QDate::currentDate());
    };
    // This runs for edited rows as well as new ones, so a corrected address is considered again
    // before it is stored.
    ClientDataSet()->BeforePost = [this](data::ClientDataSet&) { cases::SetDistrictFromAddress(ADDR, A02); };
}

void TCAMManCDSEx::DefineDataSet()
{
    TCAMManCDS::DefineDataSet();
    CAMNOTIFY->setVisible(cases::CurrentCaseSession().authorityIndex == 0);
    ClientDataSet()->BeforePost = [this](data::ClientDataSet&) {
        if (!CAMNOTIFY->IsNull() && WholeNumber(CAMNOTIFY) == 0)
            CAMNOTIFY->Clear();
    };
}

void TCAMFloorCDSEx::DefineDataSet()
{
    TCAMFloorCDS::DefineDataSet();
    cdS204 = TBaseGenCDS::CreateByCDS<TS204CDS>(this);
    S204Name = NewLookupField(cdS204, S204, cdS204->S204, cdS204->S204NAME);
    if (cases::CurrentCaseSession().authorityIndex == 0)
        ClientDataSet()->setIndexFieldNames(QStringLiteral("CAMFSEQ"));
    // The number is worked out before the insert, while the dataset still stands on the existing
    // floors. FInc carries it to OnNewRecord, where the new row is current and can take it.
    ClientDataSet()->BeforeInsert = [this](data::ClientDataSet& ds) {
        FInc = cases::NextFloorSequence(ds, CAMFSEQ);
    };
    ClientDataSet()->OnNewRecord = [this](data::ClientDataSet&) { CAMFSEQ->setAsInteger(FInc); };
    ClientDataSet()->BeforePost = [this](data::ClientDataSet&) { cases::StoreFloorLevel(BLEVEL); };
}

void TCAMFloorCDSEx::MoveUpExecute(QObject*)
{
    cases::MoveFloorUp(*ClientDataSet(), CAMFSEQ);
}

void TCAMFloorCDSEx::MoveDnExecute(QObject*)
{
    cases::MoveFloorDown(*ClientDataSet(), CAMFSEQ);
}

void TCAMFloorCDSEx::MoveTopExecute(QObject*)
{
    cases::MoveFloorToTop(*ClientDataSet(), CAMFSEQ);
}

void TCAMFloorCDSEx::MoveBotExecute(QObject*)
{
    cases::MoveFloorToBottom(*ClientDataSet(), CAMFSEQ);
}

bool TCAMFloorCDSEx::MoveUpdate() const
{
    return cases::CanMoveFloor(*ClientDataSet());
}

void TCAMAttsCDSEx::DefineDataSet()
{
    TCAMAttsCDS::DefineDataSet();
    cdCAMAttsKind = TBaseGenCDS::CreateByCDS<TCAMAttsKindCDS>(this);
    CAMAttsKindName = NewLookupField(cdCAMAttsKind, CAMATTSKIND, cdCAMAttsKind->CAMATTSKIND,
                                     cdCAMAttsKind->CAMATTSKINDNAME);
    DSize = NewIntegerField(QStringLiteral("DSIZE"), QStringLiteral("檔案大小"),
                            QStringLiteral("##,###,###,##0"), 14, YSIZE);
    const bool review = cases::CurrentCaseSession().camAttachmentReview;
    for (Field* f : {CAMCHK, CAMCHKDATE, CAMATTSMEMO})
        f->setVisible(review);
    ClientDataSet()->OnNewRecord = [this](data::ClientDataSet&) {
        // The key is made on the client, so the attachment has its identity at once; the content
        // row in TCAMFilesCDS uses the same value as CAMFILESGUID.
        CAMATTSGUID->setAsString(NewGuidString());
    };
    ClientDataSet()->OnCalcFields = [this](data::ClientDataSet&) {
        // The larger value counts whichever column holds it: XSIZE 0 and YSIZE 2048 give 2048,
        // displayed as 2,048.
        DSize->setValue(static_cast<int>(std::max(WholeNumber(XSIZE), WholeNumber(YSIZE))));
    };
}

void TCAMAttcCDSEx::DefineDataSet()
{
    TCAMAttCCDS::DefineDataSet();
    cdCAMAttsKind = TBaseGenCDS::CreateByCDS<TCAMAttsKindCDS>(this);
    CAMAttsKindName = NewLookupField(cdCAMAttsKind, CAMATTSKIND, cdCAMAttsKind->CAMATTSKIND,
                                     cdCAMAttsKind->CAMATTSKINDNAME);
    CAMATTSKIND->setVisible(false);
}

void TCAMPageCDSEx::DefineDataSet()
{
    TCAMPageCDS::DefineDataSet();
    cdCAMCode = TBaseGenCDS::CreateByCDS<TCAMCodeCDS>(this);
    FCAMPageName = NewLookupField(cdCAMCode, CAMCODEID, cdCAMCode->CAMCODEID, cdCAMCode->CAMNAME);
    ClientDataSet()->OnNewRecord = [this](data::ClientDataSet&) {
        CAMPAGEGUID->setAsString(NewGuidString());
    };
    ClientDataSet()->BeforePost = [this](data::ClientDataSet&) { cases::ClearEmptyText(CAMPAGENOTE); };
}

}  // namespace casedesk::camrm
