#include "cases/cam_cbm/camattachments.h"

#include "cases/cam_cbm/caserules.h"
#include "cases/workspace/caseupload.h"
#include "framework/core/filenames.h"
#include "framework/core/guid.h"
#include "framework/core/tempfiles.h"
#include "framework/data/blobfields.h"
#include "services/qrakalibrary.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace casedesk::camrm {
namespace {

// Closes a dataset opened for one operation, on every way out.
class OpenedFor {
public:
    explicit OpenedFor(TServerGenCDS& dataSet) : m_dataSet(dataSet) { m_dataSet.Open(); }
    ~OpenedFor() { m_dataSet.Close(); }
    OpenedFor(const OpenedFor&) = delete;
    OpenedFor& operator=(const OpenedFor&) = delete;

private:
    TServerGenCDS& m_dataSet;
};

// The attachment list walked from its first row; the current row comes back afterwards.
template <class Visit>
void ForEachAttachment(TCAMAttsCDS& atts, Visit visit)
{
    atts.DisableControls();
    const data::Bookmark current = atts.Bookmark();
    try {
        for (atts.First(); !atts.Eof(); atts.Next())
            visit();
    } catch (...) {
        atts.setBookmark(current);
        atts.EnableControls();
        throw;
    }
    atts.setBookmark(current);
    atts.EnableControls();
}

}  // namespace

namespace attachment {
QString Reviewed()
{
    return QStringLiteral("已審核");
}
QString Deficient()
{
    return QStringLiteral("有缺失");
}
QString Corrected()
{
    return QStringLiteral("有更正");
}
QString Original()
{
    return QStringLiteral("原件");
}
QString Filed()
{
    return QStringLiteral("申請");
}
QString KindAdd()
{
    return QStringLiteral("新增");
}
QString KindChange()
{
    return QStringLiteral("變更");
}
QString KindDelete()
{
    return QStringLiteral("刪除");
}
}  // namespace attachment

CAMAttachmentRow CurrentAttachmentRow(const TCAMAttsCDS& atts)
{
    CAMAttachmentRow row;
    row.exists = atts.Active() && !atts.IsEmpty();
    if (row.exists) {
        row.seq = atts.CAMSEQ->AsInteger();
        row.check = atts.CAMCHK->AsString();
    }
    return row;
}

bool CanAddAttachment(const CAMCaseState& state)
{
    return state.IsUnregistered() || state.IsReceived();
}

bool CanDeleteAttachment(const CAMCaseState& state, const CAMAttachmentRow& row)
{
    return row.exists && CanAddAttachment(state) && row.seq != 0 && row.check.isEmpty();
}

bool CanCorrectAttachment(const CAMCaseState& state, const CAMAttachmentRow& row)
{
    return row.exists && row.seq != 0 &&
           (row.check == attachment::Deficient() || row.check == attachment::Corrected() ||
            state.IsReceived());
}

bool IsReviewedAttachment(const CAMAttachmentRow& row)
{
    return row.exists && row.check == attachment::Reviewed();
}

bool CanSetAttachmentKind(const CAMAttachmentRow& row)
{
    return row.exists && row.seq != 0;
}

bool CanOpenChangeRequestFile(const QString& requestStatus, const QString& requestKind)
{
    return requestStatus == attachment::Filed() && requestKind != attachment::KindDelete();
}

AddRoute AddAttachmentRoute(const CAMCaseState& state)
{
    const bool review = state.UsesAttachmentReview();
    if (review && state.IsUnregistered())
        return state.authorityIndex == 0 ? AddRoute::RequiredAttachments : AddRoute::Upload;
    if (review && state.IsReceived())
        return AddRoute::RequestAdd;
    if (CanAddAttachment(state))
        return AddRoute::Upload;
    return AddRoute::None;
}

DeleteRoute DeleteAttachmentRoute(const CAMCaseState& state)
{
    return state.IsReceived() && state.UsesAttachmentReview() ? DeleteRoute::RequestDelete
                                                              : DeleteRoute::DeleteNow;
}

CorrectRoute CorrectAttachmentRoute(const CAMCaseState& state, const CAMAttachmentRow& row)
{
    if (!row.exists || row.seq == 0)
        return CorrectRoute::None;
    if (row.check == attachment::Deficient() || row.check == attachment::Corrected())
        return CorrectRoute::Correct;
    if (state.IsReceived())
        return CorrectRoute::RequestChange;
    return CorrectRoute::None;
}

bool CorrectionKeepsOriginal(const QString& check)
{
    return check == attachment::Deficient();
}

QString ExportNames::PathFor(const QString& storedName)
{
    QString name = storedName.section(u'/', -1).section(u'\\', -1);
    try {
        name = SafeFileName(name);
    } catch (const UnsafeFileNameError&) {
        name = QStringLiteral("附件");
    }
    const QDir folder(m_folder);
    QString candidate = name;
    const QString base = FileNameWithoutExt(name);
    const QString ext = FileExtWithoutDot(name);
    for (int n = 2; m_used.contains(candidate) || QFileInfo::exists(folder.filePath(candidate)); ++n)
        candidate = QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(ext.isEmpty() ? QString() : u'.' + ext);
    m_used.insert(candidate);
    return folder.filePath(candidate);
}

