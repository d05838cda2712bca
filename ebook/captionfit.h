#pragma once
// Captions on the form pages: how they are laid out, and the size they are drawn at.
//
// A caption wraps at word boundaries, and inside a word that is wider than the line on its own,
// so that an upright header's vertical brackets (︵ｍ︶) stack one to a line like the characters
// around them. The labels of the form pages draw their captions with this layout
// (DrawCaption), so what is measured is what shows.
//
// A page's cells keep the positions and sizes the page gives them (they are what the stored pages
// are laid out against), so a caption wider or taller than the room its control gives it is
// drawn smaller instead: at the largest smaller whole point size at which it fits, down to 7
// points; only a caption that does not fit even then is clipped. The decision is made with font
// metrics alone, before any control exists, so the screen, paper and the trace of the
// recording controller agree on it.

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

class QPainter;

namespace casedesk::ebook {

inline constexpr int kSmallestCaptionPointSize = 7;

// The extent of text laid out in font (pixel sizes as drawn) at width (0: one line).
QSize CaptionExtent(const QFont& font, const QString& text, int width);

// Draws text laid out at the width of rect, placed in it by alignment, clipped to it.
void DrawCaption(QPainter& painter, const QRect& rect, const QString& text, Qt::Alignment alignment);

// How a control lays its caption out and how much of it stays visible.
struct CaptionRoom {
    // The width the control wraps the caption at; 0: one line, never wrapped.
    int wrapWidth = 0;
    // The extent of the laid-out text that stays visible.
    QSize visible;
};

struct CaptionFit {
    QFont font;        // the font to draw the caption in
    bool fits = true;  // false: it does not fit even at the smallest size (drawn at it, clipped)
};

// The font for a caption drawn in room with the given font (point sizes; measured as drawn on
// screen, at 96 dots per inch).
CaptionFit FitCaption(const QFont& font, const QString& text, const CaptionRoom& room);

}  // namespace casedesk::ebook
