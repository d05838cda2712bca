#include "ebook/recording.h"

#include "ebook/trace.h"

#include <stdexcept>

namespace casedesk::ebook {

TEBookRecControler::TEBookRecControler(EBookMode mode, QStringView aText)
    : TEBookPlacingControler(mode, aText)
{
}

void TEBookRecControler::AddSheet(int /*sheetsBefore*/) {}

void TEBookRecControler::Place(const EBookPrimitive& p)
{
    if (p.element > 0)
        m_elementIndex.push_back(m_primitives.size());
    m_primitives.push_back(p);
}

const EBookPrimitive& TEBookRecControler::Element(int n) const
{
    if (n < 1 || std::size_t(n) > m_elementIndex.size())
        throw std::out_of_range("no such element");
    return m_primitives[m_elementIndex[std::size_t(n) - 1]];
}

std::vector<EBookPrimitive> TEBookRecControler::Elements() const
{
    std::vector<EBookPrimitive> out;
    out.reserve(m_elementIndex.size());
    for (std::size_t i : m_elementIndex)
        out.push_back(m_primitives[i]);
    return out;
}

QString TEBookRecControler::Trace() const
{
    return FormatTrace(m_primitives, SheetCount());
}

}  // namespace casedesk::ebook
