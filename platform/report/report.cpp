#include "platform/report/report.h"

#include "platform/report/prepared.h"
#include "platform/report/reportlayout.h"
#include "platform/report/textlayout.h"

namespace casedesk::report {

namespace {

bool printsPageCount(const Report& report)
{
    for (const auto& page : report.pages())
        for (const auto& band : page->bands())
            for (const auto& box : band->boxes())
                if (box->allowExpressions && box->text.contains(QStringLiteral("[TotalPages#]")))
                    return true;
    return false;
}

}  // namespace

ReportPage::~ReportPage() = default;

Band* ReportPage::addBand(BandKind kind, double height)
{
    m_bands.push_back(std::make_unique<Band>(kind, height));
    return m_bands.back().get();
}

Report::Report() = default;
Report::~Report() = default;

ReportPage* Report::addPage(std::unique_ptr<ReportPage> page)
{
    m_pages.push_back(std::move(page));
    return m_pages.back().get();
}

void Report::addStyle(const ReportStyle& style)
{
    m_styles[style.name] = style;
}

const ReportStyle* Report::style(const QString& name) const
{
    const auto it = m_styles.find(name);
    return it == m_styles.end() ? nullptr : &it->second;
}

PreparedReport Report::prepare() const
{
    LaidOutTextCache texts;
    PreparedReport prepared = ReportLayouter(*this, 0, texts).run();
    if (!printsPageCount(*this))
        return prepared;
    // The count printed can change the layout (a wider number wraps), so lay out again until
    // the count printed is the count made; two more passes settle any real report.
    for (int pass = 0; pass < 2; ++pass) {
        const int count = prepared.pageCount();
        prepared = ReportLayouter(*this, count, texts).run();
        if (prepared.pageCount() == count)
            break;
    }
    return prepared;
}

}  // namespace casedesk::report
