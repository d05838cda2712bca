#pragma once
// A case's fire-protection plan record and application kinds as the plan check works on them:
// two datasets on a fake provider that records what was applied.

#include "framework/data/servergencds.h"
#include "tests/platform/data/fakeprovider.h"

namespace casedesk::test {

// pFi: the plan record of a case (CASEID key, FI one character).
class TFiCDS : public TServerGenCDS {
public:
    using TServerGenCDS::TServerGenCDS;
    data::Field *CASEID = nullptr, *FI = nullptr;

protected:
    void DefineDataSet() override
    {
        ClientDataSet()->setProviderName(QStringLiteral("pFi"));
        CASEID = DefineString(QStringLiteral("CASEID"), 38, QStringLiteral("案件"), true);
        CASEID->setProviderFlags(data::kKeyProviderFlags);
        FI = DefineString(QStringLiteral("FI"), 1, QStringLiteral("防護計畫"));
    }
};

// pKinds: the application kinds of a case (KDID key, KDNAME).
class TKindsCDS : public TServerGenCDS {
public:
    using TServerGenCDS::TServerGenCDS;
    data::Field *KDID = nullptr, *KDNAME = nullptr;

protected:
    void DefineDataSet() override
    {
        ClientDataSet()->setProviderName(QStringLiteral("pKinds"));
        KDID = DefineString(QStringLiteral("KDID"), 2, QStringLiteral("代碼"), true);
        KDID->setProviderFlags(data::kKeyProviderFlags);
        KDNAME = DefineString(QStringLiteral("KDNAME"), 30, QStringLiteral("申請類別"));
    }
};

// A case with the given stored plan code (empty: no plan record) and kinds (code, name).
struct FirePlanCase {
    explicit FirePlanCase(const QString& storedCode = QString(), const QList<QStringList>& kindRows = {})
    {
        using namespace data::testing;
        data::DataPacket fi;
        fi.fields = {Meta(QStringLiteral("CASEID"), data::FieldType::String, 38, data::kKeyProviderFlags),
                     Meta(QStringLiteral("FI"), data::FieldType::String, 1)};
        if (!storedCode.isEmpty())
            fi.rows = {Row({QStringLiteral("{CASE}"), storedCode})};
        data::DataPacket kinds;
        kinds.fields = {Meta(QStringLiteral("KDID"), data::FieldType::String, 2, data::kKeyProviderFlags),
                        Meta(QStringLiteral("KDNAME"), data::FieldType::String, 30)};
        for (const QStringList& k : kindRows)
            kinds.rows.push_back(Row({k.value(0), k.value(1)}));
        provider.serve(QStringLiteral("pFi"), fi);
        plan->ClientDataSet()->OnNewRecord = [this](data::ClientDataSet&) {
            plan->CASEID->setAsString(QStringLiteral("{CASE}"));
        };
        provider.serve(QStringLiteral("pKinds"), kinds);
        for (TServerGenCDS* cds : std::initializer_list<TServerGenCDS*>{plan.get(), kindList.get()}) {
            cds->ClientDataSet()->setRemoteServer(&provider);
            cds->Open();
        }
    }

    // The kind codes as they stand in the list.
    QStringList kindCodes() const
    {
        QStringList codes;
        for (int i = 0; i < kindList->RecordCount(); ++i)
            codes << kindList->ClientDataSet()->ValueAt(i, kindList->KDID).toString();
        return codes;
    }

    data::testing::FakeProvider provider;
    std::unique_ptr<TFiCDS> plan = data::MakeDataSet<TFiCDS>(nullptr);
    std::unique_ptr<TKindsCDS> kindList = data::MakeDataSet<TKindsCDS>(nullptr);
};

}  // namespace casedesk::test
