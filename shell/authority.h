#pragma once
// The per-authority profiles. The client serves five fire authorities, one per entry of the
// login's server list; their rules differ in a few places (menu entries, application kinds,
// attachment review, permit-number entry, the department name of the letters). AuthorityIndex is
// the session's authority; AuthorityProfiles() the table of five TXRecord its readers index.
//
// Every value is a setting under [Authority0] .. [Authority4], with the built-in values as
// defaults: SCAMMINAREA, SCAMATTSCHK, SCAMPDFFunc, SProofFunc, SCBMMINAREA, SCBMATTSCHK,
// SCBMCKFunc, SQRA2018EXT, FireDepLocationEx, FireDepPostNo, FireDepAddr, FireDepTel.
// FireGovName and FireDepName are always made from FireDepLocationEx.

#include <QString>

#include <array>
#include <climits>

namespace casedesk {

inline constexpr int kAuthorityCount = 5;
// An area limit meaning "every area qualifies".
inline constexpr qint32 kAnyArea = INT_MAX;

// The position of the chosen server in the login list, 0 to 4; 0 before any login. Only the
// login's site change writes it.
extern quint8 AuthorityIndex;

struct TXRecord {
    qint32 SCAMMINAREA = kAnyArea;  // plan review: the largest area the attachment review covers
    bool SCAMATTSCHK = false;       // plan review: the authority reviews attachments
    bool SCAMPDFFunc = false;       // plan-review PDF switch (read nowhere in the client)
    bool SProofFunc = false;        // plan review: the case list shows "已校對"
    qint32 SCBMMINAREA = kAnyArea;  // site inspection: area limit of the attachment review
    bool SCBMATTSCHK = false;       // site inspection: the authority reviews attachments
    bool SCBMCKFunc = false;        // site inspection: the completion-inspection tab "峻工查驗"
    bool SQRA2018EXT = false;       // permit numbers through the permit-number tools
    QString FireDepLocationEx;      // the authority's city or county
    QString FireGovName;            // FireDepLocationEx + "政府"
    QString FireDepName;            // FireGovName + "消防局"
    QString FireDepPostNo;
    QString FireDepAddr;
    QString FireDepTel;
};

using AuthorityProfileTable = std::array<TXRecord, kAuthorityCount>;

// The five profiles, read from the settings on first use and kept for the run.
const AuthorityProfileTable& AuthorityProfiles();
// The profile of the session's authority.
const TXRecord& CurrentAuthority();

// The profiles as the settings give them now (SettingsError names a key whose value is not a
// whole number).
AuthorityProfileTable LoadAuthorityProfiles();
// The built-in values, before any setting.
AuthorityProfileTable BuiltInAuthorityProfiles();
// Reads the profiles from the settings again (after the settings file changed).
void ReloadAuthorityProfiles();

}  // namespace casedesk
