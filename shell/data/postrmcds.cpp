/*
 * Defines the connection and the three name lists of the address module. Each list narrows the one
 * before: cities take no parameter, districts take a city in A1, and streets take a city in A1 and
 * a district in A2, so the parameters must be set before Open.
 */
#include "shell/data/postrmcds.h"

namespace casedesk::postrm {

TPostRMDataSnapConnection::TPostRMDataSnapConnection(QObject* AOwner, rpc::BinMessage& aMessage,
                                                     rpc::HttpChannel& aChannel)
    : TBaseGenRODataSnapConnection(AOwner, aMessage, aChannel)
{
    // A virtual call in the base constructor would not reach this override, so the name is set
    // here.
    DefineServerName();
}

void TPostRMDataSnapConnection::DefineServerName()
{
    setServerName(QLatin1String(kPostRMServerName));
}

void TPost1CDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pPost1"));
    CITYNAME = DefineString(QStringLiteral("CITYNAME"), 10, QStringLiteral("省縣市"));
}

void TPost2CDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pPost2"));
    ParamA1 = DefineStringParam(QStringLiteral("A1"));
    AREANAME = DefineString(QStringLiteral("AREANAME"), 10, QStringLiteral("鄉鎮市區"));
}

void TPost3CDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pPost3"));
    ParamA1 = DefineStringParam(QStringLiteral("A1"));
    // A2 depends on A1: after a change of city, the district must be chosen again.
    ParamA2 = DefineStringParam(QStringLiteral("A2"));
    ROADNAME = DefineString(QStringLiteral("ROADNAME"), 40, QStringLiteral("街、路"));
}

namespace {

template <class T>
PostRMProviderClass Entry(const char* provider)
{
    // The provider text repeats the one in T's DefineDataSet, and the two must stay equal.
    return {QLatin1String(provider),
            [] { return std::unique_ptr<TServerGenCDS>(data::MakeDataSet<T>(nullptr)); }};
}

}  // namespace

const std::vector<PostRMProviderClass>& PostRMProviderClasses()
{
    static const std::vector<PostRMProviderClass> classes{
        Entry<TPost1CDS>("pPost1"),
        Entry<TPost2CDS>("pPost2"),
        Entry<TPost3CDS>("pPost3"),
    };
    return classes;
}

}  // namespace casedesk::postrm
