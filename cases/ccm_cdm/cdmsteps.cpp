#include "cases/ccm_cdm/cdmsteps.h"

#include "cases/ccm_cdm/cdmrules.h"
#include "framework/core/dates.h"
#include "framework/core/filenames.h"
#include "framework/core/guid.h"
#include "framework/data/sqlgen.h"
#include "platform/text/cp950.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace casedesk::cdmrm {
namespace {

QString Like(const QString& text)
{
    return QStringLiteral("%") + text.trimmed() + QStringLiteral("%");
}

// The text cut to the field's bytes without splitting a character.
void SetFitted(Field* field, const QString& value)
{
    field->setAsString(text::leftAnsi(value, field->Size()));
}

// Edits the current row: the status, posted and applied.
int ChangeStatus(TCDMListCDS& list, cdm::CDMStatus status)
{
    list.Edit();
    list.CDMSTATUS->setAsString(cdm::StatusText(status));
    list.Post();
    return list.ApplyUpdates(0);
}

const QString kStatusChanged = QStringLiteral("單況已改變,無法取消掛件");

// The record being added or edited as the user left it: its data fields' values and whether it
// is new. PostAndApply posts it and applies the dataset; when the apply fails or is refused, the
// posted change is taken back and the record is being added or edited again with those values.
class TypedRecord {
public:
    explicit TypedRecord(TServerGenCDS& cds) : m_cds(cds)
    {
        data::ClientDataSet& ds = *cds.ClientDataSet();
        m_adding = ds.State() == data::DataSetState::Insert;
        for (int i = 0; i < ds.FieldCount(); ++i)
            if (Field* field = ds.Fields(i); field->IsData())
                m_values.emplace_back(field, field->Value());
    }

    int PostAndApply() const
    {
        m_cds.Post();
        const data::Bookmark posted = m_cds.Bookmark();
        int refused = 0;
        try {
            refused = m_cds.ApplyUpdates(0);
        } catch (...) {
            Reopen(posted);
            throw;
        }
        if (refused != 0)
            Reopen(posted);
        return refused;
    }

private:
    void Reopen(const data::Bookmark& posted) const
    {
        data::ClientDataSet& ds = *m_cds.ClientDataSet();
        if (ds.BookmarkValid(posted)) {
            ds.GotoBookmark(posted);
            ds.RevertRecord();
        }
        if (m_adding)
            m_cds.Append();
        else
            m_cds.Edit();
        for (const auto& [field, value] : m_values)
            if (field->Value() != value)
                field->setValue(value);
    }

    TServerGenCDS& m_cds;
    bool m_adding = false;
    std::vector<std::pair<Field*, QVariant>> m_values;
};

}  // namespace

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
    const std::pair<const char*, const QString*> fields[] = {
        {"M.CAMNAME", &name}, {"M.ADDR", &address}, {"M.BUILDLIC", &buildLic}, {"M.USELIC", &useLic}};
    for (const auto& [column, text] : fields)
        if (!text->isEmpty())
            gen.WhereLike(QLatin1String(column), Like(*text));
    return gen.GenWhere();
}

void FollowPlanReviewCase(TCDMCDS& cds, const QString& camId, const QString& camName, const QString& address)
{
    cds.CAMID->setAsString(camId);
    SetFitted(cds.SAMNAME, camName);
    SetFitted(cds.SAMADDR, address);
}

int RegisterCase(TCDMListCDS& list, const QString& userName)
{
    const int refused = ChangeStatus(list, cdm::CDMStatus::Registered);
    return refused ? refused : AddListHistory(list, cdm::history::Registration(), QString(), userName);
}

int ApplyForClosing(TCDMListCDS& list, const QString& reason, const QString& userName)
{
    const int refused = ChangeStatus(list, cdm::CDMStatus::Closing);
    return refused ? refused : AddListHistory(list, cdm::history::ClosingApplication(), reason, userName);
}

