#include "cases/cam_cbm/widgets/letterspdf.h"

#include "framework/core/tempfiles.h"
#include "framework/gui/coderep/coderep.h"
#include "shell/authority.h"
#include "shell/data/pubrmcds.h"
#include "shell/mainform.h"

#include <memory>

namespace casedesk::camrm {

QString ExportLetterPdf(const LetterDocument& document)
{
    TCodeRep rep;
    for (const LetterStyle& style : document.styles)
        rep.AddStyle(style.name, style.size, style.bold ? TFontStyles(TFontStyle::fsBold) : TFontStyles(),
                     style.framed);
    TCodeReportPage* page = rep.NewA4PortraitPage();
    report::Band* band = page->NewTitleBand(10);
    for (const LetterText& t : document.texts) {
        const report::HAlign h = t.centred || t.centredBoth ? report::HAlign::Center : report::HAlign::Left;
        const report::VAlign v = t.centredBoth ? report::VAlign::Center : report::VAlign::Top;
        NewMemoText(band, t.style, t.text, t.left, t.top, t.width, t.height, h, v,
                    t.stretches ? report::StretchMode::MaxHeight : report::StretchMode::None);
    }
    const QString path = TempFileName(document.fileName);
    rep.ExportToPDF(path);
    return path;
}

LetterData MainLetterData(TCAMCDS& cam, TCAMManCDS& parties)
{
    const std::unique_ptr<pubrm::TPubRMDataSnapConnection> con(
        NewMainConnection<pubrm::TPubRMDataSnapConnection>(nullptr));
    return ReadLetterData(cam, parties, CurrentAuthority().FireDepName,
                          ReadProfessionalTitle(con.get(), cam.KaUSERID->AsString()));
}

namespace {

void PrintLetter(const LetterDocument& document)
{
    OpenFileWithShell(ExportLetterPdf(document));
}

}  // namespace

void PrintDesignerLetter(TCAMCDS* cam, TCAMManCDS* parties)
{
    PrintLetter(DesignerLetter(MainLetterData(*cam, *parties)));
}

void PrintSupervisorLetter(TCAMCDS* cam, TCAMManCDS* parties)
{
    PrintLetter(SupervisorLetter(MainLetterData(*cam, *parties)));
}

void PrintAttendanceChecklist(TCAMCDS* cam, TCAMManCDS* parties)
{
    PrintLetter(AttendanceChecklist(MainLetterData(*cam, *parties)));
}

}  // namespace casedesk::camrm
