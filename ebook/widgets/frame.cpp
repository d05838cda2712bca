#include "ebook/widgets/frame.h"

#include "ebook/bookfonts.h"
#include "ebook/controler.h"
#include "ebook/widgets/editorsettings.h"
#include "platform/ui/fieldstops.h"
#include "platform/ui/scrollintoview.h"

#include <QApplication>
#include <QFocusEvent>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace casedesk::ebook {

TEBookScrollBox::TEBookScrollBox(QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("EBookSheetContent"));
    content->resize(0, 0);
    setWidget(content);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kSheetColour);
    setPalette(pal);
    viewport()->setAutoFillBackground(true);
    content->setAutoFillBackground(true);
    content->setPalette(pal);
    // The font a page starts with; its controls take it from here unless they have their own.
    content->setFont(ScreenFont(QFont(QString::fromUtf16(kBookFontFamily), kBookFontPointSize)));
}

void TEBookScrollBox::Grow(const QRect& rect)
{
    QWidget* content = widget();
    const int w = std::max(content->width(), rect.right() + 2);
    const int h = std::max(content->height(), rect.bottom() + 2);
    if (w != content->width() || h != content->height())
        content->resize(w, h);
}

void TEBookScrollBox::TakeWheelOf(QWidget* w)
{
    w->installEventFilter(this);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w))
        area->viewport()->installEventFilter(this);
}

void TEBookScrollBox::TakeFocusOf(QWidget* w)
{
    if (!(w->focusPolicy() & Qt::TabFocus))
        return;
    setFocusPolicy(Qt::NoFocus);
    w->installEventFilter(this);
}

void TEBookScrollBox::ScrollPage(bool down, bool horizontal)
{
    QScrollBar* bar = horizontal ? horizontalScrollBar() : verticalScrollBar();
    bar->triggerAction(down ? QAbstractSlider::SliderPageStepAdd : QAbstractSlider::SliderPageStepSub);
}

void TEBookScrollBox::SheetMouseWheel(QWheelEvent* event)
{
    const QPoint delta = event->angleDelta();
    const bool horizontal = (event->modifiers() & Qt::ShiftModifier) || delta.y() == 0;
    const int turn = delta.y() != 0 ? delta.y() : delta.x();
    if (turn != 0)
        ScrollPage(turn < 0, horizontal);
    event->accept();
}

void TEBookScrollBox::wheelEvent(QWheelEvent* event)
{
    SheetMouseWheel(event);
}

bool TEBookScrollBox::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel) {
        SheetMouseWheel(static_cast<QWheelEvent*>(event));
        return true;
    }
    // Qt's scroll areas show no more than a memo's cursor line, and nothing of a control that
    // Tab reaches from outside the sheet.
    if (event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (auto* w = qobject_cast<QWidget*>(watched);
            w && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason))
            ui::scrollIntoView(*w);
    }
    return QScrollArea::eventFilter(watched, event);
}

TEBookSheet::TEBookSheet(QWidget* parent) : QWidget(parent), FScrollBox(new TEBookScrollBox(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FScrollBox);
}

TEBookFrame::TEBookFrame(TEBookControler* controler, QWidget* parent)
    : ui::PageControl(parent), FControler(controler)
{
    setObjectName(QStringLiteral("EBookFrame"));
    setDocumentMode(true);  // borderless
    setTabsHidden(true);
}

TEBookFrame::~TEBookFrame()
{
    for (TEBookSheet* sheet : m_sheets)
        for (QObject* control : sheet->ScrollBox()->Content()->children())
            control->blockSignals(true);
}

TEBookSheet* TEBookFrame::AddSheet()
{
    const int n = SheetCount();
    setTabsHidden(n == 0);
    setDocumentMode(n == 0);
    auto* sheet = new TEBookSheet;
    sheet->setObjectName(QStringLiteral("EBookSheet%1").arg(n + 1));
    m_sheets.push_back(sheet);
    addTab(sheet, QStringLiteral("第%1頁").arg(n + 1));
    return sheet;
}

TEBookScrollBox* TEBookFrame::ScrollBox() const
{
    return m_sheets.empty() ? nullptr : m_sheets.back()->ScrollBox();
}

QWidget* TEBookFrame::FirstControl() const
{
    if (m_sheets.empty())
        return nullptr;
    TEBookScrollBox* box = m_sheets.front()->ScrollBox();
    // The controls stand in the tab order as they were placed.
    for (QObject* child : box->Content()->children())
        if (auto* control = qobject_cast<QWidget*>(child); control && ui::isFieldStop(*control, *box))
            return control;
    return box->focusPolicy() & Qt::TabFocus ? box : nullptr;
}

}  // namespace casedesk::ebook
