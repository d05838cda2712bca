/*
 * Builds the one tree-list sheet on first call and resolves layered table styles for a single row.
 * MergeStyles treats an invalid colour or a missing font as unset, so styles stack value by value;
 * ContentStyleOfRow uses it to lay the odd or even style over Content.
 */
#include "framework/gui/grids/gridstyles.h"

#include "platform/fonts/fonts.h"
#include "platform/ui/lookandfeel.h"

namespace casedesk {

const GridTableViewStyleSheet* GridStyleSheet = nullptr;

namespace {

// An omitted text colour leaves TextColor invalid and an omitted font leaves Font empty, which is
// how MergeStyles recognises values to take from below.
GridStyle style(unsigned color, std::optional<unsigned> text = std::nullopt,
                std::optional<QFont> font = std::nullopt)
{
    GridStyle s;
    s.Color = ui::tColor(color);
    if (text)
        s.TextColor = ui::tColor(*text);
    s.Font = std::move(font);
    return s;
}

constexpr unsigned kBlack = 0;
constexpr unsigned kWhite = 16777215;

TreeListStyleSheetStyles makeTreeListStyleSheet()
{
    TreeListStyleSheetStyles sheet;
    sheet.Content = style(16247513, kBlack);
    sheet.Background = style(15451300);
    sheet.Inactive = style(15451300);
    sheet.Selection = style(12937777, kWhite);
    sheet.BandBackground = style(15451300);
    sheet.BandHeader = style(12937777, kWhite, ui::kaiFont(12, true));
    sheet.ColumnHeader = style(12937777, kBlack, ui::kaiFont(12));
    sheet.ContentEven = style(16445924, kBlack);
    sheet.ContentOdd = style(15850688, kBlack);
    sheet.Footer = style(12937777, kWhite, ui::kaiFont(12, true));
    sheet.IncSearch = style(4707838, kBlack);
    sheet.Indicator = style(15451300);
    sheet.Preview = style(16247513, ui::kBlueTextColor, ui::kaiFont(12));
    return sheet;
}

}  // namespace

const TreeListStyleSheetStyles& TreeListStyleSheet()
{
    static const TreeListStyleSheetStyles sheet = makeTreeListStyleSheet();
    return sheet;
}

GridStyle MergeStyles(const GridStyle& over, const GridStyle& under)
{
    GridStyle merged = under;
    if (over.Color.isValid())
        merged.Color = over.Color;
    if (over.TextColor.isValid())
        merged.TextColor = over.TextColor;
    if (over.Font)
        merged.Font = over.Font;
    return merged;
}

GridStyle ContentStyleOfRow(const GridTableViewStyleSheet& sheet, int row)
{
    // Row 3 takes ContentOdd: if that sets a background only, the text colour and font still come
    // from Content.
    return MergeStyles(row % 2 == 0 ? sheet.ContentEven : sheet.ContentOdd, sheet.Content);
}

}  // namespace casedesk
