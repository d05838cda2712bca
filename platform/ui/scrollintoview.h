#pragma once
// What the user works in stays in view: the scroll areas that hold a widget (a dialog's layout, a
// form page's sheet, a case frame) are scrolled as far as needed to show it, however it came to
// be worked in (Tab, which Qt's scroll areas follow themselves, Enter moving on, a grid's keys).

#include <QRect>

class QWidget;

namespace casedesk::ui {

// Scrolls the scroll areas that hold the widget, the innermost first, so that rect (in the
// widget's coordinates) shows in each as far as its viewport allows (its top left where it is the
// larger); what an inner area leaves hidden is not asked of the outer ones.
void scrollIntoView(QWidget& widget, QRect rect);
// The whole widget.
void scrollIntoView(QWidget& widget);

}  // namespace casedesk::ui
