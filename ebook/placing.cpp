#include "ebook/placing.h"

#include "ebook/bookfonts.h"

#include <QFontMetrics>

namespace casedesk::ebook {

QString KindName(EBookKind kind)
{
    switch (kind) {
        case EBookKind::Label:
            return QStringLiteral("Label");
        case EBookKind::Border:
            return QStringLiteral("Border");
        case EBookKind::BorderLabel:
            return QStringLiteral("BorderLabel");
        case EBookKind::FullEditText:
            return QStringLiteral("FullEditText");
        case EBookKind::EditText:
            return QStringLiteral("EditText");
        case EBookKind::CheckBox:
            return QStringLiteral("CheckBox");
        case EBookKind::ComboBox:
            return QStringLiteral("ComboBox");
        case EBookKind::StringComboBox:
            return QStringLiteral("StringComboBox");
        case EBookKind::Memo:
            return QStringLiteral("Memo");
    }
    return QString();
}

bool IsElement(EBookKind kind)
{
    return kind != EBookKind::Label && kind != EBookKind::Border && kind != EBookKind::BorderLabel;
}

TEBookPlacingControler::TEBookPlacingControler(EBookMode mode, QStringView aText)
    : TEBookControler(aText), m_mode(mode)
{
    xOffSet = 3;
    yOffSet = mode == EBookMode::Edit ? 3 : 0;
}

void TEBookPlacingControler::NewPage()
{
    AddSheet(m_sheets);
    ++m_sheets;
    m_cells.clear();
    TEBookControler::NewPage();
}

void TEBookPlacingControler::BeginLoad()
{
    TEBookControler::BeginLoad();
    NewPage();
}

EBookPrimitive TEBookPlacingControler::make(EBookKind kind, int element) const
{
    EBookPrimitive p;
    p.kind = kind;
    p.element = element;
    p.font = FFont;
    if (element > 0)
        p.value = GetElementValue(element);
    return p;
}

void TEBookPlacingControler::emitPrimitive(const EBookPrimitive& p)
{
    if (m_sheets == 0) {
        // Laid out without LoadEBook: the first sheet opens with the first control.
        AddSheet(0);
        m_sheets = 1;
    }
    EBookPrimitive placed = p;
    placed.sheet = m_sheets;
    Place(placed);
}

int TEBookPlacingControler::textWidth(const QString& text) const
{
    return QFontMetrics(ScreenFont(FFont)).horizontalAdvance(text);
}

void TEBookPlacingControler::fitCaption(EBookPrimitive& p, const CaptionRoom& room) const
{
    const CaptionFit fit = FitCaption(p.font, p.text, room);
    if (fit.font.pointSize() != p.font.pointSize())
        p.fittedPointSize = fit.font.pointSize();
    p.captionClipped = !fit.fits;
}

int TEBookPlacingControler::captionLimit(int ownRight) const
{
    const QPoint at(X + 1, Y + 1);
    for (auto cell = m_cells.rbegin(); cell != m_cells.rend(); ++cell) {
        if (cell->contains(at))
            return std::min(ownRight, cell->right() + 1 - xOffSet);
    }
    return ownRight;
}

QRect TEBookPlacingControler::cellRect(int nWidth, int h) const
{
    int left = X;
    int width = nWidth;
    if (left > 0) {
        left -= xOffSet;
        width += xOffSet;
    }
    return QRect(left, Y, width, h + 1);
}

void TEBookPlacingControler::placeCell(EBookKind kind, int element, int nWidth, int h, const QString& text,
                                       TAlignment alignment)
{
    EBookPrimitive p = make(kind, element);
    p.rect = cellRect(nWidth, h);
    p.text = text;
    p.alignment = alignment;
    p.layout = tlCenter;
    if (kind == EBookKind::Border || kind == EBookKind::BorderLabel)
        m_cells.push_back(p.rect);
    if (kind == EBookKind::BorderLabel) {
        // Inside the cell's border lines, clear of its right neighbour's.
        const int inner = p.rect.width() - 2 - kCellCaptionRightPadding;
        fitCaption(p, {inner, QSize(inner, p.rect.height() - 2)});
    }
    emitPrimitive(p);
}

void TEBookPlacingControler::DoLabelText(const QString& aCaption, int nWidth, TAlignment aAlignment,
                                         TTextLayout aTextLayout)
{
    TEBookControler::DoLabelText(aCaption, nWidth, aAlignment, aTextLayout);
    const QFontMetrics fm(ScreenFont(FFont));
    int left = X + 2;
    int width =
        nWidth > 0 ? (m_mode == EBookMode::Edit ? nWidth - 4 : nWidth) : fm.horizontalAdvance(aCaption) + 2;
    if (left > 0) {
        left -= xOffSet;
        width += xOffSet;
    }
    EBookPrimitive p = make(EBookKind::Label, 0);
    p.rect = QRect(left, Y + 1, width, fm.height() + 3);
    p.text = aCaption;
    p.alignment = aAlignment;
    p.layout = aTextLayout;
    // Wrapped at its own width; a left-aligned caption also ends where its cell does.
    const int right = aAlignment == taLeftJustify ? captionLimit(left + width) : left + width;
    fitCaption(p, {width, QSize(right - left, p.rect.height())});
    emitPrimitive(p);
    X += width + 4;
}

void TEBookPlacingControler::DoBorder(int nWidth, int nHeight, bool MoveTo)
{
    TEBookControler::DoBorder(nWidth, nHeight, MoveTo);
    placeCell(EBookKind::Border, 0, nWidth, nHeight, QString());
    if (MoveTo)
        X += nWidth;
}

void TEBookPlacingControler::DoBorderLabel(int nWidth, int nHeight, const QString& aCaption,
                                           bool aStretchMode)
{
    TEBookControler::DoBorderLabel(nWidth, nHeight, aCaption, aStretchMode);
    placeCell(EBookKind::BorderLabel, 0, nWidth, nHeight, aCaption);
    X += nWidth;
}

void TEBookPlacingControler::DoFullEditText(int nWidth, int nHeight)
{
    TEBookControler::DoFullEditText(nWidth, nHeight);
    placeCell(EBookKind::FullEditText, FSeq, nWidth, nHeight, QString(), taLeftJustify);
    X += nWidth;
}

void TEBookPlacingControler::DoEditText(int nWidth, int nHeight)
{
    TEBookControler::DoEditText(nWidth, nHeight);
    int left = X + 2;
    int width = nWidth;
    // The inset editor overlaps its left neighbour only away from the sheet's edge.
    if (left > (m_mode == EBookMode::Edit ? 2 : 0)) {
        left -= xOffSet;
        width += xOffSet;
    }
    EBookPrimitive p = make(EBookKind::EditText, FSeq);
    p.rect = QRect(left, Y + 2, width, nHeight - 4);
    p.alignment = m_mode == EBookMode::Edit ? taLeftJustify : taCenter;
    p.layout = tlCenter;
    emitPrimitive(p);
    X += nWidth + 4;
}

void TEBookPlacingControler::DoCheckBox(const QString& aCaption, int nHeight)
{
    TEBookControler::DoCheckBox(aCaption, nHeight);
    EBookPrimitive p = make(EBookKind::CheckBox, FSeq);
    p.text = aCaption;
    p.layout = tlCenter;
    const int tw = textWidth(aCaption);
    const int h = nCellHeight - 2;
    if (m_mode == EBookMode::Edit) {
        int left = X - 1;
        if (left > 0)
            --left;
        const int width = tw + 22;
        p.rect = QRect(left, Y + 1, width, h);
        const int captionLeft = left + kCheckBoxCaptionIndent;
        fitCaption(p, {0, QSize(captionLimit(left + width) - captionLeft, h)});
        emitPrimitive(p);
        X += width;
        return;
    }
    // View: a 14-pixel mark, then the caption, each overlapping what stands left of it.
    int left = X + 2;
    int width = 14;
    if (left > 0) {
        left -= xOffSet;
        width += xOffSet;
    }
    p.rect = QRect(left, Y + 1, width, h);
    X += width;
    left = X + 2;
    width = tw + 2;
    if (left > 0) {
        left -= xOffSet;
        width += xOffSet;
    }
    p.captionRect = QRect(left, Y + 1, width, h);
    fitCaption(p, {0, QSize(captionLimit(left + width) - left, h)});
    emitPrimitive(p);
    X += width + 2;
}

void TEBookPlacingControler::DoComboBox(int nWidth, int nHeight, const QString& aValues)
{
    TEBookControler::DoComboBox(nWidth, nHeight, aValues);
    placeCell(EBookKind::ComboBox, FSeq, nWidth, nHeight, aValues);
    X += nWidth;
}

void TEBookPlacingControler::DoStringComboBox(int nWidth, int nHeight, const QString& st)
{
    TEBookControler::DoStringComboBox(nWidth, nHeight, st);
    placeCell(EBookKind::StringComboBox, FSeq, nWidth, nHeight, st);
    X += nWidth;
}

void TEBookPlacingControler::DoMemo(int nWidth, int nHeight, bool aStretchMode)
{
    TEBookControler::DoMemo(nWidth, nHeight, aStretchMode);
    EBookPrimitive p = make(EBookKind::Memo, FSeq);
    p.rect = cellRect(nWidth, nHeight);
    p.alignment = nWidth <= 100 ? taCenter : taLeftJustify;
    emitPrimitive(p);
    X += nWidth;
}

}  // namespace casedesk::ebook
