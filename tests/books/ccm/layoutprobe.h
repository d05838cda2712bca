#pragma once
// A recording controller that also keeps every cell as the layout calls placed it: cursor
// position, width and height in rows, before any mode's overlap or inset. LayoutFaults checks
// those cells the way a printed table must hold together: in every row that has cells, the cells
// cover the page width from 0 exactly once.

#include "ebook/recording.h"

#include <QString>

#include <vector>

namespace casedesk::books::test {

struct PlacedCell {
    ebook::EBookKind kind;
    int element = 0;  // 0 for caption cells
    int x = 0;        // pixels
    int row = 0;      // rows from the top
    int width = 0;    // pixels
    int rows = 1;
    QString text;  // caption or combo items
    bool stretch = false;
    int pointSize = 0;        // the caption font's size
    bool IsGridCell() const;  // takes part in the table grid (labels and scripts do not)
};

class ProbeControler : public ebook::TEBookRecControler {
public:
    explicit ProbeControler(ebook::EBookMode mode = ebook::EBookMode::View, QStringView aText = {})
        : TEBookRecControler(mode, aText)
    {
    }
    const std::vector<PlacedCell>& Cells() const { return m_cells; }
    // The cursor's row (the cursor's Y in rows).
    int Row() const { return Y / RowHeight(); }

protected:
    void DoLabelText(const QString& aCaption, int nWidth, ebook::TAlignment aAlignment,
                     ebook::TTextLayout aTextLayout) override;
    void DoBorder(int nWidth, int nHeight, bool MoveTo) override;
    void DoBorderLabel(int nWidth, int nHeight, const QString& aCaption, bool aStretchMode) override;
    void DoFullEditText(int nWidth, int nHeight) override;
    void DoEditText(int nWidth, int nHeight) override;
    void DoCheckBox(const QString& aCaption, int nHeight) override;
    void DoComboBox(int nWidth, int nHeight, const QString& aValues) override;
    void DoStringComboBox(int nWidth, int nHeight, const QString& st) override;
    void DoMemo(int nWidth, int nHeight, bool aStretchMode) override;

private:
    PlacedCell& note(ebook::EBookKind kind, int nWidth, int nHeightPixels, const QString& text);
    void numberLast() { m_cells.back().element = FSeq; }

    std::vector<PlacedCell> m_cells;
};

struct LayoutFault {
    enum Kind { Overlap, Hole, PastEdge } kind;
    int row;
    QString first;   // the cell the fault is found at (for an overlap, the one more to the left)
    QString second;  // the other cell of an overlap
    QString Describe() const;
};

// Overlaps, holes and cells past nWidth, row by row.
std::vector<LayoutFault> LayoutFaults(const std::vector<PlacedCell>& cells, int nWidth);

}  // namespace casedesk::books::test
