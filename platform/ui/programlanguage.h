#pragma once
// The program's language: Traditional Chinese as written in Taiwan. Qt's own texts (the standard
// buttons of message boxes, the file and print dialogs) come from Qt's translations, which
// Debian ships in qt6-translations-l10n.

namespace casedesk::ui {

// Makes zh_TW the default locale and installs Qt's translations for it on the application
// (once; later calls do nothing). False when Qt's translations are not installed: Qt's own
// texts then stay English.
bool installProgramLanguage();

}  // namespace casedesk::ui
