#pragma once
// The required-attachments checklist ("智慧上傳") of plan-review and site-inspection cases,
// without its window: the two document tables, which rows a case gets by its kind of
// application and kind of building (and which are required), the keyword matching of the
// case's attachment names, the registration gate and the kind guessed for an uploaded file.
//
//   TCannyAtts list = TCannyAtts::ForCAM(caseKind, buildingKind);
//   const TCannyMarks marks = list.Evaluate(AttachmentNames(atts, atts.CAMATTSNAME));
//   if (!marks.IsPassed) ...   // the registration stops

#include "framework/data/servergencds.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace casedesk {
class TCaseUploadFiles;
}

namespace casedesk::camrm {

class TCAMAttsCDS;
class TCAMFilesCDS;

// Kinds of application and of building; a text outside the list maps to the first value.
enum class TCAMMKind { mk新建, mk增建, mk改建, mk修建, mk變設, mk變用, mk室裝 };
enum class TCAMSKind { sk一般, sk臨時, sk特種, sk古蹟 };
enum class TCBMMKind { bmk新建, bmk增建, bmk改建, bmk修建, bmk變用, bmk室裝 };
enum class TCBMSKind { bsk一般, bsk臨時, bsk特種, bsk古蹟, bsk補領 };

TCAMMKind CAMMKindFromText(const QString& text);
TCAMSKind CAMSKindFromText(const QString& text);
TCBMMKind CBMMKindFromText(const QString& text);
TCBMSKind CBMSKindFromText(const QString& text);

// One document of the checklist.
struct TCannyRow {
    QString Name;  // document name
    QString Key;   // keywords separated by commas
    QString Kind;  // attachment kind code of a matching file
    bool IsForce;  // required

    // The row's caption: name, "【", keywords, "】".
    QString Caption() const;
    // True when the one file name holds the row's keywords: any of them for the drawings rows
    // (a keyword text of exactly 21 characters), all of them for every other row. Case-sensitive.
    bool Matches(const QString& fileName) const;
};

// The status of one row and the gate.
struct TCannyMarks {
    QList<bool> Present;  // per row
    bool IsPassed = true;
};

// The status label text of a row: "已上傳", "未上傳(非必要)" or "未上傳(必要)".
QString CannyStatusText(bool present, bool required);

class TCannyAtts {
public:
    // The rows of a plan-review case by its KIND and the CAMKDNAME of its sub-kind.
    static TCannyAtts ForCAM(const QString& cMKind, const QString& cSKind);
    static TCannyAtts ForCAM(TCAMMKind mKind, TCAMSKind sKind);
    // The rows of a site-inspection case by its KIND and the CBMKDNAME of its sub-kind.
    static TCannyAtts ForCBM(const QString& cMKind, const QString& cSKind);
    static TCannyAtts ForCBM(TCBMMKind mKind, TCBMSKind sKind);
    // Every document of the plan-review or site-inspection table in its order, none required, with
    // the table's default kind: what the checklists of all combinations are picked from.
    static TCannyAtts WholeCAMTable();
    static TCannyAtts WholeCBMTable();

    const QList<TCannyRow>& Rows() const { return m_rows; }
    bool IsEmpty() const { return m_rows.isEmpty(); }
    // "02" for plan review, "99" for site inspection.
    const QString& DefaultKind() const { return m_defaultKind; }

    // Marks every row present when some attachment name matches it; IsPassed when every
    // required row is present.
    TCannyMarks Evaluate(const QStringList& attachmentNames) const;
    // The kind of the last row the name matches; the default kind when none does.
    QString GuessKind(const QString& fileName) const;

private:
    QList<TCannyRow> m_rows;
    QString m_defaultKind;
};

// The file names of the attachments, walked from the first with the controls disabled; the
// current row is kept.
QStringList AttachmentNames(TServerGenCDS& atts, data::Field* nameField);

// The registration gate without a window: true when the case's attachments hold every required
// document (always true for a combination without a checklist).
bool CAMRequiredAttsPresent(const QString& cKind, const QString& cBuildingKind, TCAMAttsCDS& aCAMAtts);

// Stores each row of an upload list as an attachment of the case, in order: the next CAMSEQ,
// the kind guessed by the checklist, the stored name and the content's size; its file record
// carries the content. The attachments are applied (at once, through the case) and the file
// record only when that reported no error. Returns the number of files stored.
int UploadChecklistFiles(const TCannyAtts& checklist, TCAMAttsCDS& aCAMAtts, TCAMFilesCDS& aCAMFiles,
                         TCaseUploadFiles& files);

}  // namespace casedesk::camrm
