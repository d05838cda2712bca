/*
 * Builds the letter as a report with one A4 portrait page and writes it to a PDF file. The
 * letter's styles are registered first. Each block then becomes a memo text in a single title
 * band, naming its style and taking its box and alignment from the block.
 */
#include "cases/ccm_cdm/widgets/cdmletterreport.h"

#include "framework/gui/coderep/coderep.h"
#include "platform/report/textbox.h"

namespace casedesk::cdmrm {
namespace {

report::HAlign HorizontalOf(Qt::Alignment a)
{
    // Anything without the horizontal centre flag comes out left, right alignment included.
    return a & Qt::AlignHCenter ? report::HAlign::Center : report::HAlign::Left;
}

report::VAlign VerticalOf(Qt::Alignment a)
{
    return a & Qt::AlignVCenter ? report::VAlign::Center : report::VAlign::Top;
}

}  // namespace

std::unique_ptr<TCodeRep> NewAuthorizationLetterReport(const AuthorizationLetterData& data)
{
    auto rep = std::make_unique<TCodeRep>();
    for (const LetterStyle& style : AuthorizationLetterStyles())
        rep->AddStyle(style.name, style.fontSize,
                      style.bold ? TFontStyles(TFontStyle::fsBold) : TFontStyles(), style.frame);
    TCodeReportPage* page = rep->NewA4PortraitPage();
    report::Band* band = page->NewTitleBand(10);
    for (const LetterBlock& block : AuthorizationLetterBlocks(data))
        NewMemoText(band, block.style, block.text, block.box.left(), block.box.top(), block.box.width(),
                    block.box.height(), HorizontalOf(block.alignment), VerticalOf(block.alignment));
    return rep;
}

void ExportAuthorizationLetter(const AuthorizationLetterData& data, const QString& path)
{
    const std::unique_ptr<TCodeRep> rep = NewAuthorizationLetterReport(data);
    // The builder hands the report over unprepared, so the layout step has to run before the
    // export.
    rep->PrepareReport();
    rep->ExportToPDF(path);
}

}  // namespace casedesk::cdmrm
