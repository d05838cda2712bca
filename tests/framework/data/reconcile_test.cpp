// Connected datasets: the reconcile hook and its form (columns, actions, values per choice), the
// silent cancel, the delete helpers, ownership by the connection and the lookup list item.

#include "testdatasets.h"

#include "framework/data/datamessages.h"
#include "framework/data/reconcileform.h"
#include "platform/data/dataerror.h"
#include "platform/rpc/httpchannel.h"

#include <QPointer>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace casedesk;
using namespace casedesk::test;
using casedesk::data::ReconcileAction;
using casedesk::data::UpdateKind;
using casedesk::data::testing::FakeProvider;
using casedesk::data::testing::PeoplePacket;

namespace {

// Each test gets its own provider and an open dataset of three people: A1 王小明 30, then B2 李大華 and
// C3. A test makes changes through person, scripts the server's answer in provider.refuse,
// applies, and then reads back the dataset, the recorded forms and the packets in
// provider.applied. Hooks installed outside the fixture, such as the delete question, are not
// undone here, so a test that sets one removes it itself.
class Connected : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The packet is in place before Open, which reads the people from the provider.
        provider.serve("pPeople", PeoplePacket());
        person.reset(data::NewDataSet<TPersonCDS>(&provider));
        person->Open();
    }

    // The next apply answers each sent row of this kind with the message and current values.
    void refuseNext(UpdateKind kind, const QString& message,
                    std::vector<std::optional<QVariant>> current = {})
    {
        // The lambda copies kind, message and current because it runs later, inside ApplyUpdates,
        // when the arguments are gone. It stays installed until it is replaced, so a test whose
        // next apply should succeed clears it first.
        provider.refuse = [=](const data::DeltaPacket& delta) {
            data::ApplyErrors errors;
            // Rows of another kind get no error and so count as accepted. The row's id ties an
            // error to its change, and current lists the server's values by field position: ID,
            // NAME, AGE. Left empty, it reports none.
            for (const data::DeltaRow& row : delta.rows)
                if (row.kind == kind)
                    errors.errors.push_back({row.id, kind, message, QString(), 0, current});
            return errors;
        };
    }

    // Declared before person so that it is destroyed after it: the dataset holds a pointer to this
    // provider.
    FakeProvider provider;
    std::unique_ptr<TPersonCDS> person;
};

// value() gives an empty string for a column the row lacks, so a grid with too few columns shows
// up as a failed comparison and not as an index out of range.
QStringList Column(const QList<TReconcileErrorContent::GridRow>& rows, int column)
{
    QStringList cells;
    for (const auto& row : rows)
        cells << row.cells.value(column);
    return cells;
}

}  // namespace

TEST_F(Connected, ModifyConflictShowsFourColumnsAndRefreshTakesTheServerValues)
{
    // Stands in for the window from here to the end of the test. Answers are queued before the
    // apply, because the form is asked for and answered inside ApplyUpdates.
    ScriptedReconcileForms forms;
    forms.enqueue(ReconcileAction::Refresh);
    person->Edit();
    person->NAME->setAsString("王大明");
    refuseNext(UpdateKind::Modify, "Record not found or changed by another user",
               {QVariant(QStringLiteral("A1")), QVariant(QStringLiteral("王中明")), QVariant(31)});
    // The edit was never posted, so the apply has to take it in itself. The result is the number
    // of refused rows.
    EXPECT_EQ(person->ApplyUpdates(0), 1);

    ASSERT_EQ(forms.shown().size(), 1u);
    const auto& shown = forms.shown()[0];
    EXPECT_EQ(shown.headers, QStringList({"欄位名稱", "修改 值", "異動值", "原始值"}));
    EXPECT_EQ(shown.caption, "上傳失敗 - ");
    EXPECT_EQ(shown.updateType, "修改");
    EXPECT_EQ(shown.actions, QStringList({"略過", "取消", "正確", "重讀", "合併"}));
    EXPECT_TRUE(shown.conflictsOnlyEnabled);
    EXPECT_TRUE(shown.conflictsOnly);
    // The conflicts only: the name and the age, not the key the server holds as read. As first
    // shown (skip): the new value; then with refresh chosen: "<未異動>" and the server's current
    // values in the old-value column.
    EXPECT_EQ(Column(shown.rows, 0), QStringList({"姓名", "年齡"}));
    // The age is listed because the server now has 31 against the 30 read. The user did not touch
    // it, so its new value reads as unchanged from the start.
    EXPECT_EQ(Column(shown.rows, 1), QStringList({"王大明", "<未異動>"}));
    EXPECT_EQ(Column(shown.rowsAtFinish, 1), QStringList({"<未異動>", "<未異動>"}));
    EXPECT_EQ(Column(shown.rowsAtFinish, 3), QStringList({"王中明", "31"}));
    // Refresh backed the change out and took the server's values.
    EXPECT_EQ(person->ChangeCount(), 0);
    EXPECT_EQ(person->NAME->AsString(), "王中明");
    EXPECT_EQ(person->AGE->AsInteger(), 31);
}

