/*
 * Turns a message's line count and longest line into a dialog size by fixed per-character and
 * per-line allowances, without measuring fonts. MemoLines feeds both size functions, whose callers
 * pass in the screen size. ScreenSize and DialogRoom ask Qt for the primary screen and assume 1024
 * × 768 when there is none.
 */
#include "framework/gui/dialogsizes.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>

#include <algorithm>

namespace casedesk {
namespace {

int longestLineWidth(const QStringList& lines)
{
    qsizetype longest = 0;
    for (const QString& line : lines)
        longest = std::max(longest, line.size());
    return std::max(15, 2 * static_cast<int>(longest));
}

}  // namespace

QStringList MemoLines(const QString& text)
{
    if (text.isEmpty())
        return {};
    // CR LF stands first so that the pair counts as one break, not two.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(breaks);
    // Only one trailing empty line goes: "a\n\n" gives "a" and "".
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QSize AskDialogSize(const QString& message, const QSize& screen)
{
    const QStringList lines = MemoLines(message);
    const int w = longestLineWidth(lines);
    // "Delete?" has 7 characters, so w is max(15, 14) = 15 and the box 220 × 134 on a large enough
    // screen.
    return QSize(std::min(w * 8 + 100, screen.width() - 100),
                 std::min(static_cast<int>(lines.size()) * 24 + 110, screen.height() - 100));
}

QSize TextConfirmSize(const QString& text, const QSize& screen)
{
    const QStringList lines = MemoLines(text);
    const int w = longestLineWidth(lines);
    return QSize(std::min(w * 8 + 44, screen.width() - 100),
                 std::min(static_cast<int>(lines.size()) * 14 + 90, screen.height() - 100));
}

QSize ScreenSize()
{
    if (QScreen* screen = QGuiApplication::primaryScreen())
        return screen->geometry().size();
    return QSize(1024, 768);
}

QSize DialogRoom()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize area = screen ? screen->availableGeometry().size() : QSize(1024, 768);
    return (area - QSize(16, 40)).expandedTo(QSize(100, 100));
}

}  // namespace casedesk
