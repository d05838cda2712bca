#pragma once
// What a user does on a window, for the tests that drive the windows: pressing a button found by
// its caption inside the layout group of a caption (a case frame repeats "設定" and "查詢" once per
// party), its action's enabling rule run first, and typing into the editor of a field. A button
// no longer wired to its step shows as a scripted window (ModalAnswers) that never opened; an
// editor bound to another field as a field not written.
//
//   ModalAnswers::setNextAnswer(...);                   // the company picker, answered
//   ASSERT_TRUE(Pressed(*frame, "公司", "設定"));        // ... opened and took its answer
//   ASSERT_TRUE(Pressed(*window, {}, "刪除案件"));       // anywhere in the window
//   EXPECT_TRUE(Disabled(*frame, {}, "回覆"));
//   ASSERT_TRUE(TypeInto(dialog, frame->cdCCM->MID, "A123456789"));
//   auto* birthday = EditorOf<TevDBDateEdit>(dialog, frame->cdCCM->MBIRTHDAY);
//   TypeKeys("04F"); PressKey(Qt::Key_Tab);            // keys to the focused widget
//   TypeKeysIdle("1970/01/01");                        // ... the update handlers run after each
//   PressKey(Qt::Key_Down, Qt::AltModifier);           // a drop-down list opened: keys go to it
//   EXPECT_EQ(TabStops(2), (QList<QWidget*>{a, b}));   // Tab twice: the controls it reached

#include "framework/gui/actions.h"
#include "framework/gui/buttons.h"
#include "framework/gui/dbeditors.h"
#include "framework/gui/fielddatalink.h"
#include "framework/gui/modal.h"
#include "platform/data/clientdataset.h"
#include "platform/data/field.h"
#include "platform/ui/idleupdates.h"
#include "platform/ui/layoutcontrol.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QList>
#include <QString>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace casedesk::test {

// The buttons captioned caption inside the layout groups captioned group (anywhere in window when
// group is empty).
inline QList<TevButton*> ButtonsIn(QWidget& window, const QString& group, const QString& caption)
{
    QList<QWidget*> scopes;
    if (group.isEmpty())
        scopes << &window;
    else
        for (ui::LayoutGroup* g : window.findChildren<ui::LayoutGroup*>())
            if (g->caption() == group)
                scopes << g;
    QList<TevButton*> found;
    for (QWidget* scope : scopes)
        for (TevButton* button : scope->findChildren<TevButton*>())
            if (button->text() == caption && !found.contains(button))
                found << button;
    return found;
}

// The one button of the caption in the group; null when there is none or more than one.
inline TevButton* ButtonIn(QWidget& window, const QString& group, const QString& caption)
{
    const QList<TevButton*> found = ButtonsIn(window, group, caption);
    return found.size() == 1 ? found.front() : nullptr;
}

// The one button of the caption in the group with its enabling rule run; a failure naming what
// is missing when there is none (or several).
inline testing::AssertionResult UpdatedButton(QWidget& window, const QString& group, const QString& caption,
                                              TevButton*& button)
{
    button = nullptr;
    const QList<TevButton*> found = ButtonsIn(window, group, caption);
    if (found.size() != 1)
        return testing::AssertionFailure() << found.size() << " buttons \"" << caption.toStdString()
                                           << "\" in \"" << group.toStdString() << "\"";
    button = found.front();
    if (auto* action = qobject_cast<TevAction*>(button->Action()))
        action->Update();
    return testing::AssertionSuccess();
}

// Presses the one button of the caption in the group once its rule enables it; succeeds when it
// was pressed and every window scripted beforehand opened and took its answer.
inline testing::AssertionResult Pressed(QWidget& window, const QString& group, const QString& caption)
{
    TevButton* button = nullptr;
    if (testing::AssertionResult found = UpdatedButton(window, group, caption, button); !found)
        return found;
    if (!button->isEnabled())
        return testing::AssertionFailure() << "\"" << caption.toStdString() << "\" is disabled";
    button->click();
    if (ModalAnswers::pending() != 0)
        return testing::AssertionFailure() << "\"" << caption.toStdString() << "\" left "
                                           << ModalAnswers::pending() << " scripted windows unopened";
    return testing::AssertionSuccess();
}

