/*
 * Adapts the plan-review rules to a new site inspection and fills it from the plan-review case
 * chosen as its origin.
 */
#include "cases/cam_cbm/cbmnewcase.h"

#include "cases/cam_cbm/camnewcase.h"
#include "cases/cam_cbm/caserules.h"
#include "cases/cam_cbm/cbmrmcds.h"

namespace casedesk::cbmrm {

QStringList NewSiteInspectionKinds(int authorityIndex)
{
    QStringList kinds = camrm::NewCaseKinds(authorityIndex);
    kinds.removeAll(QStringLiteral("變更設計"));
    return kinds;
}

bool OriginalCaseMayBeMissing(int authorityIndex)
{
    // Of the indexes 0 to 4 this leaves 1, 2 and 3.
    return authorityIndex != 0 && authorityIndex != 4;
}

QString OriginalCaseHint(bool cannotFindTicked, bool hasRow)
{
    return cannotFindTicked || hasRow ? QString() : QStringLiteral("未選擇原審案");
}

void CopyOriginalCase(const TCAMOriListCDS& from, TCBMCDS& to)
{
    to.CAMID->setAsString(from.CAMID->AsString());
    to.CBMNAME->setValue(from.CAMNAME->Value());
    to.ADDR->setValue(from.ADDR->Value());
    // A date of 0 or less is skipped, so BUILDDATE keeps what the new case already had.
    if (from.BUILDDATE->AsFloat() > 0)
        to.BUILDDATE->setValue(from.BUILDDATE->Value());
    to.BUILDLIC->setValue(from.BUILDLIC->Value());
    to.USETYPE->setValue(from.USETYPE->Value());
    to.USELIC->setValue(from.USELIC->Value());
    to.BHEIGHT->setValue(from.BHEIGHT->Value());
    to.UFLOOR->setValue(cases::WholeNumber(from.UFLOOR->Value()));
    to.DFLOOR->setValue(cases::WholeNumber(from.DFLOOR->Value()));
    to.ALLAREA->setValue(from.ALLAREA->Value());
    // S204 is a required field of the case, so an empty use code is replaced rather than copied.
    const QString use = from.S204->AsString();
    to.S204->setAsString(use.isEmpty() ? QStringLiteral("A11") : use);
}

}  // namespace casedesk::cbmrm
