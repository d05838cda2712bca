#include "ebook/widgets/controllook.h"

#include "ebook/captionfit.h"
#include "ebook/placing.h"
#include "ebook/widgets/editorsettings.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>

namespace casedesk::ebook {

TEBookLineEdit::TEBookLineEdit(QWidget* parent) : QLineEdit(parent)
{
    setFrame(false);
    setTextMargins(1, 1, 1, 1);  // inside the border
}

void TEBookLineEdit::paintEvent(QPaintEvent* event)
{
    {
        QPainter ground(this);
        ground.fillRect(rect(), Qt::white);
    }
    QLineEdit::paintEvent(event);
    QPainter border(this);
    border.setPen(kBorderColour);
    border.drawRect(rect().adjusted(0, 0, -1, -1));
}

int TEBookCaption::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    return CaptionExtent(font(), text(), width - m.left() - m.right()).height() + m.top() + m.bottom();
}

void TEBookCaption::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    DrawCaption(painter, contentsRect(), text(), alignment());
}

TEBookCell::TEBookCell(bool filled, QWidget* parent) : TEBookCaption(parent)
{
    setContentsMargins(1, 1, 1 + kCellCaptionRightPadding, 1);
    if (filled) {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, kBorderLabelColour);
        setPalette(pal);
        setAutoFillBackground(true);
    }
}

void TEBookCell::paintEvent(QPaintEvent* event)
{
    TEBookCaption::paintEvent(event);
    QPainter border(this);
    border.setPen(kBorderColour);
    border.drawRect(rect().adjusted(0, 0, -1, -1));
}

TEBookMemo::TEBookMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    setFrameShape(QFrame::Box);
    setLineWidth(1);
}

bool TEBookMemo::event(QEvent* event)
{
    const bool done = QPlainTextEdit::event(event);
    if (event->type() == QEvent::Paint) {  // the frame's own paint (the text is the viewport's)
        QPainter border(this);
        border.setPen(kBorderColour);
        border.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    return done;
}

void ApplyComboLook(QComboBox* combo)
{
    // White, outlined in the program's colours (not the sheet's ground).
    QPalette pal = combo->palette();
    pal.setColor(QPalette::Button, Qt::white);
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Window, QGuiApplication::palette().color(QPalette::Window));
    combo->setPalette(pal);
}

}  // namespace casedesk::ebook
