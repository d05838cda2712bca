#include "shell/cardlibraries.h"

#include "card/carderrors.h"
#include "card/cardsettings.h"
#include "platform/pkcs11/pkcs11module.h"

namespace casedesk {

void UpdateCardLibraries(const QString& /*aHttp*/)
{
    const card::CardSettings settings = card::CardSettings::load();
    if (!pkcs11::Pkcs11Module::load(settings.modulePath))
        throw card::CardMiddlewareMissingError(settings.modulePath);
}

}  // namespace casedesk
