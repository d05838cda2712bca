// Data-aware editors and factories on a real client dataset: typing puts the dataset into edit,
// values reach the field on Enter and on leaving, a narrow text field takes what is typed and
// pasted within its bytes, the Boolean check box of BCD(1,0) fields, lookups, the dataset helpers.

#include "framework/data/servergencds.h"
#include "framework/gui/actions.h"
#include "framework/data/datafields.h"
#include "framework/gui/datasetlookuplist.h"
#include "framework/gui/dbeditors.h"
#include "framework/gui/dialogs.h"
#include "framework/gui/questions.h"
#include "framework/gui/repository.h"
#include "platform/data/clientdataset.h"
#include "platform/data/dataerror.h"
#include "tests/support/screenuser.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QInputMethodEvent>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace casedesk;
using casedesk::test::PressKey;
using casedesk::test::TypeKeys;
using data::FieldType;

namespace {

// Cases: a key, a name of 10 bytes shown 10 wide, a BCD(1,0) flag, a date, a kind code.
struct Cases {
    data::ClientDataSet ds;
    data::Field* id;
    data::Field* name;
    data::Field* flag;
    data::Field* date;
    data::Field* kind;
    data::DataSource* source;

    Cases()
    {
        id = ds.CreateField(QStringLiteral("CAMID"), FieldType::String);
        id->setSize(38);
        id->setProviderFlags(data::kKeyProviderFlags);
        name = ds.CreateField(QStringLiteral("CAMNAME"), FieldType::String);
        name->setSize(10);
        name->setDisplayWidth(10);
        name->setDisplayLabel(QStringLiteral("案件名稱"));
        flag = ds.CreateField(QStringLiteral("ISOK"), FieldType::Bcd);
        flag->setPrecision(1);
        flag->setSize(0);
        flag->setDisplayLabel(QStringLiteral("合格"));
        date = ds.CreateField(QStringLiteral("REGDATE"), FieldType::DateTime);
        date->setDisplayLabel(QStringLiteral("掛號日期"));
        kind = ds.CreateField(QStringLiteral("KIND"), FieldType::String);
        kind->setSize(2);
        kind->setDisplayLabel(QStringLiteral("種類"));
        ds.CreateDataSet();
        for (const char* row : {"甲案", "乙案"}) {
            ds.Append();
            id->setAsString(QString::fromUtf8(row));
            name->setAsString(QString::fromUtf8(row));
            ds.Post();
        }
        ds.First();
        source = ds.NewDataSource();
    }
};

struct Screen {
    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
    TevLayOutControl* lc;
    explicit Screen(data::DataSource* source, bool dialogScale = false)
    {
        host->resize(600, 400);
        lc = TevLayOutControl::CreateByOwner(host.get());
        if (dialogScale)
            lc->setLookAndFeel(TevLayOutControl::Dialog16Layout());
        lc->DataSource = source;
    }
};

class DataDialog : public TAskConfirmDialog {
public:
    DataDialog(data::DataSource* source, data::Field* field) : m_source(source), m_field(field) {}
    TevDBTextEdit* edit = nullptr;
    TevDBTextEdit* other = nullptr;

protected:
    void AfterConstruction() override
    {
        TAskConfirmDialog::AfterConstruction();
        lcDialog->DataSource = m_source;
        TevLayoutGroup* g = lcDialog->NewGroup(avClient, ahClient, QStringLiteral("資料"));
        edit = g->NewDBTextEdit(avTop, ahLeft, m_field);
        other = g->NewDBTextEdit(avTop, ahLeft, m_field->DataSet()->FieldByName(QStringLiteral("KIND")));
        SetActiveControl(edit);
    }
    // Confirm needs a name in the field itself, not only in the editor.
    bool CanFinish() override { return m_field->AsString() == QStringLiteral("丙案"); }

private:
    data::DataSource* m_source;
    data::Field* m_field;
};

}  // namespace