// A refused insert has no row on the server to compare with, so the current and original columns
// are absent, and so are the two actions that need them, refresh and merge.
TEST_F(Connected, InsertKeyViolationOffersThreeActionsAndCorrectSendsTheTypedValue)
{
    ScriptedReconcileForms forms;
    // Confirmed with Correct, with D4 typed over the key Z9.
    forms.enqueue({true, ReconcileAction::Correct, {{"ID", "D4"}}});
    person->Append();
    person->ID->setAsString("Z9");
    person->NAME->setAsString("新人");
    person->Post();
    refuseNext(UpdateKind::Insert, "Key violation.");
    // Still one error: correcting rewrites the pending change but does not send it again, which
    // takes the second apply below.
    EXPECT_EQ(person->ApplyUpdates(0), 1);

    ASSERT_EQ(forms.shown().size(), 1u);
    const auto& shown = forms.shown()[0];
    EXPECT_EQ(shown.headers, QStringList({"欄位名稱", "新增 值"}));
    EXPECT_EQ(shown.actions, QStringList({"略過", "取消", "正確"}));
    EXPECT_FALSE(shown.conflictsOnlyEnabled);
    EXPECT_FALSE(shown.conflictsOnly);
    EXPECT_EQ(shown.message, "Key violation.");
    // AGE was never filled in, so its cell is blank.
    EXPECT_EQ(Column(shown.rowsAtFinish, 1), QStringList({"D4", "新人", ""}));

    // The corrected key is what the next apply sends.
    provider.refuse = nullptr;
    EXPECT_EQ(person->ApplyUpdates(0), 0);
    // The refused packet is recorded as well, so the corrected one is at index 1.
    ASSERT_EQ(provider.applied.size(), 2u);
    ASSERT_EQ(provider.applied[1].rows.size(), 1u);
    // Index 0 is the ID. A value that was not sent turns into an empty string here, which fails
    // the comparison instead of throwing.
    EXPECT_EQ(provider.applied[1].rows[0].newValues[0].value_or(QVariant()).toString(), "D4");
}

// A deletion carries no new values, so the grid is left with the original ones and the filter for
// changed fields has nothing to work on and is disabled.
TEST_F(Connected, DeleteRefusalShowsOldValuesOnly)
{
    ScriptedReconcileForms forms;  // no answer queued: closed without confirming (abort)
    person->Delete();
    refuseNext(UpdateKind::Delete, "Record not found or changed by another user");
    EXPECT_EQ(person->ApplyUpdates(0), 1);
    ASSERT_EQ(forms.shown().size(), 1u);
    EXPECT_EQ(forms.shown()[0].headers, QStringList({"欄位名稱", "原始值"}));
    EXPECT_FALSE(forms.shown()[0].changedOnlyEnabled);
    EXPECT_EQ(Column(forms.shown()[0].rows, 1), QStringList({"A1", "王小明", "30"}));
    EXPECT_EQ(person->ChangeCount(), 1);  // abort keeps the change
}

TEST_F(Connected, AutoCancelBacksTheChangeOutWithoutAForm)
{
    // Queued with no answer and kept to prove that no form is asked for. The error is still
    // counted in the result of ApplyUpdates, and its text remains readable in
    // LastReconcileMessage.
    ScriptedReconcileForms forms;
    person->AutoCancelReconcileError = true;
    person->Edit();
    person->NAME->setAsString("王大明");
    refuseNext(UpdateKind::Modify, "Record not found or changed by another user");
    EXPECT_EQ(person->ApplyUpdates(0), 1);
    EXPECT_TRUE(forms.shown().empty());
    EXPECT_EQ(person->ChangeCount(), 0);
    EXPECT_EQ(person->NAME->AsString(), "王小明");
    EXPECT_EQ(person->LastReconcileMessage(), "Record not found or changed by another user");
}

