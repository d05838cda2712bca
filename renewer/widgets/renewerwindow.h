#pragma once
// renewer's one window: "系統更新中...", 400 x 100, always on top and centred, a smooth progress
// bar filling it; and the environment of the running renewer that shows it, tells the write
// failure in a message box and starts the client.

#include "renewer/renewer.h"

#include <QWidget>

#include <memory>

class QProgressBar;

namespace casedesk {

class TRenewerWindow : public QWidget {
    Q_OBJECT
public:
    // Shown at once.
    TRenewerWindow();
    QProgressBar* ProgressBar() const { return m_bar; }

private:
    QProgressBar* m_bar;
};

// A download's progress on a TRenewerWindow: the bar's maximum is the file's size and it moves
// on by each chunk's bytes; the hourglass cursor while the object lives.
class RenewerWindowProgress final : public DownloadProgress {
public:
    RenewerWindowProgress();
    ~RenewerWindowProgress() override;
    void begin(qint64 total) override;
    void advance(qint64 chunk) override;
    void end() override {}
    TRenewerWindow& Window() { return *m_window; }

private:
    std::unique_ptr<TRenewerWindow> m_window;
};

class RenewerWindowEnvironment : public RenewerEnvironment {
public:
    std::unique_ptr<DownloadProgress> newProgress() const override;
    // Brings the application to the front and shows the message with an OK button.
    void tellCannotWrite(const QString& message) const override;
};

}  // namespace casedesk
