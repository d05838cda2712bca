#include "shell/cardlibraries.h"

#include "card/carderrors.h"
#include "card/cardsettings.h"
#include "platform/pkcs11/pkcs11module.h"

namespace casedesk {

std::shared_ptr<pkcs11::Pkcs11Module> UpdateCardLibraries(const QString& /*aHttp*/)
{
    const card::CardSettings settings = card::CardSettings::load();
    std::shared_ptr<pkcs11::Pkcs11Module> module = pkcs11::Pkcs11Module::load(settings.modulePath);
    if (!module)
        throw card::CardMiddlewareMissingError(settings.modulePath);
    return module;
}

}  // namespace casedesk
