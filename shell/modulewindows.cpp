#include "shell/modulewindows.h"

#include <QHash>

namespace casedesk {
namespace {

struct Registry {
    QHash<MenuEntry, MenuCommand> commands;
    MenuCommand firstShow;
};

Registry& registry()
{
    static Registry r;
    return r;
}

}  // namespace

void RegisterMenuCommand(MenuEntry entry, MenuCommand command)
{
    registry().commands.insert(entry, std::move(command));
}

MenuCommand MenuCommandOf(MenuEntry entry)
{
    return registry().commands.value(entry);
}

bool IsMenuEntryBuilt(MenuEntry entry)
{
    return bool(registry().commands.value(entry));
}

void RegisterFirstShowCommand(MenuCommand command)
{
    registry().firstShow = std::move(command);
}

MenuCommand FirstShowCommand()
{
    return registry().firstShow;
}

void ClearModuleWindows()
{
    registry() = Registry();
}

}  // namespace casedesk
