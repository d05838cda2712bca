#pragma once
// The list windows' rules without the windows, shared by plan review and site inspection (each
// difference in the module's descriptor, twincase.h): the list's condition, when each action is
// enabled, the data normalised before an application form is made, the copy of a case into a new
// one and the withdrawal of a registration.
//
//   cases::CaseListQuery query{number, allCases, name, address};
//   list->AddSqlParam(CaseListCondition(query, QDate::currentDate(), cases::SiteInspection()));
//   if (CanWithdraw(RowOf(*list, module), user))
//       cases::WithdrawRegistration<cases::SiteInspectionTypes>(oCon, cbmId, user.UserName());
//
// The plan-review names (TCAMListQuery, RowOf of a TCAMListCDS, NormaliseCaseData, CopyCaseToNew
// and WithdrawRegistration on an ICAMRM connection) are these rules for plan review.

#include "cases/cam_cbm/twincase.h"
#include "services/kauserinfo.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <memory>
#include <stdexcept>

namespace casedesk::cases {

// The query fields of a list window.
struct CaseListQuery {
    int caseNumber = 0;     // "案件號": above 0 it is the only condition
    bool allCases = false;  // "顯示所有歷史案件(1年以上)"
    QString name;           // the case name ("申請人(起造人)" / "建物名稱"): LIKE, escaped
    QString address;        // "地址": LIKE, escaped
};

// The list's condition: the case number alone, else cases not closed or closed within the last
// twelve months (unless allCases) and the name and address filters.
QString CaseListCondition(const CaseListQuery& query, const QDate& today,
                          const TwinCase& module = PlanReview());

// The fields of a list row the enabling rules read.
struct CaseListRow {
    QString status;
    QVariant professionalId;  // KaUSERID
    QVariant officer;         // USERID
    QVariant caseNumber;      // @NUM
};
CaseListRow RowOf(const TServerGenCDS& list, const TwinCase& module);

// A professional is set and the status allows a (re)registration.
bool CanRegister(const CaseListRow& row);
bool CanPreviewApplication(const CaseListRow& row);
bool CanSignClosure(const CaseListRow& row);
// The case is "已掛號" and the user is its professional (compared by identity, not by name).
bool CanWithdraw(const CaseListRow& row, const TKaUserInfo& user);
// No officer has the case and its status allows it; the first authority keeps refused cases,
// the others keep numbered ones.
bool CanDeleteCase(const CaseListRow& row, int authorityIndex);

// The address with a leading "台" written "臺" (at most 255 characters); permit numbers without
// one leading "0".
QString NormalisedAddress(const QString& address);
QString NormalisedPermitNumber(const QString& number);

// A refused list action in the system's words; nothing was written.
class CaseListError : public std::runtime_error {
public:
    explicit CaseListError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The first authority's data fix before an application form: CASEAREA is the sum of the floors'
// AREA_APPLY (FloorsCaseArea), the address and permit numbers normalised; applied at once.
// Nothing for the other authorities. Returns the refused rows' count.
template <class T>
int NormaliseCaseData(typename T::Connection* con, const QString& caseId, int authorityIndex);

// The case's area as the data fix writes it into CASEAREA: the sum of the floors' AREA_APPLY, 0
// without floors. Walks the floors from the first to the end.
template <class Floors>
double FloorsCaseArea(Floors& floors)
{
    double area = 0;
    for (floors.First(); !floors.Eof(); floors.Next())
        area += floors.AREA_APPLY->AsFloat();
    return area;
}

// Copies the case into a new "未掛號" case of the user (the case data that describes the
// building, its pages, parties and floors; nothing of its registration, review or attachments,
// nor a site inspection's link to its plan-review case) and applies it. Returns the new case key;
// CaseListError when the server refused it.
template <class T>
QString CopyCaseToNew(typename T::Connection* con, const QString& caseId, const TKaUserInfo& user,
                      const QDate& today);

// Withdraws the registration: the case must still be "已掛號" with its registration as the latest
// history row ("單況已改變,無法取消掛件" otherwise); it goes back to the status its history gives,
// with a history row "取消掛件". The history row is applied only after the case was.
template <class T>
void WithdrawRegistration(typename T::Connection* con, const QString& caseId, const QString& userName);

class TCaseRegistration;

// A module's steps as its list window runs them (the twin's dataset classes behind one face).
class CaseListSteps {
public:
    virtual ~CaseListSteps() = default;
    // The module's connection on the main channel, owned by owner; the list dataset on it.
    virtual TBaseGenRODataSnapConnection* NewConnection(QObject* owner, rpc::BinMessage& message,
                                                        rpc::HttpChannel& channel) const = 0;
    virtual TBaseGenCDS* NewList(TBaseGenRODataSnapConnection* con) const = 0;
    // The case's history, opened.
    virtual std::unique_ptr<TBaseGenCDS> OpenHistory(TBaseGenRODataSnapConnection* con,
                                                     const QString& caseId) const = 0;
    virtual int NormaliseCaseData(TBaseGenRODataSnapConnection* con, const QString& caseId,
                                  int authorityIndex) const = 0;
    virtual QString CopyCaseToNew(TBaseGenRODataSnapConnection* con, const QString& caseId,
                                  const TKaUserInfo& user, const QDate& today) const = 0;
    virtual void WithdrawRegistration(TBaseGenRODataSnapConnection* con, const QString& caseId,
                                      const QString& userName) const = 0;
    virtual std::unique_ptr<TCaseRegistration> NewRegistration(TBaseGenRODataSnapConnection* con,
                                                               const QString& caseId) const = 0;
    // The application form the authority's print service makes of the case.
    virtual QByteArray ApplicationForm(rpc::BinMessage& message, rpc::HttpChannel& channel,
                                       const QString& caseId) const = 0;
};
const CaseListSteps& PlanReviewListSteps();
const CaseListSteps& SiteInspectionListSteps();

// The marker file whose presence prefills the plan-review name filter and the inspection-report
// site-name filter (a setting).
QString TestMarkerPath();
// The authority's bulletin page shown by the first authority's list window (a setting per module).
QString CaseBulletinAddress(const TwinCase& module = PlanReview());

}  // namespace casedesk::cases

namespace casedesk::camrm {

using cases::CaseListError;
using TCAMListQuery = cases::CaseListQuery;
using TCAMListRow = cases::CaseListRow;
using cases::CanDeleteCase;
using cases::CanPreviewApplication;
using cases::CanRegister;
using cases::CanSignClosure;
using cases::CanWithdraw;
using cases::CaseBulletinAddress;
using cases::CaseListCondition;
using cases::NormalisedAddress;
using cases::NormalisedPermitNumber;
using cases::TestMarkerPath;

TCAMListRow RowOf(const TCAMListCDS& list);
int NormaliseCaseData(TCAMRMDataSnapConnection* con, const QString& camId, int authorityIndex);
QString CopyCaseToNew(TCAMRMDataSnapConnection* con, const QString& camId, const TKaUserInfo& user,
                      const QDate& today);
void WithdrawRegistration(TCAMRMDataSnapConnection* con, const QString& camId, const QString& userName);

}  // namespace casedesk::camrm
