#pragma once
// Look-and-feels of the layout control: fonts, colours and offsets of groups and items.
// Two kinds exist, as in the original toolkit: the web style that layout controls and their
// groups take (caption bar, frame, background), and the editor style that control items take
// (caption font, offsets; the controls keep their own frames).
//
// The program-wide objects (standard and dialog scale, layout and item) live from first use to
// the end of the program; compare them by address to learn the scale of a screen.

#include <QColor>
#include <QFont>

namespace casedesk::ui {

class LookAndFeel {
public:
    enum class Kind { Web, Editor };

    struct Offsets {
        int controlHorz = 1;  // around a control inside its item
        int controlVert = 1;
        int items = 1;              // between neighbouring items of a group
        int rootItemsAreaHorz = 2;  // inner margins of the root group
        int rootItemsAreaVert = 1;
        int itemsAreaHorz = 6;  // inner margins of every other group
        int itemsAreaVert = 4;
    };

    Kind kind = Kind::Web;
    QFont groupCaptionFont;
    QColor groupCaptionColor;  // the caption bar of a framed group
    QColor groupBackground;    // the body of every group
    QColor groupFrameColor;    // the frame of a captioned group
    bool offsetItems = false;  // the group's option to offset its items (off in the program)
    QFont itemCaptionFont;
    QColor itemCaptionColor;    // invalid: the default text colour
    QColor controlBorderColor;  // the frame the web style draws round a control
    Offsets offsets;
};

// Colours are written as the program has always given them: a decimal colour value whose low
// byte is red, then green, then blue (12639424 is RGB 192, 220, 192).
QColor tColor(unsigned value);

inline constexpr unsigned kGroupCaptionColor = 12639424;     // RGB 192, 220, 192
inline constexpr unsigned kGroupBackgroundColor = 15793151;  // RGB 255, 251, 240
inline constexpr unsigned kControlBorderColor = 16711680;    // RGB 0, 0, 255
inline constexpr unsigned kBorderLabelColor = 15780518;      // RGB 166, 202, 240
inline constexpr unsigned kBlueTextColor = 16711680;         // RGB 0, 0, 255
inline constexpr unsigned kRedTextColor = 255;               // RGB 255, 0, 0

// The default of every layout control and the groups in it (web style, 12-point captions).
const LookAndFeel* StandardLayoutLookAndFeel();
// The dialog scale (web style, 14-point group captions, 16-point item captions); made on the
// first call, the same object ever after.
const LookAndFeel* Dialog16LookAndFeel();
bool Dialog16LookAndFeelExists();
// The look of every control item, standard and dialog scale (editor style).
const LookAndFeel* StandardItemLookAndFeel();
const LookAndFeel* Dialog16ItemLookAndFeel();

// The background of read-only grid columns: the system's tool-tip background.
QColor ReadOnlyColumnColor();

}  // namespace casedesk::ui
