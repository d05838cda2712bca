#include "platform/ui/editorsupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace casedesk::ui {

namespace {
const char* const kEditorProperty = "casedeskEditor";
}

void markEditor(QWidget* editor)
{
    editor->setProperty(kEditorProperty, true);
}

bool isEditor(const QWidget* widget)
{
    return widget && widget->property(kEditorProperty).toBool();
}

QWidget* editorOf(QWidget* focused, const QWidget* stopAt)
{
    for (QWidget* w = focused; w && w != stopAt; w = w->parentWidget()) {
        if (isEditor(w))
            return w;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

bool isMemo(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w))
            return true;
        if (isEditor(w) || w->isWindow())
            break;
    }
    return false;
}

bool dropDownOpen(const QWidget* editor)
{
    if (auto* combo = qobject_cast<const QComboBox*>(editor);
        combo && combo->view() && combo->view()->isVisible())
        return true;
    QWidget* popup = QApplication::activePopupWidget();
    if (!popup || !editor)
        return false;
    // A popup that belongs to the editor (its list or its calendar).
    for (QObject* o = popup; o; o = o->parent()) {
        if (o == editor)
            return true;
    }
    return false;
}

bool focusLeavesEditor(const QFocusEvent* event)
{
    return event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason;
}

void placeMemoCaretOnEntry(QPlainTextEdit* memo, const QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
        memo->moveCursor(QTextCursor::End);
}

}  // namespace casedesk::ui
