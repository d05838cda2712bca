#pragma once
// The online registration ("網路掛號") of a plan-review or site-inspection case without its
// windows: the checks on the case as stored on the server, every failure in one list (what each
// twin checks beyond the other is its descriptor's RegistrationChecks); the company-accreditation
// check; and the writing of the registration: the application form as attachment sequence 0, the
// status "已掛號" and the history row "掛號".
//
//   TCBMRegistration reg(oCon, cbmId);
//   reg.Open();
//   const QStringList failures = reg.Failures(CurrentCaseSession());
//   ... the gates and the confirmation (the window's) ...
//   reg.Store(PreViewCBM(cbmId), user.UserName(), LocalNow(), authorityIndex);

#include "cases/cam_cbm/casesession.h"
#include "cases/cam_cbm/twincase.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>
#include <stdexcept>

namespace casedesk::cases {

// What the checks read of a case.
struct TRegistrationFacts {
    struct Party {
        QString kind;       // KIND
        QString invoiceNo;  // INVOICE_NO
    };
    struct Attachment {
        int sequence = 0;  // @SEQ
        QString kind;      // @ATTSKIND
        QString name;      // @ATTSNAME
        qint64 size = 0;   // DSIZE
        QString review;    // @CHK
    };
    // The self-check report of a design change, when one was read.
    struct SelfCheck {
        bool present = false;           // a row exists
        bool designerSigned = false;    // S1 not null
        bool supervisorSigned = false;  // S2 not null
    };

    TKaUserKind userKind = TKaUserKind_KaUSER;
    int authorityIndex = 0;
    QString buildLic, useLic;
    double caseArea = 0;
    QString contact;   // USERMAN
    QString caseKind;  // KIND
    QList<Party> parties;
    QList<Attachment> attachments;   // in the dataset's order
    QStringList applicationKindIds;  // @KDID of the application kinds
    SelfCheck selfCheck;
    bool hasFirePlan = false;               // the second authority's construction-phase plan check has a row
    bool returnedDocumentsPending = false;  // the registration block has a row for the case
};

// Every failure of the case, in the order of the checks, one message each.
QStringList RegistrationFailures(const TRegistrationFacts& facts,
                                 const RegistrationChecks& checks = PlanReview().registration);

// The first authority checks the design change's self-check report only for a supervisor with a
// valid identity number; true when the facts need it read.
bool NeedsSelfCheck(const TRegistrationFacts& facts);

// The message that stops a registration when the inspection company's accreditation ended
// before today (a null date never does).
std::optional<QString> CompanyPermitRefusal(const QVariant& validUntil, const QDate& today);

// A registration that could not be written; the message says which step.
class RegistrationError : public std::runtime_error {
public:
    explicit RegistrationError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The registration's steps as a list window runs them, the same for both twins.
class TCaseRegistration {
public:
    virtual ~TCaseRegistration() = default;
    // The case with its attachments, parties, floors and application kinds; its history.
    virtual void Open() = 0;
    // Every failure of the opened case.
    virtual QStringList Failures(const CaseSession& session) = 0;
    // The @KDNAME of the first application kind (empty when there is none).
    virtual QString FirstApplicationKindName() = 0;
    // Writes the registration: the application form (sequence 0, kind "00", replaced when there
    // is one), ADATE now, "已掛號", @DEPNUM cleared, the history row (with the user's name where
    // the module writes it). The form's content is stored first, then the case with its
    // attachment in one apply, then the history; the first refused step stops the rest
    // (RegistrationError), so "已掛號" never stands without its form. For the second authority an
    // unanswered fire-protection plan check is removed afterwards.
    virtual void Store(const QByteArray& applicationForm, const QString& userName, const QDateTime& now,
                       int authorityIndex) = 0;
};

template <class T>
class TTwinRegistration final : public TCaseRegistration {
public:
    TTwinRegistration(typename T::Connection* con, const QString& caseId);
    ~TTwinRegistration() override;

    void Open() override;
    // The facts of the opened case (reading what the module and the authority check besides).
    TRegistrationFacts Facts(const CaseSession& session);
    QStringList Failures(const CaseSession& session) override
    {
        return RegistrationFailures(Facts(session), Checks());
    }
    QString FirstApplicationKindName() override;
    void Store(const QByteArray& applicationForm, const QString& userName, const QDateTime& now,
               int authorityIndex) override;

    typename T::CaseEx* cdCase = nullptr;
    typename T::AttsEx* cdAtts = nullptr;
    typename T::Parties* cdParties = nullptr;
    typename T::FloorsEx* cdFloors = nullptr;
    typename T::Kinds* cdKinds = nullptr;
    typename T::History* cdHistory = nullptr;
    typename T::Files* cdFiles = nullptr;

private:
    static const RegistrationChecks& Checks() { return T::Module().registration; }

    typename T::Connection* m_con;
    QString m_caseId;
    std::unique_ptr<typename T::CaseEx> m_case;
    std::unique_ptr<typename T::History> m_history;
    std::unique_ptr<typename T::Files> m_files;
};

extern template class TTwinRegistration<PlanReviewTypes>;
extern template class TTwinRegistration<SiteInspectionTypes>;

}  // namespace casedesk::cases

namespace casedesk::camrm {
using cases::CompanyPermitRefusal;
using cases::NeedsSelfCheck;
using cases::RegistrationError;
using cases::RegistrationFailures;
using cases::TRegistrationFacts;
using TCAMRegistration = cases::TTwinRegistration<cases::PlanReviewTypes>;
}  // namespace casedesk::camrm

namespace casedesk::cbmrm {
using TCBMRegistration = cases::TTwinRegistration<cases::SiteInspectionTypes>;
}  // namespace casedesk::cbmrm
