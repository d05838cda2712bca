#pragma once
// The main window's status bar: an information text, the current hint and a progress bar.
// Every part of the program reports long work through it (BeginProgress, StepProgress or
// PosProgress, EndProgress).

#include <QStatusBar>

class QLabel;
class QMainWindow;
class QProgressBar;

namespace casedesk {

class TStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit TStatusBar(QWidget* AOwner = nullptr);

    // The information panel takes the width of the text (plus 4 pixels) and shows it.
    void SetInfo(const QString& cTxt);
    QString Info() const;
    // The hint panel's text, repainted at once.
    void SetHint(const QString& cTxt);
    void ClearHint() { SetHint(QString()); }
    QString Hint() const;

    // Progress from 0 to nCnt (100 when 0, so PosProgress can give percentages), with a hint.
    void BeginProgress(int nCnt, const QString& aHint);
    // One step; a non-empty text becomes the hint.
    void StepProgress(const QString& cTxt = QString());
    void PosProgress(int i);
    void EndProgress();

    // While true, BeginProgress to EndProgress suspends the automatic hints (initially false:
    // the hint of the control under the mouse may replace the progress hint).
    bool AutoHint() const { return FAutoHint; }
    void SetAutoHint(bool autoHint);
    // Whether the hint panel follows the application's hint now.
    bool AutomaticHints() const { return m_automaticHints; }

    QLabel* InfoPanel = nullptr;
    QLabel* HintPanel = nullptr;
    QWidget* ProgressPanel = nullptr;
    QProgressBar* ProgressBar() const { return FProgressBar; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void setAutomaticHints(bool on);
    void adjustHeight();

    QProgressBar* FProgressBar = nullptr;
    bool FAutoHint = false;
    bool m_automaticHints = true;
};

// Creates the main window's status bar (bottom, blue text) and the application's hint settings
// (hint pause 250 ms, hints in "標楷體" 12); the bar belongs to the window.
TStatusBar* CreateStatusBar(QMainWindow* mainForm);

}  // namespace casedesk
