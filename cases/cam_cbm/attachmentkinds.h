#pragma once
// The attachment kinds the client itself gives a plan-review or site-inspection attachment, or
// asks a case's attachments to hold, each with the name the module's kind list shows for it: the
// application form's kind, the kinds the smart upload gives by its document table (and the kind
// of a file that matches none of its rows), and the kinds the registration requires. The server's
// kind lists are made from this list, so every kind the client sets shows a name.
//
//   for (const cases::TAttachmentKind& kind : cases::AttachmentKinds(cases::SiteInspection()))
//       store(kind.Kind, kind.Name);

#include "cases/cam_cbm/twincase.h"

#include <QList>
#include <QString>

namespace casedesk::cases {

struct TAttachmentKind {
    QString Kind;  // the code, as @ATTSKIND holds it
    QString Name;  // as @ATTSKINDNAME shows it
};

// The application form's kind "00", named after the form's file ("審查案件申請書").
TAttachmentKind ApplicationFormKind(const TwinCase& module);
// The kinds the registration asks for where the module's checks say so: the approval document
// "65" (third authority) and the fire-protection plan's receipt "A1" (second authority).
TAttachmentKind ApprovalDocumentKind();
TAttachmentKind ConstructionPlanReceiptKind();

// Every kind above of the module, once each, by code. A kind of the document table that one
// document alone carries is named after it; the kinds several documents share (and the kind of
// a file that matches no row) carry a name of their own.
QList<TAttachmentKind> AttachmentKinds(const TwinCase& module);

}  // namespace casedesk::cases