TEST(DBEditors, TypingPutsTheDatasetIntoEditAndLeavingPostsTheValue)
{
    Cases c;
    Screen s(c.source);
    TevDBTextEdit* edit = s.lc->Group()->NewDBTextEdit(avTop, ahLeft, c.name);
    TevDBTextEdit* kind = s.lc->Group()->NewDBTextEdit(avTop, ahLeft, c.kind);
    s.host->show();
    s.host->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(s.host.get()));
    EXPECT_EQ(edit->text(), QStringLiteral("甲案"));
    EXPECT_EQ(edit->LayoutItem->caption(), QStringLiteral("案件名稱"));
    EXPECT_EQ(c.ds.State(), data::DataSetState::Browse);

    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("AB"));
    EXPECT_EQ(c.ds.State(), data::DataSetState::Edit);
    EXPECT_EQ(c.name->AsString(), QStringLiteral("甲案"));  // not posted yet
    EXPECT_TRUE(edit->editModified());
    kind->setFocus();  // leaving the editor posts its value into the field
    EXPECT_EQ(c.name->AsString(), QStringLiteral("AB"));
    c.ds.Post();

    // Another record shows; a cancelled edit shows the stored value again.
    c.ds.Next();
    EXPECT_EQ(edit->text(), QStringLiteral("乙案"));
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("X"));
    c.ds.Cancel();
    EXPECT_EQ(edit->text(), QStringLiteral("乙案"));
    EXPECT_FALSE(edit->editModified());

    // The dataset's post writes what an editor still holds.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("Z"));
    c.ds.Post();
    EXPECT_EQ(c.name->AsString(), QStringLiteral("Z"));
}

namespace {

// An empty record of a narrow text field of 12 bytes, its editor on a shown window with the focus.
struct NarrowField {
    data::ClientDataSet ds;
    data::Field* name;
    data::DataSource* source;
    std::unique_ptr<Screen> screen;
    TevDBTextEdit* edit = nullptr;

    explicit NarrowField(const QString& value)
    {
        name = ds.CreateField(QStringLiteral("APPLICANT"), FieldType::String);
        name->setSize(12);
        ds.CreateDataSet();
        ds.Append();
        if (!value.isEmpty())
            name->setAsString(value);
        ds.Post();
        source = ds.NewDataSource();
        screen = std::make_unique<Screen>(source);
        edit = screen->lc->Group()->NewDBTextEdit(avTop, ahLeft, name);
        screen->host->show();
        screen->host->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen->host.get()));
        edit->setFocus();
    }
    // What the field holds once the dataset has posted what the editor holds.
    QString posted()
    {
        if (ds.State() != data::DataSetState::Browse)
            ds.Post();
        return name->AsString();
    }
};

}  // namespace

