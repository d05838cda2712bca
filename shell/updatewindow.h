#pragma once
// The update step's progress window ("系統更新中...", 400 x 100, always on top, centred) with its
// progress bar, and the update environment of the running program that shows it.

#include "services/autoupdate.h"

#include <QWidget>

#include <memory>

class QProgressBar;

namespace casedesk {

class TUpdateWindow : public QWidget {
    Q_OBJECT
public:
    TUpdateWindow();
    QProgressBar* ProgressBar() const { return m_bar; }

private:
    QProgressBar* m_bar;
};

// A download's progress on a TUpdateWindow; the hourglass cursor while it lives.
class UpdateWindowProgress final : public DownloadProgress {
public:
    UpdateWindowProgress();
    ~UpdateWindowProgress() override;
    void begin(qint64 total) override;
    void advance(qint64 chunk) override;
    void end() override;
    TUpdateWindow& Window() { return *m_window; }

private:
    std::unique_ptr<TUpdateWindow> m_window;
    qint64 m_total = 0;
    qint64 m_done = 0;
};

// The running program, with the progress window for its downloads.
class ProgramUpdateEnvironment final : public UpdateEnvironment {
public:
    std::unique_ptr<DownloadProgress> newProgress() const override;
};

}  // namespace casedesk
