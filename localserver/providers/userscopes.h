#pragma once
// Who the session user is to the providers, and the rows of accounts he may reach, as conditions
// on a column (SQL with bound values; ANDed into a provider's own):
//   professional: himself and the active professionals of his company, his company, his assistants;
//   assistant: the active professionals linked to him, their companies, himself;
//   company: its active professionals, itself, their assistants.
// A link between a professional and an assistant is seen by the professional, and by the
// assistant and the company while they see the professional.

#include "localserver/providers/conditionparser.h"
#include "services/kauserinfo.h"

namespace casedesk::localserver {

bool IsProfessional(const TKaUserInfo& u);
bool IsAssistant(const TKaUserInfo& u);
bool IsCompany(const TKaUserInfo& u);
// The user's company number: a company's own ID, a professional's company.
QString CompanyOf(const TKaUserInfo& u);

// "1 = 0": no row.
SqlFragment Nothing();
SqlFragment And(SqlFragment a, const SqlFragment& b);

// column holds a professional's ID / a company number / an assistant's ID the user may reach.
SqlFragment ProfessionalScope(const QString& column, const TKaUserInfo& u);
SqlFragment CompanyScope(const QString& column, const TKaUserInfo& u);
SqlFragment AssistantScope(const QString& column, const TKaUserInfo& u);
// The columns hold a link's professional and assistant the user may see together.
SqlFragment LinkScope(const QString& professionalColumn, const QString& assistantColumn,
                      const TKaUserInfo& u);
// The user holds the server's administrator role: he keeps the shared files (CMMAINTAINER) and,
// in maintenance mode, the attachments of closed site-inspection cases.
SqlFragment Maintainer(const TKaUserInfo& u);

// column holds the user's own ID.
SqlFragment Own(const QString& column, const TKaUserInfo& u);

}  // namespace casedesk::localserver