// Typed keys that do not fit are refused one by one, each whole: no half a double-byte character.
TEST(DBEditors, NarrowTextTakesNoMoreBytesThanTheField)
{
    const struct {
        const char* value;
        const char* keys;
        const char* expected;
    } cases[] = {
        {"", "ABCDEFGHIJKLMN", "ABCDEFGHIJKL"},
        {"ABCDEFGHIJK", "中", "ABCDEFGHIJK"},
        {"ABCDEFGHIJ", "中X", "ABCDEFGHIJ中"},
        {"ABCDEFGHIJ", "X中Y", "ABCDEFGHIJXY"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        NarrowField f(QString::fromUtf8(c.value));
        f.edit->end(false);
        TypeKeys(QString::fromUtf8(c.keys));
        EXPECT_EQ(f.edit->text(), QString::fromUtf8(c.expected));
        EXPECT_EQ(f.posted(), QString::fromUtf8(c.expected));
    }
}

// A paste into a narrow text field's editor keeps of what was pasted as much of its head as the
// field still holds (no half a double-byte character), the text after the caret kept, whichever
// way it comes; one of which nothing fits changes nothing. What is kept reaches the field.
TEST(DBEditors, APasteKeepsAsMuchOfItsHeadAsTheFieldHolds)
{
    const struct {
        const char* name;
        std::function<void(QLineEdit*)> paste;
    } ways[] = {
        {"Ctrl+V", [](QLineEdit*) { PressKey(Qt::Key_V, Qt::ControlModifier); }},
        {"Shift+Insert", [](QLineEdit*) { PressKey(Qt::Key_Insert, Qt::ShiftModifier); }},
        {"paste()", [](QLineEdit* edit) { edit->paste(); }},
        {"an input method",
         [](QLineEdit* edit) {
             QInputMethodEvent committed;
             committed.setCommitString(QGuiApplication::clipboard()->text());
             QApplication::sendEvent(edit, &committed);
         }},
    };
    const struct {
        const char* name;
        QString value;
        int start;   // the caret, or where the selection begins
        int length;  // of the selection the paste replaces
        QString pasted;
        QString expected;
        int caret;  // after the paste; -1: refused, the editor as it was
    } cases[] = {
        {"200 characters into an empty field",
         {},
         0,
         0,
         QStringLiteral("0123456789").repeated(20),
         QStringLiteral("012345678901"),
         12},
        {"5,000 characters into an empty field",
         {},
         0,
         0,
         QStringLiteral("消防安全設備檢修申報").repeated(500),
         QStringLiteral("消防安全設備"),
         6},
        {"the limit in a double-byte character",
         {},
         0,
         0,
         QStringLiteral("A消防安全設備"),
         QStringLiteral("A消防安全設"),
         6},
        {"into the middle of a text", QStringLiteral("甲乙"), 1, 0, QStringLiteral("ABCDEFGHIJ"),
         QStringLiteral("甲ABCDEFGH乙"), 9},
        {"over a selection", QStringLiteral("甲乙丙"), 1, 1, QStringLiteral("一二三四五六"),
         QStringLiteral("甲一二三四丙"), 5},
        {"into a full field", QStringLiteral("ABCDEFGHIJKL"), 5, 0, QStringLiteral("XYZ"),
         QStringLiteral("ABCDEFGHIJKL"), -1},
        {"over a selection too small for the first character", QStringLiteral("ABCDEFGHIJKL"), 11, 1,
         QStringLiteral("消防"), QStringLiteral("ABCDEFGHIJKL"), -1},
    };
    for (const auto& way : ways) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " by " + way.name);
            NarrowField f(c.value);
            ASSERT_EQ(f.edit->text(), c.value);
            f.edit->setSelection(c.start, c.length);
            QGuiApplication::clipboard()->setText(c.pasted);
            way.paste(f.edit);
            EXPECT_EQ(f.edit->text(), c.expected);
            if (c.caret >= 0) {
                EXPECT_EQ(f.edit->cursorPosition(), c.caret) << "the caret after what was kept";
            } else {
                EXPECT_EQ(f.edit->selectedText(), c.value.mid(c.start, c.length)) << "the selection kept";
                EXPECT_EQ(f.ds.State(), data::DataSetState::Browse) << "nothing changed";
            }
            EXPECT_EQ(f.posted(), c.expected);
        }
    }
}

