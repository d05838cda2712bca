#include "shell/commandline.h"

#include "framework/core/settings.h"

namespace casedesk {
namespace {

// Development default; every deployment sets its own.
constexpr const char* kDefaultMaintenanceKey = "{2412B125-C149-4BE0-A5A7-931B2070FCBE}";

}  // namespace

QString MaintenanceKey()
{
    return SettingText(QLatin1String(kMaintenanceKeySetting), QLatin1String(kDefaultMaintenanceKey));
}

ClientCommandLine ClientCommandLine::parse(const QStringList& arguments)
{
    ClientCommandLine line;
    const QString key = MaintenanceKey();
    // An empty key never matches, or a start without arguments would be maintenance.
    if (!key.isEmpty()) {
        line.maintenance = arguments.value(1) == key || qEnvironmentVariable(kMaintenanceKeyVariable) == key;
    }
    line.authorityCode = arguments.value(2);
    line.supplementMode =
        line.maintenance && line.authorityCode == QLatin1String("Pelo") && arguments.value(3) == QStringLiteral("補資料");
    return line;
}

}  // namespace casedesk
