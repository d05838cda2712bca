#pragma once
// The rules of the new-case dialog and its earlier-review picker, apart from their windows: the
// kinds a new case may take per authority, when the earlier reviewed case is asked for, the
// first thing a new case still lacks (the dialog's hint), and the picker's search conditions.

#include <QString>
#include <QStringList>

namespace casedesk::data {
class Field;
}

namespace casedesk::camrm {

class TCAMCDSEx;

// The fields of a new case the dialog's checks read (named alike in both twins but the name).
struct NewCaseFields {
    data::Field *name = nullptr, *addr = nullptr, *kind = nullptr, *useLic = nullptr, *buildLic = nullptr;
    data::Field *height = nullptr, *upFloors = nullptr, *allArea = nullptr, *use = nullptr,
                *useName = nullptr;
};

// "新建,增建,改建,變更設計,變更用途,室內裝修" and the authority's own kinds.
QStringList NewCaseKinds(int authorityIndex);
// A kind other than a new building ("新建", also within "危物新建") asks for the earlier case.
bool NeedsEarlierReview(const QString& kind);
// The first authority hides "找不到原審案件" for "變更設計": the earlier case must be chosen.
bool EarlierReviewMayBeMissing(int authorityIndex, const QString& kind);
// The application items offered: every catalogue code for the first authority, below "90"
// (compared as text) for the others.
bool OffersApplicationItem(int authorityIndex, const QString& itemCode);

// The hint naming the first thing the new case lacks, empty when it lacks nothing.
QString NewCaseHint(const NewCaseFields& f, int authorityIndex, bool buildingKindChosen);
QString NewCaseHint(const TCAMCDSEx& cam, int authorityIndex, bool buildingKindChosen);

// The search texts of the earlier-review picker.
struct EarlierReviewSearch {
    QString name, address, buildPermit, usePermit;
};
// One condition per non-empty (trimmed) text: "(M.<field> LIKE '%text%')", the text escaped
// for LIKE and quoted.
QStringList EarlierReviewConditions(const EarlierReviewSearch& search);
// The picker's hint: empty when "確認在系統找不到原審案件" is ticked or the list has rows.
QString EarlierReviewHint(bool cannotFindTicked, bool hasRows, bool cannotFindShown);

}  // namespace casedesk::camrm