// A paste cut to the field, by the keys or the editor's menu, is a step of its own in the editor's
// undo history, as a paste that fits is: Ctrl+Z takes back what was typed after it, then the paste
// whole, the text typed before it and a selection it replaced as they were; the field follows.
TEST(DBEditors, CtrlZTakesBackAPasteThatWasCut)
{
    const struct {
        const char* name;
        std::function<void(QLineEdit*)> paste;
    } ways[] = {
        {"Ctrl+V", [](QLineEdit*) { PressKey(Qt::Key_V, Qt::ControlModifier); }},
        {"Shift+Insert", [](QLineEdit*) { PressKey(Qt::Key_Insert, Qt::ShiftModifier); }},
        {"the editor's menu",
         [](QLineEdit* edit) {
             const QPoint at = edit->rect().center();
             QContextMenuEvent asked(QContextMenuEvent::Mouse, at, edit->mapToGlobal(at));
             QApplication::sendEvent(edit, &asked);
             auto* menu = edit->findChild<QMenu*>();
             ASSERT_TRUE(menu) << "the editor's menu shows";
             for (QAction* action : menu->actions())
                 if (action->text().startsWith(QLineEdit::tr("&Paste")))
                     action->trigger();
             menu->close();
         }},
    };
    const struct {
        const char* name;
        QString value;
        QString typed;  // at the end of the value, before the paste
        int start;      // of the selection the paste replaces
        int length;
        QString pasted;
        QString cut;
        QString typedAfter;  // into the byte the cut left
        QString undone;
    } cases[] = {
        {"after typing",
         {},
         QStringLiteral("AB"),
         2,
         0,
         QStringLiteral("0123456789").repeated(20),
         QStringLiteral("AB0123456789"),
         {},
         QStringLiteral("AB")},
        {"typed into after",
         {},
         QStringLiteral("A"),
         1,
         0,
         QStringLiteral("消防安全設備"),
         QStringLiteral("A消防安全設"),
         QStringLiteral("Z"),
         QStringLiteral("A")},
        {"over a selection",
         QStringLiteral("甲乙丙"),
         {},
         1,
         1,
         QStringLiteral("一二三四五六"),
         QStringLiteral("甲一二三四丙"),
         {},
         QStringLiteral("甲乙丙")},
    };
    for (const auto& way : ways) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " by " + way.name);
            NarrowField f(c.value);
            f.edit->end(false);
            TypeKeys(c.typed);
            f.edit->setSelection(c.start, c.length);
            QGuiApplication::clipboard()->setText(c.pasted);
            way.paste(f.edit);
            ASSERT_EQ(f.edit->text(), c.cut);
            if (!c.typedAfter.isEmpty()) {
                TypeKeys(c.typedAfter);
                ASSERT_EQ(f.edit->text(), c.cut + c.typedAfter);
                PressKey(Qt::Key_Z, Qt::ControlModifier);
                EXPECT_EQ(f.edit->text(), c.cut) << "the typing after the paste taken back alone";
            }
            PressKey(Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(f.edit->text(), c.undone);
            EXPECT_EQ(f.edit->selectedText(), c.value.mid(c.start, c.length));
            EXPECT_EQ(f.posted(), c.undone);
        }
    }
}

// An upper-case editor shows in capitals what was typed: a paste between typed letters is cut to
// what fits between them as shown.
TEST(DBEditors, APasteIntoAnUpperCaseEditorIsCutBetweenTheLettersItShows)
{
    NarrowField f({});
    f.edit->SetUpperCase(true);
    TypeKeys(QStringLiteral("ab"));
    ASSERT_EQ(f.edit->text(), QStringLiteral("AB"));
    PressKey(Qt::Key_Left);
    QGuiApplication::clipboard()->setText(QStringLiteral("cdefghijklmnop"));
    PressKey(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.edit->text(), QStringLiteral("ACDEFGHIJKLB"));
    EXPECT_EQ(f.posted(), QStringLiteral("ACDEFGHIJKLB"));
}

// What the program sets into the editor stays whole, longer than the field or not, whether the
// user typed before or not: only what the user inserts is cut.
TEST(DBEditors, ATextTheProgramSetsIsNotCut)
{
    NarrowField f(QStringLiteral("消防安全設備"));
    EXPECT_EQ(f.edit->text(), QStringLiteral("消防安全設備")) << "the field's value loaded whole";
    const QString longer = QStringLiteral("消防安全設備檢修申報");
    f.edit->setText(longer);
    EXPECT_EQ(f.edit->text(), longer);
    f.edit->setText(QStringLiteral("AB"));
    f.edit->end(false);
    TypeKeys(QStringLiteral("C"));
    ASSERT_EQ(f.edit->text(), QStringLiteral("ABC"));
    f.edit->setText(longer);
    EXPECT_EQ(f.edit->text(), longer) << "set after typing";
}

