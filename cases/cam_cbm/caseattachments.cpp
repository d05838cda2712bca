/*
 * Decides what may be done with the attachments of a case and carries it out on the case's
 * datasets: upload, correction, change requests and export. The rule functions work on a case
 * state and a small snapshot of the current attachment row, and pick the route the caller then
 * follows. The operations name their fields by patterns with a module prefix, so one class serves
 * both modules, and PlanReviewSets maps the plan-review datasets into the form it reads. Content
 * datasets get their key parameter first, are opened for one operation and closed when it ends.
 * Steps that can be refused come before the change that depends on them.
 */
#include "cases/cam_cbm/caseattachments.h"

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
    // The key parameter must be set before this object is created, since opening is what fetches
    // the record for that key; each use below calls SetKey first.
    explicit OpenedFor(TServerGenCDS& dataSet) : m_dataSet(dataSet) { m_dataSet.Open(); }
    ~OpenedFor() { m_dataSet.Close(); }
    // A copy would close the same dataset a second time, while the first owner may still be
    // reading it.
    OpenedFor(const OpenedFor&) = delete;
    OpenedFor& operator=(const OpenedFor&) = delete;

private:
    TServerGenCDS& m_dataSet;
};

// A file's name in a name field: fitted to the field's bytes with its extension kept.
void SetFileName(data::Field* field, const QString& name)
{
    field->setAsString(FitFileName(name, field->Size()));
}

// The attachment list walked from its first row; the current row comes back afterwards.
template <class Visit>
void ForEachAttachment(TServerGenCDS& atts, Visit visit)
{
    // The visitor takes no argument: it reads the current row of atts and so must leave the cursor
    // where it is.
    atts.DisableControls();
    const data::Bookmark current = atts.Bookmark();
    try {
        for (atts.First(); !atts.Eof(); atts.Next())
            visit();
    } catch (...) {
        // Visitors fetch contents and write files, which can throw; without this branch the
        // controls would stay disabled and the user's row would be lost.
        atts.setBookmark(current);
        atts.EnableControls();
        throw;
    }
    atts.setBookmark(current);
    atts.EnableControls();
}

}  // namespace

