#pragma once
// The controller that places: it turns every hook of the layout engine into a primitive with the
// geometry of its mode (edit: rows of nCellHeight - 3, cells overlapping by 3 pixels; view: rows
// of nCellHeight, read-only labels) and moves the cursor. What a primitive becomes is left to
// the derived class: a widget (edit and view controllers) or a list entry (recording controller).

#include "ebook/controler.h"
#include "ebook/primitive.h"

namespace casedesk::ebook {

enum class EBookMode { Edit, View };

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

    EBookMode m_mode;
    int m_sheets = 0;
};

}  // namespace casedesk::ebook
