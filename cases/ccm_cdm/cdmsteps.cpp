/*
 * Builds the list queries of the supervision windows and writes a case's changes to the server:
 * status moves with history rows, documents with their content, and work log rows.
 * PostAndApplyOrTakeBack is the shared write: it posts one record, applies the dataset and reverts
 * the record if the server did not take it, so the client shows what the server holds. Order
 * matters throughout: status before history before latest-history mark, and document row before
 * content, with a refused part ending the step. Integer results of the writing steps are refused
 * counts, 0 meaning stored, while exceptions of a failed call reach the caller.
 */
#include "cases/ccm_cdm/cdmsteps.h"

#include "cases/ccm_cdm/cdmrules.h"
#include "framework/core/dates.h"
#include "framework/core/filenames.h"
#include "framework/core/guid.h"
#include "framework/data/sqlgen.h"
#include "platform/text/cp950.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace casedesk::cdmrm {
namespace {

// Trims before wrapping, so " 中山 " becomes "%中山%" and stray blanks at the ends do not spoil the
// match.
QString Like(const QString& text)
{
    return QStringLiteral("%") + text.trimmed() + QStringLiteral("%");
}

// The text cut to the field's bytes without splitting a character.
void SetFitted(Field* field, const QString& value)
{
    // Size() is taken as a byte count: with a size of 5, three two-byte characters are cut to two
    // (4 bytes) instead of leaving half of the third.
    field->setAsString(text::leftAnsi(value, field->Size()));
}

// Shared by both checks of WithdrawRegistration, so the user reads the same text whether the
// status or the newest history row has changed.
const QString kStatusChanged = QStringLiteral("單況已改變,無法取消掛件");

// Posts the current record and applies the dataset. A record the server did not take (refused,
// or the apply failed, which passes on) is taken back, then afterwards() runs. The refused count.
int PostAndApplyOrTakeBack(TServerGenCDS& cds, const std::function<void()>& afterwards = {})
{
    cds.Post();
    // Remembers the record after Post, because the take-back must return to exactly this row and
    // not to whichever row is current once the apply has ended.
    const data::Bookmark posted = cds.Bookmark();
    const auto takeBack = [&] {
        data::ClientDataSet& ds = *cds.ClientDataSet();
        // A record that is no longer in the dataset has nothing to revert; afterwards() still runs
        // in that case.
        if (ds.BookmarkValid(posted)) {
            ds.GotoBookmark(posted);
            ds.RevertRecord();
        }
        if (afterwards)
            afterwards();
    };
    return ApplyOrTakeBack([&cds] { return cds.ApplyUpdates(0); }, takeBack);
}

// The record being added or edited as the user left it: its data fields' values and whether it
// is new. PostAndApply posts it and applies the dataset; a record the server did not take is
// being added or edited again with those values.
class TypedRecord {
public:
    explicit TypedRecord(TServerGenCDS& cds) : m_cds(cds)
    {
        data::ClientDataSet& ds = *cds.ClientDataSet();
        // Read at construction because Post ends the insert or edit state, after which a new row
        // and a changed one could no longer be told apart.
        m_adding = ds.State() == data::DataSetState::Insert;
        for (int i = 0; i < ds.FieldCount(); ++i)
            if (Field* field = ds.Fields(i); field->IsData())
                m_values.emplace_back(field, field->Value());
    }

    int PostAndApply() const
    {
        // By the time this callback runs, the posted record has been reverted: a new row has to be
        // appended again, while a changed row is current with its old values and only needs Edit.
        // The typed values are then laid over it.
        return PostAndApplyOrTakeBack(m_cds, [this] {
            if (m_adding)
                m_cds.Append();
            else
                m_cds.Edit();
            for (const auto& [field, value] : m_values)
                if (field->Value() != value)
                    field->setValue(value);
        });
    }

private:
    TServerGenCDS& m_cds;
    bool m_adding = false;
    // The field pointers belong to the dataset, so a TypedRecord must not outlive it; the values
    // are copies and survive the revert.
    std::vector<std::pair<Field*, QVariant>> m_values;
};

// A history row of the list's current row, on a history dataset of its own; its time, invalid
// when the server refused it.
QDateTime AppendListHistory(TCDMListCDS& list, const QString& kind, const QString& text,
                            const QString& userName)
{
    // A separate dataset leaves any history the windows have open untouched, and leaves the list
    // on its row, which MarkListLatestHistory relies on afterwards. The cast requires the list to
    // have been created on a TCDMRMDataSnapConnection.
    std::unique_ptr<TCDMHistoryCDS> history(TBaseCDMRMCDS::CreateByConnection<TCDMHistoryCDS>(
        static_cast<TCDMRMDataSnapConnection*>(list.Connection())));
    const QString key = list.CDMID->AsString();
    // Set before AppendHistory, which opens the still inactive dataset with this parameter.
    history->ParamCDMID->setAsString(key);
    return AppendHistory(*history, key, kind, text, userName);
}

// The list row's latest history, taken back from the list when the server did not take it.
int MarkListLatestHistory(TCDMListCDS& list, const QDateTime& when, const QString& kind)
{
    list.Edit();
    list.LHDATE->setAsDateTime(when);
    list.LHKIND->setAsString(kind);
    return PostAndApplyOrTakeBack(list);
}

}  // namespace