// Every message of the engine has words of the user's, its arguments kept as they were (one
// holding a placeholder of the words too); any other text is left alone.
TEST(DataMessages, TheEnginesWordsBecomeTheUsers)
{
    namespace msg = data::msg;
    // Each pair is the message given and the text expected. Words in front of an engine message
    // survive its translation, as in "伺服器: 找不到資料", while words after it leave the whole text
    // alone, as in "Record not found, try again". Reasons nest: an invalid packet inside an
    // invalid table file is translated at both levels. The path "/tmp/a: b.exp" contains the
    // separator itself and must come through whole.
    const std::pair<QString, QString> cases[] = {
        {msg::RecordChanged(), QStringLiteral("資料已被其他使用者異動或已不存在")},
        {msg::RecordNotFound(), QStringLiteral("找不到資料")},
        {msg::FieldNotFound(QStringLiteral("A%2")), QStringLiteral("找不到欄位'A%2'")},
        {msg::FieldReadOnly(QStringLiteral("CAMID")), QStringLiteral("欄位'CAMID'不可修改")},
        {msg::DataSetClosed(), QStringLiteral("資料未開啟, 無法執行")},
        {msg::DataSetOpen(), QStringLiteral("資料已開啟, 無法執行")},
        {msg::NotEditing(), QStringLiteral("資料不在編輯或新增狀態")},
        {msg::DataSetEmpty(), QStringLiteral("沒有資料, 無法執行")},
        {msg::NoDataProvider(), QStringLiteral("沒有資料來源")},
        {msg::InvalidPacket(QStringLiteral("bad tag")), QStringLiteral("資料內容不正確: bad tag")},
        {msg::FieldValueUnwritable(QStringLiteral("F"), QStringLiteral("NaN")),
         QStringLiteral("欄位'F'的內容無法傳送: NaN")},
        {msg::CircularLink(), QStringLiteral("資料連結不可循環")},
        {QStringLiteral("伺服器: ") + msg::RecordNotFound(), QStringLiteral("伺服器: 找不到資料")},
        {QStringLiteral("Record not found, try again"), QStringLiteral("Record not found, try again")},
        // A refused packet's reason in the user's words where it is the engine's.
        {msg::InvalidPacket(msg::IntegerOutOfRange(QStringLiteral("LINENO"), QStringLiteral("2147483648"))),
         QStringLiteral("資料內容不正確: 欄位 LINENO 的內容 2147483648 超出整數的範圍")},
        // Table files and the files the engine opens and writes.
        {msg::InvalidTableFile(msg::TableFileTooShort()), QStringLiteral("檔案內容不正確: 檔案太短")},
        {msg::InvalidTableFile(msg::TableFileTooLarge()), QStringLiteral("檔案內容不正確: 檔案太大")},
        {msg::InvalidTableFile(msg::NotATableFile()), QStringLiteral("檔案內容不正確: 不是資料表檔案")},
        {msg::InvalidTableFile(msg::TableFileVersion(QStringLiteral("7"))),
         QStringLiteral("檔案內容不正確: 不支援第 7 版的檔案")},
        {msg::InvalidTableFile(msg::TableFileLength()),
         QStringLiteral("檔案內容不正確: 檔案不完整或有多餘的資料")},
        {msg::InvalidTableFile(msg::TableFileChecksum()), QStringLiteral("檔案內容不正確: 檔案的檢查碼不符")},
        {msg::InvalidTableFile(msg::TableFileNested()), QStringLiteral("檔案內容不正確: 不支援巢狀的資料表")},
        {msg::InvalidTableFile(msg::TableFileFieldReserved(QStringLiteral("RECID"))),
         QStringLiteral("檔案內容不正確: 欄位 RECID 是保留的欄位")},
        {msg::InvalidTableFile(msg::TableFileFieldMissing(QStringLiteral("SYS"))),
         QStringLiteral("檔案內容不正確: 資料表沒有欄位 SYS")},
        {msg::InvalidTableFile(msg::TableFileFieldType(QStringLiteral("CODEID"))),
         QStringLiteral("檔案內容不正確: 欄位 CODEID 的型態不符")},
        {msg::InvalidTableFile(msg::InvalidPacket(QStringLiteral("no row list"))),
         QStringLiteral("檔案內容不正確: 資料內容不正確: no row list")},
        {msg::InvalidTableFile(QStringLiteral("the disk is on fire")),
         QStringLiteral("檔案內容不正確: the disk is on fire")},
        {QStringLiteral("檔案不是可匯入的自訂頁面檔: ") + msg::InvalidTableFile(msg::TableFileChecksum()),
         QStringLiteral("檔案不是可匯入的自訂頁面檔: 檔案內容不正確: 檔案的檢查碼不符")},
        {msg::CannotOpenFile(QStringLiteral("/tmp/a: b.exp"), QStringLiteral("No such file or directory")),
         QStringLiteral("無法開啟檔案 /tmp/a: b.exp: No such file or directory")},
        {msg::CannotWriteFile(QStringLiteral("/唯讀/頁面.exp"), QStringLiteral("Permission denied")),
         QStringLiteral("無法寫入檔案 /唯讀/頁面.exp: Permission denied")},
        // A reason is only the engine's inside its message.
        {msg::IntegerOutOfRange(QStringLiteral("N"), QStringLiteral("-2147483649")),
         msg::IntegerOutOfRange(QStringLiteral("N"), QStringLiteral("-2147483649"))},
        {msg::TableFileChecksum(), msg::TableFileChecksum()},
        {QStringLiteral("Upload failed: ") + msg::NotATableFile(),
         QStringLiteral("Upload failed: ") + msg::NotATableFile()},
    };
    for (const auto& [message, shown] : cases)
        EXPECT_EQ(DataMessageText(message), shown) << message.toStdString();
}