namespace attachment {
// The texts of this group are values written to or compared with stored fields, so a changed
// wording would no longer match rows that already hold the old one.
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

// The static object lives until the program ends, which lets PlanReviewSets keep a plain pointer
// to it.
const CaseAttachmentNames& PlanReviewAttachmentNames()
{
    static const CaseAttachmentNames names{QStringLiteral("CAM"), QStringLiteral("CAMFILESGUID")};
    return names;
}

const CaseAttachmentNames& SiteInspectionAttachmentNames()
{
    static const CaseAttachmentNames names{QStringLiteral("CBM"), QStringLiteral("CBMATTSGUID")};
    return names;
}

// A closed or empty dataset is not read at all: exists stays false, seq 0 and check empty, and the
// rules below then refuse the row. With the prefix "CAM", the pattern "@SEQ" reads the field
// CAMSEQ.
CAMAttachmentRow CurrentAttachmentRow(const TServerGenCDS& atts, const CaseAttachmentNames& names)
{
    CAMAttachmentRow row;
    row.exists = atts.Active() && !atts.IsEmpty();
    if (row.exists) {
        row.seq = atts.ClientDataSet()->FieldByName(names("@SEQ"))->AsInteger();
        row.check = atts.ClientDataSet()->FieldByName(names("@CHK"))->AsString();
    }
    return row;
}

CAMAttachmentRow CurrentAttachmentRow(const TCAMAttsCDS& atts)
{
    return CurrentAttachmentRow(atts, PlanReviewAttachmentNames());
}

bool CanAddAttachment(const CAMCaseState& state)
{
    return state.IsUnregistered() || state.IsReceived();
}

// Any review result blocks deletion, a deficient one included; such a file can only be corrected.
bool CanDeleteAttachment(const CAMCaseState& state, const CAMAttachmentRow& row)
{
    return row.exists && CanAddAttachment(state) && row.seq != 0 && row.check.isEmpty();
}

// In a received case every row except number 0 qualifies, whatever its review result; in other
// cases only a deficient or corrected one does.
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

// A deletion request is filed without a file, so there is nothing to open for it.
bool CanOpenChangeRequestFile(const QString& requestStatus, const QString& requestKind)
{
    return requestStatus == attachment::Filed() && requestKind != attachment::KindDelete();
}

// The two modules give opposite answers for an unregistered case with authorityIndex 0. With
// attachment review on, site inspection goes to Upload and plan review to RequiredAttachments;
// with it off, site inspection goes to RequiredAttachments and plan review to Upload. Merging the
// branches would change both.
AddRoute AddAttachmentRoute(const CAMCaseState& state)
{
    const bool review = state.UsesAttachmentReview();
    if (state.IsSiteInspection()) {
        // The site-inspection frame tests the review first and the checklist after it.
        if (review && state.IsUnregistered())
            return AddRoute::Upload;
        if (review && state.IsReceived())
            return AddRoute::RequestAdd;
        if (!CanAddAttachment(state))
            return AddRoute::None;
        // Only cases without attachment review get here, because the two tests above have already
        // returned for an unregistered or received case with review.
        return state.authorityIndex == 0 ? AddRoute::RequiredAttachments : AddRoute::Upload;
    }
    if (review && state.IsUnregistered())
        return state.authorityIndex == 0 ? AddRoute::RequiredAttachments : AddRoute::Upload;
    if (review && state.IsReceived())
        return AddRoute::RequestAdd;
    if (CanAddAttachment(state))
        return AddRoute::Upload;
    return AddRoute::None;
}

// The row is not looked at here; whether it may be deleted at all is the question
// CanDeleteAttachment answers.
DeleteRoute DeleteAttachmentRoute(const CAMCaseState& state)
{
    return state.IsReceived() && state.UsesAttachmentReview() ? DeleteRoute::RequestDelete
                                                              : DeleteRoute::DeleteNow;
}

// Gives None exactly when CanCorrectAttachment is false, so the two must be changed together. The
// review result is tested before the receipt: a deficient file in a received case is replaced
// directly, without a request.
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
    // Both separators are cut, so "a/b\c.pdf" becomes "c.pdf" on every platform.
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
    // A name is taken when this export has given it out or the folder already holds it. If
    // "plan.pdf" was given out and "plan (2).pdf" is on disk, the next "plan.pdf" becomes "plan
    // (3).pdf". The number goes before the extension, so the file type is kept.
    for (int n = 2; m_used.contains(candidate) || QFileInfo::exists(folder.filePath(candidate)); ++n)
        candidate = QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(ext.isEmpty() ? QString() : u'.' + ext);
    m_used.insert(candidate);
    return folder.filePath(candidate);
}

// The proofread datasets stay null, which makes ExportCount and ExportAll leave them out for plan
// review.
CaseAttachmentSets PlanReviewSets(const CAMAttachmentSets& s)
{
    CaseAttachmentSets g;
    g.names = &PlanReviewAttachmentNames();
    g.cases = s.cam;
    g.atts = s.atts;
    g.files = s.files;
    g.archivedFiles = s.archivedFiles;
    g.requests = s.requests;
    g.superseded = s.superseded;
    g.supersededFiles = s.supersededFiles;
    g.supersededContents = s.supersededContents;
    // The lambda captures the dataset pointer itself and not s, which may be gone when it is
    // called; the requests dataset must outlive it.
    if (TCAMAttCCDS* requests = s.requests)
        g.newRequestFile = [requests] {
            return std::unique_ptr<TServerGenCDS>(TBaseGenCDS::CreateByCDS<TCAMAttcFilesCDS>(requests));
        };
    return g;
}

