#include "ebook/widgets/widgetcontroler.h"

#include "ebook/bookfonts.h"
#include "ebook/captionfit.h"
#include "ebook/widgets/editorsettings.h"

#include <QLabel>
#include <QPainter>

namespace casedesk::ebook {

int ElementTag(const QObject* control)
{
    return control ? control->property("tag").toInt() : 0;
}

namespace {

Qt::Alignment toQt(TAlignment a, TTextLayout l)
{
    Qt::Alignment h = a == taRightJustify ? Qt::AlignRight : a == taCenter ? Qt::AlignHCenter : Qt::AlignLeft;
    Qt::Alignment v = l == tlBottom ? Qt::AlignBottom : l == tlCenter ? Qt::AlignVCenter : Qt::AlignTop;
    return h | v;
}

// A caption of a form page: drawn with the captions' own layout (ebook/captionfit.h) in its
// contents rectangle, so what the placing controller measured is what shows.
class CaptionLabel : public QLabel {
public:
    using QLabel::QLabel;

    int heightForWidth(int width) const override
    {
        const QMargins m = contentsMargins();
        return CaptionExtent(font(), text(), width - m.left() - m.right()).height() + m.top() + m.bottom();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        drawFrame(&painter);
        painter.setPen(palette().color(foregroundRole()));
        DrawCaption(painter, contentsRect(), text(), alignment());
    }
};

}  // namespace

TEBookWidgetControler::TEBookWidgetControler(EBookMode mode, QStringView aText)
    : TEBookPlacingControler(mode, aText), FEBookFrame(new TEBookFrame(this))
{
}

TEBookWidgetControler::~TEBookWidgetControler()
{
    delete FEBookFrame.data();
}

void TEBookWidgetControler::BeginLoad()
{
    m_frameWasHidden = FEBookFrame->isHidden();
    FEBookFrame->hide();
    TEBookPlacingControler::BeginLoad();
}

void TEBookWidgetControler::EndLoad()
{
    TEBookPlacingControler::EndLoad();
    if (FEBookFrame->count() > 0)
        FEBookFrame->setCurrentIndex(0);
    if (!m_frameWasHidden)
        FEBookFrame->show();
}

void TEBookWidgetControler::AddSheet(int /*sheetsBefore*/)
{
    FEBookFrame->AddSheet();
}

void TEBookWidgetControler::Put(QWidget* control, const EBookPrimitive& p, const QRect& rect)
{
    TEBookScrollBox* box = FEBookFrame->ScrollBox();
    QWidget* content = box->Content();
    if (control->parentWidget() != content)
        control->setParent(content);
    control->setGeometry(rect);
    control->setProperty("tag", p.element);
    control->setProperty("ebookKind", int(p.kind));
    control->setProperty("ebookText", p.text);
    box->Grow(rect);
    box->TakeWheelOf(control);
    // While the page builds the frame is hidden and the controls show with it.
    if (content->isVisible())
        control->show();
}

QWidget* TEBookWidgetControler::SheetContent() const
{
    return FEBookFrame->ScrollBox()->Content();
}

void TEBookWidgetControler::SetFontOf(QWidget* control, const EBookPrimitive& p) const
{
    // Every control gets its font of its own: the frame carries a style sheet, and below a
    // styled widget Qt does not pass fonts on from parent to child, so a control left alone
    // would draw in the application's font instead of the one its rectangle was measured in.
    // For the same reason the parts a control is made of (a combo box's line edit and list)
    // get the font too.
    const QFont font = ScreenFont(p.CaptionFont());
    control->setFont(font);
    for (QWidget* part : control->findChildren<QWidget*>())
        part->setFont(font);
}

QLabel* TEBookWidgetControler::NewLabel(const EBookPrimitive& p, const QString& text)
{
    // Labels and cells show their caption; an element's label shows its value.
    auto* label = IsElement(p.kind) ? new QLabel(SheetContent()) : new CaptionLabel(SheetContent());
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    SetFontOf(label, p);
    return label;
}

QLabel* TEBookWidgetControler::PutTextLabel(const EBookPrimitive& p)
{
    QLabel* label = NewLabel(p, p.text);
    label->setWordWrap(true);
    label->setAlignment(toQt(p.alignment, p.layout));
    Put(label, p, p.rect);
    return label;
}

QLabel* TEBookWidgetControler::PutCellLabel(const EBookPrimitive& p, const QString& text, bool filled,
                                            Qt::Alignment alignment)
{
    QLabel* label = NewLabel(p, text);
    erBookLabel().ApplyTo(label);
    label->setAlignment(alignment);
    label->setProperty("ebookBorder", true);
    if (filled) {
        label->setProperty("ebookFill", true);
        label->setAutoFillBackground(true);
    }
    Put(label, p, p.rect);
    return label;
}

bool TEBookWidgetControler::PlaceCell(const EBookPrimitive& p)
{
    switch (p.kind) {
        case EBookKind::Label:
            PutTextLabel(p);
            return true;
        case EBookKind::Border:
            PutCellLabel(p, QString(), false, Qt::AlignCenter);
            return true;
        case EBookKind::BorderLabel:
            PutCellLabel(p, p.text, true, Qt::AlignCenter);
            return true;
        default:
            return false;
    }
}

}  // namespace casedesk::ebook
