/*
 * Gives the case datasets their client-side behaviour. Each DefineDataSet first runs its base
 * class, which makes the fields, and then attaches lookups, visibility and event handlers to them;
 * in the other order the field pointers would still be null. Defaults, keys and sequence numbers
 * are set as a row is created, and values are adjusted just before it is posted. Settings that
 * depend on the authority come from the current case session.
 */
#include "cases/cam_cbm/cbmrmcdsex.h"

#include "cases/cam_cbm/caserules.h"
#include "cases/cam_cbm/casesession.h"
#include "cases/cam_cbm/fieldrules.h"
#include "cases/cam_cbm/floororder.h"
#include "cases/cam_cbm/newcase.h"
#include "framework/core/guid.h"

#include <algorithm>

namespace casedesk::cbmrm {
namespace {

qint64 WholeNumber(const Field* field)
{
    return cases::WholeNumber(field->Value());
}

// A new row's own key, made at once.
void NewKeyOnNewRecord(TBaseGenCDS* ds, Field* key)
{
    // This assignment replaces a handler set earlier, so a dataset that needs further defaults
    // must set them and the key in one handler.
    ds->ClientDataSet()->OnNewRecord = [key](data::ClientDataSet&) { key->setAsString(NewGuidString()); };
}

}  // namespace

void TCBMCDSEx::DefineDataSet()
{
    TCBMCDS::DefineDataSet();
    // The list is owned by this dataset and must exist before the lookup field that reads its code
    // and name.
    cdS204 = TBaseGenCDS::CreateByCDS<TS204CDS>(this);
    S204Name = NewLookupField(cdS204, S204, cdS204->S204, cdS204->S204NAME);
    ClientDataSet()->OnNewRecord = [this](data::ClientDataSet&) {
        // Read for each new row, not once at definition, so a row gets the user of that moment.
        const cases::CaseSession session = cases::CurrentCaseSession();
        cases::ApplyNewCaseDefaults(
            {CBMID, STATUS, ADATE, KaUSERID, KaUSERNAME, KaSUBUSERID, KaSUBUSERNAME, KaCOMPID, KaCOMPNAME},
            session.user, cases::ServerPickLists(Connection()), QDate::currentDate());
    };
    ClientDataSet()->BeforePost = [this](data::ClientDataSet&) { cases::SetDistrictFromAddress(ADDR, A02); };
}

void TCBMManCDSEx::DefineDataSet()
{
    TCBMManCDS::DefineDataSet();
    CBMNOTIFY->setVisible(cases::CurrentCaseSession().authorityIndex == 0);
    ClientDataSet()->BeforePost = [this](data::ClientDataSet&) {
        // A zero is stored as null: 0 becomes null, while 1 and null stay as they are.
        if (!CBMNOTIFY->IsNull() && WholeNumber(CBMNOTIFY) == 0)
            CBMNOTIFY->Clear();
    };
}

void TCBMFloorCDSEx::DefineDataSet()
{
    TCBMFloorCDS::DefineDataSet();
    cdS204 = TBaseGenCDS::CreateByCDS<TS204CDS>(this);
    S204Name = NewLookupField(cdS204, S204, cdS204->S204, cdS204->S204NAME);
    if (cases::CurrentCaseSession().authorityIndex == 0)
        ClientDataSet()->setIndexFieldNames(QStringLiteral("CBMFSEQ"));
    // The number is worked out before the insert, while the dataset still stands on its existing
    // rows. FInc carries it to OnNewRecord, so the two handlers belong together.
    ClientDataSet()->BeforeInsert = [this](data::ClientDataSet& ds) {
        FInc = cases::NextFloorSequence(ds, CBMFSEQ);
    };
    ClientDataSet()->OnNewRecord = [this](data::ClientDataSet&) { CBMFSEQ->setAsInteger(FInc); };
    ClientDataSet()->BeforePost = [this](data::ClientDataSet&) { cases::StoreFloorLevel(BLEVEL); };
}

void TCBMFloorCDSEx::MoveUpExecute(QObject*)
{
    cases::MoveFloorUp(*ClientDataSet(), CBMFSEQ);
}

void TCBMFloorCDSEx::MoveDnExecute(QObject*)
{
    cases::MoveFloorDown(*ClientDataSet(), CBMFSEQ);
}

void TCBMFloorCDSEx::MoveTopExecute(QObject*)
{
    cases::MoveFloorToTop(*ClientDataSet(), CBMFSEQ);
}

void TCBMFloorCDSEx::MoveBotExecute(QObject*)
{
    cases::MoveFloorToBottom(*ClientDataSet(), CBMFSEQ);
}

bool TCBMFloorCDSEx::MoveUpdate() const
{
    // The check gets no direction, so its answer cannot tell a move up from a move down.
    return cases::CanMoveFloor(*ClientDataSet());
}

void TCBMAttsCDSEx::DefineDataSet()
{
    TCBMAttsCDS::DefineDataSet();
    cdCBMAttsKind = TBaseGenCDS::CreateByCDS<TCBMAttsKindCDS>(this);
    CBMAttsKindName = NewLookupField(cdCBMAttsKind, CBMATTSKIND, cdCBMAttsKind->CBMATTSKIND,
                                     cdCBMAttsKind->CBMATTSKINDNAME);
    DSize = NewIntegerField(QStringLiteral("DSIZE"), QStringLiteral("檔案大小"), QStringLiteral("##,###,##0"),
                            10, YSIZE);
    const bool review = cases::CurrentCaseSession().cbmAttachmentReview;
    for (Field* f : {CBMCHK, CBMCHKDATE, CBMATTSMEMO})
        f->setVisible(review);
    NewKeyOnNewRecord(this, CBMATTSGUID);
    ClientDataSet()->OnCalcFields = [this](data::ClientDataSet&) {
        // Shows the larger of the two sizes: 1200 and 800 give 1200. The result must fit an int.
        DSize->setValue(static_cast<int>(std::max(WholeNumber(XSIZE), WholeNumber(YSIZE))));
    };
}

void TCBMAttcCDSEx::DefineDataSet()
{
    TCBMAttCCDS::DefineDataSet();
    cdCBMAttsKind = TBaseGenCDS::CreateByCDS<TCBMAttsKindCDS>(this);
    CBMAttsKindName = NewLookupField(cdCBMAttsKind, CBMATTSKIND, cdCBMAttsKind->CBMATTSKIND,
                                     cdCBMAttsKind->CBMATTSKINDNAME);
    // The lookup name stands in for the code, which stays in the row as the lookup's key.
    CBMATTSKIND->setVisible(false);
}

void TCBMPageCDSEx::DefineDataSet()
{
    TCBMPageCDS::DefineDataSet();
    cdCBMCode = TBaseGenCDS::CreateByCDS<TCBMCodeCDS>(this);
    FCBMPageName = NewLookupField(cdCBMCode, CBMCODEID, cdCBMCode->CBMCODEID, cdCBMCode->CBMNAME);
    NewKeyOnNewRecord(this, CBMPAGEGUID);
    ClientDataSet()->BeforePost = [this](data::ClientDataSet&) { cases::ClearEmptyText(CBMPAGENOTE); };
}

void TCBMZ1CDSEx::DefineDataSet()
{
    TCBMZ1CDS::DefineDataSet();
    // The key is set on creation because case and floor do not identify a row.
    NewKeyOnNewRecord(this, CBMZ1GUID);
}

void TCBMZ2CDSEx::DefineDataSet()
{
    TCBMZ2CDS::DefineDataSet();
    NewKeyOnNewRecord(this, CBMZ2GUID);
}

}  // namespace casedesk::cbmrm
