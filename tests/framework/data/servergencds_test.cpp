// The dataset wrapper: the definition step, the condition parameters, deleting with nested
// details, bookmarks, applying, the update log and the field factories.

#include "testdatasets.h"

#include "framework/data/sqlgen.h"
#include "platform/data/dataerror.h"

#include <gtest/gtest.h>

#include <memory>

using namespace casedesk;
using namespace casedesk::test;
using casedesk::data::testing::FakeProvider;
using casedesk::data::testing::PeoplePacket;

namespace {

QStringList ConditionTexts(const data::ParamList& params)
{
    QStringList texts;
    for (int i = 0; i < params.Count(); ++i) {
        EXPECT_TRUE(params[i].Name().isEmpty());
        texts << params[i].AsString();
    }
    return texts;
}

// People A (pets P1 with toys T1, T2; P2) and B (no pets), change log merged.
std::unique_ptr<TPeopleCDS> PeopleWithPets()
{
    auto people = data::MakeDataSet<TPeopleCDS>();
    people->CreateDataSet();
    auto addPerson = [&](const char* id, const char* name) {
        people->Append();
        people->ID->setAsString(id);
        people->NAME->setAsString(name);
    };
    addPerson("A", "甲");
    TPetsCDS* pets = people->Pets;
    pets->Append();
    pets->PETID->setAsString("P1");
    pets->Toys->Append();
    pets->Toys->TOYID->setAsString("T1");
    pets->Toys->Post();
    pets->Toys->Append();
    pets->Toys->TOYID->setAsString("T2");
    pets->Toys->Post();
    pets->Post();
    pets->Append();
    pets->PETID->setAsString("P2");
    pets->Post();
    people->Post();
    addPerson("B", "乙");
    people->Post();
    people->ClientDataSet()->MergeChangeLog();
    people->First();
    return people;
}

}  // namespace

TEST(DefinitionPattern, DefinedRightAfterConstructionAndNothingOpened)
{
    auto people = data::MakeDataSet<TPeopleCDS>();
    EXPECT_FALSE(people->Active());
    EXPECT_EQ(people->ClientDataSet()->ProviderName(), "pPeople");
    ASSERT_EQ(people->Params().Count(), 1);
    EXPECT_EQ(people->ParamID, &people->Params().ParamByName("ID"));
    EXPECT_EQ(people->ClientDataSet()->FieldByName("NAME"), people->NAME);
    EXPECT_EQ(people->NAME->Size(), 8);
    EXPECT_EQ(people->BIRTH->DisplayFormat(), "yyyy/mm/dd");
    EXPECT_EQ(people->BIRTH->DisplayWidth(), 10);
    EXPECT_EQ(people->ID->providerFlags(), data::kKeyProviderFlags);
    EXPECT_EQ(people->NAME->providerFlags(), data::kDefaultProviderFlags);
    ASSERT_EQ(people->Childs().Count(), 1);
    EXPECT_EQ(people->Childs().Items(0), people->Pets);
    EXPECT_EQ(people->Pets->ParentCDS(), people.get());
    EXPECT_EQ(people->Pets->ClientDataSet()->DataSetField(), people->qPets);
    // What a server learns from the class: data fields with their nested details.
    const data::FieldMetaList metas = people->ClientDataSet()->FieldMetas();
    ASSERT_EQ(metas.size(), 6u);
    EXPECT_EQ(metas[5].name, "qPets");
    ASSERT_EQ(metas[5].fields.size(), 3u);
    EXPECT_EQ(metas[5].fields[2].fields[1].name, "TOYNAME");
}

