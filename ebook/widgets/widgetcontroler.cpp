#include "ebook/widgets/widgetcontroler.h"

#include "ebook/bookfonts.h"
#include "ebook/captionfit.h"
#include "ebook/widgets/controllook.h"
#include "ebook/widgets/editorsettings.h"

#include <QLabel>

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
    box->TakeFocusOf(control);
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
    // A control in the sheet's font takes it from the sheet (and passes it on to its parts);
    // only a control in another font (the page's, or the smaller one its caption fits its cell
    // in) gets one of its own.
    const QFont font = ScreenFont(p.CaptionFont());
    if (font != SheetContent()->font())
        control->setFont(font);
}

QLabel* TEBookWidgetControler::NewLabel(const EBookPrimitive& p, const QString& text)
{
    // Labels and cells show their caption; an element's label shows its value.
    QLabel* label = IsElement(p.kind) ? new QLabel(SheetContent()) : new TEBookCaption(SheetContent());
    return SetUpLabel(label, p, text);
}

QLabel* TEBookWidgetControler::SetUpLabel(QLabel* label, const EBookPrimitive& p, const QString& text)
{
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
    QLabel* label = SetUpLabel(new TEBookCell(filled, SheetContent()), p, text);
    erBookLabel().ApplyTo(label);
    label->setAlignment(alignment);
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