TEST(DBEditors, EnterInADialogPostsTheFieldAndTheConfirmButtonFollowsAtOnce)
{
    ModalScript script;
    Cases c;
    auto dialog = TEvCustomDialog::Create<DataDialog>(c.source, c.name);
    DataDialog* dlg = dialog.get();
    ModalAnswers::setNextAnswer([dlg, &c](QDialog& d) {
        ASSERT_EQ(QApplication::focusWidget(), dlg->edit);
        dlg->UpdateFinish();
        EXPECT_FALSE(dlg->FinishAction()->isEnabled());
        dlg->edit->selectAll();
        dlg->edit->insert(QStringLiteral("丙案"));
        emit dlg->edit->textEdited(dlg->edit->text());
        EXPECT_EQ(c.ds.State(), data::DataSetState::Edit);
        QTest::keyClick(dlg->edit, Qt::Key_Return);
        EXPECT_EQ(c.name->AsString(), QStringLiteral("丙案"));
        EXPECT_TRUE(dlg->FinishAction()->isEnabled());
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), dlg->other);
        dlg->FinishButton()->click();
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_TRUE(dialog->Execute());
    EXPECT_TRUE(ModalAnswers::failures().isEmpty())
        << ModalAnswers::failures().join(QLatin1Char('\n')).toStdString();
}

TEST(DBEditors, TheBooleanCheckBoxOfABcdOneZeroFieldStoresOneZeroAndDeleteClears)
{
    Cases c;
    Screen s(c.source);
    TevDBCheckBox* box = s.lc->Group()->NewDBCheckBox(avTop, ahLeft, c.flag);
    EXPECT_EQ(box->properties(), CheckBoxRepositoryItem());
    EXPECT_EQ(box->text(), QStringLiteral("合格"));
    EXPECT_EQ(ui::controlWidth(box), 2 * 16 + 26);
    EXPECT_TRUE(c.flag->IsNull());
    EXPECT_EQ(box->checkState(), Qt::Unchecked);  // a null shows unticked

    box->click();
    EXPECT_EQ(c.ds.State(), data::DataSetState::Edit);
    EXPECT_EQ(c.flag->AsString(), QStringLiteral("1"));
    EXPECT_EQ(c.flag->AsInteger(), 1);
    box->click();
    EXPECT_EQ(c.flag->AsInteger(), 0);
    EXPECT_FALSE(c.flag->IsNull());
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_TRUE(c.flag->IsNull());
    EXPECT_EQ(box->checkState(), Qt::Unchecked);
    c.ds.Post();

    // Stored values show.
    c.ds.Edit();
    c.flag->setValue(1);
    c.ds.Post();
    EXPECT_EQ(box->checkState(), Qt::Checked);
}

TEST(DBFactories, SizesOnBothScalesAndTheHostMustBeTheProgramsLayoutControl)
{
    Cases c;
    {
        Screen s(c.source);
        TevDBTextEdit* edit = s.lc->Group()->NewDBTextEdit(avTop, ahLeft, c.name);
        EXPECT_EQ(ui::controlWidth(edit), 86);
        TevDBLabel* label = s.lc->Group()->NewDBLabel(avTop, ahLeft, c.name, true);
        EXPECT_EQ(ui::controlWidth(label), 11 * 8 + 26);
        EXPECT_EQ(ui::controlHeight(label), 21);
        EXPECT_EQ(label->text(), QStringLiteral("甲案"));
        TevDBDateEdit* date = s.lc->Group()->NewDBDateEdit(avTop, ahLeft, c.date);
        EXPECT_EQ(ui::controlWidth(date), 106);
        EXPECT_TRUE(date->isNull());
        TevLabel* fixed = s.lc->Group()->NewDBToLabel(avTop, ahLeft, c.name, Qt::blue);
        EXPECT_EQ(fixed->text(), QStringLiteral("甲案      "));  // 4 bytes padded to 10
        EXPECT_EQ(fixed->LayoutItem->caption(), QStringLiteral("案件名稱"));
    }
    {
        Screen s(c.source, true);
        TevDBTextEdit* edit = s.lc->Group()->NewDBTextEdit(avTop, ahLeft, c.name);
        EXPECT_EQ(ui::controlWidth(edit), 116);
        EXPECT_EQ(ui::controlHeight(edit), 26);
        EXPECT_EQ(ui::controlWidth(s.lc->Group()->NewDBDateEdit(avTop, ahLeft, c.date)), 136);
        EXPECT_EQ(ui::controlWidth(s.lc->Group()->NewDBLabel(avTop, ahLeft, c.name, false)), 11 * 12);
    }
    // A group in a plain kit layout control has no data source to offer.
    ui::LayoutControl plain;
    TevLayoutGroup foreign(nullptr, plain.root(), nullptr);
    EXPECT_THROW(foreign.NewDBTextEdit(avTop, ahLeft, c.name), std::runtime_error);
}

