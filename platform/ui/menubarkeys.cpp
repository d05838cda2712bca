#include "platform/ui/menubarkeys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QShortcut>

namespace casedesk::ui {

void addMenuBarKey(QMenuBar* bar)
{
    auto* key = new QShortcut(QKeySequence(Qt::Key_F10), bar);
    QObject::connect(key, &QShortcut::activated, bar, [bar] {
        // The bar is handed a lone Alt as its window gets one from the window system: the key's
        // override asked of the window as Alt goes down (the event naming the modifiers before
        // the press), then its release. The bar keeps one keyboard mode for both keys.
        QWidget* window = bar->window();
        QKeyEvent press(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
        QCoreApplication::sendEvent(window, &release);
    });
}

}  // namespace casedesk::ui
