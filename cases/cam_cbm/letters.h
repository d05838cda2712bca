#pragma once
// The first authority's three one-page documents of a plan-review case, printed for the user to
// sign by hand and upload again: the designer's letter of authorization ("設計人委託書"), the
// supervisor's ("監造人委託書") and the checklist of the professional's attendance at the review
// ("消防專技人員配合審查到場查核表"). Here, without widgets: what they say, where each text stands
// and in which style; the report and its PDF are made by the case's windows (letterspdf.h).

#include "cases/cam_cbm/camrmcds.h"
#include "cases/cam_cbm/printdocument.h"

#include <QString>

namespace casedesk::pubrm {
class TPubRMDataSnapConnection;
}

namespace casedesk::camrm {

// What the documents show of a case, read from its datasets as they stand on the client
// (unsaved edits included).
struct LetterData {
    QString camName, address, kind, buildLicence, useLicence, professionalName;
    // The party "起造人" (every value empty when the case has none).
    QString applicantName, applicantNumber, applicantTel, applicantAddress;
    // The party "監造人" (empty when there is none).
    QString supervisorName;
    QString fireDepName;        // the authority's fire department
    QString professionalTitle;  // ProfessionalTitle of the case's professional
};

// The case's values and its parties' (the parties' current row is kept).
LetterData ReadLetterData(TCAMCDS& cam, TCAMManCDS& parties, const QString& fireDepName,
                          const QString& professionalTitle);

// "消防安全設備設計監造暫行人員" when the certificate number holds "暫", else "消防設備師".
QString ProfessionalTitle(const QString& certificateNumber);
// The title of the professional with that identity number, read from his registration over the
// connection ("消防設備師" when he has none).
QString ReadProfessionalTitle(pubrm::TPubRMDataSnapConnection* con, const QString& kaUserId);

// Each laid out on an A4 portrait page.
cases::PrintDocument DesignerLetter(const LetterData& data);
cases::PrintDocument SupervisorLetter(const LetterData& data);
cases::PrintDocument AttendanceChecklist(const LetterData& data);

}  // namespace casedesk::camrm