// Chooses one of three status filters and then adds the other fields. With closed unset and number
// 12 alone, the result holds "not closed" and CDMNUM = 12; with a name or address given, no status
// filter is set, so closed cases are found by name too.
QString CDMListCondition(const CDMListQuery& query)
{
    TBaseSQLGen gen;
    const QString closed = QuotedStr(cdm::StatusText(cdm::CDMStatus::Closed));
    const QString name = query.name.trimmed();
    const QString address = query.address.trimmed();
    if (query.closed) {
        gen.Where(QStringLiteral("M.CDMSTATUS = ") + closed);
        gen.WhereBetweenDate(QStringLiteral("M.ADATE"), query.from, query.to);
    } else if (name.isEmpty() && address.isEmpty()) {
        gen.Where(QStringLiteral("M.CDMSTATUS <> ") + closed);
    }
    // The number goes into the SQL unquoted, which works because it is an int; 0 and negative
    // values add no condition.
    if (query.number > 0)
        gen.Where(QStringLiteral("M.CDMNUM = ") + QString::number(query.number));
    if (!query.name.isEmpty())
        gen.WhereLike(QStringLiteral("M.SAMNAME"), Like(query.name));
    if (!query.address.isEmpty())
        gen.WhereLike(QStringLiteral("M.SAMADDR"), Like(query.address));
    return gen.GenWhere();
}

QString CAMOriListCondition(const QString& name, const QString& address, const QString& buildLic,
                            const QString& useLic)
{
    TBaseSQLGen gen;
    // Holds pointers to the parameters, not copies, so the table is valid only during this call. A
    // further search field needs just one more pair here.
    const std::pair<const char*, const QString*> fields[] = {
        {"M.CAMNAME", &name}, {"M.ADDR", &address}, {"M.BUILDLIC", &buildLic}, {"M.USELIC", &useLic}};
    for (const auto& [column, text] : fields)
        if (!text->isEmpty())
            gen.WhereLike(QLatin1String(column), Like(*text));
    return gen.GenWhere();
}

void FollowPlanReviewCase(TCDMCDS& cds, const QString& camId, const QString& camName, const QString& address)
{
    // The key is stored uncut, since a shortened CAMID would no longer point to the plan-review
    // case; only the two texts are fitted. The record must already be in insert or edit state, and
    // posting is left to the caller.
    cds.CAMID->setAsString(camId);
    SetFitted(cds.SAMNAME, camName);
    SetFitted(cds.SAMADDR, address);
}

CDMStatusStep::CDMStatusStep(TCDMListCDS& list, cdm::CDMStatus status, QString kind, QString userName)
    : m_list(list), m_status(status), m_kind(std::move(kind)), m_userName(std::move(userName))
{
}

// Resumes where an earlier Run stopped. If the status is stored and the history row refused, Run
// returns 1 and the next Run starts at the history; if only the mark was refused, the next one
// sends only the mark. This needs the same CDMStatusStep object and the same current row of the
// list on each call.
int CDMStatusStep::Run(const QString& text)
{
    if (!m_statusStored) {
        m_list.Edit();
        m_list.CDMSTATUS->setAsString(cdm::StatusText(m_status));
        if (const int refused = PostAndApplyOrTakeBack(m_list))
            return refused;
        // Set only after a successful apply; a refusal or an exception leaves it false, so the
        // status is sent again next time.
        m_statusStored = true;
    }
    if (!m_historyStored.isValid()) {
        m_historyStored = AppendListHistory(m_list, m_kind, text, m_userName);
        // AppendHistory reports a refusal only as an invalid time, so it is counted here as one
        // refused record.
        if (!m_historyStored.isValid())
            return 1;
    }
    // Uses the stored row's own time, so LHDATE equals that row's HDATE even when the mark is
    // written by a later Run.
    return MarkListLatestHistory(m_list, m_historyStored, m_kind);
}

