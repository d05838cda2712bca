#pragma once
// How the frame's controls look: bordered cells (a 1-pixel border in kBorderColour, border
// labels filled with kBorderLabelColour) and editors with the same border on a white ground,
// without padding. Drawn with frames, palettes and one painted border rather than by a style
// sheet over the frame: a style sheet makes every one of a page's hundreds of controls pay a
// style-sheet polish when it is created and shown, and stops fonts passing from the sheet to
// its controls. Combo boxes keep a style sheet (ComboStyleSheet) on themselves: only they pay.

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

class QComboBox;

namespace casedesk::ebook {

// A line edit that draws the editors' border itself (no style frame, no padding).
class TEBookLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TEBookLineEdit(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A caption of a form page: drawn with the captions' own layout (ebook/captionfit.h) in its
// contents rectangle, so what the placing controller measured is what shows.
class TEBookCaption : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A bordered cell: a caption that draws its border itself (inside its rectangle; the caption
// inside the border, clear of the right neighbour's border line). Filled: with the border-label
// colour.
class TEBookCell : public TEBookCaption {
    Q_OBJECT
public:
    TEBookCell(bool filled, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A memo with the editors' border, drawn over its 1-pixel frame.
class TEBookMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TEBookMemo(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
};

// A combo box: white.
void ApplyComboLook(QComboBox* combo);

}  // namespace casedesk::ebook
