#pragma once
// The controller that places: it turns every hook of the layout engine into a primitive with the
// geometry of its mode (edit: rows of nCellHeight - 3, cells overlapping by 3 pixels; view: rows
// of nCellHeight, read-only labels) and moves the cursor. What a primitive becomes is left to
// the derived class: a widget (edit and view controllers) or a list entry (recording controller).

#include "ebook/captionfit.h"
#include "ebook/controler.h"
#include "ebook/primitive.h"

#include <vector>

namespace casedesk::ebook {

enum class EBookMode { Edit, View };

// The room a bordered cell keeps free at its right for the border line its right-hand neighbour
// draws over it (cells overlap by xOffSet = 3 pixels: its own border and two more): a cell's
// caption is laid out and centred between the lines a user sees.
inline constexpr int kCellCaptionRightPadding = 2;

// Where an edit-mode check box starts its caption, from its left edge (the box and the gap
// beside it); the control is this much wider than its caption (22 pixels) to leave room after it.
inline constexpr int kCheckBoxCaptionIndent = 20;

class TEBookPlacingControler : public TEBookControler {
public:
    TEBookPlacingControler(EBookMode mode, QStringView aText);

    EBookMode Mode() const { return m_mode; }
    // Sheets opened so far (one per NewPage; LoadEBook opens the first).
    int SheetCount() const { return m_sheets; }

    // Opens a new sheet, then puts the cursor at 0, 0.
    void NewPage() override;

protected:
    void BeginLoad() override;

    // A new sheet; sheetsBefore is the number of sheets before it.
    virtual void AddSheet(int sheetsBefore) = 0;
    // A primitive for the current (last) sheet.
    virtual void Place(const EBookPrimitive& p) = 0;

    void DoLabelText(const QString& aCaption, int nWidth, TAlignment aAlignment,
                     TTextLayout aTextLayout) override;
    void DoBorder(int nWidth, int nHeight, bool MoveTo) override;
    void DoBorderLabel(int nWidth, int nHeight, const QString& aCaption, bool aStretchMode) override;
    void DoFullEditText(int nWidth, int nHeight) override;
    void DoEditText(int nWidth, int nHeight) override;
    void DoCheckBox(const QString& aCaption, int nHeight) override;
    void DoComboBox(int nWidth, int nHeight, const QString& aValues) override;
    void DoStringComboBox(int nWidth, int nHeight, const QString& st) override;
    void DoMemo(int nWidth, int nHeight, bool aStretchMode) override;

private:
    EBookPrimitive make(EBookKind kind, int element) const;
    void emitPrimitive(const EBookPrimitive& p);
    // A cell at the cursor, nWidth x (h + 1), overlapping the cell to its left.
    QRect cellRect(int nWidth, int h) const;
    void placeCell(EBookKind kind, int element, int nWidth, int h, const QString& text,
                   TAlignment alignment = taCenter);
    int textWidth(const QString& text) const;
    // Gives the primitive's caption the font it fits its cell in.
    void fitCaption(EBookPrimitive& p, const CaptionRoom& room) const;
    // Where the caption of a label or check box at the cursor must end (exclusive): the cell it
    // stands in, up to the border line the cell shares with its right neighbour; or its own
    // right edge when it stands in no cell.
    int captionLimit(int ownRight) const;

    EBookMode m_mode;
    int m_sheets = 0;
    std::vector<QRect> m_cells;  // bordered cells of the current sheet, in creation order
};

}  // namespace casedesk::ebook
