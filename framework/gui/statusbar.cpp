#include "framework/gui/statusbar.h"

#include "platform/ui/applicationhint.h"
#include "platform/fonts/fonts.h"
#include "platform/ui/lookandfeel.h"
#include "platform/ui/programstyle.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QToolTip>

#include <algorithm>

namespace casedesk {

TStatusBar::TStatusBar(QWidget* AOwner) : QStatusBar(AOwner)
{
    setSizeGripEnabled(false);
    InfoPanel = new QLabel(this);
    InfoPanel->setTextFormat(Qt::PlainText);
    InfoPanel->setFrameShape(QFrame::StyledPanel);
    HintPanel = new QLabel(this);
    HintPanel->setTextFormat(Qt::PlainText);
    HintPanel->setFrameShape(QFrame::StyledPanel);
    HintPanel->setMinimumWidth(0);
    ProgressPanel = new QWidget(this);
    ProgressPanel->setFixedWidth(150);
    ProgressPanel->setToolTip(QStringLiteral("資料處理進度"));
    auto* box = new QHBoxLayout(ProgressPanel);
    box->setContentsMargins(0, 0, 0, 0);
    FProgressBar = new QProgressBar(ProgressPanel);
    FProgressBar->setTextVisible(false);
    FProgressBar->setValue(0);
    box->addWidget(FProgressBar);
    addWidget(InfoPanel, 0);
    addWidget(HintPanel, 1);
    addWidget(ProgressPanel, 0);
    connect(ui::ApplicationHint::instance(), &ui::ApplicationHint::hintChanged, this,
            [this](const QString& hint) {
                if (m_automaticHints)
                    SetHint(hint);
            });
    adjustHeight();
}

void TStatusBar::SetInfo(const QString& cTxt)
{
    const QFontMetrics fm(font());
    InfoPanel->setFixedWidth(fm.horizontalAdvance(cTxt) + 4 + 2 * InfoPanel->frameWidth());
    InfoPanel->setText(cTxt);
}

QString TStatusBar::Info() const
{
    return InfoPanel->text();
}

void TStatusBar::SetHint(const QString& cTxt)
{
    HintPanel->setText(cTxt);
    HintPanel->repaint();
}

QString TStatusBar::Hint() const
{
    return HintPanel->text();
}

void TStatusBar::setAutomaticHints(bool on)
{
    m_automaticHints = on;
}

void TStatusBar::SetAutoHint(bool autoHint)
{
    FAutoHint = autoHint;
    setAutomaticHints(autoHint);
}

void TStatusBar::BeginProgress(int nCnt, const QString& aHint)
{
    FProgressBar->setValue(0);
    FProgressBar->setMaximum(nCnt == 0 ? 100 : nCnt);
    FProgressBar->setTextVisible(true);
    FProgressBar->repaint();
    if (FAutoHint)
        setAutomaticHints(false);
    SetHint(aHint);
    repaint();
}

void TStatusBar::StepProgress(const QString& cTxt)
{
    if (!cTxt.isEmpty())
        SetHint(cTxt);
    FProgressBar->setValue(FProgressBar->value() + 1);
    FProgressBar->repaint();
}

void TStatusBar::PosProgress(int i)
{
    FProgressBar->setValue(i);
    FProgressBar->repaint();
}

void TStatusBar::EndProgress()
{
    if (FAutoHint)
        setAutomaticHints(true);
    ClearHint();
    repaint();
    FProgressBar->setTextVisible(false);
    FProgressBar->setValue(0);
    FProgressBar->repaint();
}

void TStatusBar::changeEvent(QEvent* event)
{
    QStatusBar::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        adjustHeight();
}

void TStatusBar::adjustHeight()
{
    const int pixels = font().pixelSize() > 0 ? font().pixelSize() : QFontMetrics(font()).height();
    setFixedHeight(8 + pixels);
}

TStatusBar* CreateStatusBar(QMainWindow* mainForm)
{
    auto* bar = new TStatusBar(mainForm);
    mainForm->setStatusBar(bar);
    QPalette pal = bar->palette();
    pal.setColor(QPalette::WindowText, ui::tColor(ui::kBlueTextColor));
    bar->setPalette(pal);
    // The hint settings of the application.
    ui::setHintPause(250);
    QToolTip::setFont(ui::kaiFont(12));
    return bar;
}

}  // namespace casedesk
