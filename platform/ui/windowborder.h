#pragma once
// Windows whose border has no icons (the login, the card prompt, the wizard, the update's
// progress window): no close box, no minimise or maximise button, a size the user cannot change.
// Qt's window flags cannot say so on X11: a window without a close box would get every
// function of the window manager, minimise and maximise included. So the window manager is
// told through the window's Motif hints (move only; a border and a title) each time the window
// is shown. Elsewhere the flags alone serve.

class QWidget;

namespace casedesk::ui {

// Sets the window's flags (keeping its type and its stay-on-top hint) and tells the window
// manager at every showing. Call it before the window is first shown.
void SetNoBorderIcons(QWidget* window);

}  // namespace casedesk::ui
