#pragma once
// What the supervision windows write, apart from the windows: the list's query, the new case
// that follows a plan-review case, the status steps with their history rows, the withdrawal, and
// the documents and work rows of the case frame. Each step works on the datasets it is given and
// applies at once; a step that follows an apply runs only when that apply was not refused.
//
//   if (RegisterCase(*cdCDMList, user.UserName()) == 0) ...        // "申請監造"
//   WithdrawRegistration(oCon, key, user.UserName());             // "取消掛件"

#include "cases/ccm_cdm/cdmrmcds.h"
#include "cases/ccm_cdm/cdmrules.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <stdexcept>

namespace casedesk::cdmrm {

// A step the case's state does not allow; the text is the message shown to the user.
class CDMStepError : public std::runtime_error {
public:
    explicit CDMStepError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// The list window's query fields.
struct CDMListQuery {
    bool closed = false;  // "已結案"
    QDate from, to;       // "結案期間" (with closed only); a missing date leaves its bound out
    int number = 0;       // "案件號"; 0: any
    QString name;         // "建物名稱"
    QString address;      // "地址"
};
// The list's condition: closed cases of the period, else (without name and address) every case
// not closed; then the number, and the name and address as LIKE patterns.
QString CDMListCondition(const CDMListQuery& query);

// The plan-review picker's condition: each non-empty field as a LIKE pattern ("%text%"); empty
// when all are empty.
QString CAMOriListCondition(const QString& name, const QString& address, const QString& buildLic,
                            const QString& useLic);

// The new case's link to the plan-review case it follows (on the case's new record): CAMID,
// SAMNAME := CAMNAME and SAMADDR := ADDR, each cut to its field on a character boundary.
void FollowPlanReviewCase(TCDMCDS& cds, const QString& camId, const QString& camName, const QString& address);

// A status step of the list's current row: the status applied, then the history row of the kind
// (with the text), then the row's latest history (AddListHistory). Nothing more is written after
// a part the server refused. A part the server did not take is taken back from the list, which
// shows what the server holds; a later Run sends only the parts not yet stored, so a dialog that
// asked for the text may be confirmed again.
class CDMStatusStep {
public:
    CDMStatusStep(TCDMListCDS& list, cdm::CDMStatus status, QString kind, QString userName);
    // The refused count; a failure passes on.
    int Run(const QString& text = {});

private:
    TCDMListCDS& m_list;
    cdm::CDMStatus m_status;
    QString m_kind;
    QString m_userName;
    bool m_statusStored = false;
    QDateTime m_historyStored;
};

// "申請監造" on the list's current row: "已掛號", applied; then the history row "掛號". Returns the
// number of refused records (nothing more is written after a refusal).
int RegisterCase(TCDMListCDS& list, const QString& userName);
// "申請結案": "結案中", applied; then the history row "申請結案" with the reason.
int ApplyForClosing(TCDMListCDS& list, const QString& reason, const QString& userName);

// Appends and applies a history row of the case (HMEMO only for a non-empty text). Returns the
// row's time, or an invalid time when the server refused the row. A row the server did not take
// (refused, or the apply failed, which passes on) is taken back.
QDateTime AppendHistory(TCDMHistoryCDS& history, const QString& caseKey, const QString& kind,
                        const QString& text, const QString& userName);
// The list row's or the case's latest history time and kind, posted and applied (the dataset's
// current row; the fields are its LHDATE and LHKIND). Returns the refused count.
int MarkLatestHistory(TServerGenCDS& cds, Field* LHDATE, Field* LHKIND, const QDateTime& when,
                      const QString& kind);
// A history row for the list's current row, and when it was stored, the row's latest history.
// Returns the refused count. A latest history the server did not take is taken back.
int AddListHistory(TCDMListCDS& list, const QString& kind, const QString& text, const QString& userName);

// "取消掛件" of the case: the case must still be "已掛號" with the registration as its newest
// history row (else CDMStepError "單況已改變,無法取消掛件"); it goes back to the status its
// earlier history gives, and the history row "取消掛件" is applied after the case was.
// Returns the refused count.
int WithdrawRegistration(TCDMRMDataSnapConnection* oCon, const QString& caseKey, const QString& userName);

// Documents -------------------------------------------------------------------------------------

// The name a document is stored under: name "." extension, the name cut on a character boundary
// so that the whole fits the 60 bytes of CDMATTSNAME.
QString StoredDocumentName(const QString& name, const QString& extension);
// A stored name as the viewer wants it: the name before and the extension after its last dot.
struct ViewedName {
    QString base;
    QString extension;
};
ViewedName SplitStoredName(const QString& storedName);

// Adds one document of the case with its content: the row (a new key, the kind, the stored name;
// the upload time when given) applied, then the content applied. Returns the refused count; the
// content is not sent when the row was refused. A row sent without upload time gets the server's,
// which the row on the client does not know until it is read again (a later change of the row
// would not find it): the windows always give the time. A row the server did not take is taken
// back; a row stored without its content is deleted again (sent at once after a refused content,
// pending after a failed call). A failure passes on.
int AddDocument(TCDMATTSCDS& documents, TCDMFilesCDS& files, const QString& caseKey, const QString& kind,
                const QString& storedName, const QByteArray& content, const QDateTime& uploaded = {});
// What a file the server did not store raises: "檔案:" name "上傳失敗".
QString UploadRefusedMessage(const QString& fileName);
// The content of a document (CDMFILE), read through the file dataset (closed again afterwards).
QByteArray ReadDocumentContent(TCDMFilesCDS& files, const QString& documentKey);
// A document may be deleted while the officer has not annotated it.
bool CanDeleteDocument(const TCDMATTSCDS& documents);
// A general attachment's kind ("1.1" to "1.4") on its current row, posted (sent with the case).
void SetGeneralKind(TCDMATTSCDS& documents, const QString& kindCode);

// Work log ------------------------------------------------------------------------------------------

// A work row may be deleted while the officer has not annotated it.
bool CanDeleteWorkEntry(const TCDMWorkCDS& work);
// Stores the row being added or edited: the edit time now and the user as reporter, posted and
// applied. When the apply fails or is refused, the row is being added or edited again with what
// was typed, as before the store (a dialog on it stays as the user left it), and the log holds no
// row the server does not have; a failure passes on. Returns the refused count.
int StoreWorkEntry(TCDMWorkCDS& work, const QString& userName);
// The log read again after a store (the server stamps the edit time and the reporter itself), the
// newest edit - the row stored - current.
void ReadWorkLogAgain(TCDMWorkCDS& work);

}  // namespace casedesk::cdmrm
