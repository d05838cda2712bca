/*
 * Fills in new rows of the supervision case and document datasets on the client, and condenses the
 * documents of a category into one row per kind. Both dataset classes let their base define the
 * fields first and then hook OnNewRecord, so the defaults are set whenever a row is added. The
 * summary does not follow its parent by itself: ReCalc rebuilds it from the parent's rows and has
 * to be called again after they change.
 */
#include "cases/ccm_cdm/cdmrmcdsex.h"

#include "cases/cam_cbm/casesession.h"
#include "cases/ccm_cdm/cdmrules.h"
#include "framework/core/guid.h"

namespace casedesk::cdmrm {
namespace {

void SetOrClear(Field* field, const QString& value)
{
    if (value.isEmpty())
        field->Clear();
    else
        field->setAsString(value);
}

// The later of the row's time and the summary's (an empty one counts as the earliest).
void KeepLatest(Field* summary, const Field* source)
{
    // A row without a time leaves the summary as it is, so a document that has no note cannot
    // erase the note time of another one.
    if (!source->IsNull() && (summary->IsNull() || summary->AsDateTime() < source->AsDateTime()))
        summary->setAsDateTime(source->AsDateTime());
}

// Controls of a dataset suspended for a scope.
class ControlsHold {
public:
    explicit ControlsHold(data::ClientDataSet& ds) : m_ds(ds) { m_ds.DisableControls(); }
    // Runs on every way out of the scope, exceptions included, so each DisableControls gets its
    // EnableControls.
    ~ControlsHold() { m_ds.EnableControls(); }
    ControlsHold(const ControlsHold&) = delete;
    ControlsHold& operator=(const ControlsHold&) = delete;

private:
    data::ClientDataSet& m_ds;
};

}  // namespace

void ApplyNewSupervisionDefaults(TCDMCDS& cds, const TKaUserInfo& user, const cases::PickLists& lists)
{
    cds.CDMID->setAsString(NewGuidString());
    cds.CDMSTATUS->setAsString(cdm::StatusText(cdm::CDMStatus::Editing));
    if (user.UserKind() == TKaUserKind_KaUSER) {
        cds.KaUSERID->setAsString(user.UserID());
        cds.KaUSERNAME->setAsString(user.UserName());
        return;
    }
    if (user.UserKind() == TKaUserKind_KaSUBUSER) {
        cds.KaSUBUSERID->setAsString(user.UserID());
        cds.KaSUBUSERNAME->setAsString(user.UserName());
    } else {
        // Takes every user kind other than professional and assistant.
        cds.KaCOMPID->setAsString(user.UserID());
        cds.KaCOMPNAME->setAsString(user.UserName());
    }
    // An unset picker function counts as an empty list, which leaves the professional blank.
    const QList<cases::PickRow> professionals =
        lists.professionalsOfAssistant ? lists.professionalsOfAssistant() : QList<cases::PickRow>();
    if (professionals.size() != 1)
        return;
    const cases::PickRow& row = professionals.first();
    cds.KaUSERID->setAsString(row.id);
    cds.KaUSERNAME->setAsString(row.name);
    // An inspection company has already entered itself above, so a professional without a company
    // must not clear that entry. For an assistant nothing is entered yet, and the row's company is
    // taken over even when empty.
    if (user.UserKind() == TKaUserKind_KaSUBUSER || !row.companyId.isEmpty()) {
        SetOrClear(cds.KaCOMPID, row.companyId);
        SetOrClear(cds.KaCOMPNAME, row.companyName);
    }
}

void TCDMCDSEx::NewRecordDefaults()
{
    ApplyNewSupervisionDefaults(*this, cases::CurrentCaseSession().user,
                                cases::ServerPickLists(Connection()));
}

void TCDMCDSEx::DefineDataSet()
{
    TCDMCDS::DefineDataSet();
    if (cases::CurrentCaseSession().authorityIndex == 3)
        SAMKIND->setDisplayLabel(QStringLiteral("案件類別"));
    ClientDataSet()->OnNewRecord = [this](data::ClientDataSet&) { NewRecordDefaults(); };
}

void TCDMATTSCDSEx::DefineDataSet()
{
    TCDMATTSCDS::DefineDataSet();
    ClientDataSet()->OnNewRecord = [this](data::ClientDataSet&) { CDMATTSID->setAsString(NewGuidString()); };
}

TCDMAttxCDX::TCDMAttxCDX(TCDMATTSCDS* aParent) : data::TCalcDataSet(aParent), FParent(aParent) {}

void TCDMAttxCDX::DefineFields()
{
    const QString minutes = QStringLiteral("yyyy/mm/dd hh:nn");
    AttxKey = AddSField(QStringLiteral("AttxKey"), QStringLiteral("項目"), 4);
    AttxKey->setDisplayWidth(40);
    AttxCnt = AddIField(QStringLiteral("AttxCnt"), QStringLiteral("筆數"), 4);
    AttxDa1 = AddDField(QStringLiteral("AttxDa1"), QStringLiteral("最新上傳時間"));
    AttxDa2 = AddDField(QStringLiteral("AttxDa2"), QStringLiteral("最新承辦人註記時間"));
    for (Field* f : {AttxDa1, AttxDa2}) {
        f->setDisplayWidth(16);
        f->setDisplayFormat(minutes);
    }
    TCalcDataSet::DefineFields();
}

bool TCDMAttxCDX::MoveToKind(const QString& kind)
{
    // Leaves the table on the row found, which ReCalc then edits.
    for (First(); !Eof(); Next())
        if (AttxKey->AsString() == kind)
            return true;
    return false;
}

void TCDMAttxCDX::ReCalc()
{
    ControlsHold hold(*this);
    Close();
    Open();
    data::ClientDataSet& parent = *FParent->ClientDataSet();
    ControlsHold parentHold(parent);
    // The walk below moves the parent's cursor, so its place is noted first and restored before
    // the controls are released.
    const data::Bookmark current = parent.GetBookmark();
    for (parent.First(); !parent.Eof(); parent.Next()) {
        const QString kind = FParent->CDMATTSKIND->AsString();
        if (MoveToKind(kind)) {
            Edit();
        } else {
            Append();
            AttxKey->setAsString(kind);
        }
        // Kinds 1.1, 1.2, 1.1 give two rows: 1.1 with count 2 and 1.2 with count 1.
        AttxCnt->setAsInteger(AttxCnt->AsInteger() + 1);
        KeepLatest(AttxDa1, FParent->CDMATTSUDATE);
        KeepLatest(AttxDa2, FParent->MEMODATE);
        Post();
    }
    if (!current.isEmpty())
        parent.GotoBookmark(current);
}

}  // namespace casedesk::cdmrm
