#include "localserver/datamodules.h"

#include <stdexcept>

namespace casedesk::localserver {

void DataModuleRegistry::add(std::shared_ptr<DataModule> module)
{
    if (!module)
        throw std::invalid_argument("no data module");
    const QString name = module->name();
    if (m_modules.contains(name))
        throw std::invalid_argument(QStringLiteral("資料模組 %1 已註冊").arg(name).toStdString());
    m_modules.insert(name, std::move(module));
}

DataModule* DataModuleRegistry::find(const QString& name) const
{
    const auto it = m_modules.constFind(name);
    return it == m_modules.constEnd() ? nullptr : it->get();
}

QStringList DataModuleRegistry::names() const
{
    QStringList names = m_modules.keys();
    names.sort();
    return names;
}

}  // namespace casedesk::localserver
