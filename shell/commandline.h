#pragma once
// The client's command line:
//   casedesk [MAINTENANCEKEY [AUTHORITY [補資料]]]
// The first argument equal to the maintenance key (a setting, [Client] MaintenanceKey, compared
// exactly) turns on maintenance mode. The key may come from the environment variable
// CASEDESK_MAINTENANCE_KEY instead, so that it need not show in the process list; the first
// argument's place is then taken by any other text. The second argument, an authority code
// ("Dov", "Pelo", "Zunel", "Brix"), selects the second to fifth server. In maintenance mode,
// "Pelo" with the third argument "補資料" lets closed site-inspection cases get attachments added
// and deleted.

#include <QString>
#include <QStringList>

namespace casedesk {

inline constexpr const char* kMaintenanceKeySetting = "Client/MaintenanceKey";
inline constexpr const char* kMaintenanceKeyVariable = "CASEDESK_MAINTENANCE_KEY";

struct ClientCommandLine {
    bool maintenance = false;
    QString authorityCode;
    bool supplementMode = false;

    // arguments: as QCoreApplication::arguments() gives them (the program first).
    static ClientCommandLine parse(const QStringList& arguments);
};

// The maintenance key setting (its development default when the file has none).
QString MaintenanceKey();

}  // namespace casedesk
