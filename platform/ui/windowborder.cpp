#include "platform/ui/windowborder.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>

namespace casedesk::ui {

namespace {

// The Motif window-manager hints: which fields are given, the functions, the decorations.
constexpr uint32_t kHintsFunctions = 1u << 0;
constexpr uint32_t kHintsDecorations = 1u << 1;
constexpr uint32_t kFunctionMove = 1u << 2;
constexpr uint32_t kDecorationBorder = 1u << 1;
constexpr uint32_t kDecorationTitle = 1u << 3;

void tellWindowManager(QWidget* window)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t* connection = x11->connection();
    static const char kName[] = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof kName - 1, kName), nullptr);
    if (!atom)
        return;
    const uint32_t hints[5] = {kHintsFunctions | kHintsDecorations, kFunctionMove,
                               kDecorationBorder | kDecorationTitle, 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), atom->atom,
                        atom->atom, 32, 5, hints);
    std::free(atom);
    xcb_flush(connection);
}

// Qt writes the hints of the flags when it makes the platform window; the show event comes
// after that and before the window is mapped.
class NoBorderIcons : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType())
            tellWindowManager(static_cast<QWidget*>(watched));
        return false;
    }
};

}  // namespace

void SetNoBorderIcons(QWidget* window)
{
    const Qt::WindowFlags type = window->windowFlags() & (Qt::WindowType_Mask | Qt::WindowStaysOnTopHint);
    window->setWindowFlags(type | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::MSWindowsFixedSizeDialogHint);
    static const QString kFilterName = QStringLiteral("noBorderIcons");
    if (window->findChild<QObject*>(kFilterName, Qt::FindDirectChildrenOnly))
        return;
    auto* filter = new NoBorderIcons(window);
    filter->setObjectName(kFilterName);
    window->installEventFilter(filter);
}

}  // namespace casedesk::ui