// PlanReviewSets fills names, which the base constructor dereferences without a test.
TCAMAttachments::TCAMAttachments(const CAMAttachmentSets& s) : TCaseAttachments(PlanReviewSets(s)) {}

// A pattern without "@", such as "XSIZE" or "ISHISTORY", is used as it stands in both modules.
data::Field* TCaseAttachments::F(const TServerGenCDS* ds, const char* pattern) const
{
    return ds->ClientDataSet()->FieldByName(n(pattern));
}

void TCaseAttachments::SetKey(TServerGenCDS* ds, const QString& name, const QString& key) const
{
    ds->Params().ParamByName(name).setAsString(key);
}

int TCaseAttachments::Upload(TCaseUploadFiles& list, const std::function<QString()>& kindOf,
                             const ProgressStep& step)
{
    TServerGenCDS& atts = *d.atts;
    TServerGenCDS& files = *d.files;
    atts.Last();
    // Numbering continues from the row that is last in the list, not from the row count. In an
    // empty list the first file gets 1, which leaves 0 to the application form.
    int seq = atts.IsEmpty() ? 0 : F(&atts, "@SEQ")->AsInteger();
    int stored = 0;
    data::TMemDataSet& rows = list.cdFiles();
    rows.First();
    while (!rows.Eof()) {
        atts.Append();
        const QString key = F(&atts, "@ATTSGUID")->AsString();
        const QString name = list.GetFileName();
        // An attachment that does not reach the server is taken back: its content goes when the
        // content dataset closes, and a row without it must not wait for "存檔上傳".
        bool applied = false;
        // A row still being edited is cancelled. One already posted is looked up by its key, since
        // it need not be current any more, and its change is reverted.
        const auto takeBack = [&] {
            if (atts.PostCheck())
                atts.Cancel();
            else if (atts.Locate(n("@ATTSGUID"), key))
                atts.ClientDataSet()->RevertRecord();
        };
        try {
            // seq itself grows only after a successful apply, so a refused file leaves no gap:
            // after number 5, a refused first file and a stored second one both try 6.
            F(&atts, "@SEQ")->setAsInteger(seq + 1);
            SetKey(&files, n.filesKey, key);
            // Declared inside the try block, so the content is closed at the end of each pass and,
            // on an exception, before the handler runs takeBack.
            OpenedFor content(files);
            files.Append();
            files.ClientDataSet()->FieldByName(n.filesKey)->setAsString(key);
            CopyBlobField(F(&files, "@FILE"), list.fBlobFile);
            files.Post();
            // kindOf is called while the file's row is current in the list, so it may look at that
            // row; an empty answer leaves the kind field untouched.
            const QString kind = kindOf ? kindOf() : QString();
            if (!kind.isEmpty())
                F(&atts, "@ATTSKIND")->setAsString(kind);
            F(&atts, "@ATTSNAME")->setAsString(name);
            F(&atts, "XSIZE")->setAsInteger(int(list.fBlobFile->AsBytes().size()));
            atts.Post();
            applied = atts.ApplyUpdates(0) == 0;
            if (applied) {
                ++seq;
                files.ApplyUpdates(0);
                ++stored;
            } else {
                takeBack();
            }
        } catch (...) {
            // The exception ends the upload, with the current row and those after it still in the
            // list.
            if (!applied)
                takeBack();
            throw;
        }
        // Reported for refused files too: the step counts files handled, not files stored.
        if (step)
            step(name);
        // Each pass either removes the current row or moves past it, so the loop ends. With three
        // files and the second refused, the result is 2 and one row remains.
        if (applied)
            rows.Delete();  // the next row is current
        else
            rows.Next();
    }
    return stored;
}

// Relies on Upload deleting each stored row, so it is meaningful only after an upload has run.
void RequireEveryFileStored(TCaseUploadFiles& list)
{
    if (!list.cdFiles().IsEmpty())
        throw AttachmentError(QStringLiteral("檔案未全部上傳, 未上傳的檔案仍在清單中"));
}

