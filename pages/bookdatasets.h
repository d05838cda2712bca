#pragma once
// The public data module's datasets of one book's pages: its catalogue of page kinds ("Code"),
// the user's saved pages of one kind ("CodeUser") with their content ("CodePage"), and the saved
// pages offered for selection, the user's ("UserCodeList") and his company's ("CompCodeList").
// The providers and fields of the three books differ only in the book's name: pCAMCode with
// CAMCODEID, CAMNAME, ...; pCBMCode with CBMCODEID, ...

#include "pages/pagedocument.h"
#include "shell/data/pubrmcds.h"

#include <QString>

namespace casedesk::pages {

// The books in the order the windows and the export file take them.
inline constexpr PageBook kPageBooks[] = {PageBook::PlanReview, PageBook::SiteInspection,
                                          PageBook::InspectionReport};

// "CAM", "CBM" or "CCM".
QString BookPrefix(PageBook book);
// The book's field: prefix + name ("CODEID" gives CAMCODEID in the plan-review datasets).
QString BookField(PageBook book, const char* name);

// A new dataset of the book's provider "p" + prefix + role on the connection, owned by it.
pubrm::TBasePubRMCDS* CreateBookDataSet(pubrm::TPubRMDataSnapConnection* connection, PageBook book,
                                        const char* role);

// The page kind code of a dataset's current row (its field prefix + "CODEID").
int CurrentCode(const TServerGenCDS& dataSet, PageBook book);

// A dataset opened for the length of one step and closed again on every way out.
class OpenForStep {
public:
    explicit OpenForStep(TServerGenCDS& dataSet) : m_dataSet(dataSet) { dataSet.Open(); }
    ~OpenForStep() { m_dataSet.Close(); }
    OpenForStep(const OpenForStep&) = delete;
    OpenForStep& operator=(const OpenForStep&) = delete;

private:
    TServerGenCDS& m_dataSet;
};

}  // namespace casedesk::pages
