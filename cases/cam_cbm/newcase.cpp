/*
 * Fills the fields of a new case according to the kind of user who creates it. ServerPickLists
 * doesn't read anything itself: it returns two callbacks, each of which opens a connection and
 * reads its list when called. ApplyNewCaseDefaults calls at most one of them, the one its user
 * kind needs, and writes through the field pointers it is given. Because the lists come in as
 * functions, the defaults can also run on lists from another source.
 */
#include "cases/cam_cbm/newcase.h"

#include "cases/cam_cbm/caserules.h"
#include "framework/core/guid.h"
#include "shell/data/pubrmcds.h"

#include <QPointer>

#include <memory>

namespace casedesk::cases {
namespace {

// Every row of a pick-list dataset opened on a connection of its own, freed at once.
template <class T>
QList<PickRow> ReadPickList(QPointer<TBaseGenRODataSnapConnection> con,
                            const std::function<PickRow(const T&)>& row)
{
    // The QPointer turns null when the connection is destroyed, which can happen between making
    // the lists and calling them. The caller then sees the same as for a list without rows.
    if (!con)
        return {};
    auto pubrm = std::unique_ptr<pubrm::TPubRMDataSnapConnection>(
        TBaseGenRODataSnapConnection::CreateByChannel<pubrm::TPubRMDataSnapConnection>(
            nullptr, con->Message(), con->Channel()));
    T* list = pubrm::TBasePubRMCDS::CreateByConnection<T>(pubrm.get());
    list->Open();
    QList<PickRow> rows;
    // Each row is copied into strings of its own, so the result stays usable after the connection
    // is gone.
    for (list->First(); !list->Eof(); list->Next())
        rows.append(row(*list));
    return rows;
}

// The company fields from a listed row: cleared when its company ID is empty.
void SetCompany(const NewCaseFields& f, const QString& id, const QString& name)
{
    // The ID alone decides: a name that comes without an ID is dropped.
    if (id.isEmpty()) {
        f.companyId->Clear();
        f.companyName->Clear();
    } else {
        f.companyId->setAsString(id);
        f.companyName->setAsString(name);
    }
}

}  // namespace

PickLists ServerPickLists(TBaseGenRODataSnapConnection* con)
{
    // The callbacks capture this guarded pointer by value, so the returned lists may outlive con.
    const QPointer<TBaseGenRODataSnapConnection> connection(con);
    PickLists lists;
    lists.companiesOfProfessional = [connection] {
        return ReadPickList<pubrm::TKaCompListCDS>(connection, [](const pubrm::TKaCompListCDS& l) {
            // The company is put in both pairs, so that SetCompany can be fed from companyId and
            // companyName whichever list the row came from.
            return PickRow{l.KaCOMPID->AsString(), l.KaCOMPNAME->AsString(), l.KaCOMPID->AsString(),
                           l.KaCOMPNAME->AsString()};
        });
    };
    lists.professionalsOfAssistant = [connection] {
        return ReadPickList<pubrm::TKaUserListsCDS>(connection, [](const pubrm::TKaUserListsCDS& l) {
            return PickRow{l.KaUSERID->AsString(), l.KaUSERNAME->AsString(), l.KaCOMPID->AsString(),
                           l.KaCOMPNAME->AsString()};
        });
    };
    return lists;
}

// The field pointers are used without a null check, so the caller must set them all. Key, status
// and date are written for every user; a kind without a case in the switch gets just these.
void ApplyNewCaseDefaults(const NewCaseFields& f, const TKaUserInfo& user, const PickLists& lists,
                          const QDate& today)
{
    f.key->setAsString(NewGuidString());
    switch (user.UserKind()) {
        case TKaUserKind_KaUSER: {
            f.professionalId->setAsString(user.UserID());
            f.professionalName->setAsString(user.UserName());
            // An empty std::function counts as a list without rows; calling it would throw
            // std::bad_function_call.
            const QList<PickRow> companies =
                lists.companiesOfProfessional ? lists.companiesOfProfessional() : QList<PickRow>();
            // With two companies, for instance, nothing is written and the choice is left open.
            if (companies.size() == 1)
                SetCompany(f, companies.first().companyId, companies.first().companyName);
            break;
        }
        case TKaUserKind_KaSUBUSER: {
            f.assistantId->setAsString(user.UserID());
            f.assistantName->setAsString(user.UserName());
            const QList<PickRow> professionals =
                lists.professionalsOfAssistant ? lists.professionalsOfAssistant() : QList<PickRow>();
            // The professional and his company come from the same row, so the two always belong
            // together.
            if (professionals.size() == 1) {
                f.professionalId->setAsString(professionals.first().id);
                f.professionalName->setAsString(professionals.first().name);
                SetCompany(f, professionals.first().companyId, professionals.first().companyName);
            }
            break;
        }
        case TKaUserKind_KaCOMPANY:
            f.companyId->setAsString(user.UserID());
            f.companyName->setAsString(user.UserName());
            break;
    }
    f.status->setAsString(StatusText(CaseStatus::Unregistered));
    f.applyDate->setAsDateTime(QDateTime(today, QTime(0, 0)));
}

}  // namespace casedesk::cases
