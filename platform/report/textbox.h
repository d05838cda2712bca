#pragma once
// A text box (memo) of a band: where it sits in the band, what it shows and how its text is set.
// Lengths are millimetres from the band's top-left corner.

#include <QString>

namespace casedesk::report {

enum class HAlign { Left = 0, Right = 1, Center = 2, Block = 3 };
enum class VAlign { Top = 0, Bottom = 1, Center = 2 };
// None keeps the box's height; ActualHeight makes it as high as its text; MaxHeight makes it at
// least as high as its text and then reach down to the bottom of the band, so every such box of
// a row ends at the tallest one.
enum class StretchMode { None = 0, ActualHeight = 1, MaxHeight = 2 };

struct TextBox {
    QString name;
    double left = 0.0;
    double top = 0.0;
    double width = 0.0;
    // 0: one line of the box's font.
    double height = 0.0;
    // The box is as wide as its widest line; `width` is then ignored.
    bool autoWidth = false;
    // Lines break to the box's width (CJK text between any two characters, other text at word
    // boundaries, over-long words anywhere). Without it only line feeds break lines.
    bool wordWrap = false;
    // The box is centred horizontally in its band; `left` is then ignored.
    bool centerInBand = false;

    // The literal text, or, with a field name, the display text of that field of the band's
    // data source at the row being printed.
    QString text;
    QString fieldName;
    // With expressions on, "[PAGE#]" and "[TotalPages#]" become the page number and the page
    // count; any other text is shown as it is.
    bool allowExpressions = false;

    // Empty: the page's font at the default size, no frame.
    QString styleName;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    StretchMode stretch = StretchMode::None;
};

}  // namespace casedesk::report
