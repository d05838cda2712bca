#pragma once
// What the dialogs need to know of an editor: which widgets are editors (as opposed to
// buttons, labels and plain window-system controls), whether an editor holds a typed value not
// yet written to its field, and whether its drop-down list is open.

#include <QWidget>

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

}  // namespace casedesk::ui
