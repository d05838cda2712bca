#pragma once
// The program's language: Traditional Chinese as written in Taiwan. Qt's own texts (the standard
// buttons of message boxes, the file and print dialogs) come from Qt's translations, which
// Debian ships in qt6-translations-l10n; the few texts Qt shows that its Traditional Chinese
// catalogue lacks (the file chooser's kind of a folder) the program supplies itself.

class QFileDialog;

namespace casedesk::ui {

// Makes zh_TW the default locale and installs Qt's translations for it on the application, with
// the program's own texts for what they lack (once; later calls do nothing). False when Qt's
// translations are not installed: Qt's own texts then stay English, but for the program's own.
bool installProgramLanguage();

// Makes Qt's file chooser write its files' dates ("yyyy/MM/dd hh:mm") and sizes in the program's
// locale; by itself it writes them in the system's (English on a machine set up in English).
// Call before the chooser shows; a chooser of the desktop (native) speaks the desktop's language.
void showInProgramLanguage(QFileDialog& dialog);

}  // namespace casedesk::ui
