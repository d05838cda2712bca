#pragma once
// The supervisor's letter of authorization as a one-page A4 report of the report engine, written
// to a PDF file.

#include "cases/ccm_cdm/cdmletter.h"

#include <memory>

namespace casedesk {
class TCodeRep;
}

namespace casedesk::cdmrm {

// The letter as a report, not yet prepared.
std::unique_ptr<TCodeRep> NewAuthorizationLetterReport(const AuthorizationLetterData& data);

// Lays the letter out and writes it as PDF to the path (replacing a file there).
void ExportAuthorizationLetter(const AuthorizationLetterData& data, const QString& path);

}  // namespace casedesk::cdmrm