TEST(ReconcileForm, FiltersAndCells)
{
    FakeProvider provider;
    provider.serve("pPeople", PeoplePacket());
    std::unique_ptr<TPersonCDS> person(data::NewDataSet<TPersonCDS>(&provider));
    person->Open();
    person->Edit();
    person->NAME->setAsString("王大明");
    person->Post();
    std::optional<TReconcileErrorContent> captured;
    // Copies the content out while the form is being presented, so that the filters and actions
    // can be tried on it after the apply has ended.
    InstallReconcileFormPresenter([&](TReconcileErrorContent& form) {
        captured.emplace(form);
        return false;
    });
    // One change was posted, so rows[0] exists. The server reports a current value for NAME alone;
    // the two empty entries mean that ID and AGE are not in conflict.
    provider.refuse = [](const data::DeltaPacket& delta) {
        data::ApplyErrors errors;
        errors.errors.push_back({delta.rows[0].id,
                                 UpdateKind::Modify,
                                 "衝突",
                                 "第 1 筆",
                                 0,
                                 {std::nullopt, QVariant(QStringLiteral("王中明")), std::nullopt}});
        return errors;
    };
    person->ApplyUpdates(0);
    // The presenter refers to the local variable captured, so it must not stay installed after
    // this test.
    InstallReconcileFormPresenter(nullptr);
    ASSERT_TRUE(captured);
    TReconcileErrorContent& form = *captured;
    // The error's context follows the message on a line of its own.
    EXPECT_EQ(form.ErrorMessageText(), "衝突\n第 1 筆");
    // Only the field with a current value while "只顯示問題資料" is ticked.
    ASSERT_EQ(form.Rows().size(), 1);
    EXPECT_EQ(form.Rows()[0].cells, QStringList({"姓名", "王大明", "王中明", "王小明"}));
    // Each filter is tried by itself. NAME is both the one conflict and the one change, so either
    // filter leaves one row; with both off, all three fields appear.
    form.setConflictsOnly(false);
    form.setChangedOnly(true);
    ASSERT_EQ(form.Rows().size(), 1);
    form.setChangedOnly(false);
    EXPECT_EQ(form.Rows().size(), 3);
    // Merge shows the current value as the original where there is one.
    form.setAction(ReconcileAction::Merge);
    EXPECT_EQ(Column(form.Rows(), 3), QStringList({"A1", "王中明", "30"}));
    // Typing is open under Correct alone of the two actions tried, and there in the new-value
    // column (1) but not in the server's column (2).
    EXPECT_FALSE(form.CanEditCell(1));
    form.setAction(ReconcileAction::Correct);
    EXPECT_TRUE(form.CanEditCell(1));
    EXPECT_FALSE(form.CanEditCell(2));
    // With both filters off, row 1 is NAME. The typed text replaces 王大明, and the other two fields
    // stay marked as unchanged.
    form.SetTypedText(1, "王二明");
    EXPECT_EQ(Column(form.Rows(), 1), QStringList({"<未異動>", "王二明", "<未異動>"}));
    // Abort is what closing the form without confirming amounts to, not an action that can be
    // chosen on it, so setting it is refused.
    EXPECT_THROW(form.setAction(ReconcileAction::Abort), std::invalid_argument);
    // A value that is absent has this text, unlike a blank one, which shows as an empty cell.
    EXPECT_EQ(TReconcileErrorContent::ValueText(person->NAME, std::nullopt), "<未異動>");
}