int RegisterCase(TCDMListCDS& list, const QString& userName)
{
    // The step is a temporary, so its progress is lost on return: calling RegisterCase again
    // starts with the status, unlike a second Run on a kept CDMStatusStep.
    return CDMStatusStep(list, cdm::CDMStatus::Registered, cdm::history::Registration(), userName).Run();
}

int ApplyForClosing(TCDMListCDS& list, const QString& reason, const QString& userName)
{
    return CDMStatusStep(list, cdm::CDMStatus::Closing, cdm::history::ClosingApplication(), userName)
        .Run(reason);
}

QDateTime AppendHistory(TCDMHistoryCDS& history, const QString& caseKey, const QString& kind,
                        const QString& text, const QString& userName)
{
    // A dataset passed in closed must already have its ParamCDMID set, because it is opened here
    // with that value.
    if (!history.Active())
        history.Open();
    history.Append();
    history.CDMID->setAsString(caseKey);
    // Taken once, so the time returned to the caller is the one written to the row and can serve
    // as LHDATE.
    const QDateTime when = LocalNow();
    history.HDATE->setAsDateTime(when);
    history.HKIND->setAsString(kind);
    if (!text.isEmpty())
        history.HMEMO->setAsString(text);
    history.USERNAME->setAsString(userName);
    return PostAndApplyOrTakeBack(history) == 0 ? when : QDateTime();
}

// Works on any dataset that has the two fields, which must belong to cds. Unlike
// MarkListLatestHistory it does not revert a refused record: the change stays in the dataset.
int MarkLatestHistory(TServerGenCDS& cds, Field* LHDATE, Field* LHKIND, const QDateTime& when,
                      const QString& kind)
{
    cds.Edit();
    LHDATE->setAsDateTime(when);
    LHKIND->setAsString(kind);
    cds.Post();
    return cds.ApplyUpdates(0);
}

int AddListHistory(TCDMListCDS& list, const QString& kind, const QString& text, const QString& userName)
{
    const QDateTime when = AppendListHistory(list, kind, text, userName);
    return when.isValid() ? MarkListLatestHistory(list, when, kind) : 1;
}

// Reads the case and its history afresh from the server, so the checks see the present state and
// not what the list window loaded earlier. Both rows are posted locally first, then the case is
// applied before the history.
int WithdrawRegistration(TCDMRMDataSnapConnection* oCon, const QString& caseKey, const QString& userName)
{
    std::unique_ptr<TCDMCDS> cds(TBaseCDMRMCDS::CreateByConnection<TCDMCDS>(oCon));
    cds->ParamCDMID->setAsString(caseKey);
    cds->Open();
    if (cds->IsEmpty() || cds->CDMSTATUS->AsString() != cdm::StatusText(cdm::CDMStatus::Registered))
        throw CDMStepError(kStatusChanged);

    std::unique_ptr<TCDMHistoryCDS> history(TBaseCDMRMCDS::CreateByConnection<TCDMHistoryCDS>(oCon));
    history->ParamCDMID->setAsString(caseKey);
    history->Open();
    QStringList kinds;  // newest first, as the server gives them
    for (history->First(); !history->Eof(); history->Next())
        kinds << history->HKIND->AsString();
    // value(0) gives an empty string for an empty list, so a case without history is turned down
    // here as well as one whose newest row is of another kind.
    if (kinds.value(0) != cdm::history::Registration())
        throw CDMStepError(kStatusChanged);

    cds->Edit();
    // Kinds "掛號", "退件", "掛號" lead back to "已退件"; a single "掛號" leads to "編輯中".
    cds->CDMSTATUS->setAsString(cdm::StatusAfterWithdrawal(kinds));
    cds->Post();
    history->Append();
    history->CDMID->setAsString(caseKey);
    history->HDATE->setAsDateTime(LocalNow());
    history->HKIND->setAsString(cdm::history::Withdrawal());
    history->USERNAME->setAsString(userName);
    history->Post();
    const int refused = cds->ApplyUpdates(0);
    // When the case was refused, the history row is not sent and disappears with its local
    // dataset.
    return refused ? refused : history->ApplyUpdates(0);
}

// Documents -------------------------------------------------------------------------------------

QString StoredDocumentName(const QString& name, const QString& extension)
{
    return ShortenFileName(name + u'.' + extension, 60);
}

ViewedName SplitStoredName(const QString& storedName)
{
    // "plan.v2.pdf" is split into "plan.v2" and "pdf".
    return {FileNameWithoutExt(storedName), FileExtWithoutDot(storedName)};
}

