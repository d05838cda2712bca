#pragma once
// The plan-review list window's rules without the window: the texts that name the module, the
// list's condition, when each action is enabled, the data normalised before an application form
// is made, the copy of a case into a new one and the withdrawal of a registration.
//
//   TCAMListQuery query{number, allCases, name, address};
//   cdCAMList->AddSqlParam(CaseListCondition(query, QDate::currentDate()));
//   if (CanWithdraw(RowOf(*cdCAMList), user)) WithdrawRegistration(oCon, camId, user.UserName());

#include "cases/cam_cbm/camrmcds.h"
#include "services/kauserinfo.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <memory>
#include <stdexcept>

namespace casedesk::camrm {

// What names the module in the list window and its messages; the site-inspection twin has its
// own set.
struct CaseListTexts {
    QString caption;              // "審查案件": the window and its list tab
    QString applicationFormName;  // "審查案件申請書.pdf"
    QString copyOpenCase;         // the copy's refusal while the case is open in a tab
    QString copyQuestion;         // "複製本案件到新案件編輯 ?"
    QString testCaseName;         // the name filter when the test marker file exists
};
const CaseListTexts& PlanReviewListTexts();

// A dataset on the connection for the length of one step (the step frees it).
template <class T>
std::unique_ptr<T> NewStepDataSet(TCAMRMDataSnapConnection* con)
{
    return std::unique_ptr<T>(TBaseCAMRMCDS::CreateByConnection<T>(con));
}

// The query fields of the list window.
struct TCAMListQuery {
    int caseNumber = 0;     // "案件號": above 0 it is the only condition
    bool allCases = false;  // "顯示所有歷史案件(1年以上)"
    QString name;           // "申請人(起造人)": LIKE, escaped
    QString address;        // "地址": LIKE, escaped
};

// The list's condition: the case number alone, else cases not closed or closed within the last
// twelve months (unless allCases) and the name and address filters.
QString CaseListCondition(const TCAMListQuery& query, const QDate& today);

// The fields of a list row the enabling rules read.
struct TCAMListRow {
    QString status;
    QVariant professionalId;  // KaUSERID
    QVariant officer;         // USERID
    QVariant caseNumber;      // CAMNUM
};
TCAMListRow RowOf(const TCAMListCDS& list);

// A professional is set and the status allows a (re)registration.
bool CanRegister(const TCAMListRow& row);
bool CanPreviewApplication(const TCAMListRow& row);
bool CanSignClosure(const TCAMListRow& row);
// The case is "已掛號" and the user is its professional (compared by identity, not by name).
bool CanWithdraw(const TCAMListRow& row, const TKaUserInfo& user);
// No officer has the case and its status allows it; the first authority keeps refused cases,
// the others keep numbered ones.
bool CanDeleteCase(const TCAMListRow& row, int authorityIndex);

// The address with a leading "台" written "臺" (at most 255 characters); permit numbers without
// one leading "0".
QString NormalisedAddress(const QString& address);
QString NormalisedPermitNumber(const QString& number);

// The first authority's data fix before an application form: CASEAREA is the sum of the floors'
// AREA_APPLY, the address and permit numbers normalised; applied at once. Nothing for the other
// authorities. Returns the refused rows' count.
int NormaliseCaseData(TCAMRMDataSnapConnection* con, const QString& camId, int authorityIndex);

// A refused list action in the system's words; nothing was written.
class CaseListError : public std::runtime_error {
public:
    explicit CaseListError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// Copies the case into a new "未掛號" case of the user (the case data that describes the
// building, its pages, parties and floors; nothing of its registration, review or attachments)
// and applies it. Returns the new case key; CaseListError when the server refused it.
QString CopyCaseToNew(TCAMRMDataSnapConnection* con, const QString& camId, const TKaUserInfo& user,
                      const QDate& today);

// Withdraws the registration: the case must still be "已掛號" with its registration as the latest
// history row ("單況已改變,無法取消掛件" otherwise); it goes back to the status its history gives,
// with a history row "取消掛件". The history row is applied only after the case was.
void WithdrawRegistration(TCAMRMDataSnapConnection* con, const QString& camId, const QString& userName);

// The marker file whose presence prefills the name filter with the test case name (a setting).
QString TestMarkerPath();
// The authority's bulletin page shown by the first authority's list window (a setting).
QString CaseBulletinAddress();

}  // namespace casedesk::camrm