TEST_F(Connected, AskDeleteRecordWithApply)
{
    bool answer = false;
    // The answer is captured by reference, so changing the variable below changes the reply
    // without installing the question again.
    InstallDeleteQuestion([&] { return answer; });
    EXPECT_FALSE(person->AskDeleteRecord(true));
    EXPECT_EQ(person->RecordCount(), 3);

    // Applied: the record is gone on both sides.
    answer = true;
    EXPECT_TRUE(person->AskDeleteRecord(true));
    EXPECT_EQ(person->RecordCount(), 2);
    // One packet in all: the declined question before it sent nothing.
    EXPECT_EQ(provider.applied.size(), 1u);

    // Refused: never reported as done; the record is back and the server's reason is raised.
    ScriptedReconcileForms forms;
    // Skip does not ask for the deletion to be cancelled, yet no change is left afterwards, so it
    // is AskDeleteRecord that backs it out.
    forms.enqueue(ReconcileAction::Skip);
    refuseNext(UpdateKind::Delete, "此筆資料已被使用");
    // A try block instead of EXPECT_THROW because the message is checked too. ADD_FAILURE is
    // reached when the call returns without throwing.
    try {
        person->AskDeleteRecord(true);
        ADD_FAILURE() << "a refused deletion was reported as done";
    } catch (const data::DataSetError& e) {
        EXPECT_EQ(e.message(), "此筆資料已被使用");
    }
    EXPECT_EQ(person->RecordCount(), 2);
    EXPECT_EQ(person->ChangeCount(), 0);

    // A stale row: the provider's English reason is raised in the system's words.
    forms.enqueue(ReconcileAction::Skip);
    refuseNext(UpdateKind::Delete, "Record not found or changed by another user");
    try {
        person->AskDeleteRecord(true);
        ADD_FAILURE() << "a refused deletion was reported as done";
    } catch (const data::DataSetError& e) {
        EXPECT_EQ(e.message(), "刪除資料未完成: 這筆資料已被異動或已不存在, 請重新讀取資料");
    }
    EXPECT_EQ(person->RecordCount(), 2);

    // Not sent, the call failing: the record is back, current again, and the failure passes on.
    person->Last();
    // Deleting the last record makes the one before it current, so comparing this key afterwards
    // shows that the position was restored along with the row.
    const QString last = person->ID->AsString();
    // The return type is written out because the body only throws; it would otherwise be deduced
    // as void, which does not fit the hook.
    provider.refuse = [](const data::DeltaPacket&) -> data::ApplyErrors {
        throw std::runtime_error("無法連線伺服器");
    };
    EXPECT_THROW(person->AskDeleteRecord(true), std::runtime_error);
    provider.refuse = {};
    EXPECT_EQ(person->RecordCount(), 2);
    EXPECT_EQ(person->ChangeCount(), 0);
    EXPECT_EQ(person->ID->AsString(), last);

    // Without apply the deletion stays pending.
    EXPECT_TRUE(person->AskDeleteRecord(false));
    EXPECT_EQ(person->ChangeCount(), 1);
    // The question refers to a local variable and must be removed before the test returns.
    InstallDeleteQuestion(nullptr);
}