int AddDocument(TCDMATTSCDS& documents, TCDMFilesCDS& files, const QString& caseKey, const QString& kind,
                const QString& storedName, const QByteArray& content, const QDateTime& uploaded)
{
    documents.Append();
    // A key the new record already carries is kept; otherwise one is made here, because the
    // content row must refer to it before anything is read back from the server.
    if (documents.CDMATTSID->IsNull())
        documents.CDMATTSID->setAsString(NewGuidString());
    const QString key = documents.CDMATTSID->AsString();
    documents.CDMID->setAsString(caseKey);
    if (!kind.isEmpty())
        documents.CDMATTSKIND->setAsString(kind);
    SetFitted(documents.CDMATTSNAME, storedName);
    if (uploaded.isValid())
        documents.CDMATTSUDATE->setAsDateTime(uploaded);
    if (const int refused = PostAndApplyOrTakeBack(documents))
        return refused;

    // A row whose content the server did not take is deleted again: no document without its
    // content looks stored. Its deletion is sent at once after a refusal and stays pending
    // (the frame's save sends it) when the call failed.
    const auto dropRow = [&documents, &key](bool send) {
        // Searches by key instead of trusting the current row; if the row is not found, there is
        // nothing to delete.
        if (!documents.Locate(QStringLiteral("CDMATTSID"), key))
            return;
        documents.Delete();
        if (send)
            documents.ApplyUpdates(0);
    };
    // Closes the file dataset on every way out, exceptions included, so the content does not stay
    // loaded after the step.
    struct CloseAfter {
        TCDMFilesCDS& files;
        ~CloseAfter() { files.Close(); }
    } closeAfter{files};
    int refused = 0;
    try {
        // The dataset must be closed before the parameter changes, since the key takes effect on
        // opening.
        files.Close();
        files.ParamCDMATTSGUID->setAsString(key);
        files.Open();
        files.Append();
        files.CDMATTSGUID->setAsString(key);
        files.CDMFILE->setAsBytes(content);
        files.Post();
        refused = files.ApplyUpdates(0);
    } catch (...) {
        // After a failed call another request might fail too and hide the first exception, so the
        // deletion is only left pending.
        dropRow(false);
        throw;
    }
    // Here the server did answer, so the deletion can be sent at once.
    if (refused != 0)
        dropRow(true);
    return refused;
}

QString UploadRefusedMessage(const QString& fileName)
{
    return QStringLiteral("檔案:") + fileName + QStringLiteral("上傳失敗");
}

QByteArray ReadDocumentContent(TCDMFilesCDS& files, const QString& documentKey)
{
    struct CloseAfter {
        TCDMFilesCDS& files;
        ~CloseAfter() { files.Close(); }
    } closeAfter{files};
    files.Close();
    files.ParamCDMATTSGUID->setAsString(documentKey);
    files.Open();
    // The result is formed before closeAfter closes the dataset. An empty array stands both for no
    // content row and for a stored file of zero length.
    return files.IsEmpty() ? QByteArray() : files.CDMFILE->AsBytes();
}

bool CanDeleteDocument(const TCDMATTSCDS& documents)
{
    // The first two tests guard the third, which needs a current row to read MEMODATE from.
    return documents.Active() && !documents.IsEmpty() && documents.MEMODATE->IsNull();
}

void SetGeneralKind(TCDMATTSCDS& documents, const QString& kindCode)
{
    documents.Edit();
    documents.CDMATTSKIND->setAsString(kindCode);
    documents.Post();
}

// Work log ------------------------------------------------------------------------------------------

bool CanDeleteWorkEntry(const TCDMWorkCDS& work)
{
    // Same pattern as CanDeleteDocument, with CDMSDATE as the date that blocks deletion once it is
    // filled.
    return work.Active() && !work.IsEmpty() && work.CDMSDATE->IsNull();
}

int StoreWorkEntry(TCDMWorkCDS& work, const QString& userName)
{
    // Captured before the edit time and user are filled in, so a refused store gives back the
    // record without this attempt's values in those two fields.
    const TypedRecord typed(work);
    work.Edit();
    work.CDMEDATE->setAsDateTime(LocalNow());
    work.CDMUNAME->setAsString(userName);
    return typed.PostAndApply();
}

void ReadWorkLogAgain(TCDMWorkCDS& work)
{
    work.Close();
    work.Open();
    std::optional<data::Bookmark> newest;
    QDateTime latest;
    for (work.First(); !work.Eof(); work.Next()) {
        const QDateTime edited = work.CDMEDATE->AsDateTime();
        // The first row is taken whatever its time, even an empty one. The strict comparison keeps
        // the earlier row on a tie: for 10:00, 10:05, 10:05 the second row becomes current.
        if (!newest || edited > latest) {
            newest = work.Bookmark();
            latest = edited;
        }
    }
    // An empty log has no bookmark to go to and is left as opened.
    if (newest)
        work.setBookmark(*newest);
}

}  // namespace casedesk::cdmrm
