#pragma once
// The documents the print services hand out: small real PDF files drawn with QPdfWriter in the
// Kai font, each carrying the document's name and the key it was asked for, so that a reader
// (or pdftotext) can tell which one it is. Needs a QGuiApplication (the font database).

#include "services/kauserinfo.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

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

// The font family the documents are drawn in.
inline constexpr const char* kPrintFontFamily = "AR PL UKai TW";

QString PrintDocumentName(PrintDocument document);

struct PrintRequest {
    PrintDocument document;
    QString key;        // the case or attachment key
    TKaUserInfo user;   // who asked
    QDateTime printed;  // the server's time
};

// The PDF bytes. Raises rpc::RemoteException ("EInvalidKey") for a key that is not a record key.
QByteArray RenderPrintDocument(const PrintRequest& request);

}  // namespace casedesk::localserver
