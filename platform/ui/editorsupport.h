#pragma once
// What the dialogs need to know of an editor: which widgets are editors (as opposed to
// buttons, labels and plain window-system controls), whether an editor holds a typed value not
// yet written to its field, and whether its drop-down list is open; and where a memo's caret
// goes when it is entered.

#include <QWidget>

class QFocusEvent;
class QPlainTextEdit;

namespace casedesk::ui {

// An editor that keeps a typed value apart from its field until it is posted.
class EditValuePoster {
public:
    virtual ~EditValuePoster() = default;
    virtual bool editModified() const = 0;
    virtual void postEditValue() = 0;
};

void markEditor(QWidget* editor);
bool isEditor(const QWidget* widget);
// The editor a focused widget belongs to (the widget itself or an ancestor below stopAt).
QWidget* editorOf(QWidget* focused, const QWidget* stopAt);
// A multi-line text editor (Enter breaks the line there).
bool isMemo(const QWidget* widget);
// The height a memo asks for where its screen gives none (the toolkit's memo), so that a memo
// beside a grid leaves the grid its rows.
inline constexpr int kMemoDefaultHeight = 89;
// True when the editor's drop-down list (or calendar) is open.
bool dropDownOpen(const QWidget* editor);
// The focus leaves the editor for good: not for its own drop-down, not for another window.
bool focusLeavesEditor(const QFocusEvent* event);
// Call when a memo gets the focus: entered with Tab, its caret goes after its text, so typing
// adds to the text rather than replacing it (a click places the caret where it falls).
void placeMemoCaretOnEntry(QPlainTextEdit* memo, const QFocusEvent* event);

}  // namespace casedesk::ui