TEST(QueryConditions, ParametersMadeByTheConditionOperations)
{
    const bool saved = SkipLikeEscape;
    SkipLikeEscape = false;
    auto people = data::MakeDataSet<TPeopleCDS>();
    people->SetParamCondition("");
    EXPECT_EQ(people->Params().Count(), 0);
    people->AddSqlParam("");
    EXPECT_EQ(people->Params().Count(), 0);

    people->QueryBetweenDate("M.CDATE", QDate(2024, 1, 1), QDate(2024, 1, 31));
    EXPECT_EQ(ConditionTexts(people->Params()),
              QStringList({"M.CDATE >= '2024/01/01'", "M.CDATE < '2024/02/01'"}));

    struct InLikeCase {
        QString value;
        QString expected;
    };
    const InLikeCase cases[] = {
        {"A,B", "(M.ADDR LIKE '%A%' OR M.ADDR LIKE '%B%')"},
        {"A B", "(M.ADDR LIKE '%A%' OR M.ADDR LIKE '%B%')"},
        {"A,,B", "(M.ADDR LIKE '%A%' OR M.ADDR LIKE '%%' OR M.ADDR LIKE '%B%')"},
        {"O'Neil", "(M.ADDR LIKE '%O''Neil%')"},
        {"a_b,[1]", "(M.ADDR LIKE '%a[_]b%' OR M.ADDR LIKE '%[[]1[]]%')"},  // escaped as WhereLike does
    };
    for (const InLikeCase& c : cases) {
        people->SetParamCondition("");
        people->AddSQLInLike("M.ADDR", c.value);
        EXPECT_EQ(ConditionTexts(people->Params()), QStringList{c.expected}) << c.value.toStdString();
    }
    people->SetParamCondition("");
    people->AddSQLInLike("M.ADDR", "");
    EXPECT_EQ(people->Params().Count(), 0);

    people->SetParamCondition("M.A = 1");
    people->AddSQLWhereLike("M.CBMNAME", "%A_B%");
    people->AddSQLWhereLike("M.CBMNAME", "");
    EXPECT_EQ(ConditionTexts(people->Params()), QStringList({"M.A = 1", " M.CBMNAME LIKE '%A[_]B%'"}));
    SkipLikeEscape = true;
    people->SetParamCondition("");
    people->AddSQLWhereLike("M.CBMNAME", "%A_B%");
    people->AddSQLInLike("M.ADDR", "a_b");
    EXPECT_EQ(ConditionTexts(people->Params()),
              QStringList({" M.CBMNAME LIKE '%A_B%'", "(M.ADDR LIKE '%a_b%')"}));
    SkipLikeEscape = saved;
}

TEST(DeleteCascade, MasterDeletionDeletesNestedDetailsFirst)
{
    auto people = PeopleWithPets();
    int petDeletes = 0;
    people->Pets->ClientDataSet()->AfterDelete = [&](data::ClientDataSet&) { ++petDeletes; };
    people->Delete();
    EXPECT_EQ(petDeletes, 2);
    EXPECT_EQ(people->RecordCount(), 1);
    const data::DeltaPacket delta = people->ClientDataSet()->DeltaPacketOf();
    ASSERT_EQ(delta.rows.size(), 1u);
    EXPECT_EQ(delta.rows[0].kind, data::UpdateKind::Delete);
    ASSERT_EQ(delta.rows[0].nested.size(), 1u);
    ASSERT_EQ(delta.rows[0].nested[0].size(), 2u);
    for (const data::DeltaRow& pet : delta.rows[0].nested[0])
        EXPECT_EQ(pet.kind, data::UpdateKind::Delete);
    // The first pet's toys went with it.
    ASSERT_EQ(delta.rows[0].nested[0][0].nested.size(), 1u);
    EXPECT_EQ(delta.rows[0].nested[0][0].nested[0].size(), 2u);
    EXPECT_FALSE(people->Pets->ClientDataSet()->ControlsDisabled());
}

TEST(DeleteCascade, ForceDeleteChildsCascadesADeletionStartedOnTheDataset)
{
    auto people = PeopleWithPets();
    int petDeletes = 0;
    people->Pets->ClientDataSet()->AfterDelete = [&](data::ClientDataSet&) { ++petDeletes; };
    people->ForceDeleteChilds();
    people->ClientDataSet()->Delete();  // as a grid or navigator would
    EXPECT_EQ(petDeletes, 2);
    EXPECT_EQ(people->ChangeCount(), 5);  // the person, two pets, two toys
}

TEST(Bookmarks, PushTwiceThenPop)
{
    auto people = PeopleWithPets();
    people->PopBookmark();  // nothing remembered: nothing happens
    EXPECT_EQ(people->ID->AsString(), "A");
    people->PushBookmark();
    people->Next();
    const data::Bookmark second = people->PushBookmark();
    EXPECT_EQ(second, people->Bookmark());
    people->First();
    people->PopBookmark();
    EXPECT_EQ(people->ID->AsString(), "B");

    people->Delete();  // the remembered record goes
    EXPECT_THROW(people->PopBookmark(), data::DataSetError);
}

TEST(Editing, PostOnlyWhileEditingAndApplyPostsFirst)
{
    FakeProvider provider;
    provider.serve("pPeople", PeoplePacket());
    std::unique_ptr<TPersonCDS> person(data::NewDataSet<TPersonCDS>(&provider));
    person->Open();
    EXPECT_FALSE(person->PostCheck());
    EXPECT_FALSE(person->CheckCanApply());
    person->Post();  // browse: nothing happens
    EXPECT_EQ(person->ClientDataSet()->State(), data::DataSetState::Browse);

    person->Edit();
    EXPECT_TRUE(person->CheckCanApply());
    person->NAME->setAsString("王大明");
    EXPECT_EQ(person->ApplyUpdates(0), 0);
    ASSERT_EQ(provider.applied.size(), 1u);
    ASSERT_EQ(provider.applied[0].rows.size(), 1u);
    EXPECT_EQ(provider.applied[0].rows[0].kind, data::UpdateKind::Modify);
    EXPECT_EQ(person->ChangeCount(), 0);
    EXPECT_EQ(person->ClientDataSet()->State(), data::DataSetState::Browse);
}

