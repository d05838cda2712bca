#pragma once
// The address data module "IPostRM": its connection and the three name lists the address dialog
// offers (the cities, the districts of a city, the streets of a city's district). Each list is
// read through its first field.
//
//   auto* con = TBaseGenRODataSnapConnection::CreateByChannel<TPostRMDataSnapConnection>(owner, msg,
//   channel); auto* streets = TBaseGenCDS::CreateByConnection<TPost3CDS>(con);
//   streets->ParamA1->setAsString(city); streets->ParamA2->setAsString(district); streets->Open();

#include "framework/data/gencds.h"

#include <functional>
#include <memory>
#include <vector>

namespace casedesk::postrm {

using data::Field;
using data::Param;

inline constexpr const char* kPostRMServerName = "IPostRM";

class TPostRMDataSnapConnection final : public TBaseGenRODataSnapConnection {
    Q_OBJECT
public:
    TPostRMDataSnapConnection(QObject* AOwner, rpc::BinMessage& aMessage, rpc::HttpChannel& aChannel);
    void DefineServerName() override;
};

// pPost1: the cities.
class TPost1CDS : public TBaseGenCDS {
public:
    using TBaseGenCDS::TBaseGenCDS;
    Field* CITYNAME = nullptr;

protected:
    void DefineDataSet() override;
};

// pPost2: the districts of the city A1.
class TPost2CDS : public TBaseGenCDS {
public:
    using TBaseGenCDS::TBaseGenCDS;
    Param* ParamA1 = nullptr;
    Field* AREANAME = nullptr;

protected:
    void DefineDataSet() override;
};

// pPost3: the streets of the district A2 of the city A1.
class TPost3CDS : public TBaseGenCDS {
public:
    using TBaseGenCDS::TBaseGenCDS;
    Param* ParamA1 = nullptr;
    Param* ParamA2 = nullptr;
    Field* ROADNAME = nullptr;

protected:
    void DefineDataSet() override;
};

// The module's providers with a maker of their dataset class without server (what the server
// declares its providers from).
struct PostRMProviderClass {
    QString provider;
    std::function<std::unique_ptr<TServerGenCDS>()> make;
};
const std::vector<PostRMProviderClass>& PostRMProviderClasses();

}  // namespace casedesk::postrm