TEST(DBFactories, ADateEditorWritesTheChosenDay)
{
    Cases c;
    Screen s(c.source);
    TevDBDateEdit* date = s.lc->Group()->NewDBDateEdit(avTop, ahLeft, c.date);
    s.host->show();
    s.host->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(s.host.get()));
    date->setFocus();
    // The calendar drops down from the keyboard too; a day chosen there is written at once.
    QTest::keyClick(date, Qt::Key_Down, Qt::AltModifier);
    QCalendarWidget* calendar = date->calendarWidget();
    ASSERT_TRUE(calendar->isVisible());
    EXPECT_EQ(calendar->selectedDate(), QDate::currentDate()) << "an empty editor opens on today";
    calendar->setSelectedDate(QDate(2024, 3, 5));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(calendar->isVisible());
    EXPECT_EQ(c.ds.State(), data::DataSetState::Edit);
    EXPECT_EQ(c.date->AsDateTime().date(), QDate(2024, 3, 5));
    EXPECT_EQ(date->text(), QStringLiteral("2024/03/05"));
    EXPECT_EQ(QApplication::focusWidget(), date);
}

TEST(DBFactories, LookupsTakeTheirListFromADatasetAndShowTheNameBeside)
{
    Cases c;
    data::ClientDataSet kinds;
    data::Field* code = kinds.CreateField(QStringLiteral("CODE"), FieldType::String);
    code->setSize(2);
    data::Field* label = kinds.CreateField(QStringLiteral("NAME"), FieldType::String);
    label->setSize(10);
    label->setDisplayWidth(10);
    label->setDisplayLabel(QStringLiteral("種類名稱"));
    kinds.CreateDataSet();
    for (auto [k, n] : {std::pair{"01", "新建"}, std::pair{"02", "增建"}}) {
        kinds.Append();
        code->setAsString(QString::fromUtf8(k));
        label->setAsString(QString::fromUtf8(n));
        kinds.Post();
    }
    DataSetLookupList list(&kinds);
    ui::LookupComboBoxProperties lookup;
    lookup.list = &list;
    lookup.keyField = QStringLiteral("CODE");
    lookup.columns = {{QStringLiteral("CODE")}, {QStringLiteral("NAME")}};
    lookup.clearKey = Qt::Key_Delete;

    // The name shown beside: a lookup field of the cases.
    data::ClientDataSet ds;
    data::Field* kind = ds.CreateField(QStringLiteral("KIND"), FieldType::String);
    kind->setSize(2);
    data::Field* kindName =
        ds.CreateField(QStringLiteral("KINDNAME"), FieldType::String, data::FieldKind::Lookup);
    kindName->setSize(10);
    kindName->setDisplayLabel(QStringLiteral("種類名稱"));
    kindName->setKeyFields(QStringLiteral("KIND"));
    kindName->setLookupDataSet(&kinds);
    kindName->setLookupKeyFields(QStringLiteral("CODE"));
    kindName->setLookupResultField(QStringLiteral("NAME"));
    ds.CreateDataSet();
    ds.Append();
    kind->setAsString(QStringLiteral("01"));
    ds.Post();

    Screen s(ds.NewDataSource());
    TevDBLookupComboBox* combo = s.lc->Group()->NewDBLookups(avTop, ahLeft, kind, kindName, &lookup);
    EXPECT_EQ(combo->LayoutItem->caption(), QStringLiteral("種類名稱"));
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->editValue().toString(), QStringLiteral("01"));
    auto* nameLabel = s.lc->Group()->findChildren<TevDBLabel*>().value(0);
    ASSERT_NE(nameLabel, nullptr);
    EXPECT_EQ(nameLabel->text(), QStringLiteral("新建"));

    QTest::keyClick(combo, Qt::Key_Down);  // the user picks the second row
    EXPECT_EQ(kind->AsString(), QStringLiteral("02"));
    EXPECT_EQ(nameLabel->text(), QStringLiteral("增建"));
    QTest::keyClick(combo, Qt::Key_Delete);  // the list's clear key
    EXPECT_TRUE(kind->IsNull());
    EXPECT_TRUE(nameLabel->text().isEmpty());
}

