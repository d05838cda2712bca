#pragma once
// The online registration ("網路掛號") of a plan-review case without its windows: the checks on
// the case as stored on the server, every failure in one list; the company-accreditation check;
// and the writing of the registration: the application form as attachment sequence 0, the status
// "已掛號" and the history row "掛號".
//
//   TCAMRegistration reg(oCon, camId);
//   reg.Open();
//   const QStringList failures = reg.Failures(CurrentCaseSession());
//   ... the gates and the confirmation (the window's) ...
//   reg.Store(PreViewCAM(camId), user.UserName(), LocalNow(), authorityIndex);

#include "cases/cam_cbm/camrmcdsex.h"
#include "cases/cam_cbm/casesession.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>
#include <stdexcept>

namespace casedesk::camrm {

// What the checks read of a case.
struct TRegistrationFacts {
    struct Party {
        QString kind;       // KIND
        QString invoiceNo;  // INVOICE_NO
    };
    struct Attachment {
        int sequence = 0;  // CAMSEQ
        QString kind;      // CAMATTSKIND
        QString name;      // CAMATTSNAME
        qint64 size = 0;   // DSIZE
        QString review;    // CAMCHK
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
    QList<Attachment> attachments;  // in the dataset's order
    SelfCheck selfCheck;
    bool hasFirePlan = false;  // the second authority's construction-phase plan check has a row
};

// Every failure of the case, in the order of the checks, one message each.
QStringList RegistrationFailures(const TRegistrationFacts& facts);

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

class TCAMRegistration {
public:
    TCAMRegistration(TCAMRMDataSnapConnection* con, const QString& camId);
    ~TCAMRegistration();

    // The case with its attachments, parties, floors and application kinds; its history.
    void Open();
    // The facts of the opened case (reading the self-check report and the fire-protection plan
    // check where the authority asks for them).
    TRegistrationFacts Facts(const cases::CaseSession& session);
    // The CAMKDNAME of the first application kind (empty when there is none).
    QString FirstApplicationKindName();

    // Writes the registration: the application form (sequence 0, kind "00", replaced when there
    // is one), ADATE now, "已掛號", CAMDEPNUM cleared, the history row. The form's content is stored
    // first, then the case with its attachment in one apply, then the history; the first refused
    // step stops the rest (RegistrationError), so "已掛號" never stands without its form. For the
    // second authority an unanswered fire-protection plan check is removed afterwards.
    void Store(const QByteArray& applicationForm, const QString& userName, const QDateTime& now,
               int authorityIndex);

    TCAMCDSEx* cdCAM = nullptr;
    TCAMAttsCDSEx* cdCAMAtts = nullptr;
    TCAMManCDS* cdCAMMan = nullptr;
    TCAMFloorCDSEx* cdCAMFloor = nullptr;
    TCAMKSCDS* cdCAMKS = nullptr;
    TCAMHistoryCDS* cdCAMHistory = nullptr;
    TCAMFilesCDS* cdCAMFiles = nullptr;

private:
    TCAMRMDataSnapConnection* m_con;
    QString m_camId;
    std::unique_ptr<TCAMCDSEx> m_cam;
    std::unique_ptr<TCAMHistoryCDS> m_history;
    std::unique_ptr<TCAMFilesCDS> m_files;
};

}  // namespace casedesk::camrm
