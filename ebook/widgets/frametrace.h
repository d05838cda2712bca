#pragma once
// Reading a built frame back: its primitives from the controls themselves (for the trace of the
// real controllers, and to check them against the recording controller), what each element
// shows, and its sheets as pictures; and typing into an element's editor as a user would.

#include "ebook/primitive.h"

#include <QImage>
#include <QString>

#include <stdexcept>
#include <vector>

class QWidget;

namespace casedesk::ebook {

class TEBookFrame;

// The primitives of a frame built by the edit or view controller, in creation order, each with
// what its control shows (EBookPrimitive::shown).
std::vector<EBookPrimitive> CollectPrimitives(const TEBookFrame& frame);

// What an element's control shows: an editor's text, a combo box's chosen item (or the stored
// value it shows without one chosen), ☑ or ☐ for a check box, a memo's lines joined by line
// feeds; in view mode the label's text as drawn.
QString ShownText(const QWidget& control);

// Raised by EnterValue for an element the frame has not, or a value its editor does not take.
class EBookEntryError : public std::runtime_error {
public:
    explicit EBookEntryError(const QString& message);
};

// Types value into the editor of element n as a user would, so that the editor's change handler
// stores it: the text of a text editor, editable combo box or memo (a line feed starts a new
// line) is replaced by value; a fixed-list combo box chooses the item equal to value; a check
// box is ticked by "Y" and unticked by empty text.
void EnterValue(const TEBookFrame& frame, int n, const QString& value);

// Sheet index (0-based) drawn as it shows, the whole content, not only the visible part.
QImage RenderSheet(const TEBookFrame& frame, int index);

}  // namespace casedesk::ebook
