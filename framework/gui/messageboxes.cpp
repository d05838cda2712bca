#include "framework/gui/messageboxes.h"

#include "framework/gui/modal.h"
#include "platform/fonts/fonts.h"

#include <QApplication>
#include <QGridLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>

#include <algorithm>

namespace casedesk {
namespace {

QMessageBox::StandardButton escapeOf(QMessageBox::StandardButtons buttons)
{
    for (QMessageBox::StandardButton b : {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Abort,
                                          QMessageBox::Close, QMessageBox::Ignore, QMessageBox::Ok}) {
        if (buttons.testFlag(b))
            return b;
    }
    return QMessageBox::NoButton;
}

// Holds the box at least as wide as its title needs in a title bar: the title in the larger of
// the box's font and the title bars' font, and room for what a window manager puts beside it (a
// window icon and three buttons with the gaps between them, about six times the bar's height).
// A short text alone would make the box narrower, and the title would be cut short ("K…ll").
void KeepTitleWhole(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    const QString title = box.windowTitle();
    const int text =
        std::max(QFontMetrics(box.font()).horizontalAdvance(title),
                 QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(title));
    const int buttons = 6 * box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
    grid->addItem(new QSpacerItem(text + buttons, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace

QMessageBox::StandardButton MessageDlg(const QString& text, QMessageBox::Icon icon,
                                       QMessageBox::StandardButtons buttons,
                                       QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, QGuiApplication::applicationDisplayName(), text, buttons,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.setFont(ui::kaiFont(12));
    if (const QMessageBox::StandardButton escape = escapeOf(buttons); escape != QMessageBox::NoButton)
        box.setEscapeButton(escape);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    KeepTitleWhole(box);
    const int answer = ExecModal(box);
    return static_cast<QMessageBox::StandardButton>(answer);
}

void ShowMessage(const QString& text)
{
    MessageDlg(text, QMessageBox::Information, QMessageBox::Ok);
}

void ShowErrorMessage(const QString& text)
{
    MessageDlg(text, QMessageBox::Critical, QMessageBox::Ok);
}

bool AskWarningYesNo(const QString& text)
{
    return MessageDlg(text, QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace casedesk
