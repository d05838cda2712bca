#include "tests/books/sitelint.h"

#include <algorithm>
#include <map>

namespace casedesk::books::test {

using ebook::EBookKind;
using ebook::EBookPrimitive;

namespace {

// Adjacent cells share their border lines: a cell right of another starts 3 pixels to the left
// and is 3 pixels wider, and every cell is one pixel taller than its rows.
constexpr int kOverlap = 3;
// Check boxes and inset editors stand a pixel or two outside the script's left edge, and the
// empty check box of a side cell is 22 pixels wide in a 20-pixel cell.
constexpr int kTolerance = 3;

bool IsCell(EBookKind kind)
{
    return kind == EBookKind::Border || kind == EBookKind::BorderLabel || kind == EBookKind::FullEditText ||
           kind == EBookKind::ComboBox || kind == EBookKind::StringComboBox || kind == EBookKind::Memo;
}

// The cell's own area, without the shared border lines.
QRect Nominal(const QRect& r)
{
    QRect n = r.adjusted(0, 0, 0, -1);
    if (r.left() > 0)
        n.setLeft(r.left() + kOverlap);
    return n;
}

QString KindText(LintKind kind)
{
    switch (kind) {
        case LintKind::PastWidth:
            return QStringLiteral("past the page width");
        case LintKind::Overlap:
            return QStringLiteral("cells overlap");
        case LintKind::Gap:
            return QStringLiteral("no cell");
        case LintKind::OutsideCell:
            return QStringLiteral("outside its cell");
        case LintKind::PastCell:
            return QStringLiteral("past its cell");
    }
    return QString();
}

// Covers the sheet's table (from its first cell's top) pixel by pixel.
void TileSheet(int sheet, const std::vector<QRect>& cells, int width, std::vector<LintFinding>& out)
{
    if (cells.empty())
        return;
    int top = cells.front().top(), bottom = 0;
    for (const QRect& c : cells) {
        top = std::min(top, c.top());
        bottom = std::max(bottom, c.bottom() + 1);
    }
    const int height = bottom - top;
    std::vector<unsigned char> count(std::size_t(width) * std::size_t(height), 0);
    for (const QRect& c : cells) {
        for (int y = std::max(c.top(), top); y <= c.bottom(); ++y)
            for (int x = std::max(c.left(), 0); x <= std::min(c.right(), width - 1); ++x)
                ++count[std::size_t(y - top) * std::size_t(width) + std::size_t(x)];
    }
    // Report each uncovered or doubly covered run, merged over the rows it repeats on.
    struct Run {
        int x0, x1;
        bool overlap;
        bool operator<(const Run& o) const
        {
            return std::tie(x0, x1, overlap) < std::tie(o.x0, o.x1, o.overlap);
        }
    };
    std::map<Run, QRect> open;
    auto flush = [&](int y) {
        for (auto it = open.begin(); it != open.end();) {
            if (it->second.bottom() < y - 1) {
                out.push_back(
                    {it->first.overlap ? LintKind::Overlap : LintKind::Gap, sheet, it->second, QString()});
                it = open.erase(it);
            } else {
                ++it;
            }
        }
    };
    for (int y = 0; y < height; ++y) {
        int x = 0;
        while (x < width) {
            const unsigned char c = count[std::size_t(y) * std::size_t(width) + std::size_t(x)];
            if (c == 1) {
                ++x;
                continue;
            }
            const bool overlap = c > 1;
            int x1 = x;
            while (x1 + 1 < width) {
                const unsigned char n = count[std::size_t(y) * std::size_t(width) + std::size_t(x1 + 1)];
                if ((n > 1) != overlap || n == 1)
                    break;
                ++x1;
            }
            const Run run{x, x1, overlap};
            auto it = open.find(run);
            if (it != open.end() && it->second.bottom() == top + y - 1)
                it->second.setBottom(top + y);
            else
                open[run] = QRect(QPoint(x, top + y), QPoint(x1, top + y));
            x = x1 + 1;
        }
        flush(top + y);
    }
    flush(top + height + 2);
}

}  // namespace

QString LintFinding::Describe() const
{
    return QStringLiteral("sheet %1 (%2,%3 %4x%5) %6%8 %7")
        .arg(sheet)
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height())
        .arg(KindText(kind), text, excess ? QStringLiteral(" by %1 px").arg(excess) : QString());
}

std::vector<LintFinding> LintLayout(const std::vector<EBookPrimitive>& primitives, int nMaxWidth)
{
    std::vector<LintFinding> out;
    std::map<int, std::vector<QRect>> cells;  // per sheet, nominal
    const EBookPrimitive* owner = nullptr;
    for (const EBookPrimitive& p : primitives) {
        if (IsCell(p.kind)) {
            if (p.rect.left() + p.rect.width() > nMaxWidth)
                out.push_back({LintKind::PastWidth, p.sheet, p.rect, p.text});
            cells[p.sheet].push_back(Nominal(p.rect));
            owner = &p;
            continue;
        }
        const QRect r = p.TraceRect();
        if (!owner || owner->sheet != p.sheet) {
            // Above the sheet's table: the title (and a report-mode note) stand on their own.
            continue;
        }
        const QRect cell = Nominal(owner->rect);
        if (r.top() + 1 < cell.top() || r.top() > cell.bottom())
            out.push_back({LintKind::OutsideCell, p.sheet, r, p.text});
        else if (r.left() + kTolerance < cell.left() || r.right() > cell.right() + kTolerance)
            out.push_back({LintKind::PastCell, p.sheet, r, p.text,
                           std::max(r.right() - cell.right(), cell.left() - r.left())});
    }
    for (const auto& [sheet, list] : cells)
        TileSheet(sheet, list, nMaxWidth, out);
    return out;
}

std::vector<LintFinding> Only(const std::vector<LintFinding>& findings, LintKind kind)
{
    std::vector<LintFinding> out;
    std::copy_if(findings.begin(), findings.end(), std::back_inserter(out),
                 [kind](const LintFinding& f) { return f.kind == kind; });
    return out;
}

}  // namespace casedesk::books::test
