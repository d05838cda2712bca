#pragma once
// The rules of the site-inspection new-case dialog apart from its window, where they differ from
// the plan-review twin (camnewcase.h, whose checks and search conditions it shares): the kinds a
// new inspection may take, the plan-review case it follows asked for whatever the kind, what the
// link copies from that case, and the picker's hint.

#include <QString>
#include <QStringList>

namespace casedesk::cbmrm {

class TCBMCDS;
class TCAMOriListCDS;

// "新建,增建,改建,變更用途,室內裝修" (no "變更設計") and the authority's own kinds.
QStringList NewSiteInspectionKinds(int authorityIndex);
// The picker's group "找不到原審案件" is hidden for the first and the fifth authorities.
bool OriginalCaseMayBeMissing(int authorityIndex);
// The picker's hint: empty when "確認在系統找不到原審案件" is ticked or a case is chosen.
QString OriginalCaseHint(bool cannotFindTicked, bool hasRow);

// LinkOriginalCase on a chosen plan-review case: its key into CAMID and its building data into
// the new inspection (name, address, permit date when after 0, permits, use, height, floors as
// whole numbers, total area, and the use code, "A11" when it has none). The case is being edited.
void CopyOriginalCase(const TCAMOriListCDS& from, TCBMCDS& to);

}  // namespace casedesk::cbmrm