int TCAMAttachments::Upload(TCaseUploadFiles& list, const std::function<QString()>& kindOf,
                            const ProgressStep& step)
{
    TCAMAttsCDS& atts = *d.atts;
    TCAMFilesCDS& files = *d.files;
    atts.Last();
    int seq = atts.IsEmpty() ? 0 : atts.CAMSEQ->AsInteger();
    int stored = 0;
    data::TMemDataSet& rows = list.cdFiles();
    for (rows.First(); !rows.Eof(); rows.Next()) {
        ++seq;
        atts.Append();
        atts.CAMSEQ->setAsInteger(seq);
        const QString key = atts.CAMATTSGUID->AsString();
        files.ParamCAMFILESGUID->setAsString(key);
        OpenedFor content(files);
        files.Append();
        files.CAMFILESGUID->setAsString(key);
        CopyBlobField(files.CAMFILE, list.fBlobFile);
        files.Post();
        const QString kind = kindOf ? kindOf() : QString();
        if (!kind.isEmpty())
            atts.CAMATTSKIND->setAsString(kind);
        const QString name = list.GetFileName();
        atts.CAMATTSNAME->setAsString(name);
        atts.XSIZE->setAsInteger(int(list.fBlobFile->AsBytes().size()));
        atts.Post();
        if (atts.ApplyUpdates(0) == 0) {
            files.ApplyUpdates(0);
            ++stored;
        }
        if (step)
            step(name);
    }
    return stored;
}

bool TCAMAttachments::SetKind(const QString& kindCode)
{
    if (!CanSetAttachmentKind(CurrentAttachmentRow(*d.atts)))
        return false;
    d.atts->Edit();
    d.atts->CAMATTSKIND->setAsString(kindCode);
    d.atts->Post();
    return true;
}

void TCAMAttachments::Correct(const QString& newName, const QByteArray& content, const QDateTime& now)
{
    TCAMAttsCDS& atts = *d.atts;
    const QString key = atts.CAMATTSGUID->AsString();
    d.files->ParamCAMFILESGUID->setAsString(key);
    OpenedFor file(*d.files);
    if (CorrectionKeepsOriginal(atts.CAMCHK->AsString())) {
        const QByteArray kept = d.files->IsEmpty() ? QByteArray() : d.files->CAMFILE->AsBytes();
        const QString copyKey = NewGuidString();
        d.superseded->Append();
        d.superseded->CAMATTZGUID->setAsString(copyKey);
        d.superseded->CAMATTSGUID->setAsString(key);
        d.superseded->CAMATTZMEMO->setAsString(atts.CAMATTSNAME->AsString());
        d.superseded->CAMATTZKIND->setAsString(attachment::Original());
        d.superseded->CAMATTZDATE->setValue(now);
        d.superseded->Post();
        d.supersededFiles->Append();
        d.supersededFiles->CAMATTFGUID->setAsString(copyKey);
        d.supersededFiles->CAMATTSGUID->setAsString(key);
        d.supersededFiles->CAMATTFDATE->setValue(now);
        d.supersededFiles->CAMATTFNAME->setAsString(newName);
        d.supersededFiles->Post();
        d.supersededContents->ParamCAMATTFGUID->setAsString(copyKey);
        OpenedFor keptContent(*d.supersededContents);
        d.supersededContents->Append();
        d.supersededContents->CAMATTFGUID->setAsString(copyKey);
        d.supersededContents->CAMATTFFILE->setAsBytes(kept);
        d.supersededContents->Post();
        d.supersededContents->ApplyUpdates(0);
        d.supersededFiles->ApplyUpdates(0);
        d.superseded->ApplyUpdates(0);
    }
    atts.Edit();
    atts.CAMCHK->setAsString(attachment::Corrected());
    atts.CAMATTSDATE->setValue(now);
    atts.CAMATTSNAME->setAsString(newName);
    atts.Post();
    if (d.files->IsEmpty()) {
        d.files->Append();
        d.files->CAMFILESGUID->setAsString(key);
    } else {
        d.files->Edit();
    }
    d.files->CAMFILE->setAsBytes(content);
    d.files->Post();
    d.files->ApplyUpdates(0);
    d.cam->ApplyUpdates(0);
    // The corrected attachment stays the current one.
    atts.Locate(QStringLiteral("CAMATTSGUID"), key);
}

