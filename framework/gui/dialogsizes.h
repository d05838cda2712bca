#pragma once
// The sizes of the question box and the text confirmation, computed from their text and the
// screen (kept apart from the widgets so they are checked without a screen).

#include <QSize>
#include <QString>
#include <QStringList>

namespace casedesk {

// The text's lines as a memo holds them (a final line break adds no empty line; no text, no line).
QStringList MemoLines(const QString& text);

// The question box: W = max(15, 2 × the longest line's characters), L = lines;
// width min(W × 8 + 100, screen width − 100), height min(L × 24 + 110, screen height − 100).
QSize AskDialogSize(const QString& message, const QSize& screen);
// ShowTextConfirm: width min(W × 8 + 44, screen width − 100), height min(L × 14 + 90, screen height − 100).
QSize TextConfirmSize(const QString& text, const QSize& screen);

// The size of the screen the dialogs are centred on.
QSize ScreenSize();
// The largest a dialog grows to on that screen: its work area less the window's title bar and
// borders.
QSize DialogRoom();

}  // namespace casedesk
