#pragma once
// The attachments of a plan-review or site-inspection case and the requests to change them,
// without a window: the enabling rules of the attachments tab, which way "新增", "刪除" and "更正"
// go for a case, and what each operation writes and applies. The two twin modules keep the same
// fields under their own prefix ("CAM...", "CBM...": CaseAttachmentNames); the operations read
// the fields by those names. The frame's tab asks the user (dialogs, file pickers) and calls
// these; tests drive them against the server directly.
//
//   TCAMAttachments ops(datasets);                 // the frame's datasets, not owned
//   ops.Upload(files, progress);                   // numbered after the last attachment
//   ops.Correct(name, content, LocalNow());        // keeps one superseded copy of a deficient file
//   ops.RequestDelete(reason);                     // one request per attachment
//   ops.ExportAll(folder);                         // names kept inside the folder, clashes numbered

#include "cases/cam_cbm/caseframerules.h"
#include "cases/cam_cbm/camrmcds.h"

#include <QByteArray>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <stdexcept>

namespace casedesk {
class TCaseUploadFiles;
class ICAMPrintService;
class ICBMPrintService;
}  // namespace casedesk

namespace casedesk::camrm {

// Texts of the attachment review and of the change requests.
namespace attachment {
QString Reviewed();    // "已審核"
QString Deficient();   // "有缺失"
QString Corrected();   // "有更正"
QString Original();    // "原件": the kind of a superseded copy
QString Filed();       // "申請": a change request's state when filed
QString KindAdd();     // "新增"
QString KindChange();  // "變更"
QString KindDelete();  // "刪除"
}  // namespace attachment

// A failure of an attachment operation; the text is the message shown to the user.
class AttachmentError : public std::runtime_error {
public:
    explicit AttachmentError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

// The names a module gives the attachment fields; "@" in a pattern stands for its prefix.
struct CaseAttachmentNames {
    QString prefix;    // "CAM", "CBM"
    QString filesKey;  // the file record's key: plan review "CAMFILESGUID", site inspection the
                       // attachment's own key "CBMATTSGUID"
    QString operator()(const char* pattern) const
    {
        return QString::fromLatin1(pattern).replace(u'@', prefix);
    }
};
const CaseAttachmentNames& PlanReviewAttachmentNames();
const CaseAttachmentNames& SiteInspectionAttachmentNames();

// The current attachment row as the rules read it.
struct CAMAttachmentRow {
    bool exists = false;  // the list has rows
    int seq = 0;          // CAMSEQ (0: the application form)
    QString check;        // CAMCHK (empty: not reviewed)
};
CAMAttachmentRow CurrentAttachmentRow(const TServerGenCDS& atts, const CaseAttachmentNames& names);
CAMAttachmentRow CurrentAttachmentRow(const TCAMAttsCDS& atts);

// Enabling rules of the tab's actions.
bool CanAddAttachment(const CAMCaseState& state);
bool CanDeleteAttachment(const CAMCaseState& state, const CAMAttachmentRow& row);
bool CanCorrectAttachment(const CAMCaseState& state, const CAMAttachmentRow& row);
bool IsReviewedAttachment(const CAMAttachmentRow& row);
// The kind of the application form never changes.
bool CanSetAttachmentKind(const CAMAttachmentRow& row);
// A filed request that brings a file ("新增" or "變更").
bool CanOpenChangeRequestFile(const QString& requestStatus, const QString& requestKind);

// Which way "新增" goes.
enum class AddRoute {
    RequiredAttachments,  // the required-attachments checklist (first authority, before receipt)
    Upload,               // the upload dialog
    RequestAdd,           // a change request "新增" (received, attachments reviewed)
    None,
};
AddRoute AddAttachmentRoute(const CAMCaseState& state);

// Which way "刪除" goes.
enum class DeleteRoute { DeleteNow, RequestDelete };
DeleteRoute DeleteAttachmentRoute(const CAMCaseState& state);

// Which way "更正" goes.
enum class CorrectRoute {
    Correct,        // a deficient or corrected file replaced directly
    RequestChange,  // a change request "變更"
    None,
};
CorrectRoute CorrectAttachmentRoute(const CAMCaseState& state, const CAMAttachmentRow& row);
// Correcting a file in "有缺失" keeps the replaced content; one in "有更正" does not again.
bool CorrectionKeepsOriginal(const QString& check);

// Names of exported files: each name reduced to a plain file name inside the folder (no folder
// part, no character a file name may not hold), and a name already given in this export numbered
// "name (2).ext", "name (3).ext", ... so no exported file replaces another.
class ExportNames {
public:
    explicit ExportNames(const QString& folder) : m_folder(folder) {}
    // The path the next file of that stored name is written to.
    QString PathFor(const QString& storedName);

private:
    QString m_folder;
    QSet<QString> m_used;
};

// The datasets of a case frame the operations work on (not owned), by module. Contents,
// superseded files and request files are opened around an operation and closed after it.
struct CaseAttachmentSets {
    const CaseAttachmentNames* names = nullptr;
    TServerGenCDS* cases = nullptr;  // the case
    TServerGenCDS* atts = nullptr;   // nested in the case
    TServerGenCDS* files = nullptr;  // the current attachment's content
    TServerGenCDS* archivedFiles = nullptr;
    TBaseGenCDS* requests = nullptr;  // change requests of the case
    TServerGenCDS* superseded = nullptr;
    TServerGenCDS* supersededFiles = nullptr;
    TServerGenCDS* supersededContents = nullptr;
    // A request's file dataset on the requests' connection, owned by the caller.
    std::function<std::unique_ptr<TServerGenCDS>()> newRequestFile;
    // Site inspection: the proofread attachments (nested in the case) and their contents, live and
    // archived; exported after the attachments.
    TServerGenCDS* proofs = nullptr;
    TServerGenCDS* proofFiles = nullptr;
    TServerGenCDS* archivedProofFiles = nullptr;
};

// The plan-review frame's datasets.
struct CAMAttachmentSets {
    TCAMCDS* cam = nullptr;
    TCAMAttsCDS* atts = nullptr;             // nested in cam
    TCAMFilesCDS* files = nullptr;           // the current attachment's content
    T_CAMFilesCDS* archivedFiles = nullptr;  // the same for archived cases
    TCAMAttCCDS* requests = nullptr;         // change requests of the case
    TCAMAttzCDS* superseded = nullptr;       // superseded copies of the case
    TCAMAttfCDS* supersededFiles = nullptr;
    TCAMAttfFilesCDS* supersededContents = nullptr;
};

// The plan-review datasets as the operations read them.
CaseAttachmentSets PlanReviewSets(const CAMAttachmentSets& sets);

// Step of a long operation: the text of the item being handled.
using ProgressStep = std::function<void(const QString& text)>;

class TCaseAttachments {
public:
    explicit TCaseAttachments(const CaseAttachmentSets& sets) : d(sets), n(*sets.names) {}

