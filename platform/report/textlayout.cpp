#include "platform/report/textlayout.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLine>

#include <algorithm>
#include <cmath>
#include <limits>

namespace casedesk::report {

namespace {

// A paint device that only answers its resolution: fonts sized on it measure at kLayoutDpi.
class MeasuringDevice final : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return nullptr; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return static_cast<int>(kLayoutDpi);
            case PdmWidth:
            case PdmHeight:
                return 100000;
            case PdmWidthMM:
            case PdmHeightMM:
                return static_cast<int>(layoutToMm(100000));
            case PdmDepth:
                return 32;
            case PdmNumColors:
                return std::numeric_limits<int>::max();
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return static_cast<int>(devicePixelRatioFScale());
        }
        return 0;
    }
};

// A line width no text reaches (about 8 m); Qt's fixed-point widths overflow far above it.
constexpr double kUnboundedWidth = 1.0e7;

const QPaintDevice& measuringDevice()
{
    static const MeasuringDevice device;
    return device;
}

// A line of the forms' face (標楷體) is one em high, its ideographs filling the em. The face
// that stands in for it here is taller than its em (1.10 em: ascent room the ideographs do not
// use), and set at its own height the forms' fixed boxes would lose their last lines. So a line
// is at most one em high, and a taller face is raised by its excess, which keeps its baseline a
// descent above the line's bottom.
struct LineMetrics {
    double heightDots = 0.0;
    double raiseDots = 0.0;
};

LineMetrics lineMetrics(const QFont& font)
{
    const QFont measured(font, &measuringDevice());
    const QFontMetricsF metrics(measured);
    const double fontHeight = metrics.ascent() + metrics.descent();
    const double em = font.pointSizeF() > 0.0 ? font.pointSizeF() * kLayoutDpi / 72.0
                                              : static_cast<double>(QFontInfo(measured).pixelSize());
    if (em <= 0.0 || fontHeight <= em)
        return {fontHeight, 0.0};
    return {em, fontHeight - em};
}

double fontHeightMm(const QFont& font)
{
    return layoutToMm(lineMetrics(font).heightDots);
}

QString normalisedText(const QString& text)
{
    QString result = text;
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(QChar(u'\r'), QChar(u'\n'));
    result.replace(QChar(u'\n'), QChar::LineSeparator);
    return result;
}

Qt::Alignment alignmentOf(HAlign align)
{
    switch (align) {
        case HAlign::Left:
            return Qt::AlignLeft;
        case HAlign::Right:
            return Qt::AlignRight;
        case HAlign::Center:
            return Qt::AlignHCenter;
        case HAlign::Block:
            return Qt::AlignJustify;
    }
    return Qt::AlignLeft;
}

}  // namespace

LaidOutText::LaidOutText(const QString& text, const QFont& font, double lineWidth, bool wrap, HAlign align)
    : m_text(normalisedText(text)), m_layout(m_text, font, &measuringDevice())
{
    const LineMetrics metrics = lineMetrics(font);
    m_fontHeight = layoutToMm(metrics.heightDots);
    m_raiseDots = metrics.raiseDots;
    if (m_text.isEmpty())
        return;
    if (lineWidth < 0.0) {
        // As wide as the widest line: measure, then align the lines in that width.
        layOut(kUnboundedWidth, false, HAlign::Left);
        const double natural = mmToLayout(m_naturalWidth);
        m_layout.clearLayout();
        layOut(natural, false, align);
        return;
    }
    layOut(std::max(mmToLayout(lineWidth), 1.0), wrap, align);
}

void LaidOutText::layOut(double lineWidthDots, bool wrap, HAlign align)
{
    QTextOption option(alignmentOf(align));
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    option.setUseDesignMetrics(true);
    m_layout.setTextOption(option);
    const double pitch = mmToLayout(linePitch());
    double widest = 0.0;
    m_layout.beginLayout();
    int count = 0;
    for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
        line.setLineWidth(lineWidthDots);
        line.setPosition(QPointF(0.0, count * pitch - m_raiseDots));
        widest = std::max(widest, line.naturalTextWidth());
        ++count;
    }
    m_layout.endLayout();
    m_lineCount = count;
    m_naturalWidth = layoutToMm(widest);
}

double LaidOutText::linesHeight(int count) const
{
    if (count <= 0)
        return 0.0;
    return count * m_fontHeight + (count - 1) * kLineSpacing;
}

QString LaidOutText::lineText(int i) const
{
    const QTextLine line = m_layout.lineAt(i);
    QString text = m_text.mid(line.textStart(), line.textLength());
    // A line ends with the separator that broke it; the dump shows the line's own text.
    while (!text.isEmpty() && (text.back() == QChar::LineSeparator))
        text.chop(1);
    return text;
}

void LaidOutText::draw(QPainter& painter, const QPointF& topLeft, int first, int count) const
{
    if (count <= 0 || first < 0 || first >= m_lineCount)
        return;
    const QPointF offset = topLeft - QPointF(0.0, mmToLayout(lineTop(first)));
    const int last = std::min(m_lineCount, first + count);
    for (int i = first; i < last; ++i)
        m_layout.lineAt(i).draw(&painter, offset);
}

std::shared_ptr<const LaidOutText> LaidOutTextCache::get(const QString& text, const QFont& font,
                                                         const QString& fontKey, double lineWidth, bool wrap,
                                                         HAlign align)
{
    Key key{text, fontKey, std::llround(lineWidth * 10000.0), wrap, align};
    auto it = m_texts.find(key);
    if (it != m_texts.end())
        return it.value();
    auto laid = std::make_shared<const LaidOutText>(text, font, lineWidth, wrap, align);
    m_texts.insert(std::move(key), laid);
    return laid;
}

double singleLineBoxHeight(const QFont& font)
{
    return fontHeightMm(font) + 2 * kTextGapY;
}

}  // namespace casedesk::report
