#include "shell/updatewindow.h"

#include "platform/ui/lookandfeel.h"
#include "platform/ui/windowborder.h"

#include <QApplication>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace casedesk {
namespace {

// The bar works in steps of 1/1000 so that files beyond the int range still show.
constexpr int kBarSteps = 1000;

}  // namespace

TUpdateWindow::TUpdateWindow() : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint)
{
    ui::SetNoBorderIcons(this);
    setObjectName(QStringLiteral("UpdateWindow"));
    setWindowTitle(QStringLiteral("系統更新中..."));
    setFixedSize(400, 100);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ui::tColor(15793151));
    setPalette(palette);

    m_bar = new QProgressBar(this);
    m_bar->setRange(0, kBarSteps);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    m_bar->setAlignment(Qt::AlignCenter);
    QFont f = m_bar->font();
    f.setPointSize(30);
    m_bar->setFont(f);
    m_bar->setStyleSheet(QStringLiteral(
        "QProgressBar { color: rgb(255, 0, 0); border: 1px solid gray; background: rgb(255, 251, 240); }"
        "QProgressBar::chunk { background: qlineargradient(x1:0, y1:0, x2:1, y2:0,"
        " stop:0 rgb(166, 202, 240), stop:1 rgb(0, 0, 255)); }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_bar);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    repaint();
}

UpdateWindowProgress::UpdateWindowProgress() : m_window(std::make_unique<TUpdateWindow>())
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

UpdateWindowProgress::~UpdateWindowProgress()
{
    QApplication::restoreOverrideCursor();
}

void UpdateWindowProgress::begin(qint64 total)
{
    m_total = total;
    m_done = 0;
    m_window->ProgressBar()->setValue(0);
    m_window->ProgressBar()->setTextVisible(true);
    m_window->ProgressBar()->repaint();
}

void UpdateWindowProgress::advance(qint64 chunk)
{
    m_done += chunk;
    const qint64 steps = m_total > 0 ? std::min<qint64>(kBarSteps, m_done * kBarSteps / m_total) : 0;
    m_window->ProgressBar()->setValue(int(steps));
    m_window->ProgressBar()->repaint();
}

void UpdateWindowProgress::end()
{
    m_window->ProgressBar()->setTextVisible(false);
    m_window->ProgressBar()->setValue(0);
}

std::unique_ptr<DownloadProgress> ProgramUpdateEnvironment::newProgress() const
{
    return std::make_unique<UpdateWindowProgress>();
}

}  // namespace casedesk