TEST(DataHelpers, ALookupItemListsAServerDatasetAndRecordActionsFollowIt)
{
    class TCompaniesCDS : public TServerGenCDS {
    public:
        using TServerGenCDS::TServerGenCDS;
        data::Field *KaCOMPID = nullptr, *KaCOMPNAME = nullptr;

    protected:
        void DefineDataSet() override
        {
            KaCOMPID = DefineString(QStringLiteral("KaCOMPID"), 8, QStringLiteral("公司統編"));
            KaCOMPNAME = DefineString(QStringLiteral("KaCOMPNAME"), 40, QStringLiteral("公司名稱"));
            KaCOMPNAME->setDisplayWidth(6);
        }
    };
    auto companies = data::MakeDataSet<TCompaniesCDS>();
    QAction remove;
    AcNotEmpty(*companies, &remove);
    EXPECT_FALSE(remove.isEnabled()) << "closed";

    QPointer<ui::LookupComboBoxProperties> item =
        NewLookupProperties(*companies, companies->KaCOMPID, {companies->KaCOMPID, companies->KaCOMPNAME}, 0);
    EXPECT_EQ(item->parent(), companies.get());
    EXPECT_EQ(item->keyField, QStringLiteral("KaCOMPID"));
    EXPECT_EQ(item->clearKey, Qt::Key_Delete);
    EXPECT_EQ(item->dropDownRows, 20);
    EXPECT_EQ(item->dropDownWidth, 0) << "automatic";
    EXPECT_FALSE(item->immediateDropDown);
    ASSERT_EQ(item->columns.size(), 2);
    // "公司名稱" is 4 characters shown 6 wide: (max(6, 8) + 2) x 8 = 80 pixels.
    EXPECT_EQ(item->columns[1].field, QStringLiteral("KaCOMPNAME"));
    EXPECT_EQ(item->columns[1].width, 80);
    EXPECT_EQ(item->columns[1].headerAlignment, Qt::AlignHCenter);
    EXPECT_EQ(NewLookupProperties(*companies, companies->KaCOMPID, {}, 300)->dropDownWidth, 300);

    // The list follows the dataset's records, and so does a record action.
    companies->CreateDataSet();
    AcNotEmpty(*companies, &remove);
    EXPECT_FALSE(remove.isEnabled()) << "no record";
    for (const char* id : {"12345678", "87654321"}) {
        companies->Append();
        companies->KaCOMPID->setAsString(QString::fromUtf8(id));
        companies->Post();
    }
    AcNotEmpty(*companies, &remove);
    EXPECT_TRUE(remove.isEnabled());
    ui::LookupComboBox combo;
    combo.setRepositoryItem(item);
    EXPECT_EQ(combo.count(), 2);
    combo.setEditValue(QStringLiteral("87654321"));
    EXPECT_EQ(combo.currentListRow(), 1);

    companies.reset();
    EXPECT_TRUE(item.isNull()) << "the item goes with its dataset";
}

TEST(DataHelpers, KeyFieldNamesAndLabelValueText)
{
    Cases c;
    EXPECT_EQ(KeyFieldNames(c.ds), QStringLiteral("CAMID"));
    c.kind->setProviderFlags(data::kKeyProviderFlags);
    EXPECT_EQ(KeyFieldNames(c.ds), QStringLiteral("CAMID;KIND"));
    data::ClientDataSet none;
    none.CreateField(QStringLiteral("A"), FieldType::Integer);
    EXPECT_TRUE(KeyFieldNames(none).isEmpty());
    EXPECT_EQ(FieldLabelValueText(*c.name), QStringLiteral("案件名稱:甲案       "));  // 11 bytes
}

