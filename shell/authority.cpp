#include "shell/authority.h"

#include "framework/core/settings.h"

#include <optional>

namespace casedesk {

quint8 AuthorityIndex = 0;

namespace {

struct Switches {
    qint32 camArea;
    bool camReview;
    bool camPdf;
    bool proof;
    qint32 cbmArea;
    bool cbmReview;
    bool completion;
    bool permitTools;
    const char16_t* location;
};

// The built-in switches of the five authorities, in the order of the server list.
constexpr Switches kBuiltIn[kAuthorityCount] = {
    {kAnyArea, true, true, true, kAnyArea, false, false, true, u"臺北市"},
    {7500, true, false, false, 7500, true, false, false, u"新北市"},
    {kAnyArea, true, false, false, kAnyArea, true, true, false, u"桃園市"},
    {kAnyArea, true, false, false, kAnyArea, true, false, false, u"臺中市"},
    {kAnyArea, true, false, false, kAnyArea, true, false, false, u"高雄市"},
};

void deriveNames(TXRecord& record)
{
    record.FireGovName = record.FireDepLocationEx + QStringLiteral("政府");
    record.FireDepName = record.FireGovName + QStringLiteral("消防局");
}

std::optional<AuthorityProfileTable>& table()
{
    static std::optional<AuthorityProfileTable> t;
    return t;
}

}  // namespace

AuthorityProfileTable BuiltInAuthorityProfiles()
{
    AuthorityProfileTable profiles;
    for (int i = 0; i < kAuthorityCount; ++i) {
        const Switches& s = kBuiltIn[i];
        TXRecord& r = profiles[std::size_t(i)];
        r.SCAMMINAREA = s.camArea;
        r.SCAMATTSCHK = s.camReview;
        r.SCAMPDFFunc = s.camPdf;
        r.SProofFunc = s.proof;
        r.SCBMMINAREA = s.cbmArea;
        r.SCBMATTSCHK = s.cbmReview;
        r.SCBMCKFunc = s.completion;
        r.SQRA2018EXT = s.permitTools;
        r.FireDepLocationEx = QString::fromUtf16(s.location);
        deriveNames(r);
    }
    return profiles;
}

AuthorityProfileTable LoadAuthorityProfiles()
{
    AuthorityProfileTable profiles = BuiltInAuthorityProfiles();
    for (int i = 0; i < kAuthorityCount; ++i) {
        TXRecord& r = profiles[std::size_t(i)];
        const QString group = QStringLiteral("Authority%1/").arg(i);
        auto integer = [&](const char* name, qint32 fallback) {
            return SettingInt(group + QLatin1String(name), fallback);
        };
        auto flag = [&](const char* name, bool fallback) {
            return SettingValue(group + QLatin1String(name), fallback).toBool();
        };
        auto text = [&](const char* name, const QString& fallback) {
            return SettingText(group + QLatin1String(name), fallback).trimmed();
        };
        r.SCAMMINAREA = integer("SCAMMINAREA", r.SCAMMINAREA);
        r.SCAMATTSCHK = flag("SCAMATTSCHK", r.SCAMATTSCHK);
        r.SCAMPDFFunc = flag("SCAMPDFFunc", r.SCAMPDFFunc);
        r.SProofFunc = flag("SProofFunc", r.SProofFunc);
        r.SCBMMINAREA = integer("SCBMMINAREA", r.SCBMMINAREA);
        r.SCBMATTSCHK = flag("SCBMATTSCHK", r.SCBMATTSCHK);
        r.SCBMCKFunc = flag("SCBMCKFunc", r.SCBMCKFunc);
        r.SQRA2018EXT = flag("SQRA2018EXT", r.SQRA2018EXT);
        r.FireDepLocationEx = text("FireDepLocationEx", r.FireDepLocationEx);
        r.FireDepPostNo = text("FireDepPostNo", r.FireDepPostNo);
        r.FireDepAddr = text("FireDepAddr", r.FireDepAddr);
        r.FireDepTel = text("FireDepTel", r.FireDepTel);
        deriveNames(r);
    }
    return profiles;
}

const AuthorityProfileTable& AuthorityProfiles()
{
    if (!table())
        table() = LoadAuthorityProfiles();
    return *table();
}

const TXRecord& CurrentAuthority()
{
    return AuthorityProfiles()[std::size_t(AuthorityIndex < kAuthorityCount ? AuthorityIndex : 0)];
}

void ReloadAuthorityProfiles()
{
    table() = LoadAuthorityProfiles();
}

}  // namespace casedesk
