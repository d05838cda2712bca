/*
 * Collects the letter data of a case and prints one of three documents from it. Each print call
 * collects the data anew, so it reflects the datasets at that moment.
 */
#include "cases/cam_cbm/widgets/letterspdf.h"

#include "cases/cam_cbm/widgets/printdocumentpdf.h"
#include "shell/authority.h"
#include "shell/data/pubrmcds.h"
#include "shell/mainform.h"

#include <memory>

namespace casedesk::camrm {

LetterData MainLetterData(TCAMCDS& cam, TCAMManCDS& parties)
{
    // Created without an owner, so the unique_ptr closes its life after the title has been read.
    const std::unique_ptr<pubrm::TPubRMDataSnapConnection> con(
        NewMainConnection<pubrm::TPubRMDataSnapConnection>(nullptr));
    return ReadLetterData(cam, parties, CurrentAuthority().FireDepName,
                          ReadProfessionalTitle(con.get(), cam.KaUSERID->AsString()));
}

void PrintDesignerLetter(TCAMCDS* cam, TCAMManCDS* parties)
{
    // Both datasets are dereferenced here, so neither pointer may be null.
    cases::PrintDocumentPdf(DesignerLetter(MainLetterData(*cam, *parties)));
}

void PrintSupervisorLetter(TCAMCDS* cam, TCAMManCDS* parties)
{
    cases::PrintDocumentPdf(SupervisorLetter(MainLetterData(*cam, *parties)));
}

void PrintAttendanceChecklist(TCAMCDS* cam, TCAMManCDS* parties)
{
    cases::PrintDocumentPdf(AttendanceChecklist(MainLetterData(*cam, *parties)));
}

}  // namespace casedesk::camrm
