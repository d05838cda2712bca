/*
 * Notes a cell for each placement call and hands the call on to the base controller, so the
 * recording itself goes on as usual. The note comes first because it reads the cursor before the
 * base call can move it; element numbers are filled in afterwards from the counter. LayoutFaults
 * works on the finished list alone and sweeps each row from left to right.
 */
#include "layoutprobe.h"

#include <algorithm>
#include <map>

namespace casedesk::books::test {

using namespace ebook;

bool PlacedCell::IsGridCell() const
{
    // The list names the kinds left out, so a kind added later counts as part of the grid until it
    // is named here.
    return kind != EBookKind::Label && kind != EBookKind::EditText && kind != EBookKind::CheckBox;
}

// The reference points into m_cells and holds only until the next push_back, so callers use it at
// once to set stretch.
PlacedCell& ProbeControler::note(EBookKind kind, int nWidth, int nHeightPixels, const QString& text)
{
    PlacedCell c;
    c.kind = kind;
    c.x = X;
    c.row = Y / RowHeight();
    c.width = nWidth;
    // A height below one row still counts as one; with zero rows the cell would enter no row in
    // LayoutFaults and escape the check.
    c.rows = std::max(1, nHeightPixels / RowHeight());
    c.text = text;
    c.pointSize = FFont.pointSize();
    m_cells.push_back(c);
    return m_cells.back();
}

void ProbeControler::DoLabelText(const QString& aCaption, int nWidth, TAlignment aAlignment,
                                 TTextLayout aTextLayout)
{
    note(EBookKind::Label, nWidth, nCellHeight, aCaption);
    TEBookRecControler::DoLabelText(aCaption, nWidth, aAlignment, aTextLayout);
}

void ProbeControler::DoBorder(int nWidth, int nHeight, bool MoveTo)
{
    note(EBookKind::Border, nWidth, nHeight, QString());
    TEBookRecControler::DoBorder(nWidth, nHeight, MoveTo);
}

void ProbeControler::DoBorderLabel(int nWidth, int nHeight, const QString& aCaption, bool aStretchMode)
{
    note(EBookKind::BorderLabel, nWidth, nHeight, aCaption).stretch = aStretchMode;
    TEBookRecControler::DoBorderLabel(nWidth, nHeight, aCaption, aStretchMode);
}

void ProbeControler::DoFullEditText(int nWidth, int nHeight)
{
    note(EBookKind::FullEditText, nWidth, nHeight, QString());
    TEBookRecControler::DoFullEditText(nWidth, nHeight);
    numberLast();
}

void ProbeControler::DoEditText(int nWidth, int nHeight)
{
    note(EBookKind::EditText, nWidth, nHeight, QString());
    TEBookRecControler::DoEditText(nWidth, nHeight);
    numberLast();
}

void ProbeControler::DoCheckBox(const QString& aCaption, int nHeight)
{
    note(EBookKind::CheckBox, 0, nHeight, aCaption);
    TEBookRecControler::DoCheckBox(aCaption, nHeight);
    numberLast();
}

void ProbeControler::DoComboBox(int nWidth, int nHeight, const QString& aValues)
{
    note(EBookKind::ComboBox, nWidth, nHeight, aValues);
    TEBookRecControler::DoComboBox(nWidth, nHeight, aValues);
    numberLast();
}

void ProbeControler::DoStringComboBox(int nWidth, int nHeight, const QString& st)
{
    note(EBookKind::StringComboBox, nWidth, nHeight, st);
    TEBookRecControler::DoStringComboBox(nWidth, nHeight, st);
    numberLast();
}

void ProbeControler::DoMemo(int nWidth, int nHeight, bool aStretchMode)
{
    note(EBookKind::Memo, nWidth, nHeight, QString()).stretch = aStretchMode;
    TEBookRecControler::DoMemo(nWidth, nHeight, aStretchMode);
    numberLast();
}

QString LayoutFault::Describe() const
{
    switch (kind) {
        case Overlap:
            // Passing both names in one arg call keeps a caption that itself contains %3 from
            // being filled in.
            return QStringLiteral("row %1: \"%2\" overlaps \"%3\"").arg(row).arg(first, second);
        case Hole:
            return QStringLiteral("row %1: gap before \"%2\"").arg(row).arg(first);
        case PastEdge:
            return QStringLiteral("row %1: \"%2\" runs past the page width").arg(row).arg(first);
    }
    return QString();
}

namespace {

QString Name(const PlacedCell& c)
{
    if (!c.text.isEmpty() && c.kind == EBookKind::BorderLabel)
        return c.text;
    return QStringLiteral("%1 #%2").arg(KindName(c.kind)).arg(c.element);
}

}  // namespace

std::vector<LayoutFault> LayoutFaults(const std::vector<PlacedCell>& cells, int nWidth)
{
    // Ordered by row, so faults come out from top to bottom. A cell at row 4 with 3 rows is
    // entered under 4, 5 and 6, and a fault along it is reported once per row.
    std::map<int, std::vector<const PlacedCell*>> rows;
    for (const PlacedCell& c : cells)
        if (c.IsGridCell())
            for (int r = c.row; r < c.row + c.rows; ++r)
                rows[r].push_back(&c);

    std::vector<LayoutFault> faults;
    for (auto& [row, list] : rows) {
        std::stable_sort(list.begin(), list.end(),
                         [](const PlacedCell* a, const PlacedCell* b) { return a->x < b->x; });
        int covered = 0;  // right edge of what stands left
        const PlacedCell* left = nullptr;
        // With a width of 100 and cells 0-40, 30-60 and 70-100, the second overlaps (30 < 40) and
        // the third leaves a hole (70 > 60).
        for (const PlacedCell* c : list) {
            if (c->x < covered)
                faults.push_back({LayoutFault::Overlap, row, Name(*left), Name(*c)});
            else if (c->x > covered)
                faults.push_back({LayoutFault::Hole, row, Name(*c), QString()});
            if (c->x + c->width > nWidth)
                faults.push_back({LayoutFault::PastEdge, row, Name(*c), QString()});
            // A narrow cell inside a wider one must not pull the edge back: after 0-100, a cell
            // 20-50 leaves covered at 100.
            if (c->x + c->width >= covered) {
                covered = c->x + c->width;
                left = c;
            }
        }
        if (covered < nWidth)
            faults.push_back({LayoutFault::Hole, row, QStringLiteral("the right edge"), QString()});
    }
    return faults;
}

}  // namespace casedesk::books::test
