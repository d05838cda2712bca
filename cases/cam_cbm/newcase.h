#pragma once
// The defaults of a new case: a new key, the status "未掛號", today's date without time, and the
// professional, assistant and company fields filled for the user's kind:
//   professional: himself; his company when the server lists exactly one for him;
//   assistant: himself; the professional (and his company) when he works for exactly one;
//   inspection company: itself.
// A list with no row or several rows leaves those fields empty. A listed company ID that is
// empty clears the company fields.

#include "framework/data/gencds.h"
#include "services/kauserinfo.h"

#include <QDate>
#include <QList>

#include <functional>

namespace casedesk::cases {

// One row of a pick list: a company (id, name), or a professional (id, name) with his company.
struct PickRow {
    QString id, name, companyId, companyName;
};

// The lists the defaults read, asked only for the user kind that needs them.
struct PickLists {
    std::function<QList<PickRow>()> companiesOfProfessional;   // the professional's companies
    std::function<QList<PickRow>()> professionalsOfAssistant;  // the professionals an assistant works for
};

// The lists the company and professional pickers show, read from IPubRM over a connection of
// their own on con's channel and message; none without a connection.
PickLists ServerPickLists(TBaseGenRODataSnapConnection* con);

// The fields of the new case the defaults write.
struct NewCaseFields {
    data::Field* key = nullptr;                                          // CAMID
    data::Field* status = nullptr;                                       // STATUS
    data::Field* applyDate = nullptr;                                    // ADATE
    data::Field *professionalId = nullptr, *professionalName = nullptr;  // KaUSERID, KaUSERNAME
    data::Field *assistantId = nullptr, *assistantName = nullptr;        // KaSUBUSERID, KaSUBUSERNAME
    data::Field *companyId = nullptr, *companyName = nullptr;            // KaCOMPID, KaCOMPNAME
};

void ApplyNewCaseDefaults(const NewCaseFields& fields, const TKaUserInfo& user, const PickLists& lists,
                          const QDate& today);

}  // namespace casedesk::cases
