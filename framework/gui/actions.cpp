#include "framework/gui/actions.h"

#include "framework/data/servergencds.h"
#include "framework/gui/applicationerrors.h"
#include "platform/ui/idleupdates.h"

namespace casedesk {

TevAction::TevAction(const QString& caption, Handler execute, Handler update, QWidget* owner)
    : QAction(caption, owner), OnExecute(std::move(execute)), OnUpdate(std::move(update)), m_owner(owner)
{
    // Menu items run the action through the signal; a failure goes to the application's handler.
    connect(this, &QAction::triggered, this, [this] {
        try {
            Execute();
        } catch (...) {
            HandleCurrentException();
        }
    });
    // An update handler that fails anyway is shown once, as any other failure; the others, and
    // its own later runs, go on.
    ui::registerIdleUpdate(
        this, [this]() -> QWidget* { return m_owner.data(); }, [this] { Update(); },
        [](const std::exception_ptr& failure) {
            try {
                std::rethrow_exception(failure);
            } catch (...) {
                HandleCurrentException();
            }
        });
}

bool TevAction::Execute()
{
    if (!OnExecute)
        return false;
    OnExecute();
    return true;
}

void TevAction::Update()
{
    if (OnUpdate)
        OnUpdate();
}

void AcNotEmpty(const TServerGenCDS& dataSet, QAction* action)
{
    action->setEnabled(dataSet.Active() && !dataSet.IsEmpty());
}

}  // namespace casedesk
