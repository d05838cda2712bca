#pragma once
// The program's actions: a caption with an execute handler and an update handler. The update
// handler runs whenever the program falls idle while the action's window shows, and typically
// sets the action's enabled state; the buttons and menu items bound to the action follow it.

#include <QAction>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace casedesk {

class TServerGenCDS;

class TevAction : public QAction {
    Q_OBJECT
public:
    using Handler = std::function<void()>;

    // owner: the widget whose window decides when the update handler runs (and that frees it).
    TevAction(const QString& caption, Handler execute, Handler update, QWidget* owner);

    Handler OnExecute;
    Handler OnUpdate;

    // Runs the execute handler (a failure is passed on to the caller); false when there is none.
    bool Execute();
    // Runs the update handler now.
    void Update();

private:
    QPointer<QWidget> m_owner;
};

// The update handler of a dataset's record actions: the action is enabled exactly when the
// dataset has a current record.
void AcNotEmpty(const TServerGenCDS& dataSet, QAction* action);

// A print-preview action: the paper and the styles the preview runs with.
enum TevPrintStyle { psLandScape = 0x1, psBestFit = 0x2, psFit = 0x4 };
using TevPrintStyles = int;

class TevPrintAction : public QAction {
    Q_OBJECT
public:
    using QAction::QAction;
    int PaperSize = 9;  // 9 A4, 8 A3, 1 letter
    TevPrintStyles PrintStyles = 0;
};

}  // namespace casedesk
