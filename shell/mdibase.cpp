#include "shell/mdibase.h"

#include "framework/gui/applicationerrors.h"
#include "framework/gui/fieldinput.h"
#include "platform/fonts/fonts.h"
#include "platform/ui/windowfit.h"
#include "shell/mainform.h"

#include <QCloseEvent>
#include <QEvent>
#include <QMdiArea>

namespace casedesk {

TMDIBASE::TMDIBASE()
{
    setAttribute(Qt::WA_DeleteOnClose);  // the close action is always "free"
    setFont(ui::kaiPixelFont(16));
    resize(521, 148);
    if (MainForm)
        MainForm->MdiArea()->addSubWindow(this);
}

TMDIBASE::~TMDIBASE()
{
    if (MainForm)
        MainForm->RemoveButton(this);
}

void TMDIBASE::AfterConstruction()
{
    if (MainForm)
        MainForm->AddButton(this);
}

void TMDIBASE::ShowMaximizedAsBuilt()
{
    if (!MainForm)
        return;
    if (isMaximized()) {
        const QMdiArea* area = mdiArea();
        if (!area || geometry() == area->viewport()->rect())
            return;
        // Sized by its own construction after the inherited step maximised it: a maximised child
        // that is resized keeps its state but no longer covers the area (and the area has already
        // restored the other windows for it). The size it was given becomes its restored one.
        const QRect built = geometry();
        showNormal();
        setGeometry(built);
    }
    showMaximized();
}

bool TMDIBASE::CloseQuery()
{
    return true;
}

void TMDIBASE::closeEvent(QCloseEvent* event)
{
    bool agreed = false;
    try {
        // What the focused editor holds counts as typed, as a click elsewhere would leave it.
        SettleFocusedEditor(this);
        agreed = CloseQuery();
    } catch (...) {
        // An event handler is no place for a failure to leave: it is shown, and the window stays.
        HandleCurrentException();
    }
    if (!agreed) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}

void TMDIBASE::changeEvent(QEvent* event)
{
    QMdiSubWindow::changeEvent(event);
    // The button follows the window's caption.
    if (event->type() == QEvent::WindowTitleChange && MainForm) {
        if (QAction* button = MainForm->ButtonOf(this))
            button->setText(windowTitle());
    }
    // Restored (by its restore button, or by the area when another window is maximised), the
    // window takes back the place and size it had: its built size where the area placed it when
    // it was made, which need not lie inside a small work area. It is fitted in, and so are the
    // other restored windows: they show again with it when it was the maximised one, fitted into
    // the work area as it was when they were restored.
    if (event->type() == QEvent::WindowStateChange &&
        !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))) {
        if (QMdiArea* area = mdiArea())
            ui::FitRestoredWindows(*area);
    }
}

}  // namespace casedesk
