#pragma once
// The documents the print services hand out: real PDF files drawn with QPdfWriter in the Kai
// face that stands in for "標楷體" (its glyphs embedded). A case's document is made from the case
// it is asked for, as the authority's would be: the document's name, the kind of case, the case's
// number, name, address, professional and status, and the list of its attachments. Only a case
// the asking user may see (as its professional, assistant or company) is printed. A signed
// drawing is made from its attachment and the attachment's case: the case as above, the drawing's
// name and kind, the authority's review of it (result, date, officer) and the professional's
// signature of its stored content, checked against the case's certificate, with the content's
// size and SHA-1 digest. Needs a QGuiApplication (the font database).

#include "localserver/database.h"
#include "services/kauserinfo.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace casedesk::localserver {

enum class PrintDocument {
    CAMApplication,    // PreViewCAM: "審查案件申請書"
    CAMSignedDrawing,  // CAMPrintService.GetSignedPDF: "已審核消防圖"
    CBMApplication,    // PreViewCBM: "勘查案件申請書"
    CBMSignedDrawing,  // CBMPrintService.GetSignedPDF: "已審核消防圖"
    CCMFiling,         // PrintCCM: "檢修申報申請書"
    CCMPreview,        // PreViewCCM: "檢修申報書"
    CCMAcceptance,     // PrintAcceptCCM: "檢修申報受理單"
};

QString PrintDocumentName(PrintDocument document);

// The exception class of a case the user may not print (none of that key, or not his).
inline constexpr const char* kNoSuchCaseClass = "ENoSuchCase";

// What a case's document shows.
struct PrintedCase {
    QString kind;  // "消防安全設備檢修申報"
    QString number;
    QString name;
    QString address;
    QString professional;  // his name and certificate number
    QString status;
    QStringList attachments;  // file names, in the case's order
    bool archived = false;
};

// The case of a case's document (for a signed drawing: the drawing's case). reader: whose cases
// may be printed; null for the authority's own documents (the admin commands, the seed). Raises
// rpc::RemoteException "EInvalidKey" for a key that is not a record key and kNoSuchCaseClass when
// the reader may see no case of that key.
PrintedCase ReadPrintedCase(Database& database, PrintDocument document, const QString& key,
                            const TKaUserInfo* reader);

struct PrintRequest {
    PrintDocument document;
    QString key;        // the case key, or the attachment key of a signed drawing
    TKaUserInfo user;   // who asked
    QDateTime printed;  // the server's time
};

// The PDF bytes, of the case as the database holds it (ReadPrintedCase with the user asking).
QByteArray RenderPrintDocument(Database& database, const PrintRequest& request);
// The PDF of a case's document as read.
QByteArray RenderCaseDocument(PrintDocument document, const PrintedCase& printed, const QDateTime& when);

// A new database's application forms as the print service made them when each case was
// registered (filed): the content of every seeded application form (running number 0) of the
// document's kind of case becomes the document of its case. document: CAMApplication,
// CBMApplication or CCMFiling.
void StoreSeededApplicationForms(Database& database, PrintDocument document);

}  // namespace casedesk::localserver
