#pragma once
// The authority's bulletin page in a strip of a window. The page is drawn by Qt WebEngine
// (Chromium), which lives in a plugin of its own (bulletinengine.h) loaded when the first panel
// is made: a program that shows no bulletin never loads it, and its start stays as quick.
//
// A page that cannot be shown (not an http or https address, no engine, a failed load: no
// network, a wrong address) leaves a one-line note in the panel in its place; the window
// around it works as before. A link the page opens in a new window goes to the system browser.

#include <QPointer>
#include <QWidget>

class QLabel;

namespace casedesk {

// What the engine needs from the program's start, set before the application object and any
// thread exist, without loading the engine or making anything of it, so that the start stays as
// quick and the engine's own start says nothing on the terminal: its listing of its set-up kept
// off; and, as Chromium refuses its sandbox to a process running as root (CI, containers), the
// sandbox turned off for such a process, and only then. The OpenGL context the engine shares
// with the windows is made when the first panel loads the engine, not here.
void PrepareBulletinEngine();

class BulletinPanel : public QWidget {
    Q_OBJECT
public:
    explicit BulletinPanel(const QString& address, QWidget* parent = nullptr);
    ~BulletinPanel() override;

    // The note shown in place of the page; empty while the page shows.
    QString Note() const;
    // The engine's view of the page; null when there is none.
    QWidget* PageView() const { return m_view; }

private:
    void ShowNote();
    void ShowPage();

    QString m_address;
    QLabel* m_note = nullptr;
    QPointer<QWidget> m_view;
};

}  // namespace casedesk
