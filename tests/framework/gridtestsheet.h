#pragma once
// A grid style sheet for the grid tests whose parts all differ, so every pixel (on screen or on
// paper) tells which style painted it.

#include "framework/gui/grids/gridstyles.h"
#include "platform/fonts/fonts.h"
#include "platform/ui/lookandfeel.h"

#include <optional>

namespace casedesk::testing {

inline GridStyle gridStyle(unsigned color, unsigned text, std::optional<QFont> font = std::nullopt)
{
    return GridStyle{ui::tColor(color), ui::tColor(text), std::move(font)};
}

inline GridTableViewStyleSheet testGridSheet()
{
    GridTableViewStyleSheet sheet;
    sheet.Background = gridStyle(15451300, 0);
    sheet.Inactive = gridStyle(15451300, 0);
    sheet.Indicator = gridStyle(15451300, 0);
    sheet.Content = gridStyle(16247513, 0, ui::kaiPixelFont(16));
    sheet.ContentOdd = gridStyle(16247513, 0);
    sheet.ContentEven = gridStyle(12639424, 0);
    sheet.Footer = gridStyle(14811135, 8388608, ui::kaiPixelFont(16, true));
    sheet.Preview = gridStyle(14811135, 8388608, ui::kaiPixelFont(16, true));
    sheet.IncSearch = gridStyle(4707838, 0);
    sheet.Header = gridStyle(12937777, 16777215, ui::kaiPixelFont(16));
    sheet.Selection = gridStyle(12937777, 16777215);
    return sheet;
}

}  // namespace casedesk::testing
