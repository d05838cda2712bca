#pragma once
// An editor left while its text is no value yet (a half-typed date, time or number) keeps the
// text as typed. Left for another control of its own window, it keeps the focus as well, and the
// user is told why; left for anything else it keeps the text without a word, to be finished when
// the user comes back:
//
//   void MyEditor::focusOutEvent(QFocusEvent* event)
//   {
//       QLineEdit::focusOutEvent(event);
//       if (const QString why = refusal(); !why.isEmpty())
//           keepHalfTypedText(this, event, why, [this](const QString& m) { emit inputRefused(m); });
//   }
//
// "Its own window" is the dialog or top-level window the editor stands in, or the window of an
// MDI area: another MDI window, a message box, a popup (the editor's own calendar or list, a
// menu), the menu bar and the application losing the focus are other windows.

#include <QString>

#include <functional>

class QFocusEvent;
class QWidget;

namespace casedesk::ui {

// Call from the focusOutEvent of an editor whose text is no value (why: the reason, in the user's
// words), after its base class's. When the focus went to another control of the editor's own
// window (Tab, Shift+Tab, a click, a shortcut or the program), the editor takes it back at once,
// its text and caret as they were: the control the focus went to gets no focus-in, the click that
// moved the focus (and its release) reaches nothing, and tell(why) is called once, after the event
// that moved the focus is over (not at all if the editor no longer shows by then); each later
// leaving that is refused tells it again. A mouse wheel turned over a control that takes the focus
// from the wheel is swallowed the same way, without a word. True then.
// False, and nothing done, when the focus went to another window, a popup or the menu bar, or to
// nothing, when the editor is hidden or disabled, or while another editor takes the focus back.
bool keepHalfTypedText(QWidget* editor, const QFocusEvent* event, const QString& why,
                       const std::function<void(const QString&)>& tell);

}  // namespace casedesk::ui
