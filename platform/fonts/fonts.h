#pragma once
// The program's one typeface. Screens name "標楷體"; on this platform the Kai face of
// fonts-arphic-ukai stands in for it. Point sizes become pixel sizes at 96 dpi, so a 12-point
// caption is 16 pixels high whatever the display, and the fixed widths of the screens hold.

#include <QFont>
#include <QString>

namespace casedesk {

// Installs the font substitutions of the program ("標楷體" -> "AR PL UKai TW"). Idempotent;
// call once at start, before the first window is made.
void installFontSubstitutions();

namespace ui {

inline constexpr const char* kKaiFamily = "標楷體";
inline constexpr const char* kKaiStandIn = "AR PL UKai TW";

// Points to pixels at 96 dots per inch (12 -> 16, 14 -> 19, 16 -> 21, 21 -> 28).
int pointsToPixels(double points);

// "標楷體" at that point size (as pixels), optionally bold or underlined.
QFont kaiFont(double points, bool bold = false, bool underline = false);

// "標楷體" at a pixel height (the stored windows give their fonts in pixels).
QFont kaiPixelFont(int pixels, bool bold = false);

}  // namespace ui
}  // namespace casedesk
