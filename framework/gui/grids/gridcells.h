#pragma once
// How a table view paints and sizes its cells: the cell delegate that applies the view's style
// sheet (row colours, selection, the incremental-search text), the headers drawn in the sheet's
// colours, and the cache of measured rows that keeps automatic row heights cheap on large
// datasets (only rows that come into view are measured; a row never measured keeps the one-line
// height).

#include "framework/gui/grids/gridstyles.h"

#include <QHeaderView>
#include <QStyledItemDelegate>

#include <memory>
#include <optional>
#include <vector>

namespace casedesk {

namespace data {
class Field;
}

class TevBaseGridView;

// The character cell of the column width rule in a font: half a Chinese character, rounded up,
// and at least the widest digit (a display width counts a digit as one cell and a Chinese
// character as two). Measured once per font.
int CharacterCellWidth(const QFont& font);

// Which rows were measured since their data, the column widths or the font last changed, and
// the height of each measured row's preview band. Rows are kept in pages made when a row of the
// page is first measured: a view of many rows pays only for the rows that came into view.
class RowHeightCache {
public:
    // Forgets every row; `rows` rows, none measured.
    void Reset(int rows);
    int Rows() const { return m_rows; }
    bool NeedsMeasure(int row) const;
    void SetMeasured(int row, int previewHeight);
    // The preview band of the row as last measured (0 when never measured).
    int PreviewHeight(int row) const;
    // Every row needs measuring again (constant time).
    void InvalidateAll();
    void InvalidateRows(int first, int last);

private:
    static constexpr int kPageRows = 1024;
    struct Entry {
        unsigned generation = 0;  // the generation the row was measured in; 0: never
        int preview = 0;
    };
    const Entry* find(int row) const;

    std::vector<std::unique_ptr<Entry[]>> m_pages;  // null: no row of the page measured
    int m_rows = 0;
    unsigned m_current = 1;
};

// The column header or the row indicator of a grid. With a sheet part it draws flat sections:
// filled with the part's colour, a darker line on the right and below, the text in the part's
// text colour two pixels in from the sides; past the last section the view's background shows.
// Drawn here rather than through a widget style sheet, which would send every section through
// the style-sheet engine.
class GridHeaderView : public QHeaderView {
    Q_OBJECT
public:
    GridHeaderView(Qt::Orientation orientation, QWidget* parent);

    // part: the sheet's part for this header; background: the area past the last section
    // (invalid: the palette's). Without a part the header has the style's own look.
    void SetSheetLook(const GridStyle& part, const QColor& background);
    void ClearSheetLook();
    // The sections differ in their text alone (no icon, font or size of their own): a section's
    // size is measured once per text, font and style (the row indicator, whose sections are the
    // rows).
    void SetSizedByTextAlone(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;

private:
    struct TextSize {
        QString text;
        QSize size;
    };

    GridStyle m_part;
    QColor m_background;
    bool m_sizedByText = false;
    mutable std::vector<TextSize> m_textSizes;  // measured in the font and style below
    mutable QFont m_textSizesFont;
    mutable const QStyle* m_textSizesStyle = nullptr;
};

class GridCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridCellDelegate(TevBaseGridView* view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // The editor of a cell shows in the row's content colours (not the view's background). A
    // line editor takes what its field can hold, as the screens' editors do: numbers as numbers,
    // dates as dates (fieldinput.h), text within its bytes.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    // What the editor holds goes to the cell (writeModelData); a refusal is shown with its reason
    // and the cell keeps its value.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const final;
    // Writes what the editor holds into the cell: a typed text that is no value of the field is
    // refused (thrown, with the reason) and the cell keeps its value; a date goes to its field as
    // the value it was read as. The column editors write their own kinds of value.
    virtual void writeModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const;
    // In a view with a line limit, the tooltip of a cell cut at the limit is its whole text.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
    // The cells' editor drops down a list (a combo box): Alt+Down or F4 on a cell not being typed
    // into opens its editor with the list shown, as the keys do in the editor.
    virtual bool DropsDownList() const { return false; }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    // Enter or Tab on a text that is no value of the field refuses it with the reason and keeps
    // the editor open with what was typed. An editor the view has let go (its rows were read again
    // while it was open) is no longer its: leaving it writes nothing.
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    const data::Field* fieldAt(const QModelIndex& index) const;
    // The look of the cells of even (0) or odd (1) rows under the view's sheet: worked out once
    // per sheet and palette, not per cell.
    struct RowLook {
        QBrush background;  // Qt::NoBrush: the sheet sets none
        std::optional<QFont> font;
        QPalette palette[2];  // without and with the focus
    };
    const RowLook& rowLook(int row, const QPalette& base) const;
    void paintWithIncSearch(QPainter* painter, QStyleOptionViewItem option, const QModelIndex& index,
                            int matched) const;

    TevBaseGridView* m_view;
    mutable RowLook m_rowLooks[2];
    mutable qint64 m_looksPalette = 0;
    mutable int m_looksGeneration = -1;
};

}  // namespace casedesk
