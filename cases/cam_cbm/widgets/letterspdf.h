#pragma once
// The letters of authorization and the attendance checklist of a plan-review case as PDFs
// (the texts: cases/cam_cbm/letters.h). The case frame's attachments tab prints them from its
// datasets as they stand (unsaved edits included); each opens with the default program and is
// deleted when the client ends. Nothing is written to the case.
//
//   PrintDesignerLetter(cdCAM, cdCAMMan);

#include "cases/cam_cbm/letters.h"

namespace casedesk::camrm {

// The case's letter data with the main window's authority and the professional's title read over
// a connection of the main window's.
LetterData MainLetterData(TCAMCDS& cam, TCAMManCDS& parties);

// Each document of the case, exported and opened.
void PrintDesignerLetter(TCAMCDS* cam, TCAMManCDS* parties);
void PrintSupervisorLetter(TCAMCDS* cam, TCAMManCDS* parties);
void PrintAttendanceChecklist(TCAMCDS* cam, TCAMManCDS* parties);

}  // namespace casedesk::camrm