QDateTime AppendHistory(TCDMHistoryCDS& history, const QString& caseKey, const QString& kind,
                        const QString& text, const QString& userName)
{
    if (!history.Active())
        history.Open();
    history.Append();
    history.CDMID->setAsString(caseKey);
    const QDateTime when = LocalNow();
    history.HDATE->setAsDateTime(when);
    history.HKIND->setAsString(kind);
    if (!text.isEmpty())
        history.HMEMO->setAsString(text);
    history.USERNAME->setAsString(userName);
    history.Post();
    return history.ApplyUpdates(0) == 0 ? when : QDateTime();
}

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
    std::unique_ptr<TCDMHistoryCDS> history(TBaseCDMRMCDS::CreateByConnection<TCDMHistoryCDS>(
        static_cast<TCDMRMDataSnapConnection*>(list.Connection())));
    const QString key = list.CDMID->AsString();
    history->ParamCDMID->setAsString(key);
    const QDateTime when = AppendHistory(*history, key, kind, text, userName);
    if (!when.isValid())
        return 1;
    return MarkLatestHistory(list, list.LHDATE, list.LHKIND, when, kind);
}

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
    if (kinds.value(0) != cdm::history::Registration())
        throw CDMStepError(kStatusChanged);

    cds->Edit();
    cds->CDMSTATUS->setAsString(cdm::StatusAfterWithdrawal(kinds));
    cds->Post();
    history->Append();
    history->CDMID->setAsString(caseKey);
    history->HDATE->setAsDateTime(LocalNow());
    history->HKIND->setAsString(cdm::history::Withdrawal());
    history->USERNAME->setAsString(userName);
    history->Post();
    const int refused = cds->ApplyUpdates(0);
    return refused ? refused : history->ApplyUpdates(0);
}

// Documents -------------------------------------------------------------------------------------

QString StoredDocumentName(const QString& name, const QString& extension)
{
    return ShortenFileName(name + u'.' + extension, 60);
}

ViewedName SplitStoredName(const QString& storedName)
{
    return {FileNameWithoutExt(storedName), FileExtWithoutDot(storedName)};
}

int AddDocument(TCDMATTSCDS& documents, TCDMFilesCDS& files, const QString& caseKey, const QString& kind,
                const QString& storedName, const QByteArray& content, const QDateTime& uploaded)
{
    documents.Append();
    if (documents.CDMATTSID->IsNull())
        documents.CDMATTSID->setAsString(NewGuidString());
    const QString key = documents.CDMATTSID->AsString();
    documents.CDMID->setAsString(caseKey);
    if (!kind.isEmpty())
        documents.CDMATTSKIND->setAsString(kind);
    SetFitted(documents.CDMATTSNAME, storedName);
    if (uploaded.isValid())
        documents.CDMATTSUDATE->setAsDateTime(uploaded);
    documents.Post();
    if (const int refused = documents.ApplyUpdates(0))
        return refused;

    struct CloseAfter {
        TCDMFilesCDS& files;
        ~CloseAfter() { files.Close(); }
    } closeAfter{files};
    files.Close();
    files.ParamCDMATTSGUID->setAsString(key);
    files.Open();
    files.Append();
    files.CDMATTSGUID->setAsString(key);
    files.CDMFILE->setAsBytes(content);
    files.Post();
    return files.ApplyUpdates(0);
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
    return files.IsEmpty() ? QByteArray() : files.CDMFILE->AsBytes();
}

bool CanDeleteDocument(const TCDMATTSCDS& documents)
{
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
    return work.Active() && !work.IsEmpty() && work.CDMSDATE->IsNull();
}

int StoreWorkEntry(TCDMWorkCDS& work, const QString& userName)
{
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
        if (!newest || edited > latest) {
            newest = work.Bookmark();
            latest = edited;
        }
    }
    if (newest)
        work.setBookmark(*newest);
}

}  // namespace casedesk::cdmrm
