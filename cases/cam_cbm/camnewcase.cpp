/*
 * Decides what a new case may be and what it still lacks, from field values and plain arguments,
 * without opening a dataset or a window. The kind chosen from NewCaseKinds determines through
 * NeedsEarlierReview whether an earlier case is asked for. EarlierReviewConditions then turns the
 * search texts into SQL, and EarlierReviewHint tells whether the choice is complete. An empty hint
 * means that nothing is missing.
 */
#include "cases/cam_cbm/camnewcase.h"

#include "cases/cam_cbm/camrmcdsex.h"
#include "cases/cam_cbm/caserules.h"
#include "framework/data/sqlgen.h"

namespace casedesk::camrm {
namespace {

// The field's display label supplies the noun of the message. With orNone the text also tells the
// user to enter "無" when there is no value, which suits text fields but not numbers or choices.
QString Missing(const data::Field* field, bool orNone)
{
    return QStringLiteral("未輸入") + field->DisplayLabel() +
           (orNone ? QStringLiteral(",如無法輸入請填無") : QString());
}

}  // namespace

QStringList NewCaseKinds(int authorityIndex)
{
    QStringList kinds{QStringLiteral("新建"),     QStringLiteral("增建"),     QStringLiteral("改建"),
                      QStringLiteral("變更設計"), QStringLiteral("變更用途"), QStringLiteral("室內裝修")};
    // An index outside 0 to 3 gets just the six common kinds.
    switch (authorityIndex) {
        case 0:
            kinds << QStringLiteral("修建");
            break;
        case 1:
            kinds << QStringLiteral("危物新建") << QStringLiteral("危物改善");
            break;
        case 2:
            kinds << QStringLiteral("特定工廠") << QStringLiteral("補領使照");
            break;
        case 3:
            kinds << QStringLiteral("特定工廠");
            break;
        default:
            break;
    }
    return kinds;
}

bool NeedsEarlierReview(const QString& kind)
{
    // An empty kind asks for nothing yet. "增建" asks for the earlier case, while "危物新建" does not
    // because it contains "新建".
    return !kind.isEmpty() && !kind.contains(QStringLiteral("新建"));
}

bool EarlierReviewMayBeMissing(int authorityIndex, const QString& kind)
{
    return authorityIndex != 0 || kind != QStringLiteral("變更設計");
}

bool OffersApplicationItem(int authorityIndex, const QString& itemCode)
{
    // Text order differs from number order: "100" is below "90" because "1" sorts before "9", so
    // it is offered to every authority.
    return authorityIndex == 0 || itemCode < QStringLiteral("90");
}

// The checks stop at the first gap, so their order is the order in which the user is led through
// the fields. All field pointers read here must be set.
QString NewCaseHint(const NewCaseFields& f, int authorityIndex, bool buildingKindChosen)
{
    const bool first = authorityIndex == 0;
    if (f.name->AsString().trimmed().isEmpty())
        return Missing(f.name, true);
    if (f.addr->AsString().isEmpty())
        return Missing(f.addr, true);
    if (f.kind->AsString().isEmpty())
        return Missing(f.kind, false);
    // The first authority may leave both permit numbers empty; the others must enter a number or
    // "無".
    if (!first && f.useLic->AsString().isEmpty())
        return Missing(f.useLic, true);
    if (!first && f.buildLic->AsString().isEmpty())
        return Missing(f.buildLic, true);
    // Zero and negative values count as not entered, here and in the two checks after it.
    if (cases::WholeNumber(f.height->Value()) <= 0)
        return Missing(f.height, false);
    if (cases::WholeNumber(f.upFloors->Value()) <= 0)
        return Missing(f.upFloors, false);
    if (f.allArea->AsFloat() <= 0)
        return Missing(f.allArea, false);
    // The test reads the stored value, but the message takes its label from the companion name
    // field.
    if (f.use->AsString().isEmpty())
        return Missing(f.useName, false);
    if (first && !buildingKindChosen)
        return QStringLiteral("未輸入建築物種類");
    return QString();
}

QString NewCaseHint(const TCAMCDSEx& cam, int authorityIndex, bool buildingKindChosen)
{
    // The pointers fill NewCaseFields by position, so this order must follow its declaration.
    return NewCaseHint(NewCaseFields{cam.CAMNAME, cam.ADDR, cam.KIND, cam.USELIC, cam.BUILDLIC, cam.BHEIGHT,
                                     cam.UFLOOR, cam.ALLAREA, cam.S204, cam.S204Name},
                       authorityIndex, buildingKindChosen);
}

QStringList EarlierReviewConditions(const EarlierReviewSearch& search)
{
    const std::pair<const char*, QString> texts[] = {{"M.CAMNAME", search.name},
                                                     {"M.ADDR", search.address},
                                                     {"M.BUILDLIC", search.buildPermit},
                                                     {"M.USELIC", search.usePermit}};
    QStringList conditions;
    for (const auto& [field, text] : texts) {
        const QString value = text.trimmed();
        if (value.isEmpty())
            continue;
        // A fresh generator for each text keeps the conditions separate, and the brackets let the
        // caller join them with either AND or OR.
        TBaseSQLGen gen;
        gen.WhereLike(QLatin1String(field), u'%' + value + u'%');
        conditions << u'(' + gen.GenWhere().trimmed() + u')';
    }
    return conditions;
}

QString EarlierReviewHint(bool cannotFindTicked, bool hasRows, bool cannotFindShown)
{
    if (cannotFindTicked || hasRows)
        return QString();
    // The confirmation is mentioned only when its box is visible, so the user is not sent to an
    // option that is not there.
    return cannotFindShown ? QStringLiteral("未選擇原審案件或確認查無案件")
                           : QStringLiteral("未選擇原審案件");
}

}  // namespace casedesk::camrm
