#pragma once
// The construction-phase fire-protection plan check: whether an application of a category for a
// building of a use needs a fire-protection plan filed with the fire authority before the
// construction permit, the one-letter code of the use the case stores, and how the answer is
// recorded in the case (the plan field, and the application kind "91" while a plan is needed).
//
// Categories and uses are positions in the lists below; -1 means none chosen.

#include <QString>
#include <QStringList>

namespace casedesk::data {
class Field;
}

namespace casedesk::fireplan {

// 0 "新建(含變更設計)", 1 additions, alterations, change of use and interior works.
const QStringList& ApplicationCategories();
// The twenty uses: A to S, then "非上述用途".
const QStringList& BuildingUses();

// A plan is needed exactly for category 1 with one of the uses A to S.
bool PlanRequired(int category, int use);
// What the check tells the user.
QString PlanRequiredText();
QString PlanNotRequiredText();
QString ResultText(int category, int use);

// The stored code of a use: "A" for use 0 up to "S"; empty for "非上述用途" and none.
QString UseCode(int use);

struct Choice {
    int category = -1;
    int use = -1;
};
// The choice a stored code stands for: a capital letter selects category 1 and the use of that
// letter (none when the letter is beyond the uses); anything else selects nothing.
Choice ChoiceOfCode(const QString& stored);

// Why the answer cannot be confirmed yet ("請選取申請類別", "請選取用途"); empty when it can.
QString ConfirmHint(int category, int use);

// The application kind a needed plan adds to the case.
inline constexpr const char* kPlanKindCode = "91";
QString PlanKindName();

// Records a confirmed answer. A needed plan: the kind row "91" is added unless there is one, then
// the plan field takes the use's code; no plan: a kind row "91" is deleted, then the plan field
// is emptied. Each change is posted and applied at once (planField's dataset gets a record when it
// has none). False when the server refused a step; the steps after it are not taken. A step that
// does not reach the server raises, its change and those before it that were not sent taken back.
bool RecordAnswer(data::Field* planField, data::Field* kindCode, data::Field* kindName, int category,
                  int use);

}  // namespace casedesk::fireplan
