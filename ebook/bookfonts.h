#pragma once
// Fonts of the form pages. The pages name "標楷體"; here it is drawn with AR PL UKai TW
// (fonts-arphic-ukai). The program, the tools and the tests call InstallBookFonts once at start.
//
// Geometry is measured at 96 dots per inch, as on the screens the forms were drawn for, so a
// page's layout does not depend on the display: a 12-point font is 16 pixels high.

#include <QFont>

namespace casedesk::ebook {

// Installs the font substitution for "標楷體". Safe to call more than once.
void InstallBookFonts();

// The font as the controls draw it: its point size turned into pixels at 96 dpi.
QFont ScreenFont(const QFont& font);

// The font of the view mode's check marks (☑ ticked, ☐ not ticked), 12 points.
QFont CheckMarkFont();

inline constexpr char16_t kTickedMark = u'\u2611';    // ☑
inline constexpr char16_t kUntickedMark = u'\u2610';  // ☐

}  // namespace casedesk::ebook
