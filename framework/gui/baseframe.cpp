#include "framework/gui/baseframe.h"

#include "platform/ui/docklayout.h"
#include "platform/fonts/fonts.h"

namespace casedesk {

TBaseFrame::TBaseFrame(QWidget* AOwner) : QFrame(AOwner)
{
    resize(320, 240);
    setFont(ui::kaiPixelFont(16));
    // Its controls take part in the window's tab order; the frame itself is no stop.
    setFocusPolicy(Qt::NoFocus);
    if (AOwner)
        ui::setAlign(this, ui::Align::Client);
}

}  // namespace casedesk