void TCAMAttachments::FileRequest(const QString& key, const QString& kind, const QString& name,
                                  const QString& attsKind, const QString& reason)
{
    TCAMAttCCDS& requests = *d.requests;
    if (requests.Locate(QStringLiteral("CAMATTCGUID"), key)) {
        requests.Edit();
    } else {
        requests.Append();
        requests.CAMATTCGUID->setAsString(key);
        requests.CAMID->setAsString(d.cam->CAMID->AsString());
    }
    requests.CAMATTCKIND->setAsString(kind);
    requests.CAMATTSNAME->setAsString(name);
    requests.CAMATTSKIND->setAsString(attsKind);
    requests.CAMATTCMEMO->setAsString(reason);
    requests.CAMATTCSTATUS->setAsString(attachment::Filed());
    requests.Post();
}

void TCAMAttachments::StoreRequestFile(const QString& key, const QByteArray& content)
{
    std::unique_ptr<TCAMAttcFilesCDS> file(TBaseGenCDS::CreateByCDS<TCAMAttcFilesCDS>(d.requests));
    file->ParamCAMATTCGUID->setAsString(key);
    OpenedFor opened(*file);
    // One file per request: an earlier one is replaced.
    if (file->IsEmpty()) {
        file->Append();
        file->CAMATTCGUID->setAsString(key);
    } else {
        file->First();
        file->Edit();
    }
    file->CAMATTCFILE->setAsBytes(content);
    file->Post();
    for (file->Last(); file->RecordCount() > 1; file->Last())
        file->Delete();
    file->ApplyUpdates(0);
}

void TCAMAttachments::RequestDelete(const QString& reason)
{
    const TCAMAttsCDS& atts = *d.atts;
    FileRequest(atts.CAMATTSGUID->AsString(), attachment::KindDelete(), atts.CAMATTSNAME->AsString(),
                atts.CAMATTSKIND->AsString(), reason);
    d.requests->ApplyUpdates(0);
}

void TCAMAttachments::RequestChange(const QString& newName, const QByteArray& content, const QString& reason)
{
    const QString key = d.atts->CAMATTSGUID->AsString();
    const QString attsKind = d.atts->CAMATTSKIND->AsString();
    StoreRequestFile(key, content);
    FileRequest(key, attachment::KindChange(), newName, attsKind, reason);
    d.requests->ApplyUpdates(0);
}

QString TCAMAttachments::RequestAdd(const QString& name, const QByteArray& content, const QString& kindCode,
                                    const QString& reason)
{
    const QString key = NewGuidString();
    StoreRequestFile(key, content);
    FileRequest(key, attachment::KindAdd(), name, kindCode, reason);
    d.requests->ApplyUpdates(0);
    return key;
}

bool TCAMAttachments::IsArchived() const
{
    return cases::IsArchivedCase(d.cam->ISHISTORY->Value());
}

QByteArray TCAMAttachments::ContentOf(const QString& attachmentKey)
{
    TCAMFilesCDS& files = IsArchived() ? *d.archivedFiles : *d.files;
    files.ParamCAMFILESGUID->setAsString(attachmentKey);
    OpenedFor opened(files);
    return files.IsEmpty() ? QByteArray() : files.CAMFILE->AsBytes();
}

QByteArray TCAMAttachments::Content()
{
    return ContentOf(d.atts->CAMATTSGUID->AsString());
}

QByteArray TCAMAttachments::ChangeRequestContent()
{
    std::unique_ptr<TCAMAttcFilesCDS> file(TBaseGenCDS::CreateByCDS<TCAMAttcFilesCDS>(d.requests));
    file->ParamCAMATTCGUID->setAsString(d.requests->CAMATTCGUID->AsString());
    OpenedFor opened(*file);
    if (file->IsEmpty())
        throw AttachmentError(QStringLiteral("查無檔案"));
    return file->CAMATTCFILE->AsBytes();
}

QByteArray TCAMAttachments::OriginalContent()
{
    d.supersededContents->ParamCAMATTFGUID->setAsString(d.supersededFiles->CAMATTFGUID->AsString());
    OpenedFor opened(*d.supersededContents);
    return d.supersededContents->IsEmpty() ? QByteArray() : d.supersededContents->CAMATTFFILE->AsBytes();
}

QStringList TCAMAttachments::ExportAll(const QString& folder, const ProgressStep& step)
{
    ExportNames names(folder);
    QStringList written;
    ForEachAttachment(*d.atts, [&] {
        const QString name = d.atts->CAMATTSNAME->AsString();
        if (step)
            step(name);
        const QString path = names.PathFor(name);
        WriteFileReplacing(path, Content());
        written << path;
    });
    return written;
}

QStringList TCAMAttachments::ExportReviewedDrawings(const QString& folder, ICAMPrintService& print)
{
    ExportNames names(folder);
    QStringList written;
    ForEachAttachment(*d.atts, [&] {
        if (d.atts->CAMCHK->AsString() != attachment::Reviewed())
            return;
        const QByteArray pdf = print.GetSignedPDF(d.atts->CAMATTSGUID->AsString());
        const QString path = names.PathFor(d.atts->CAMATTSNAME->AsString());
        WriteFileReplacing(path, pdf);
        written << path;
    });
    return written;
}

}  // namespace casedesk::camrm
