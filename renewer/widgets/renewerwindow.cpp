#include "renewer/widgets/renewerwindow.h"

#include "framework/gui/messageboxes.h"

#include <QApplication>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace casedesk {
namespace {

constexpr int kBarBorderWidth = 5;

}  // namespace

TRenewerWindow::TRenewerWindow()
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("RenewerWindow"));
    setWindowTitle(QStringLiteral("系統更新中..."));
    setFixedSize(400, 100);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(255, 251, 240));
    setPalette(palette);

    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("ProgressBar"));
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    m_bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kBarBorderWidth, kBarBorderWidth, kBarBorderWidth, kBarBorderWidth);
    layout->addWidget(m_bar);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
}

RenewerWindowProgress::RenewerWindowProgress() : m_window(std::make_unique<TRenewerWindow>())
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

RenewerWindowProgress::~RenewerWindowProgress()
{
    QApplication::restoreOverrideCursor();
}

void RenewerWindowProgress::begin(qint64 total)
{
    QProgressBar* bar = m_window->ProgressBar();
    bar->setRange(0, int(std::clamp<qint64>(total, 1, std::numeric_limits<int>::max())));
    bar->setValue(0);
}

void RenewerWindowProgress::advance(qint64 chunk)
{
    QProgressBar* bar = m_window->ProgressBar();
    bar->setValue(int(std::min<qint64>(qint64(bar->value()) + chunk, bar->maximum())));
    QCoreApplication::processEvents();
    m_window->repaint();
}

std::unique_ptr<DownloadProgress> RenewerWindowEnvironment::newProgress() const
{
    return std::make_unique<RenewerWindowProgress>();
}

void RenewerWindowEnvironment::tellCannotWrite(const QString& message) const
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) {
            window->raise();
            window->activateWindow();
        }
    }
    ShowMessage(message);
}

}  // namespace casedesk
