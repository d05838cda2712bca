#pragma once
// A recording controller that also writes the page's layout listing: every cell as the layout
// calls placed it (sheet, row, cursor X, width and rows, before any mode's overlap or inset), and
// every part of a mini-script or free label in creation order. The listings of the test reports
// are kept under layouts/ as the paper forms lay them out; the tests compare.
//
// One tab-separated line per entry:
//   sheet  row  x  width  rows  kind  element  text  [@points]
// kind: L caption cell, B empty border, F full-cell editor, M result mark, Y 是/否, H 有/無,
// K other editable combo box, S fixed list, O memo (a "*" after it: stretched); T label,
// E inset editor, C check box, which have no row, x or rows (an inset editor gives its width).
// text: the caption, the combo box's list or nothing; "\n" for a line break. "@n" follows when
// the cell was drawn at n points instead of 12.

#include "ebook/recording.h"

#include <QString>
#include <QStringList>

namespace casedesk::books::cbm::test {

class LayoutProbe : public ebook::TEBookRecControler {
public:
    explicit LayoutProbe(ebook::EBookMode mode = ebook::EBookMode::Edit, QStringView aText = {})
        : TEBookRecControler(mode, aText)
    {
    }
    // The listing's lines, in creation order.
    const QStringList& Listing() const { return m_lines; }
    // The cursor's row (Y in rows of the current height).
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
    void cell(const QString& kind, int nWidth, int nHeightPixels, const QString& text, int element);
    void part(const QString& kind, const QString& width, const QString& text, int element);
    QString withSize(const QString& text) const;

    QStringList m_lines;
};

// The listing of a page of this book's registry, laid out in edit mode with no records.
QStringList ReportListing(int code);
// The listing kept under layouts/ for a page.
QStringList StoredListing(int code);

}  // namespace casedesk::books::cbm::test
