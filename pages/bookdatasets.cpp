/*
 * Derives provider and field names from a book's prefix and uses them to create datasets and read
 * the current page kind.
 */
#include "pages/bookdatasets.h"

#include <stdexcept>

namespace casedesk::pages {

QString BookPrefix(PageBook book)
{
    switch (book) {
        case PageBook::PlanReview:
            return QStringLiteral("CAM");
        case PageBook::SiteInspection:
            return QStringLiteral("CBM");
        // Leaves the switch for the return below, so every path yields a prefix.
        case PageBook::InspectionReport:
            break;
    }
    return QStringLiteral("CCM");
}

QString BookField(PageBook book, const char* name)
{
    return BookPrefix(book) + QLatin1String(name);
}

pubrm::TBasePubRMCDS* CreateBookDataSet(pubrm::TPubRMDataSnapConnection* connection, PageBook book,
                                        const char* role)
{
    // PlanReview with role "CodeUser" gives "pCAMCodeUser". The match is exact, and an unknown
    // name throws instead of returning null.
    const QString provider = u'p' + BookPrefix(book) + QLatin1String(role);
    for (const pubrm::PubRMProviderClass& c : pubrm::PubRMProviderClasses())
        if (c.provider == provider)
            return c.create(connection);
    throw std::invalid_argument(("no dataset class for " + provider).toStdString());
}

int CurrentCode(const TServerGenCDS& dataSet, PageBook book)
{
    return dataSet.ClientDataSet()->FieldByName(BookField(book, "CODEID"))->AsInteger();
}

}  // namespace casedesk::pages