bool TCaseAttachments::SetKind(const QString& kindCode)
{
    if (!CanSetAttachmentKind(CurrentAttachmentRow(*d.atts, n)))
        return false;
    d.atts->Edit();
    F(d.atts, "@ATTSKIND")->setAsString(kindCode);
    d.atts->Post();
    return true;
}

void TCaseAttachments::Correct(const QString& newName, const QByteArray& content, const QDateTime& now)
{
    TServerGenCDS& atts = *d.atts;
    TServerGenCDS& files = *d.files;
    const QString key = F(&atts, "@ATTSGUID")->AsString();
    SetKey(&files, n.filesKey, key);
    OpenedFor file(files);
    if (CorrectionKeepsOriginal(F(&atts, "@CHK")->AsString())) {
        // Read before the content is overwritten below; an attachment without a content record
        // gives an empty copy.
        const QByteArray kept = files.IsEmpty() ? QByteArray() : F(&files, "@FILE")->AsBytes();
        // One new key ties the remark, the file row and the content of the copy together;
        // OriginalContent later finds the content by it.
        const QString copyKey = NewGuidString();
        TServerGenCDS* remark = d.superseded;
        TServerGenCDS* copy = d.supersededFiles;
        TServerGenCDS* copyContent = d.supersededContents;
        SetKey(copyContent, n("@ATTFGUID"), copyKey);
        OpenedFor keptContent(*copyContent);
        // Declared after keptContent and so destroyed before it, while copyContent is still open.
        // It must exist before the first Append, and Sent may be called only once all three
        // datasets have been applied.
        UnsentChanges unsent{remark, copy, copyContent};
        remark->Append();
        F(remark, "@ATTZGUID")->setAsString(copyKey);
        F(remark, "@ATTSGUID")->setAsString(key);
        // The remark keeps the old name, which the attachment row loses further down.
        F(remark, "@ATTZMEMO")->setAsString(F(&atts, "@ATTSNAME")->AsString());
        F(remark, "@ATTZKIND")->setAsString(attachment::Original());
        F(remark, "@ATTZDATE")->setValue(now);
        remark->Post();
        copy->Append();
        F(copy, "@ATTFGUID")->setAsString(copyKey);
        F(copy, "@ATTSGUID")->setAsString(key);
        F(copy, "@ATTFDATE")->setValue(now);
        SetFileName(F(copy, "@ATTFNAME"), newName);
        copy->Post();
        copyContent->Append();
        F(copyContent, "@ATTFGUID")->setAsString(copyKey);
        F(copyContent, "@ATTFFILE")->setAsBytes(kept);
        copyContent->Post();
        // The replaced file is kept first: a copy the server does not take stops the correction.
        ApplyOrRaise(*copyContent);
        // The remark goes last, so a refusal here means no remark was sent for a copy that is
        // incomplete.
        ApplyOrRaise(*copy);
        ApplyOrRaise(*remark);
        unsent.Sent();
    }
    // The new content, then the attachment: a content that does not reach the server leaves the
    // attachment as it was (the content goes when its dataset closes).
    if (files.IsEmpty()) {
        files.Append();
        files.ClientDataSet()->FieldByName(n.filesKey)->setAsString(key);
    } else {
        files.Edit();
    }
    F(&files, "@FILE")->setAsBytes(content);
    files.Post();
    ApplyOrRaise(files);
    atts.Edit();
    // This also ends the keeping of copies: the first correction of a deficient file stores the
    // original, and a second one finds this value and skips that block.
    F(&atts, "@CHK")->setAsString(attachment::Corrected());
    F(&atts, "@ATTSDATE")->setValue(now);
    SetFileName(F(&atts, "@ATTSNAME"), newName);
    atts.Post();
    d.cases->ApplyUpdates(0);
    // The corrected attachment stays the current one.
    atts.Locate(n("@ATTSGUID"), key);
}

