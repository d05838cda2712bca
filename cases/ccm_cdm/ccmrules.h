#pragma once
// The inspection-report windows' rules without their windows: which list actions a row allows,
// the list's condition, what a new case starts with for each kind of user, what a copy keeps, the
// improvement measures gathered from the pages' remarks, the attachment limits, the cancelled
// filing and the floor-plan marker.
//
//   const CCMListActions a = ListActionsFor(row, user);   // the list window's buttons
//   ccm->FMETHOD->setAsString(CCMRemarksText(CollectCCMRemarks(pages)));

#include "cases/ccm_cdm/ccmrmcds.h"
#include "services/kauserinfo.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace casedesk::ccmrm {

// The list row the actions are decided on (empty: the list has no row).
struct CCMListRow {
    bool empty = true;
    QString status;          // KaSTATUS
    QString professionalId;  // KaUSERID
};

// Which of the list window's case actions are enabled ("重新讀取" always is).
struct CCMListActions {
    bool Delete = false;        // "刪除案件"
    bool CopyToNew = false;     // "另存新案件"
    bool NewCase = false;       // "新案件"
    bool Edit = false;          // "編輯案件"
    bool File = false;          // "申報簽章"
    bool Export = false;        // "匯出光碟"
    bool AcceptForm = false;    // "受理單"
    bool Preview = false;       // "申報書預覽"
    bool History = false;       // "退件記錄"
    bool CancelFiling = false;  // "取消掛件"
};

// "取消掛件" is offered to the case's own professional, known by his user ID (names are not
// unique).
CCMListActions ListActionsFor(const CCMListRow& row, const TKaUserInfo& user);

// The list's query: accepted cases of a period, or every case not yet accepted; either narrowed
// by the site's name and address (LIKE, escaped).
struct CCMListQuery {
    bool accepted = false;
    QString acceptedCaption;  // the check box's caption, the accepted status text
    QDate from, to;           // the acceptance period (either may be missing)
    QString siteName, siteAddress;
};
QString CCMListCondition(const CCMListQuery& query);

// What a picker offers a new case when it lists exactly one row.
struct CCMOnlyParty {
    QString id, name;          // the professional (assistants' picker) or the company
    QString compId, compName;  // the professional's company (assistants' picker)
};

// Fills a new case record (in insert state): a new CCMID, "編輯中", and the parties by the
// user's kind: a professional is the case's professional and takes his only company; an
// assistant is its assistant and takes his only professional with that one's company; a company
// is its company. onlyParty: the one row of the user's picker, none when it lists 0 or 2+ rows.
void ApplyNewCCMCaseDefaults(TCCMCDS& ccm, const TKaUserInfo& user,
                             const std::optional<CCMOnlyParty>& onlyParty);

// The case fields "另存新案件" copies (only the ones that are not null).
const QStringList& CCMCopiedCaseFields();
// Copies those fields of source's current record into target's record being inserted.
void CopyCCMCaseFields(const TCCMCDS& source, TCCMCDS& target);

// One page as the remarks collection reads it.
struct CCMRemarksPage {
    int code = 0;
    QString name;  // CCMNAME
    QString note;  // CCMPAGENOTE
    QString data;  // CCMDATA
};
// The lines of the improvement measures: per page with remarks, "【" name [" " note] "】" and the
// remarks memo's lines. A page kind without a remarks memo gives nothing.
QStringList CollectCCMRemarks(const std::vector<CCMRemarksPage>& pages);
// The lines as FMETHOD stores them: each followed by CR LF.
QString CCMRemarksText(const QStringList& lines);

// Attachments: the first authority allows 20 MB per file, the others the upload dialog's limit.
inline constexpr int kCCMFirstAuthorityMaxFileSizeM = 20;
std::optional<int> CCMAttachmentMaxSizeM(int authorityIndex);
// FILENAME: the file's name without folder and extension.
QString CCMAttachmentName(const QString& fileName);
// EXT: the first three characters after the extension's dot.
QString CCMAttachmentExt(const QString& fileName);

// "上  傳" of the first authority: the second professional goes when the case has no professional
// or he is the case's own.
bool DropsSecondProfessional(const QString& caseProfessionalId, const QString& secondProfessionalId);

// "取消掛件": the case back to "編輯中" with a return record "取消掛件" by userName. Throws a
// DataSetError "單況已改變,無法取消掛件" when the case is no longer "申報中" or "待簽章"; a refused
// apply of the case leaves the return record unsent.
void CancelCCMFiling(TCCMRMDataSnapConnection* con, const QString& ccmId, const QString& userName);

// The floor-plan marking answer: marked keeps one marker row of the case, unmarked none. Returns
// the refused count.
int StoreCCMPlanMarking(TCCMRMDataSnapConnection* con, const QString& ccmId, bool marked);

}  // namespace casedesk::ccmrm
