#include "platform/data/params.h"

#include "platform/data/dataerror.h"

namespace casedesk::data {

ParamList& ParamList::operator=(const ParamList& other)
{
    if (this == &other)
        return *this;
    m_items.clear();
    for (const auto& p : other.m_items)
        m_items.push_back(std::make_unique<Param>(*p));
    return *this;
}

bool operator==(const ParamList& a, const ParamList& b)
{
    if (a.m_items.size() != b.m_items.size())
        return false;
    for (size_t i = 0; i < a.m_items.size(); ++i)
        if (!(*a.m_items[i] == *b.m_items[i]))
            return false;
    return true;
}

Param& ParamList::CreateParam(ParamType type, const QString& name, const QVariant& value)
{
    m_items.push_back(std::make_unique<Param>(name, type, value));
    return *m_items.back();
}

Param* ParamList::FindParam(const QString& name)
{
    for (auto& p : m_items)
        if (!p->Name().isEmpty() && p->Name().compare(name, Qt::CaseInsensitive) == 0)
            return p.get();
    return nullptr;
}

const Param* ParamList::FindParam(const QString& name) const
{
    return const_cast<ParamList*>(this)->FindParam(name);
}

Param& ParamList::ParamByName(const QString& name)
{
    if (Param* p = FindParam(name))
        return *p;
    throw DataSetError(QStringLiteral("Parameter '%1' not found").arg(name));
}

const Param& ParamList::ParamByName(const QString& name) const
{
    return const_cast<ParamList*>(this)->ParamByName(name);
}

void ParamList::AssignValues(const ParamList& other)
{
    for (const auto& o : other.m_items)
        if (Param* p = FindParam(o->Name()))
            p->setValue(o->Value());
}

}  // namespace casedesk::data