// The key decides between a new record and an overwrite. A change request filed for an attachment
// that already has a deletion request turns that same record into "變更"; the case's ID is written
// only when the record is new.
void TCaseAttachments::FileRequest(const QString& key, const QString& kind, const QString& name,
                                   const QString& attsKind, const QString& reason)
{
    TBaseGenCDS& requests = *d.requests;
    const bool exists = requests.Locate(n("@ATTCGUID"), key);
    requests.ApplyFilled(!exists, [&] {
        if (!exists) {
            F(&requests, "@ATTCGUID")->setAsString(key);
            F(&requests, "@ID")->setAsString(F(d.cases, "@ID")->AsString());
        }
        F(&requests, "@ATTCKIND")->setAsString(kind);
        SetFileName(F(&requests, "@ATTSNAME"), name);
        F(&requests, "@ATTSKIND")->setAsString(attsKind);
        F(&requests, "@ATTCMEMO")->setAsString(reason);
        // Filing again also puts the status back to "申請", whatever it was before.
        F(&requests, "@ATTCSTATUS")->setAsString(attachment::Filed());
    });
}

void TCaseAttachments::StoreRequestFile(const QString& key, const QByteArray& content)
{
    // Declared before opened, so the dataset is closed first and destroyed afterwards.
    std::unique_ptr<TServerGenCDS> file = d.newRequestFile();
    SetKey(file.get(), n("@ATTCGUID"), key);
    OpenedFor opened(*file);
    // One file per request: an earlier one is replaced.
    if (file->IsEmpty()) {
        file->Append();
        F(file.get(), "@ATTCGUID")->setAsString(key);
    } else {
        file->First();
        file->Edit();
    }
    F(file.get(), "@ATTCFILE")->setAsBytes(content);
    file->Post();
    // The first record was just filled, so extras are removed from the end: of three records the
    // last is deleted twice and the first remains.
    for (file->Last(); file->RecordCount() > 1; file->Last())
        file->Delete();
    ApplyOrRaise(*file);
}

// Only files the request; the attachment row itself is not touched.
void TCaseAttachments::RequestDelete(const QString& reason)
{
    const TServerGenCDS* atts = d.atts;
    FileRequest(F(atts, "@ATTSGUID")->AsString(), attachment::KindDelete(), F(atts, "@ATTSNAME")->AsString(),
                F(atts, "@ATTSKIND")->AsString(), reason);
}

void TCaseAttachments::RequestChange(const QString& newName, const QByteArray& content, const QString& reason)
{
    const QString key = F(d.atts, "@ATTSGUID")->AsString();
    const QString attsKind = F(d.atts, "@ATTSKIND")->AsString();
    // The file goes first: if it is refused, this raises and no request is filed without its file.
    StoreRequestFile(key, content);
    FileRequest(key, attachment::KindChange(), newName, attsKind, reason);
}

QString TCaseAttachments::RequestAdd(const QString& name, const QByteArray& content, const QString& kindCode,
                                     const QString& reason)
{
    // A fresh key matches no earlier request, so repeated additions stand side by side and do not
    // replace each other.
    const QString key = NewGuidString();
    StoreRequestFile(key, content);
    FileRequest(key, attachment::KindAdd(), name, kindCode, reason);
    return key;
}

bool TCaseAttachments::IsArchived() const
{
    return cases::IsArchivedCase(F(d.cases, "ISHISTORY")->Value());
}

// The case, not the attachment, decides between the live and the archived dataset. An empty result
// can mean a missing record as well as an empty file.
QByteArray TCaseAttachments::ContentOf(const QString& attachmentKey)
{
    TServerGenCDS& files = IsArchived() ? *d.archivedFiles : *d.files;
    SetKey(&files, n.filesKey, attachmentKey);
    OpenedFor opened(files);
    return files.IsEmpty() ? QByteArray() : F(&files, "@FILE")->AsBytes();
}

QByteArray TCaseAttachments::Content()
{
    return ContentOf(F(d.atts, "@ATTSGUID")->AsString());
}