// The one button of the caption in the group shows disabled once its rule ran.
inline testing::AssertionResult Disabled(QWidget& window, const QString& group, const QString& caption)
{
    TevButton* button = nullptr;
    if (testing::AssertionResult found = UpdatedButton(window, group, caption, button); !found)
        return found;
    if (button->isEnabled())
        return testing::AssertionFailure() << "\"" << caption.toStdString() << "\" is enabled";
    return testing::AssertionSuccess();
}

// The window's one editor of the kind bound to field; null when there is none or more than one.
template <class Editor>
Editor* EditorOf(QWidget& window, const data::Field* field)
{
    Editor* found = nullptr;
    for (Editor* edit : window.findChildren<Editor*>())
        if (edit->DataBinding && edit->DataBinding->Field() == field) {
            if (found)
                return nullptr;
            found = edit;
        }
    return found;
}

// Types text over what the window's one text editor of field holds, as an input method commits it
// (not yet posted: leaving the editor or the window's confirmation posts it); false when no such
// editor shows.
inline bool TypeInto(QWidget& window, const data::Field* field, const QString& text)
{
    TevDBTextEdit* found = EditorOf<TevDBTextEdit>(window, field);
    if (!found || found->isReadOnly())
        return false;
    found->setFocus();
    found->selectAll();
    QInputMethodEvent typed;
    typed.setCommitString(text);
    QCoreApplication::sendEvent(found, &typed);
    return true;
}

// Types keys one at a time to whatever widget has the focus as each comes ('\b' is Backspace; a
// character beyond ASCII comes as the input method gives it, its text alone).
inline void TypeKeys(const QString& keys)
{
    for (const QChar c : keys) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr) << "no widget has the focus for \"" << QString(c).toStdString() << "\"";
        if (c == u'\b')
            QTest::keyClick(focused, Qt::Key_Backspace);
        else if (c.unicode() < 128)
            QTest::keyClick(focused, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, focused, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Types keys one at a time as TypeKeys does, the program falling idle after each: every update
// handler of a window that shows runs, as it does several times a second while a user types. A
// handler that raises fails the test, naming what had been typed (in the program a box says why).
inline void TypeKeysIdle(const QString& keys)
{
    for (qsizetype i = 0; i < keys.size(); ++i) {
        TypeKeys(keys.mid(i, 1));
        try {
            ui::runIdleUpdates();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "an update handler raised after \"" << keys.left(i + 1).toStdString()
                          << "\": " << e.what();
        }
    }
}

// The widget a key goes to, as the window system sends it: in an open drop-down list the list's
// own focused widget, else the widget that has the focus.
inline QWidget* KeyReceiver()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    return QApplication::focusWidget();
}

// Presses a key (with the modifiers given; Qt::Key_Backtab with Shift, as Shift+Tab comes) where
// the window system sends it, then lets what it left to be done happen (an editor closed is
// deleted).
inline void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* receiver = KeyReceiver();
    ASSERT_NE(receiver, nullptr) << "no widget has the focus for the key";
    QTest::keyClick(receiver, key, key == Qt::Key_Backtab ? modifiers | Qt::ShiftModifier : modifiers);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The controls Tab reaches in turn, pressed count times from the one with the focus (key
// Qt::Key_Backtab: Shift+Tab).
inline QList<QWidget*> TabStops(int count, Qt::Key key = Qt::Key_Tab)
{
    QList<QWidget*> stops;
    for (int i = 0; i < count; ++i) {
        PressKey(key);
        stops << QApplication::focusWidget();
    }
    return stops;
}

// A control for a failure's message: its class, its name and what it reads.
inline QString WidgetName(const QWidget* w)
{
    if (!w)
        return QStringLiteral("nothing");
    QString name = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty())
        name += QStringLiteral(" ") + w->objectName();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        name += QStringLiteral(" \"%1\"").arg(button->text());
    return name;
}

inline std::string WidgetNames(const QList<QWidget*>& widgets)
{
    QStringList names;
    for (const QWidget* w : widgets)
        names << WidgetName(w);
    return names.join(QStringLiteral(", ")).toStdString();
}

}  // namespace casedesk::test