TEST(DataHelpers, LoadFromDataSetListsEveryRecordAndAClosedDatasetRaises)
{
    Cases c;
    Screen s(c.source);
    TevComboBox* combo = s.lc->Group()->NewComboBox(avTop, ahLeft, QStringLiteral("案件"), 10);
    combo->LoadFromDataSet(c.name, true);
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->dropDownRows(), 2);
    EXPECT_TRUE(combo->fixedList());
    EXPECT_TRUE(c.ds.Eof());

    c.ds.EmptyDataSet();
    TevComboBox* empty = s.lc->Group()->NewComboBox(avTop, ahLeft, QStringLiteral("案件"), 10);
    empty->LoadFromDataSet(c.name, false);
    EXPECT_EQ(empty->count(), 0);
    EXPECT_EQ(empty->dropDownRows(), 0);

    c.ds.Close();
    EXPECT_THROW(combo->LoadFromDataSet(c.name, false), data::DataSetError);
    EXPECT_EQ(combo->count(), 2);
}

TEST(DataHelpers, AskDeleteRecordDeletesOnlyWhenConfirmed)
{
    ModalScript script;
    Cases c;
    ModalAnswers::setNextAnswer(mrCancel);
    EXPECT_FALSE(AskDeleteRecord(c.ds, false));
    EXPECT_EQ(c.ds.RecordCount(), 2);
    ModalAnswers::setNextAnswer(mrOk);
    EXPECT_TRUE(AskDeleteRecord(c.ds, false));
    EXPECT_EQ(c.ds.RecordCount(), 1);
    EXPECT_EQ(ModalAnswers::asked().last().text, QStringLiteral("刪除本筆資料 ?"));
}

TEST(DBEditors, TheImageEditorLoadsPicturesByItsPictureClass)
{
    QTemporaryDir dir;
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    const QString png = dir.filePath(QStringLiteral("picture.png"));
    ASSERT_TRUE(picture.save(png, "PNG"));
    const QString text = dir.filePath(QStringLiteral("note.jpg"));
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
    QFile pngFile(png);
    ASSERT_TRUE(pngFile.open(QIODevice::ReadOnly));
    const QByteArray pngBytes = pngFile.readAll();

    data::ClientDataSet ds;
    data::Field* pictureField = ds.CreateField(QStringLiteral("PIC"), FieldType::Blob);
    ds.CreateDataSet();
    Screen s(ds.NewDataSource());
    TevEditRepositoryImageItem* none = new TevEditRepositoryImageItem(s.host.get());
    TevEditRepositoryImageItem* jpeg = NewJpegImageItem(s.host.get());
    TevDBImageEdit* plain = s.lc->Group()->NewDBImageEdit(avTop, ahLeft, pictureField, none);
    TevDBImageEdit* editor = s.lc->Group()->NewDBImageEdit(avTop, ahLeft, pictureField, jpeg);

    // Without a picture class a file is stored as it is; with JPEG another format is converted.
    plain->LoadPictureFile(png);
    EXPECT_EQ(pictureField->AsBytes(), pngBytes);
    editor->LoadPictureFile(png);
    EXPECT_TRUE(pictureField->AsBytes().startsWith("\xFF\xD8"));
    EXPECT_EQ(QImage::fromData(pictureField->AsBytes()).size(), QSize(40, 30));
    ds.Post();

    // A file that is no picture is refused and changes nothing; clearing empties the field.
    const QByteArray before = pictureField->AsBytes();
    EXPECT_THROW(editor->LoadPictureFile(text), std::runtime_error);
    EXPECT_THROW(editor->LoadPictureFile(dir.filePath(QStringLiteral("missing.jpg"))), std::runtime_error);
    EXPECT_EQ(pictureField->AsBytes(), before);
    editor->ClearPicture();
    EXPECT_TRUE(pictureField->IsNull());
    EXPECT_TRUE(editor->image().isNull());
}