QByteArray TCaseAttachments::ChangeRequestContent()
{
    std::unique_ptr<TServerGenCDS> file = d.newRequestFile();
    SetKey(file.get(), n("@ATTCGUID"), F(d.requests, "@ATTCGUID")->AsString());
    OpenedFor opened(*file);
    if (file->IsEmpty())
        throw AttachmentError(QStringLiteral("查無檔案"));
    return F(file.get(), "@ATTCFILE")->AsBytes();
}

QByteArray TCaseAttachments::OriginalContent()
{
    TServerGenCDS& contents = *d.supersededContents;
    SetKey(&contents, n("@ATTFGUID"), F(d.supersededFiles, "@ATTFGUID")->AsString());
    OpenedFor opened(contents);
    return contents.IsEmpty() ? QByteArray() : F(&contents, "@ATTFFILE")->AsBytes();
}

// Needs the proofread datasets, so it must not be called with plan-review sets, where they are
// null.
QByteArray TCaseAttachments::ProofContent()
{
    TServerGenCDS& files = IsArchived() ? *d.archivedProofFiles : *d.proofFiles;
    SetKey(&files, n("@PROFGUID"), F(d.proofs, "@PROFGUID")->AsString());
    OpenedFor opened(files);
    return files.IsEmpty() ? QByteArray() : F(&files, "@PROFFILE")->AsBytes();
}

int TCaseAttachments::ExportCount() const
{
    return d.atts->RecordCount() + (d.proofs ? d.proofs->RecordCount() : 0);
}

QStringList TCaseAttachments::ExportAll(const QString& folder, const ProgressStep& step)
{
    // One name list serves both walks, so a proofread copy cannot take the name of an attachment
    // exported before it.
    ExportNames names(folder);
    QStringList written;
    ForEachAttachment(*d.atts, [&] {
        const QString name = F(d.atts, "@ATTSNAME")->AsString();
        if (step)
            step(name);
        const QString path = names.PathFor(name);
        // Content reads the row the walk stands on. A failure here ends the export, and files
        // already written stay in the folder.
        WriteFileReplacing(path, Content());
        written << path;
    });
    if (!d.proofs)
        return written;
    ForEachAttachment(*d.proofs, [&] {
        // PROFNAME "A" with PROFEXT "pdf" gives "副本-A.pdf".
        const QString name = QStringLiteral("副本-") + F(d.proofs, "@PROFNAME")->AsString() + u'.' +
                             F(d.proofs, "@PROFEXT")->AsString();
        if (step)
            step(name);
        const QString path = names.PathFor(name);
        WriteFileReplacing(path, ProofContent());
        written << path;
    });
    return written;
}

QStringList TCaseAttachments::ExportReviewedDrawings(
    const QString& folder, const std::function<QByteArray(const QString&)>& signedPdf)
{
    ExportNames names(folder);
    QStringList written;
    ForEachAttachment(*d.atts, [&] {
        // Leaves only the visitor, so the walk goes on with the next row, and no signed PDF is
        // asked for a file that is not reviewed.
        if (F(d.atts, "@CHK")->AsString() != attachment::Reviewed())
            return;
        const QByteArray pdf = signedPdf(F(d.atts, "@ATTSGUID")->AsString());
        const QString path = names.PathFor(F(d.atts, "@ATTSNAME")->AsString());
        WriteFileReplacing(path, pdf);
        written << path;
    });
    return written;
}

QStringList TCaseAttachments::ExportReviewedDrawings(const QString& folder, ICAMPrintService& print)
{
    // The lambda may hold print by reference because it is called only while this call runs.
    return ExportReviewedDrawings(folder, [&](const QString& key) { return print.GetSignedPDF(key); });
}

QStringList TCaseAttachments::ExportReviewedDrawings(const QString& folder, ICBMPrintService& print)
{
    return ExportReviewedDrawings(folder, [&](const QString& key) { return print.GetSignedPDF(key); });
}

}  // namespace casedesk::camrm
