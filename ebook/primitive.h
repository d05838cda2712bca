#pragma once
// One thing a controller places on a sheet: a label, a bordered cell or an element, with the
// rectangle the geometry tables give it. The recording controller keeps these in a list; the
// edit and view controllers turn them into controls.

#include "ebook/controler.h"

#include <QFont>
#include <QRect>
#include <QString>

namespace casedesk::ebook {

enum class EBookKind {
    Label,
    Border,
    BorderLabel,
    FullEditText,
    EditText,
    CheckBox,
    ComboBox,
    StringComboBox,
    Memo,
};

// "FullEditText", "Label", ... as the trace writes them.
QString KindName(EBookKind kind);
bool IsElement(EBookKind kind);

struct EBookPrimitive {
    EBookKind kind = EBookKind::Label;
    int element = 0;    // element number, 0 for labels and cells
    int sheet = 0;      // 1-based sheet
    QRect rect;         // the control's rectangle on its sheet
    QRect captionRect;  // view mode: the caption label beside a check mark
    QString text;       // caption (labels, check boxes) or comma-text item list (combo boxes)
    QString value;      // an element's stored value when it was created
    QString shown;      // what an element's control shows (read back from a built frame)
    QFont font;         // the controller's font at the time (points)
    // A caption that does not fit its cell in font is drawn at this smaller size (points;
    // ebook/captionfit.h); 0: in font itself.
    int fittedPointSize = 0;
    bool captionClipped = false;  // the caption does not fit its cell even at the smallest size
    TAlignment alignment = taLeftJustify;
    TTextLayout layout = tlTop;

    // The rectangle a trace shows: the control, with a view-mode check box's caption.
    QRect TraceRect() const { return captionRect.isNull() ? rect : rect.united(captionRect); }
    // The font the control draws its caption or value in.
    QFont CaptionFont() const
    {
        QFont f = font;
        if (fittedPointSize > 0)
            f.setPointSize(fittedPointSize);
        return f;
    }
};

}  // namespace casedesk::ebook
