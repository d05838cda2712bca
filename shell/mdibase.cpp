#include "shell/mdibase.h"

#include "platform/fonts/fonts.h"
#include "shell/mainform.h"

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
    if (MainForm && !isMaximized())
        showMaximized();
}

void TMDIBASE::changeEvent(QEvent* event)
{
    QMdiSubWindow::changeEvent(event);
    // The button follows the window's caption.
    if (event->type() == QEvent::WindowTitleChange && MainForm) {
        if (QAction* button = MainForm->ButtonOf(this))
            button->setText(windowTitle());
    }
}

}  // namespace casedesk