// A record filled and applied at once: whether the server takes it, refuses it or cannot be
// reached, nothing unsent stays behind and the record current before is current again.
TEST_F(Connected, ApplyFilledLeavesNothingUnsent)
{
    // Sets fields and nothing more: ApplyFilled puts the dataset into insert or edit state before
    // calling it, and posts and applies after it.
    const auto fill = [this] {
        person->ID->setAsString("D4");
        person->NAME->setAsString("新人");
    };
    // B2 is in the middle, so returning to it cannot be confused with landing on the first or the
    // last record.
    person->Locate("ID", QStringLiteral("B2"));
    ScriptedReconcileForms forms;
    forms.enqueue(ReconcileAction::Skip);
    refuseNext(UpdateKind::Insert, "Key violation.");
    try {
        person->ApplyFilled(true, fill);
        ADD_FAILURE() << "a refused record was reported as stored";
    } catch (const data::DataSetError& e) {
        EXPECT_EQ(e.message(), "Key violation.");
    }
    EXPECT_EQ(person->RecordCount(), 3);
    EXPECT_EQ(person->ChangeCount(), 0);
    EXPECT_EQ(person->ID->AsString(), "B2");

    provider.refuse = [](const data::DeltaPacket&) -> data::ApplyErrors {
        throw rpc::TransportError(QStringLiteral("無法連線伺服器"));
    };
    // With false the current record is edited instead of a new one added, so backing out means
    // that B2 has its old name again.
    EXPECT_THROW(person->ApplyFilled(false, [this] { person->NAME->setAsString("李二華"); }),
                 rpc::TransportError);
    EXPECT_EQ(person->ChangeCount(), 0);
    EXPECT_EQ(person->ID->AsString(), "B2");
    EXPECT_EQ(person->NAME->AsString(), "李大華");

    // A change the dataset held before stays pending; only the record filled goes.
    person->Locate("ID", QStringLiteral("C3"));
    person->Edit();
    person->AGE->setAsInteger(26);
    person->Post();
    // The failing hook set above is still in place, so this apply cannot reach the server either.
    EXPECT_THROW(person->ApplyFilled(true, fill), rpc::TransportError);
    EXPECT_EQ(person->RecordCount(), 3);
    EXPECT_EQ(person->ChangeCount(), 1);
    EXPECT_EQ(person->AGE->AsInteger(), 26);
    // Drops the pending age, so that the last apply carries the new record and nothing else, as
    // the row count at the end expects.
    person->CancelUpdates();

    provider.refuse = nullptr;
    person->ApplyFilled(true, fill);
    EXPECT_EQ(person->RecordCount(), 4);
    EXPECT_EQ(person->ChangeCount(), 0);
    EXPECT_EQ(provider.applied.back().rows.size(), 1u);
}

TEST_F(Connected, ExDeleteAllDeletesEveryRecord)
{
    // The deletions are logged as three pending changes, and nothing is applied here.
    person->ExDeleteAll();
    EXPECT_TRUE(person->IsEmpty());
    EXPECT_EQ(person->ChangeCount(), 3);
}

TEST(Connection, OwnsItsDatasetsAndNamesTheModule)
{
    class TTestConnection : public TBaseGenRODataSnapConnection {
    public:
        using TBaseGenRODataSnapConnection::TBaseGenRODataSnapConnection;
        // The name is already set when CreateByChannel returns, so the factory has called this
        // hook by then. A base constructor could not reach the override, which is why the class is
        // passed as a template argument.
        void DefineServerName() override { setServerName("ITestRM"); }
    };
    class TDummyCDS : public TBaseGenCDS {
    public:
        using TBaseGenCDS::TBaseGenCDS;

    protected:
        void DefineDataSet() override { DefineString("KaCOMPNAME", 40, "公司名稱")->setDisplayWidth(6); }
    };
    // Both are handed to the connection and outlive it, since it is deleted before they go out of
    // scope.
    rpc::BinMessage message;
    rpc::HttpChannel channel;
    auto* connection =
        TBaseGenRODataSnapConnection::CreateByChannel<TTestConnection>(nullptr, message, channel);
    EXPECT_EQ(connection->ServerName(), "ITestRM");
    // A QPointer turns null when its object is destroyed, so the checks after the delete touch no
    // freed memory.
    QPointer<TDummyCDS> cds = TBaseGenCDS::CreateByConnection<TDummyCDS>(connection);
    EXPECT_EQ(cds->parent(), connection);
    EXPECT_EQ(cds->Connection(), connection);
    EXPECT_EQ(cds->ClientDataSet()->RemoteServer(), connection);
    // Made from a dataset, the new one belongs to that dataset and not directly to the connection.
    // Deleting the connection therefore has to reach it through two levels of parents.
    QPointer<TDummyCDS> second = TBaseGenCDS::CreateByCDS<TDummyCDS>(cds);
    EXPECT_EQ(second->parent(), cds.data());

    delete connection;
    EXPECT_TRUE(cds.isNull());
    EXPECT_TRUE(second.isNull());
}