    // Stores each row of an upload list as an attachment, in order: CAMSEQ following the last
    // attachment's, the kind from kindOf (empty: none), the stored name and the content's size;
    // its content in a file record. Each attachment is applied at once (through the case, with
    // every pending change) and its content only when that reported no error; the content
    // dataset is closed after each file, also on failure. A row stored leaves the list; an
    // attachment the server refuses, or one that does not reach it (which ends the upload), is
    // taken back and its row stays: the list holds what was not stored. Returns the number stored.
    int Upload(TCaseUploadFiles& list, const std::function<QString()>& kindOf, const ProgressStep& step = {});

    // The current attachment's new kind (the application form keeps its kind); posted, applied
    // with "存檔上傳". False when the row keeps its kind.
    bool SetKind(const QString& kindCode);

    // Replaces the current attachment's file. Only a deficient file ("有缺失") is kept first as a
    // superseded copy (its content, its file row and its "原件" remark, applied in that order).
    // The attachment's content is replaced and applied; then the attachment becomes "有更正" with
    // the new name and time and the case is applied. newName: the chosen file's name without
    // folder. A copy or content the server refuses, or that does not reach it, stops the
    // correction and is taken back, the attachment left as it was; the case's apply failing
    // leaves the attachment's change pending with the case's others.
    void Correct(const QString& newName, const QByteArray& content, const QDateTime& now);

    // Change requests, applied at once. A request is keyed by the attachment it concerns (a new
    // key for an addition): filing again replaces that attachment's request. A request (or its
    // file) the server refuses, or that does not reach it, raises why and leaves the requests as
    // they were.
    void RequestDelete(const QString& reason);
    void RequestChange(const QString& newName, const QByteArray& content, const QString& reason);
    // Returns the new request's key.
    QString RequestAdd(const QString& name, const QByteArray& content, const QString& kindCode,
                       const QString& reason);

    // The current attachment's content (from the archive for an archived case).
    QByteArray Content();
    // The current change request's file; AttachmentError "查無檔案" when it has none.
    QByteArray ChangeRequestContent();
    // The current superseded file's content.
    QByteArray OriginalContent();

    // The current proofread attachment's content (site inspection; from the archive for an
    // archived case).
    QByteArray ProofContent();

    // Every attachment's content written into the folder (ExportNames), in list order, then, with
    // proofread attachments, each of them as "副本-" NAME "." EXT; the paths written.
    QStringList ExportAll(const QString& folder, const ProgressStep& step = {});
    // The number of files ExportAll writes.
    int ExportCount() const;
    // The authority's signed PDF of every reviewed attachment ("已審核"), in list order.
    QStringList ExportReviewedDrawings(const QString& folder, ICAMPrintService& print);
    QStringList ExportReviewedDrawings(const QString& folder, ICBMPrintService& print);
    // The same with the signed PDF of an attachment key.
    QStringList ExportReviewedDrawings(const QString& folder,
                                       const std::function<QByteArray(const QString&)>& signedPdf);

private:
    bool IsArchived() const;
    data::Field* F(const TServerGenCDS* ds, const char* pattern) const;
    void SetKey(TServerGenCDS* ds, const QString& name, const QString& key) const;
    QByteArray ContentOf(const QString& attachmentKey);
    void FileRequest(const QString& key, const QString& kind, const QString& name, const QString& attsKind,
                     const QString& reason);
    void StoreRequestFile(const QString& key, const QByteArray& content);

    CaseAttachmentSets d;
    CaseAttachmentNames n;
};

// After an upload: the files left in the list were not stored; when there are any, raises so
// (the dialog that uploads stays open with them).
void RequireEveryFileStored(TCaseUploadFiles& list);

// The operations on the plan-review frame's datasets.
class TCAMAttachments : public TCaseAttachments {
public:
    explicit TCAMAttachments(const CAMAttachmentSets& sets);
};

}  // namespace casedesk::camrm
