#pragma once
// A box's text broken into lines. Text is laid out once, on a measuring device of fixed
// resolution with unhinted outlines, so the lines come out the same on screen, paper and PDF;
// drawing scales that resolution to the device.

#include "platform/report/textbox.h"

#include <QFont>
#include <QHash>
#include <QPointF>
#include <QString>
#include <QTextLayout>

#include <memory>

class QPainter;

namespace casedesk::report {

// Resolution of the measuring device, dots per inch.
inline constexpr double kLayoutDpi = 1200.0;
// Space between a box's edges and its text, and between two lines (mm).
inline constexpr double kTextGapX = 2 * 25.4 / 96.0;
inline constexpr double kTextGapY = 25.4 / 96.0;
inline constexpr double kLineSpacing = 2 * 25.4 / 96.0;

inline double mmToLayout(double mm)
{
    return mm * kLayoutDpi / 25.4;
}
inline double layoutToMm(double dots)
{
    return dots * 25.4 / kLayoutDpi;
}

class LaidOutText {
public:
    // lineWidth: the width (mm) the lines are aligned in and, with wrap, broken to; below 0 the
    // text is as wide as its widest line. Line feeds (LF, CR LF, CR) always end a line.
    LaidOutText(const QString& text, const QFont& font, double lineWidth, bool wrap, HAlign align);
    LaidOutText(const LaidOutText&) = delete;
    LaidOutText& operator=(const LaidOutText&) = delete;

    int lineCount() const { return m_lineCount; }
    // Distance (mm) from the top of one line to the top of the next.
    double linePitch() const { return m_fontHeight + kLineSpacing; }
    double fontHeight() const { return m_fontHeight; }
    // Top of line i (mm) below the top of line 0.
    double lineTop(int i) const { return i * linePitch(); }
    // Height (mm) of `count` consecutive lines.
    double linesHeight(int count) const;
    // Width (mm) of the widest line.
    double naturalWidth() const { return m_naturalWidth; }
    QString lineText(int i) const;

    // Draws lines [first, first + count) with the top of line `first` at `topLeft`, given in
    // the painter's coordinates, which must be measuring-device dots.
    void draw(QPainter& painter, const QPointF& topLeft, int first, int count) const;

private:
    void layOut(double lineWidthDots, bool wrap, HAlign align);

    QString m_text;
    QTextLayout m_layout;
    double m_fontHeight = 0.0;
    // How far each line is set above its top (dots): see lineMetrics.
    double m_raiseDots = 0.0;
    double m_naturalWidth = 0.0;
    int m_lineCount = 0;
};

// Laid-out texts shared by every box that shows the same text in the same way: rows repeat
// their texts, and the second pass of a report repeats the first.
class LaidOutTextCache {
public:
    // fontKey: QFont::key() of font.
    std::shared_ptr<const LaidOutText> get(const QString& text, const QFont& font, const QString& fontKey,
                                           double lineWidth, bool wrap, HAlign align);

private:
    struct Key {
        QString text;
        QString font;
        qint64 width;  // 1/10000 mm
        bool wrap;
        HAlign align;
        bool operator==(const Key&) const = default;
        friend size_t qHash(const Key& key, size_t seed = 0)
        {
            return qHashMulti(seed, key.text, key.font, key.width, key.wrap, static_cast<int>(key.align));
        }
    };
    QHash<Key, std::shared_ptr<const LaidOutText>> m_texts;
};

// The height (mm) of one line of text in that font, with the box's gaps: the height of a box
// that asks for none.
double singleLineBoxHeight(const QFont& font);

}  // namespace casedesk::report
