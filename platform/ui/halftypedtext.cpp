#include "platform/ui/halftypedtext.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

namespace casedesk::ui {

namespace {

const char* const kTellingProperty = "casedeskHalfTypedTelling";

// The window a control stands in as its user sees it: its dialog or top-level window, or the
// window of an MDI area.
const QWidget* ownWindow(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w->isWindow() || qobject_cast<const QMdiSubWindow*>(w))
            return w;
    }
    return nullptr;
}

bool within(const QWidget* widget, const QWidget* ancestor)
{
    return widget == ancestor || ancestor->isAncestorOf(widget);
}

// The focus went from the editor to another control of its own window.
bool leftForOwnWindow(const QWidget* editor, const QFocusEvent* event)
{
    switch (event->reason()) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::MouseFocusReason:
        case Qt::ShortcutFocusReason:
        case Qt::OtherFocusReason:
            break;
        default:
            return false;  // another window, a popup, the menu bar
    }
    // Not to the window itself (a dialog, an MDI window taking the focus to give it on).
    const QWidget* to = QApplication::focusWidget();
    return to && !within(to, editor) && to != ownWindow(to) && ownWindow(to) == ownWindow(editor);
}

// Swallows the click whose press took the focus from an editor that took it back: the press and
// the release that ends it reach nothing, and clicked() is called. A wheel turned over a control
// that takes the focus from the wheel is swallowed too, without a word: turning it leaves nothing.
// Gone with the release, with the next press anywhere else, or, when no press comes at once (the
// program moved the focus as a click would), as soon as the events of the moment are handled
// (clicked() called then).
class ClickSwallower : public QObject {
public:
    ClickSwallower(const QWidget* window, const QWidget* editor, std::function<void()> clicked)
        : QObject(qApp), m_window(window), m_editor(editor), m_clicked(std::move(clicked))
    {
        qApp->installEventFilter(this);
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_swallowed)
                    return;
                m_clicked();
                finish();
            },
            Qt::QueuedConnection);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_finished)
            return false;
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::Wheel:
                if (!m_swallowed && aimedAtWindow(watched)) {
                    m_swallowed = true;
                    if (event->type() == QEvent::Wheel)
                        finish();
                    else
                        m_clicked();
                    return true;
                }
                if (m_swallowed)
                    finish();  // another click: the one swallowed is over
                return false;
            case QEvent::MouseButtonRelease:
                if (m_swallowed && aimedAtWindow(watched)) {
                    finish();
                    return true;
                }
                return false;
            default:
                return false;
        }
    }

private:
    // A control of the editor's window other than the editor.
    bool aimedAtWindow(QObject* watched) const
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        return widget && m_window && m_editor && within(widget, m_window) && !within(widget, m_editor);
    }
    void finish()
    {
        m_finished = true;
        qApp->removeEventFilter(this);
        deleteLater();
    }

    QPointer<const QWidget> m_window;
    QPointer<const QWidget> m_editor;
    std::function<void()> m_clicked;
    bool m_swallowed = false;
    bool m_finished = false;
};

// tell(why) once the event of the moment is over, once however often the editor is left before.
void tellLater(QWidget* editor, const QString& why, const std::function<void(const QString&)>& tell)
{
    if (editor->property(kTellingProperty).toBool())
        return;
    editor->setProperty(kTellingProperty, true);
    QMetaObject::invokeMethod(
        editor,
        [editor, why, tell] {
            editor->setProperty(kTellingProperty, false);
            if (editor->isVisible())
                tell(why);
        },
        Qt::QueuedConnection);
}

}  // namespace

bool keepHalfTypedText(QWidget* editor, const QFocusEvent* event, const QString& why,
                       const std::function<void(const QString&)>& tell)
{
    // While one editor takes the focus back, the control it went to is left without having had
    // it: that one keeps what it holds and lets the focus be.
    static bool takingBack = false;
    if (takingBack || why.isEmpty() || !editor->isVisible() || !editor->isEnabled() ||
        !leftForOwnWindow(editor, event))
        return false;
    const bool byClick = event->reason() == Qt::MouseFocusReason;
    takingBack = true;
    // Not as if entered with Tab: nothing is selected, the caret stays where it was.
    editor->setFocus(Qt::OtherFocusReason);
    takingBack = false;
    const QWidget* focused = QApplication::focusWidget();
    if (!focused || !within(focused, editor))
        return false;
    if (byClick) {
        QPointer<QWidget> told(editor);
        new ClickSwallower(ownWindow(editor), editor, [told, why, tell] {
            if (told)
                tellLater(told, why, tell);
        });
    } else {
        tellLater(editor, why, tell);
    }
    return true;
}

}  // namespace casedesk::ui
