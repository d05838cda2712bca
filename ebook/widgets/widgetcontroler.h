#pragma once
// What the edit and view controllers share: the frame they own, a sheet per NewPage, the frame
// hidden while the page builds, and the controls' marks (element number in "tag", the kind and
// text the trace reads back).

#include "ebook/widgets/frame.h"
#include "ebook/placing.h"

#include <QPointer>

class QLabel;

namespace casedesk::ebook {

// The element number a control carries (0 for labels and cells).
int ElementTag(const QObject* control);

class TEBookWidgetControler : public TEBookPlacingControler {
public:
    TEBookWidgetControler(EBookMode mode, QStringView aText);
    ~TEBookWidgetControler() override;

    // The page control to embed in a dialog (aligned to fill); freed with the controller unless
    // its new parent frees it first.
    TEBookFrame* EBookFrame() const { return FEBookFrame; }

protected:
    void BeginLoad() override;
    void EndLoad() override;
    void AddSheet(int sheetsBefore) override;

    // The widget of the current sheet that new controls are children of.
    QWidget* SheetContent() const;
    // Gives the control, and the parts it is made of so far, the primitive's font: the one its
    // rectangle was measured in, or the smaller one its caption fits its cell in.
    void SetFontOf(QWidget* control, const EBookPrimitive& p) const;
    // Puts a control at its rectangle on the current sheet and marks it for the trace.
    void Put(QWidget* control, const EBookPrimitive& p, const QRect& rect);
    // A label in the font of the primitive, plain text.
    QLabel* NewLabel(const EBookPrimitive& p, const QString& text);
    // Gives a new label (or bordered cell) the font of the primitive and the plain text.
    QLabel* SetUpLabel(QLabel* label, const EBookPrimitive& p, const QString& text);
    // Label without border (DoLabelText).
    QLabel* PutTextLabel(const EBookPrimitive& p);
    // Bordered cell, optionally with the border-label colour.
    QLabel* PutCellLabel(const EBookPrimitive& p, const QString& text, bool filled, Qt::Alignment alignment);
    // The primitives that are no element (labels and cells) look alike in both modes: placed here,
    // true; false for an element, which the mode's controller places.
    bool PlaceCell(const EBookPrimitive& p);

private:
    QPointer<TEBookFrame> FEBookFrame;
    bool m_frameWasHidden = false;
};

}  // namespace casedesk::ebook
