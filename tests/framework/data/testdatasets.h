#pragma once
// Small dataset classes for the wrapper tests: people with nested pets with nested toys (local
// tables), and a person list served by a fake provider.

#include "framework/data/gencds.h"
#include "framework/data/servergencds.h"
#include "tests/platform/data/fakeprovider.h"

namespace casedesk::test {

using data::Field;
using data::Param;

class TToysCDS : public TServerGenCDS {
public:
    using TServerGenCDS::TServerGenCDS;
    Field *TOYID = nullptr, *TOYNAME = nullptr;

protected:
    void DefineDataSet() override
    {
        TOYID = DefineString("TOYID", 4, "玩具", true);
        TOYID->setProviderFlags(data::kKeyProviderFlags);
        TOYNAME = DefineString("TOYNAME", 10, "玩具名稱");
    }
};

class TPetsCDS : public TServerGenCDS {
public:
    using TServerGenCDS::TServerGenCDS;
    Field *PETID = nullptr, *PETNAME = nullptr, *qToys = nullptr;
    TToysCDS* Toys = nullptr;

protected:
    void DefineDataSet() override
    {
        PETID = DefineString("PETID", 4, "寵物", true);
        PETID->setProviderFlags(data::kKeyProviderFlags);
        PETNAME = DefineString("PETNAME", 10, "寵物名");
        qToys = DefineDataSetField("qToys");
        Toys = data::NewDataSet<TToysCDS>(static_cast<TServerGenCDS*>(this), qToys);
    }
};

class TPeopleCDS : public TServerGenCDS {
public:
    using TServerGenCDS::TServerGenCDS;
    Param* ParamID = nullptr;
    Field *ID = nullptr, *NAME = nullptr, *BIRTH = nullptr, *NOTE = nullptr, *PHOTO = nullptr,
          *qPets = nullptr;
    TPetsCDS* Pets = nullptr;

protected:
    void DefineDataSet() override
    {
        ClientDataSet()->setProviderName("pPeople");
        ParamID = DefineStringParam("ID");
        ID = DefineString("ID", 10, "身分證字號", true);
        ID->setProviderFlags(data::kKeyProviderFlags);
        NAME = DefineString("NAME", 8, "姓名");
        BIRTH = DefineTimeStamp("BIRTH", "生日", TimeStampShow::Date);
        NOTE = DefineMemo("NOTE", "備註");
        PHOTO = DefineBlob("PHOTO", "照片");
        qPets = DefineDataSetField("qPets");
        Pets = data::NewDataSet<TPetsCDS>(static_cast<TServerGenCDS*>(this), qPets);
    }
};

// ID (string 10, key), NAME (string 8), AGE (integer): the fake provider's people table.
class TPersonCDS : public TBaseGenCDS {
public:
    // A connected dataset on a fake provider instead of a data-module connection.
    explicit TPersonCDS(data::ProviderConnection* provider)
        : TBaseGenCDS(static_cast<TBaseGenRODataSnapConnection*>(nullptr))
    {
        ClientDataSet()->setRemoteServer(provider);
    }
    Field *ID = nullptr, *NAME = nullptr, *AGE = nullptr;

protected:
    void DefineDataSet() override
    {
        ClientDataSet()->setProviderName("pPeople");
        ID = DefineString("ID", 10, "身分證字號", true);
        ID->setProviderFlags(data::kKeyProviderFlags);
        NAME = DefineString("NAME", 8, "姓名");
        AGE = DefineField("AGE", data::FieldType::Integer, "年齡");
    }
};

}  // namespace casedesk::test