TEST(Editing, DetailControlsAreEnabledAgainAfterAFailure)
{
    auto people = PeopleWithPets();
    people->Append();  // ID is required
    EXPECT_THROW(people->Post(), data::DataSetError);
    EXPECT_FALSE(people->Pets->ClientDataSet()->ControlsDisabled());
    people->Cancel();
    EXPECT_FALSE(people->Pets->ClientDataSet()->ControlsDisabled());
}

TEST(UpdateLog, ChangedDataFieldsOfTheCurrentRecord)
{
    auto people = PeopleWithPets();
    EXPECT_EQ(people->UpdateLog(), "");
    people->Edit();
    people->BIRTH->setAsDateTime(QDateTime(QDate(2001, 2, 3), QTime()));
    people->NOTE->setAsString("備忘");
    people->PHOTO->setAsBytes(QByteArray("\x89PNG", 4));  // binary: never logged
    people->NAME->setAsString("丙");
    EXPECT_EQ(people->UpdateLog(),
              QStringLiteral("姓名:甲->丙\r\n生日:空白->2001/02/03\r\n備註:空白->備忘\r\n"));
    people->NAME->Clear();
    EXPECT_TRUE(people->UpdateLog().startsWith(QStringLiteral("姓名:甲->空白\r\n")));
}

TEST(FieldFactories, SizesWidthsAndPlaces)
{
    auto people = data::MakeDataSet<TPeopleCDS>();
    data::Field* wide = people->NewWideStringField("W1", "寬", 30, nullptr, 40);
    EXPECT_EQ(wide->Size(), 40);
    EXPECT_EQ(wide->DisplayWidth(), 100);
    EXPECT_EQ(people->NewWideStringField("W2", "寬", 60, nullptr, 40)->DisplayWidth(), 120);
    EXPECT_EQ(people->NewWideStringField("W3", "寬", 12)->Size(), 12);
    data::Field* s = people->NewStringField("S1", "字", 7, people->ID);
    EXPECT_EQ(s->Size(), 7);
    EXPECT_EQ(s->Index(), people->ID->Index() + 1);
    EXPECT_EQ(s->Kind(), data::FieldKind::Calculated);
    data::Field* s2 = people->NewStringField("S2", "字", 7, nullptr, 20);
    EXPECT_EQ(s2->Size(), 20);
    EXPECT_EQ(s2->DisplayWidth(), 7);
    EXPECT_EQ(people->NewDateHHNNField("D", "時")->DisplayFormat(), "yyyy/mm/dd hh:nn");
    EXPECT_EQ(people->NewCalcIField("I", "數", 5)->DisplayFormat(), "");
    EXPECT_EQ(people->NewCalcIField("I2", "數", 5, "#,##0")->DisplayFormat(), "#,##0");
    EXPECT_EQ(people->NewCalcSField("S3", "字", 9)->Size(), 9);

    // A lookup column sits right after its key column whatever the order of definition.
    FakeProvider provider;
    std::unique_ptr<TPersonCDS> names(data::NewDataSet<TPersonCDS>(&provider));
    TPetsCDS* pets = people->Pets;
    data::Field* look = people->NewLookupField(pets, people->ID, pets->PETID, pets->PETNAME);
    EXPECT_EQ(look->FieldName(), "PETNAME");  // named like the result field
    EXPECT_EQ(look->Index(), people->ID->Index() + 1);
    EXPECT_EQ(look->Kind(), data::FieldKind::Lookup);
    EXPECT_EQ(look->DisplayLabel(), "寵物名");
    EXPECT_EQ(look->Size(), 10);
    EXPECT_EQ(look->KeyFields(), "ID");
    EXPECT_EQ(look->LookupKeyFields(), "PETID");
    EXPECT_EQ(look->LookupDataSet(), pets->ClientDataSet());
    data::Field* back = people->GenLookupField(names->ID, people->ID, people->BIRTH, "PBIRTH");
    EXPECT_EQ(back->DataSet(), names->ClientDataSet());
    EXPECT_EQ(back->Index(), names->ID->Index() + 1);
    EXPECT_EQ(back->LookupDataSet(), people->ClientDataSet());
}

TEST(LocalTable, CreateDataSetDropsTheProvider)
{
    auto people = data::MakeDataSet<TPeopleCDS>();
    people->CreateDataSet();
    EXPECT_TRUE(people->Active());
    EXPECT_TRUE(people->ClientDataSet()->ProviderName().isEmpty());
    EXPECT_TRUE(people->Pets->Active());
    EXPECT_TRUE(people->IsEmpty());
}
