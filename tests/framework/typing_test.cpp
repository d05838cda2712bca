// What a person types into the editors of the screens comes out right: every editor kind, empty
// and filled, entered with Tab (everything selected: typing replaces) or with a click (the caret
// where the click fell), keys sent one at a time to the focused widget. Data-aware editors are
// checked by the value their field holds after Tab, Shift+Tab or a click into the next editor
// leaves them (a text that is no value keeps the focus in the editor with the text) and after the
// dataset posts while they still have the focus, and in an editing dialog whose 確認 is clicked
// with the mouse, or left with Enter (a text that is no value keeps the dialog open with the
// text), or cancelled; the editors of search panels by the value the panel reads. The cells of
// grids are typed into as well, and a grid's rows, its new-item row among them, are typed across
// with Tab, Shift+Tab and Enter in a window of an MDI area beside another; a record begun there
// with the Insert key or a window's button is typed from its first cell; in a grid a few rows
// high the cell being typed shows, its row marked, and a record refused as it is left stays
// current. A check combo's entries are ticked with Space in its open list as with clicks, in a
// dialog, bound to a field and in a grid's cell, whose list Alt+Down or F4 opens from the grid.

#include "framework/gui/applicationerrors.h"
#include "framework/gui/dbeditors.h"
#include "framework/gui/dialogs.h"
#include "framework/gui/editors.h"
#include "framework/gui/grids/columneditors.h"
#include "framework/gui/grids/gridmodel.h"
#include "framework/gui/grids/grids.h"
#include "framework/gui/layout.h"
#include "framework/gui/modal.h"
#include "framework/gui/repository.h"
#include "platform/data/clientdataset.h"
#include "platform/data/datasource.h"
#include "platform/ui/repositoryitems.h"
#include "tests/support/qtwarnings.h"
#include "tests/support/screenuser.h"

#include <QAbstractItemModelTester>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace casedesk;
using casedesk::test::PressKey;
using casedesk::test::QtWarnings;
using casedesk::test::TypeKeys;
using data::FieldType;

namespace {

// The messages the application shows while one lives, caught in it rather than shown (a test
// that stops early lets go of them too).
struct ShownMessages : QStringList {
    ShownMessages()
    {
        SetExceptionMessageHandler([this](const QString& message) { append(message); });
    }
    ~ShownMessages() { SetExceptionMessageHandler({}); }
    ShownMessages(const ShownMessages&) = delete;
    ShownMessages& operator=(const ShownMessages&) = delete;
};

// One record whose fields the editors are bound to.
struct Record {
    data::ClientDataSet ds;
    data::Field* text;
    data::Field* number;
    data::Field* amount;
    data::Field* price;
    data::Field* day;
    data::Field* stamp;
    data::Field* memo;
    data::Field* kind;
    data::Field* sex;
    data::Field* code;
    data::Field* rate;
    data::Field* clock;
    data::Field* visit;    // a date with its time, shown without the hour
    data::Field* meeting;  // a date with its time, shown with the hour
    data::DataSource* source;

    Record()
    {
        text = string(QStringLiteral("TEXT"), 10);
        number = ds.CreateField(QStringLiteral("NUM"), FieldType::Integer);
        amount = ds.CreateField(QStringLiteral("AMOUNT"), FieldType::Float);
        price = ds.CreateField(QStringLiteral("PRICE"), FieldType::Bcd);
        price->setPrecision(8);
        price->setSize(2);
        day = ds.CreateField(QStringLiteral("DAY"), FieldType::DateTime);
        stamp = ds.CreateField(QStringLiteral("STAMP"), FieldType::TimeStamp);
        memo = ds.CreateField(QStringLiteral("MEMO"), FieldType::Memo);
        kind = string(QStringLiteral("KIND"), 10);
        sex = string(QStringLiteral("SEX"), 2);
        code = string(QStringLiteral("CODE"), 10);
        rate = ds.CreateField(QStringLiteral("RATE"), FieldType::Float);
        rate->setEditFormat(QStringLiteral("0.00"));  // a number format, not a mask of what is typed
        clock = ds.CreateField(QStringLiteral("CLOCK"), FieldType::DateTime);
        visit = ds.CreateField(QStringLiteral("VISIT"), FieldType::DateTime);
        visit->setDisplayFormat(QStringLiteral("yyyy/mm/dd"));
        meeting = ds.CreateField(QStringLiteral("MEETING"), FieldType::DateTime);
        meeting->setDisplayFormat(QStringLiteral("yyyy/mm/dd hh:nn"));
        ds.CreateDataSet();
        ds.Append();
        ds.Post();
        source = ds.NewDataSource();
    }

    data::Field* string(const QString& name, int size)
    {
        data::Field* f = ds.CreateField(name, FieldType::String);
        f->setSize(size);
        f->setDisplayWidth(size);
        return f;
    }
};

// A screen with a text box before and after the editor under test, so Tab enters and leaves it.
struct Screen {
    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
    TevLayOutControl* lc;
    TevLayoutGroup* group;
    TevTextEdit* before;
    TevTextEdit* after = nullptr;

    explicit Screen(data::DataSource* source)
    {
        host->resize(700, 300);
        lc = TevLayOutControl::CreateByOwner(host.get());
        lc->DataSource = source;
        group = lc->Group();
        before = group->NewTextEdit(avTop, ahLeft, QStringLiteral("前"), 10);
    }
    void show()
    {
        after = group->NewTextEdit(avTop, ahLeft, QStringLiteral("後"), 10);
        host->show();
        host->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    }
};

// The editor kinds of the screens, each made by its factory; `read` gives the value the program
// takes from an unbound editor, as text.
struct Kind {
    const char* name;
    bool bound;
    std::function<QWidget*(TevLayoutGroup*, Record&)> make;
    std::function<data::Field*(Record&)> field;               // bound kinds
    std::function<void(QWidget*, const QString&)> fill = {};  // unbound kinds: shows a value
    std::function<QString(QWidget*)> read = {};               // unbound kinds
};

QString dateText(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("yyyy/MM/dd")) : QString();
}

const Kind& kind(const char* name)
{
    static const QList<Kind> kinds = {
        {"text", true, [](TevLayoutGroup* g, Record& r) { return g->NewDBTextEdit(avTop, ahLeft, r.text); },
         [](Record& r) { return r.text; }},
        {"integer", true,
         [](TevLayoutGroup* g, Record& r) { return g->NewDBTextEdit(avTop, ahLeft, r.number); },
         [](Record& r) { return r.number; }},
        {"float", true,
         [](TevLayoutGroup* g, Record& r) { return g->NewDBTextEdit(avTop, ahLeft, r.amount); },
         [](Record& r) { return r.amount; }},
        {"decimal", true,
         [](TevLayoutGroup* g, Record& r) { return g->NewDBTextEdit(avTop, ahLeft, r.price); },
         [](Record& r) { return r.price; }},
        {"spin", true, [](TevLayoutGroup* g, Record& r) { return g->NewDBSpinEdit(avTop, ahLeft, r.number); },
         [](Record& r) { return r.number; }},
        {"float spin", true,
         [](TevLayoutGroup* g, Record& r) { return g->NewDBSpinEdit(avTop, ahLeft, r.amount); },
         [](Record& r) { return r.amount; }},
        {"date", true, [](TevLayoutGroup* g, Record& r) { return g->NewDBDateEdit(avTop, ahLeft, r.day); },
         [](Record& r) { return r.day; }},
        {"date-time", true,
         [](TevLayoutGroup* g, Record& r) {
             return g->NewDBDateTimeEdit(avTop, ahLeft, r.stamp, ui::TimeEdit::Format::HourMin);
         },
         [](Record& r) { return r.stamp; }},
        {"time", true,
         [](TevLayoutGroup* g, Record& r) {
             return g->NewDBTimeEdit(avTop, ahLeft, r.clock, ui::TimeEdit::Format::HourMinSec, true);
         },
         [](Record& r) { return r.clock; }},
        {"masked", true,
         [](TevLayoutGroup* g, Record& r) { return g->NewDBMasktEdit(avTop, ahLeft, r.code); },
         [](Record& r) { return r.code; }},
        {"masked number", true,
         [](TevLayoutGroup* g, Record& r) { return g->NewDBMasktEdit(avTop, ahLeft, r.rate); },
         [](Record& r) { return r.rate; }},
        {"memo", true,
         [](TevLayoutGroup* g, Record& r) { return g->NewDBMemoEdit(avTop, ahLeft, r.memo, true); },
         [](Record& r) { return r.memo; }},
        {"combo", true, [](TevLayoutGroup* g, Record& r) { return g->NewDBComboBox(avTop, ahLeft, r.kind); },
         [](Record& r) { return r.kind; }},
        {"fixed combo", true,
         [](TevLayoutGroup* g, Record& r) {
             return g->NewDBComboBox(avTop, ahLeft, r.sex, {QStringLiteral("男"), QStringLiteral("女")},
                                     false);
         },
         [](Record& r) { return r.sex; }},

        {"panel spin",
         false,
         [](TevLayoutGroup* g, Record&) {
             TevSpinEdit* edit = g->NewSpinEdit(avTop, ahLeft, QStringLiteral("案件號"), 10);
             edit->setRange(0, 999999999);
             edit->setNull();
             return edit;
         },
         {},
         [](QWidget* w, const QString& v) { static_cast<TevSpinEdit*>(w)->setEditValue(v.toInt()); },
         [](QWidget* w) { return static_cast<TevSpinEdit*>(w)->editValue().toString(); }},
        {"panel date",
         false,
         [](TevLayoutGroup* g, Record&) { return g->NewDateEdit(avTop, ahLeft, QStringLiteral("日期")); },
         {},
         [](QWidget* w, const QString& v) {
             static_cast<TevDateEdit*>(w)->setValue(QDate::fromString(v, QStringLiteral("yyyy/MM/dd")));
         },
         [](QWidget* w) { return dateText(static_cast<TevDateEdit*>(w)->value()); }},
        {"panel text",
         false,
         [](TevLayoutGroup* g, Record&) { return g->NewTextEdit(avTop, ahLeft, QStringLiteral("名稱"), 20); },
         {},
         [](QWidget* w, const QString& v) { static_cast<TevTextEdit*>(w)->setText(v); },
         [](QWidget* w) { return static_cast<TevTextEdit*>(w)->text(); }},
        {"panel combo",
         false,
         [](TevLayoutGroup* g, Record&) { return g->NewComboBox(avTop, ahLeft, QStringLiteral("種類"), 10); },
         {},
         [](QWidget* w, const QString& v) { static_cast<TevComboBox*>(w)->setValueText(v); },
         [](QWidget* w) { return static_cast<TevComboBox*>(w)->valueText(); }},
        {"panel fixed combo",
         false,
         [](TevLayoutGroup* g, Record&) {
             return g->NewComboBox(avTop, ahLeft, QStringLiteral("性別"), 4,
                                   QStringList{QStringLiteral("男"), QStringLiteral("女")}, false);
         },
         {},
         [](QWidget* w, const QString& v) { static_cast<TevComboBox*>(w)->setValueText(v); },
         [](QWidget* w) { return static_cast<TevComboBox*>(w)->valueText(); }},
        {"panel memo",
         false,
         [](TevLayoutGroup* g, Record&) { return g->NewMemoEdit(avTop, ahLeft, QString()); },
         {},
         [](QWidget* w, const QString& v) { static_cast<TevMemoEdit*>(w)->setPlainText(v); },
         [](QWidget* w) { return static_cast<TevMemoEdit*>(w)->toPlainText(); }},
    };
    for (const Kind& k : kinds)
        if (qstrcmp(k.name, name) == 0)
            return k;
    ADD_FAILURE() << "no editor kind " << name;
    return kinds.first();
}

enum class Entry { Tab, Click };
// Tab, Backtab (Shift+Tab), Click (into the editor after it): the editor is left for another
// control of its window; Post: the dataset posts; Stay: the panel reads at once. In an editing
// dialog whose confirm step posts the dataset: Confirm: its 確認 clicked with the mouse; Enter:
// Enter, which moves on to the next field; Cancel: its 取消 clicked with the mouse; Escape: Esc
// (the dialog takes it as cancel).
enum class Leave { Tab, Backtab, Click, Post, Stay, Confirm, Enter, Cancel, Escape };

struct Case {
    const char* kind;
    const char* filled;  // the value shown before (field text), nullptr: empty
    Entry entry;
    const char* keys;               // '\b' is Backspace
    const char* expected;           // the value that comes out (field text, or what the panel reads)
    const char* refusal = nullptr;  // why the typed text was refused (the message shown)
};

const char* entryName(Entry e)
{
    return e == Entry::Tab ? "tab" : "click";
}

// Where a click lands: at the start of an empty editor, after the text of a filled one.
void clickInto(QWidget* editor, bool atEnd)
{
    QWidget* target = editor;
    if (auto* memo = qobject_cast<QPlainTextEdit*>(editor))
        target = memo->viewport();
    else if (auto* line = editor->findChild<QLineEdit*>(); line && !qobject_cast<QLineEdit*>(editor))
        target = line;
    QPoint at(4, target->height() / 2);
    if (auto* line = qobject_cast<QLineEdit*>(target); line && atEnd)
        at.setX(line->width() - line->textMargins().right() - 4);
    else if (atEnd)
        at = QPoint(target->width() - 4, target->height() - 4);
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
}

bool inside(const QWidget* w, const QWidget* editor)
{
    for (; w; w = w->parentWidget())
        if (w == editor)
            return true;
    return false;
}

const char* leaveName(Leave l)
{
    switch (l) {
        case Leave::Tab:
            return "tab";
        case Leave::Backtab:
            return "shift+tab";
        case Leave::Click:
            return "a click into the next editor";
        case Leave::Post:
            return "post";
        case Leave::Stay:
            return "read";
        case Leave::Confirm:
            return "confirm";
        case Leave::Enter:
            return "enter in a dialog";
        case Leave::Cancel:
            return "cancel";
        case Leave::Escape:
            return "escape";
    }
    return "";
}

bool inDialog(Leave l)
{
    return l == Leave::Confirm || l == Leave::Enter || l == Leave::Cancel || l == Leave::Escape;
}

// The text an editor shows (a spin editor's inside its line).
QString shownText(QWidget* editor)
{
    if (auto* memo = qobject_cast<QPlainTextEdit*>(editor))
        return memo->toPlainText();
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        return line->text();
    if (auto* line = editor->findChild<QLineEdit*>())
        return line->text();
    return {};
}

// Where the caret of a one-line editor is (-1 for other kinds).
int caretOf(QWidget* editor)
{
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line)
        line = editor->findChild<QLineEdit*>();
    return line ? line->cursorPosition() : -1;
}

// An editor refused to be left with a text that is no value: the focus is in it again, the text
// and the caret as they were.
testing::AssertionResult keptAsTyped(QWidget* editor, const QString& typed, int caret)
{
    if (!inside(QApplication::focusWidget(), editor))
        return testing::AssertionFailure()
               << "the focus is in "
               << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                               : "nothing")
               << ", not in the editor";
    if (shownText(editor) != typed)
        return testing::AssertionFailure() << "the editor shows \"" << shownText(editor).toStdString()
                                           << "\", not what was typed: \"" << typed.toStdString() << "\"";
    if (caretOf(editor) != caret)
        return testing::AssertionFailure() << "the caret is at " << caretOf(editor) << ", not at " << caret;
    return testing::AssertionSuccess();
}

// Enters the editor as the case says and types its keys; false when the editor did not get the
// focus.
bool enterAndType(const Case& c, QWidget* editor, TevTextEdit* before)
{
    if (c.entry == Entry::Tab) {
        before->setFocus();
        QTest::keyClick(before, Qt::Key_Tab);
    } else {
        clickInto(editor, c.filled != nullptr);
    }
    if (!inside(QApplication::focusWidget(), editor)) {
        ADD_FAILURE() << "the editor has no focus";
        return false;
    }
    TypeKeys(QString::fromUtf8(c.keys));
    return true;
}

// The editor in an editing dialog whose confirm step posts the record, left as the case says.
// 確認 clicked with the mouse: a text that is no value is refused with one message through the
// modal seam and the dialog stays open, the text as typed in the editor and the focus in it;
// anything else is confirmed and the dialog closes. Enter: the same refusal, or the focus moves
// on to the next field with the value in the field. 取消 clicked with the mouse, or Esc: the
// dialog closes without a word, whatever the editor holds.
void leaveInDialog(const Case& c, const Kind& k, Record& r, Leave leave)
{
    auto dialog = TEvCustomDialog::Create<TAskConfirmDialog>();
    dialog->lcDialog->DataSource = r.source;
    dialog->EscAsCancel = leave == Leave::Escape;
    const bool cancelled = leave == Leave::Cancel || leave == Leave::Escape;
    TevLayoutGroup* group = dialog->lcDialog->Group();
    TevTextEdit* before = group->NewTextEdit(avTop, ahLeft, QStringLiteral("前"), 10);
    QWidget* editor = k.make(group, r);
    if (!k.bound && c.filled)
        k.fill(editor, QString::fromUtf8(c.filled));
    TevTextEdit* after = group->NewTextEdit(avTop, ahLeft, QStringLiteral("後"), 10);
    dialog->OnFinish = [&r] {
        if (r.ds.State() != data::DataSetState::Browse)
            r.ds.Post();
    };
    const bool refused = c.refusal && !cancelled;
    ModalAnswers::setNextAnswer([&](QDialog& d) {
        if (!enterAndType(c, editor, before))
            return d.reject();
        const QString typed = shownText(editor);
        const int caret = caretOf(editor);
        if (refused)
            ModalAnswers::setNextAnswer(QMessageBox::Ok);
        auto& ask = static_cast<TAskConfirmDialog&>(d);
        switch (leave) {
            case Leave::Confirm:
                QTest::mouseClick(ask.FinishButton(), Qt::LeftButton, Qt::NoModifier,
                                  ask.FinishButton()->rect().center());
                break;
            case Leave::Cancel:
                QTest::mouseClick(ask.CancelButton(), Qt::LeftButton, Qt::NoModifier,
                                  ask.CancelButton()->rect().center());
                break;
            case Leave::Escape:
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                break;
            default:
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                QCoreApplication::processEvents();  // the move to the next field comes after the key
                break;
        }
        QCoreApplication::processEvents();
        if (cancelled) {
            EXPECT_FALSE(d.isVisible()) << "the dialog is cancelled";
            return;
        }
        if (!refused && leave == Leave::Confirm) {
            EXPECT_FALSE(d.isVisible()) << "確認 closes the dialog";
            return;
        }
        if (!d.isVisible()) {
            ADD_FAILURE() << "the dialog stays open";
            return;
        }
        if (refused)
            EXPECT_TRUE(keptAsTyped(editor, typed, caret)) << "what was typed stays to be put right";
        else
            EXPECT_TRUE(QApplication::focusWidget() == after) << "Enter moves on to the next field";
        d.reject();
    });
    EXPECT_EQ(dialog->Execute(), leave == Leave::Confirm && !refused);
    QStringList messages;
    for (const ModalAnswers::Asked& asked : ModalAnswers::asked())
        if (asked.kind == u"message")
            messages << asked.text;
    const QStringList refusals = refused ? QStringList{QString::fromUtf8(c.refusal)} : QStringList();
    EXPECT_EQ(messages.join(u'\n').toStdString(), refusals.join(u'\n').toStdString());
    const QString out = k.bound ? k.field(r)->Text() : k.read(editor);
    EXPECT_EQ(out.toStdString(), c.expected);
    EXPECT_TRUE(ModalAnswers::failures().isEmpty()) << ModalAnswers::failures().join(u'\n').toStdString();
}

void runCase(const Case& c, Leave leave)
{
    const Kind& k = kind(c.kind);
    SCOPED_TRACE(testing::Message() << k.name << (c.filled ? " filled " : " empty ") << entryName(c.entry)
                                    << " typing \"" << QString::fromUtf8(c.keys).toStdString() << "\" then "
                                    << leaveName(leave));
    ModalScript script;
    Record r;
    if (k.bound && c.filled) {
        r.ds.Edit();
        k.field(r)->setText(QString::fromUtf8(c.filled));
        r.ds.Post();
    }
    if (inDialog(leave)) {
        leaveInDialog(c, k, r, leave);
        return;
    }
    ShownMessages messages;
    Screen s(r.source);
    QWidget* editor = k.make(s.group, r);
    if (!k.bound && c.filled)
        k.fill(editor, QString::fromUtf8(c.filled));
    s.show();
    if (!enterAndType(c, editor, s.before))
        return;

    const QString expected = QString::fromUtf8(c.expected);
    const QString typed = shownText(editor);
    const int caret = caretOf(editor);
    switch (leave) {
        case Leave::Tab:
        case Leave::Backtab:
        case Leave::Click: {
            if (leave == Leave::Click)
                clickInto(s.after, false);
            else if (leave == Leave::Tab)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            else
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            QCoreApplication::processEvents();  // a refusal is told once the key or click is over
            if (c.refusal) {
                EXPECT_TRUE(keptAsTyped(editor, typed, caret)) << "what was typed stays to be put right";
                EXPECT_TRUE(s.after->text().isEmpty()) << "the click went nowhere";
            } else {
                EXPECT_TRUE(QApplication::focusWidget() == (leave == Leave::Backtab ? s.before : s.after))
                    << "the editor is left";
            }
            break;
        }
        case Leave::Post:
            r.ds.Post();
            break;
        default:
            break;
    }
    const QString out = k.bound ? k.field(r)->Text() : k.read(editor);
    EXPECT_EQ(out.toStdString(), expected.toStdString());
    const QStringList refusals = c.refusal ? QStringList{QString::fromUtf8(c.refusal)} : QStringList();
    EXPECT_EQ(messages.join(u'\n').toStdString(), refusals.join(u'\n').toStdString());
    EXPECT_TRUE(ModalAnswers::failures().isEmpty()) << ModalAnswers::failures().join(u'\n').toStdString();
}

// Every kind, empty and filled, entered both ways. A filled editor entered with Tab has its text
// selected, so typing replaces it; a click puts the caret at the end, so typing adds (and
// Backspace takes back).
const Case kCases[] = {
    {"text", nullptr, Entry::Tab, "AB12", "AB12"},
    {"text", nullptr, Entry::Click, "AB12", "AB12"},
    {"text", "XY", Entry::Tab, "AB", "AB"},
    {"text", "XY", Entry::Click, "Z", "XYZ"},

    {"integer", nullptr, Entry::Tab, "1001", "1001"},
    {"integer", nullptr, Entry::Click, "1001", "1001"},
    {"integer", nullptr, Entry::Click, "-12a3", "-123"},  // a letter is refused as it is typed
    {"integer", "12", Entry::Tab, "1001", "1001"},
    {"integer", "12", Entry::Click, "3", "123"},

    {"float", nullptr, Entry::Tab, "12.5", "12.5"},
    {"float", nullptr, Entry::Click, "0.25", "0.25"},
    {"float", "1.5", Entry::Tab, "3.75", "3.75"},
    {"float", "1.5", Entry::Click, "5", "1.55"},

    {"decimal", nullptr, Entry::Click, "12.345", "12.34"},  // no more decimals than the field holds
    {"decimal", "1.5", Entry::Tab, "99.01", "99.01"},

    {"spin", nullptr, Entry::Tab, "1001", "1001"},
    {"spin", nullptr, Entry::Click, "1001", "1001"},
    {"spin", "12", Entry::Tab, "12345", "12345"},
    {"spin", "12", Entry::Click, "3", "123"},
    {"spin", "12", Entry::Click, "\b\b7", "7"},

    {"float spin", nullptr, Entry::Click, "12.5", "12.5"},
    {"float spin", "1.5", Entry::Tab, "0.75", "0.75"},
    {"float spin", "1.5", Entry::Click, "5", "1.55"},

    {"date", nullptr, Entry::Tab, "2026/12/01", "2026/12/01"},
    {"date", nullptr, Entry::Click, "2026/12/01", "2026/12/01"},
    {"date", nullptr, Entry::Click, "20261220", "2026/12/20"},
    {"date", nullptr, Entry::Click, "2026/1/5", "2026/01/05"},
    {"date", "2024/03/05", Entry::Tab, "2026/12/20", "2026/12/20"},
    {"date", "2024/03/05", Entry::Tab, "20261220", "2026/12/20"},
    {"date", "2024/03/05", Entry::Click, "\b\b20", "2024/03/20"},
    {"date", nullptr, Entry::Tab, "1899/12/31", "1899/12/31"},  // the first and last days taken
    {"date", "2024/03/05", Entry::Tab, "2099/12/31", "2099/12/31"},

    {"date-time", nullptr, Entry::Tab, "2026/12/01 08:30", "2026/12/01 08:30:00"},
    {"date-time", nullptr, Entry::Tab, "2099/12/31 23:59", "2099/12/31 23:59:00"},  // late on the last day
    {"date-time", nullptr, Entry::Click, "202612010830", "2026/12/01 08:30:00"},
    {"date-time", nullptr, Entry::Click, "2026/12/01", "2026/12/01"},
    {"date-time", "2024/03/05 10:00:00", Entry::Tab, "2026/12/20 17:05", "2026/12/20 17:05:00"},
    {"date-time", "2024/03/05 10:00:00", Entry::Click, "\b\b15", "2024/03/05 10:15:00"},

    {"time", nullptr, Entry::Tab, "08:30:15", "1899/12/30 08:30:15"},
    {"time", nullptr, Entry::Click, "083015", "1899/12/30 08:30:15"},
    {"time", "2024/03/05 10:00:00", Entry::Tab, "173005", "2024/03/05 17:30:05"},
    {"time", "2024/03/05 10:00:00", Entry::Click, "\b\b45", "2024/03/05 10:00:45"},

    {"masked", nullptr, Entry::Click, "A-12", "A-12"},
    {"masked", "XY", Entry::Tab, "AB", "AB"},
    {"masked", "XY", Entry::Click, "Z", "XYZ"},
    {"masked number", nullptr, Entry::Click, "12.5", "12.50"},
    {"masked number", "1.5", Entry::Tab, "3", "3.00"},

    {"memo", nullptr, Entry::Tab, "AB", "AB"},
    {"memo", nullptr, Entry::Click, "AB", "AB"},
    {"memo", "XY", Entry::Tab, "Z", "XYZ"},  // Tab puts the caret after a memo's text
    {"memo", "XY", Entry::Click, "Z", "XYZ"},

    {"combo", nullptr, Entry::Tab, "AB", "AB"},
    {"combo", nullptr, Entry::Click, "AB", "AB"},
    {"combo", "XY", Entry::Tab, "AB", "AB"},
    {"combo", "XY", Entry::Click, "Z", "XYZ"},

    {"fixed combo", nullptr, Entry::Tab, "女", "女"},
    {"fixed combo", "男", Entry::Tab, "女", "女"},
};

// The search panels: the issue's number and date boxes among them.
const Case kPanelCases[] = {
    {"panel spin", nullptr, Entry::Click, "1001", "1001"},
    {"panel spin", nullptr, Entry::Tab, "1001", "1001"},
    {"panel spin", nullptr, Entry::Click, "112", "112"},
    {"panel spin", nullptr, Entry::Click, "12345", "12345"},
    {"panel spin", "12", Entry::Tab, "1001", "1001"},
    {"panel spin", "12", Entry::Click, "3", "123"},
    {"panel spin", "12", Entry::Click, "\b\b", ""},

    {"panel date", nullptr, Entry::Tab, "2026/12/01", "2026/12/01"},
    {"panel date", nullptr, Entry::Click, "2026/12/01", "2026/12/01"},
    {"panel date", nullptr, Entry::Click, "20261201", "2026/12/01"},
    {"panel date", "2024/03/05", Entry::Tab, "2026/12/20", "2026/12/20"},
    {"panel date", "2024/03/05", Entry::Click, "\b\b20", "2024/03/20"},

    {"panel text", nullptr, Entry::Click, "AB", "AB"},
    {"panel text", "XY", Entry::Tab, "AB", "AB"},
    {"panel text", "XY", Entry::Click, "Z", "XYZ"},

    {"panel combo", nullptr, Entry::Click, "AB", "AB"},
    {"panel combo", "XY", Entry::Tab, "AB", "AB"},
    {"panel combo", "XY", Entry::Click, "Z", "XYZ"},
    {"panel fixed combo", nullptr, Entry::Tab, "女", "女"},
    {"panel fixed combo", "男", Entry::Tab, "女", "女"},

    {"panel memo", nullptr, Entry::Click, "AB", "AB"},
    {"panel memo", "XY", Entry::Tab, "Z", "XYZ"},
    {"panel memo", "XY", Entry::Click, "Z", "XYZ"},
};

// Keystrokes that can make no value are refused as they are typed; a text that is no value when
// the editor is left for another control of its window, or when the dialog it is in is confirmed,
// is refused with the reason: the focus stays in the editor with the text as typed, and the value
// stays what it was.
const Case kRefusedCases[] = {
    {"spin", nullptr, Entry::Click, "12a", "12"},
    {"panel spin", nullptr, Entry::Click, "-1", "1"},                  // no minus where the range starts at 0
    {"panel spin", nullptr, Entry::Click, "1234567890", "123456789"},  // the greatest is 999999999
    {"float", nullptr, Entry::Click, "1.2.3", "1.23"},
    {"date", nullptr, Entry::Click, "2026-12-01", "2026/12/01"},  // only the slash separates
    {"date", nullptr, Entry::Click, "2026/1", "", "「2026/1」不是正確的日期，請依 yyyy/mm/dd 輸入"},
    {"date", "2024/03/05", Entry::Tab, "2026/13/01", "2024/03/05",
     "「2026/13/01」不是正確的日期，請依 yyyy/mm/dd 輸入"},
    {"date", "2024/03/05", Entry::Tab, "2026/02/30", "2024/03/05",
     "「2026/02/30」不是正確的日期，請依 yyyy/mm/dd 輸入"},
    {"date", nullptr, Entry::Tab, "2100/01/01", "",
     "「2100/01/01」超出範圍，請輸入 1899/12/31 到 2099/12/31 之間的日期"},
    {"date", "2024/03/05", Entry::Tab, "1899/12/30", "2024/03/05",
     "「1899/12/30」超出範圍，請輸入 1899/12/31 到 2099/12/31 之間的日期"},
    {"date-time", nullptr, Entry::Tab, "2100/01/01 00:00", "",
     "「2100/01/01 00:00」超出範圍，請輸入 1899/12/31 到 2099/12/31 之間的日期"},
    {"date-time", nullptr, Entry::Tab, "2026/12/01 25:00", "",
     "「2026/12/01 25:00」不是正確的日期時間，請依 yyyy/mm/dd hh:nn 輸入"},
    {"time", "2024/03/05 10:00:00", Entry::Tab, "25", "2024/03/05 10:00:00",
     "「25」不是正確的時間，請依 hh:nn:ss 輸入"},
    {"spin", "12", Entry::Tab, "-", "12", "「-」不是正確的數字"},
    {"integer", "12", Entry::Tab, "-", "12", "「-」不是正確的數字"},
    {"panel date", "2024/03/05", Entry::Tab, "2026/1", "2024/03/05",
     "「2026/1」不是正確的日期，請依 yyyy/mm/dd 輸入"},
    {"date", "2024/03/05", Entry::Click, "\b\b\b\b\b", "2024/03/05",
     "「2024/」不是正確的日期，請依 yyyy/mm/dd 輸入"},
    {"date-time", "2024/03/05 10:00:00", Entry::Tab, "2026/1", "2024/03/05 10:00:00",
     "「2026/1」不是正確的日期時間，請依 yyyy/mm/dd hh:nn 輸入"},
    {"float", "1.5", Entry::Tab, "12.3.4", "12.34"},  // the second point is refused as it is typed
    {"float", "1.5", Entry::Tab, "-.", "1.5", "「-.」不是正確的數字"},
    {"decimal", "4.25", Entry::Tab, ".", "4.25", "「.」不是正確的數字"},
    {"float spin", "1.5", Entry::Tab, "-", "1.5", "「-」不是正確的數字"},
    {"masked number", "1.5", Entry::Tab, "-", "1.50", "「-」不是正確的數字"},
};

}  // namespace

TEST(Typing, DataAwareEditorsGiveTheFieldWhatWasTypedWhenLeft)
{
    for (const Case& c : kCases)
        for (Leave leave : {Leave::Tab, Leave::Backtab, Leave::Click})
            runCase(c, leave);
}

TEST(Typing, DataAwareEditorsGiveTheFieldWhatWasTypedWhenTheDatasetPosts)
{
    for (const Case& c : kCases)
        runCase(c, Leave::Post);
}

TEST(Typing, DataAwareEditorsGiveTheFieldWhatWasTypedWhenTheirDialogIsConfirmed)
{
    for (const Case& c : kCases)
        runCase(c, Leave::Confirm);
}

TEST(Typing, SearchPanelsReadWhatWasTyped)
{
    for (const Case& c : kPanelCases)
        for (Leave leave : {Leave::Tab, Leave::Backtab, Leave::Click, Leave::Stay})
            runCase(c, leave);
}

// Left for another control of its window with Tab, Shift+Tab or a click, an editor whose text is
// no value keeps the focus, the text as typed and the caret where it was, the field (or what the
// panel reads) unchanged, and the reason is shown once.
TEST(Typing, WhatCanBeNoValueIsRefusedAndTheReasonShown)
{
    for (const Case& c : kRefusedCases)
        for (Leave leave : {Leave::Tab, Leave::Backtab, Leave::Click})
            runCase(c, leave);
}

TEST(Typing, AConfirmClickedWhileTheTypedTextIsNoValueKeepsTheDialogOpenWithTheText)
{
    for (const Case& c : kRefusedCases)
        runCase(c, Leave::Confirm);
}

// Enter in an editing dialog moves on to the next field, but not from a text that is no value.
TEST(Typing, EnterInADialogWhileTheTypedTextIsNoValueKeepsTheFocusWithTheText)
{
    for (const Case& c : kRefusedCases)
        runCase(c, Leave::Enter);
}

// Nothing is saved when a dialog is cancelled: 取消 clicked with the mouse (or Esc where the
// dialog takes it) closes it at once, however half typed the value in the editor is, without a
// word.
TEST(Typing, ACancelWhileTheTypedTextIsNoValueClosesTheDialogWithoutAWord)
{
    for (const Case& c : kRefusedCases)
        for (Leave leave : {Leave::Cancel, Leave::Escape})
            runCase(c, leave);
}

TEST(Typing, APostWhileTheTypedTextIsNoValueIsRefusedAndTheTextKept)
{
    Record r;
    r.ds.Edit();
    r.day->setText(QStringLiteral("2024/03/05"));
    r.ds.Post();
    Screen s(r.source);
    TevDBDateEdit* date = s.group->NewDBDateEdit(avTop, ahLeft, r.day);
    TevDBSpinEdit* spin = s.group->NewDBSpinEdit(avTop, ahLeft, r.number);
    s.show();
    date->setFocus(Qt::TabFocusReason);
    TypeKeys(QStringLiteral("2026/1"));
    EXPECT_EQ(r.ds.State(), data::DataSetState::Edit);
    try {
        r.ds.Post();
        ADD_FAILURE() << "the post went through";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("「2026/1」不是正確的日期，請依 yyyy/mm/dd 輸入"));
    }
    EXPECT_EQ(r.ds.State(), data::DataSetState::Edit);
    EXPECT_EQ(date->text(), QStringLiteral("2026/1")) << "what was typed stays to be put right";
    EXPECT_EQ(r.day->Text(), QStringLiteral("2024/03/05"));
    TypeKeys(QStringLiteral("/5"));
    r.ds.Post();
    EXPECT_EQ(r.day->Text(), QStringLiteral("2026/01/05"));

    // The number editor the same way.
    spin->setFocus(Qt::TabFocusReason);
    TypeKeys(QStringLiteral("-"));
    EXPECT_THROW(r.ds.Post(), std::runtime_error);
    EXPECT_TRUE(r.number->IsNull());
    TypeKeys(QStringLiteral("7"));
    r.ds.Post();
    EXPECT_EQ(r.number->AsInteger(), -7);
}

TEST(Typing, ADateEditorWhoseItemEmptiesUnreadableDatesEmptiesThemWithoutAWord)
{
    ShownMessages messages;
    Record r;
    r.ds.Edit();
    r.day->setText(QStringLiteral("2024/03/05"));
    r.ds.Post();
    Screen s(r.source);
    ui::DateEditProperties unreadableIsEmpty;  // the main window's shared date setting
    unreadableIsEmpty.nullOnInvalid = true;
    TevDBDateEdit* date = s.group->NewDBDateEdit(avTop, ahLeft, r.day);
    date->setRepositoryItem(&unreadableIsEmpty);
    s.show();
    date->setFocus(Qt::TabFocusReason);
    TypeKeys(QStringLiteral("2026/13/01"));
    QTest::keyClick(date, Qt::Key_Tab);
    EXPECT_TRUE(r.day->IsNull());
    EXPECT_TRUE(date->text().isEmpty());
    EXPECT_TRUE(messages.isEmpty());
}

TEST(Typing, ATextLeftHalfTypedForAnotherWindowStaysToBeFinished)
{
    ShownMessages messages;
    Record r;
    Screen s(r.source);
    TevDBDateEdit* date = s.group->NewDBDateEdit(avTop, ahLeft, r.day);
    s.show();
    date->setFocus(Qt::TabFocusReason);
    TypeKeys(QStringLiteral("2026/1"));
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(date, &away);
    EXPECT_EQ(date->text(), QStringLiteral("2026/1"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(date, &back);
    TypeKeys(QStringLiteral("2/3"));
    QTest::keyClick(date, Qt::Key_Tab);
    EXPECT_EQ(r.day->Text(), QStringLiteral("2026/12/03"));
}

// Half a date typed in one window of the main window's MDI area, and a click into an editor of
// the other: the focus goes there without a word, the date stays as typed, and is finished when
// the user comes back to it.
TEST(Typing, ATextLeftHalfTypedForAnotherMdiWindowStaysToBeFinished)
{
    ShownMessages messages;
    Record r;
    QMdiArea mdi;
    mdi.resize(1000, 500);
    auto* list = new QWidget;
    TevTextEdit* name = TevLayOutControl::CreateByOwner(list)->Group()->NewTextEdit(
        avTop, ahLeft, QStringLiteral("名稱"), 10);
    QMdiSubWindow* listWindow = mdi.addSubWindow(list);
    listWindow->setGeometry(0, 0, 400, 200);
    auto* record = new QWidget;
    TevLayOutControl* lc = TevLayOutControl::CreateByOwner(record);
    lc->DataSource = r.source;
    TevDBDateEdit* date = lc->Group()->NewDBDateEdit(avTop, ahLeft, r.day);
    lc->Group()->NewTextEdit(avTop, ahLeft, QStringLiteral("後"), 10);
    QMdiSubWindow* recordWindow = mdi.addSubWindow(record);
    recordWindow->setGeometry(450, 0, 500, 300);
    mdi.show();
    mdi.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mdi));
    mdi.setActiveSubWindow(recordWindow);

    clickInto(date, false);
    ASSERT_EQ(QApplication::focusWidget(), date);
    TypeKeys(QStringLiteral("2026/1"));
    clickInto(name, false);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), name) << "the other window has the focus";
    EXPECT_EQ(mdi.activeSubWindow(), listWindow);
    EXPECT_EQ(date->text(), QStringLiteral("2026/1"));
    EXPECT_TRUE(r.day->IsNull());
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();

    clickInto(date, true);
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), date);
    EXPECT_EQ(mdi.activeSubWindow(), recordWindow);
    EXPECT_EQ(date->text(), QStringLiteral("2026/1"));
    TypeKeys(QStringLiteral("2/3"));
    PressKey(Qt::Key_Tab);
    EXPECT_EQ(r.day->Text(), QStringLiteral("2026/12/03"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

// A mouse wheel turned over a list of the window (a list takes the focus from a wheel) while a
// date is half typed: the focus stays, the wheel changes no value, nothing is said.
TEST(Typing, AWheelTurnedOverAnotherControlLeavesAHalfTypedTextAlone)
{
    ShownMessages messages;
    Record r;
    Screen s(r.source);
    TevDBDateEdit* date = s.group->NewDBDateEdit(avTop, ahLeft, r.day);
    QWidget* sex = kind("fixed combo").make(s.group, r);
    s.show();
    ASSERT_EQ(sex->focusPolicy() & Qt::WheelFocus, Qt::WheelFocus) << "the list takes the focus from a wheel";
    clickInto(date, false);
    TypeKeys(QStringLiteral("2026/1"));
    const QPoint at = sex->rect().center();
    QWheelEvent wheel(at, sex->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);  // as the window system sends it
    QApplication::instance()->notify(sex, &wheel);
    QCoreApplication::processEvents();
    EXPECT_TRUE(keptAsTyped(date, QStringLiteral("2026/1"), 6));
    EXPECT_TRUE(r.sex->IsNull());
    EXPECT_TRUE(r.day->IsNull());
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();

    // A click on it is refused as any other.
    clickInto(sex, false);
    QCoreApplication::processEvents();
    EXPECT_TRUE(keptAsTyped(date, QStringLiteral("2026/1"), 6));
    EXPECT_EQ(messages, QStringList{QStringLiteral("「2026/1」不是正確的日期，請依 yyyy/mm/dd 輸入")});
}

// The reason shown in a message box as the program shows it (through the modal seam, the box
// shown and taking the focus): it comes once, after the click, and when the box is closed the
// focus is back in the editor with the text as typed, the field unchanged; finished there, the
// date is taken.
TEST(Typing, ARefusalShownInABoxThatTakesTheFocusComesOnceAndTheFocusComesBack)
{
    for (Leave leave : {Leave::Tab, Leave::Click}) {
        SCOPED_TRACE(leaveName(leave));
        ModalScript script;
        Record r;
        r.ds.Edit();
        r.day->setText(QStringLiteral("2024/03/05"));
        r.ds.Post();
        Screen s(r.source);
        TevDBDateEdit* date = s.group->NewDBDateEdit(avTop, ahLeft, r.day);
        s.show();
        clickInto(date, true);
        TypeKeys(QStringLiteral("\b\b\b\b\b"));  // "2024/"
        const int caret = date->cursorPosition();
        bool boxHadTheFocus = false;
        ModalAnswers::setNextAnswer([&](QDialog& box) {
            boxHadTheFocus = box.isActiveWindow() && inside(QApplication::focusWidget(), &box);
            box.done(QMessageBox::Ok);
        });
        if (leave == Leave::Click)
            clickInto(s.after, false);
        else
            QTest::keyClick(date, Qt::Key_Tab);
        QCoreApplication::processEvents();  // the box shows, takes the focus and is closed
        s.host->activateWindow();           // as the window system gives the window back its turn
        ASSERT_TRUE(QTest::qWaitForWindowActive(s.host.get()));
        QCoreApplication::processEvents();
        EXPECT_TRUE(boxHadTheFocus);
        EXPECT_TRUE(keptAsTyped(date, QStringLiteral("2024/"), caret));
        EXPECT_EQ(r.day->Text(), QStringLiteral("2024/03/05"));
        QStringList messages;
        for (const ModalAnswers::Asked& asked : ModalAnswers::asked())
            messages << asked.text;
        EXPECT_EQ(messages, QStringList{QStringLiteral("「2024/」不是正確的日期，請依 yyyy/mm/dd 輸入")});

        TypeKeys(QStringLiteral("12/24"));
        PressKey(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), s.after);
        EXPECT_EQ(r.day->Text(), QStringLiteral("2024/12/24"));
        EXPECT_EQ(ModalAnswers::asked().size(), 1);
        EXPECT_TRUE(ModalAnswers::failures().isEmpty()) << ModalAnswers::failures().join(u'\n').toStdString();
    }
}

// The reason is told once for each leaving it refuses (one Tab, or one click with its press and
// release): again when the same half-typed text is left once more, and again when the editor,
// finished or emptied in between, is left half typed another time.
TEST(Typing, EveryRefusedLeavingOfAHalfTypedTextTellsTheReasonOnce)
{
    for (Leave leave : {Leave::Tab, Leave::Click}) {
        SCOPED_TRACE(leaveName(leave));
        ShownMessages messages;
        Record r;
        Screen s(r.source);
        TevDBDateEdit* date = s.group->NewDBDateEdit(avTop, ahLeft, r.day);
        s.show();
        const auto leaveIt = [&] {
            if (leave == Leave::Click)
                clickInto(s.after, false);
            else
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCoreApplication::processEvents();  // a refusal is told once the key or click is over
        };
        const auto refusal = [](const char* typed) {
            return QStringLiteral("「%1」不是正確的日期，請依 yyyy/mm/dd 輸入").arg(QString::fromUtf8(typed));
        };

        clickInto(date, false);
        TypeKeys(QStringLiteral("2026/1"));
        leaveIt();
        EXPECT_EQ(messages, QStringList{refusal("2026/1")});
        leaveIt();
        EXPECT_EQ(messages, QStringList({refusal("2026/1"), refusal("2026/1")}))
            << "the same text left again";
        ASSERT_EQ(QApplication::focusWidget(), date);

        // Finished and left, then half typed again.
        TypeKeys(QStringLiteral("2/3"));
        PressKey(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), s.after);
        EXPECT_EQ(r.day->Text(), QStringLiteral("2026/12/03"));
        clickInto(date, true);
        TypeKeys(QStringLiteral("\b\b\b"));
        messages.clear();
        leaveIt();
        EXPECT_EQ(messages, QStringList{refusal("2026/12")}) << "left half typed a second time";
        EXPECT_TRUE(keptAsTyped(date, QStringLiteral("2026/12"), 7));

        // Emptied and left without a word, then half typed again.
        TypeKeys(QStringLiteral("\b\b\b\b\b\b\b"));
        ASSERT_TRUE(date->text().isEmpty());
        messages.clear();
        PressKey(Qt::Key_Tab);
        EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
        ASSERT_EQ(QApplication::focusWidget(), s.after);
        clickInto(date, false);
        TypeKeys(QStringLiteral("2027/"));
        leaveIt();
        EXPECT_EQ(messages, QStringList{refusal("2027/")}) << "left half typed a third time";
        EXPECT_TRUE(ModalAnswers::failures().isEmpty()) << ModalAnswers::failures().join(u'\n').toStdString();
    }
}

// A grid cell is typed into as a person does: the cell chosen, the keys typed (the first starts
// the cell's editor, all of the old value replaced; no keys: the editor opened with F2), Enter (or
// Tab, Shift+Tab) to leave it.
TEST(Typing, GridCellsGiveTheFieldWhatWasTyped)
{
    struct GridCase {
        const char* field;
        const char* filled;  // nullptr: empty
        const char* keys;
        const char* expected;
        const char* refusal = nullptr;  // the text stays in the open editor, the field keeps its value
        Qt::Key leave = Qt::Key_Return;
    } cases[] = {
        {"TEXT", "舊名稱", "abc", "abc"},
        {"NUM", "12", "345", "345"},
        {"NUM", nullptr, "1001", "1001"},
        {"AMOUNT", "12.5", "8650.255", "8650.255"},
        {"AMOUNT", nullptr, "0.125", "0.125"},
        {"PRICE", "4.25", "1234.5", "1234.50"},
        {"DAY", "2024/03/05", "2026/12/01", "2026/12/01"},
        {"DAY", nullptr, "2026/12/01", "2026/12/01"},
        {"STAMP", "2024/03/05 10:00:00", "2026/12/01 09:30", "2026/12/01 09:30:00"},
        {"DAY", nullptr, "20261201", "2026/12/01"},
        {"AMOUNT", nullptr, "1.2.3", "1.23"},  // the second point is refused as it is typed
        {"NUM", "12", "-", "12", "「-」不是正確的數字"},
        {"DAY", "2024/03/05", "2026/13/01", "2024/03/05",
         "「2026/13/01」不是正確的日期，請依 yyyy/mm/dd 輸入"},
        {"DAY", nullptr, "2099/12/31", "2099/12/31"},  // the last day of the range
        // A date with its time shown without the hour keeps the time when its cell is left
        // untouched; its cell, a cell shown with the hour and a time stamp's take a typed time.
        {"VISIT", "2024/03/05 10:00:00", "", "2024/03/05 10:00:00"},
        {"VISIT", "2024/03/05 10:00:00", "", "2024/03/05 10:00:00", nullptr, Qt::Key_Tab},
        {"VISIT", "2024/03/05 10:00:00", "2026/12/01 09:30", "2026/12/01 09:30:00"},
        {"MEETING", nullptr, "2026/12/01 09:30", "2026/12/01 09:30:00"},
        {"STAMP", nullptr, "2026/12/01 09:30", "2026/12/01 09:30:00"},
        // Half a number or a date, left with Tab or Shift+Tab as with Enter.
        {"NUM", "12", "-", "12", "「-」不是正確的數字", Qt::Key_Tab},
        {"AMOUNT", "12.5", "-", "12.5", "「-」不是正確的數字", Qt::Key_Backtab},
        {"DAY", "2024/03/05", "2026/13", "2024/03/05", "「2026/13」不是正確的日期，請依 yyyy/mm/dd 輸入",
         Qt::Key_Tab},
        {"DAY", "2024/03/05", "2026/13", "2024/03/05", "「2026/13」不是正確的日期，請依 yyyy/mm/dd 輸入",
         Qt::Key_Backtab},
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.field << (c.filled ? " filled" : " empty") << " typing \""
                                        << c.keys << "\" left with key " << c.leave);
        ShownMessages messages;
        Record r;
        data::Field* field = r.ds.FieldByName(QString::fromUtf8(c.field));
        if (c.filled) {
            r.ds.Edit();
            field->setText(QString::fromUtf8(c.filled));
            r.ds.Post();
        }
        TevGrid grid;
        TevRecordGridEdit* view = grid.NewRecordEdit(r.source);
        grid.resize(1400, 300);
        grid.show();
        grid.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
        int column = -1;
        for (size_t i = 0; i < view->Columns().size(); ++i)
            if (view->Columns()[i]->Field() == field)
                column = static_cast<int>(i);
        ASSERT_GE(column, 0);
        const QModelIndex cell = view->Model()->index(view->Model()->rowCount() - 1, column);
        view->setFocus();
        view->setCurrentIndex(cell);
        if (*c.keys)
            TypeKeys(QString::fromUtf8(c.keys));
        else
            QTest::keyClick(view, Qt::Key_F2);
        ASSERT_TRUE(qobject_cast<QLineEdit*>(QApplication::focusWidget())) << "the cell's editor is open";
        QTest::keyClick(QApplication::focusWidget(), c.leave,
                        c.leave == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QApplication::processEvents();  // the editor's value goes to the cell after the key
        if (c.refusal) {
            EXPECT_EQ(messages.join(u'\n').toStdString(), c.refusal);
            auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            ASSERT_TRUE(editor) << "the cell's editor stays open";
            EXPECT_EQ(editor->text().toStdString(), c.keys);
            QTest::keyClick(editor, Qt::Key_Escape);
        } else {
            EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
        }
        if (r.ds.State() != data::DataSetState::Browse)
            r.ds.Post();
        EXPECT_EQ(field->Text().toStdString(), c.expected);
    }
}

namespace {

// The record's text in a shown record grid, its cell's editor opened by typing the keys into it.
struct TextCellTyped {
    Record r;
    TevGrid grid;
    QLineEdit* editor = nullptr;

    explicit TextCellTyped(const QString& keys)
    {
        TevRecordGridEdit* view = grid.NewRecordEdit(r.source);
        grid.resize(1400, 300);
        grid.show();
        grid.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&grid));
        int column = -1;
        for (size_t i = 0; i < view->Columns().size(); ++i)
            if (view->Columns()[i]->Field() == r.text)
                column = static_cast<int>(i);
        EXPECT_GE(column, 0);
        view->setFocus();
        view->setCurrentIndex(view->Model()->index(0, column));
        TypeKeys(keys);
        editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    }
    // What the text field holds once Enter has closed the editor.
    std::string entered()
    {
        PressKey(Qt::Key_Return);
        QApplication::processEvents();
        if (r.ds.State() != data::DataSetState::Browse)
            r.ds.Post();
        return r.text->Text().toStdString();
    }
};

}  // namespace

// A paste into a grid cell's editor keeps as much of its head as the cell's narrow text field
// holds, as in a data-aware editor: the cell typed into, the clipboard pasted with Ctrl+V, Enter.
TEST(Typing, APasteIntoAGridCellKeepsAsMuchAsTheFieldHolds)
{
    const struct {
        const char* keys;
        QString pasted;
        const char* expected;  // the field holds 10 bytes
    } cases[] = {
        {"ab", QStringLiteral("0123456789").repeated(20), "ab01234567"},
        {"a", QStringLiteral("消防安全設備檢修申報").repeated(500), "a消防安全"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        TextCellTyped cell(QString::fromUtf8(c.keys));
        ASSERT_TRUE(cell.editor) << "the cell's editor is open";
        QGuiApplication::clipboard()->setText(c.pasted);
        PressKey(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(cell.editor->text().toStdString(), c.expected);
        EXPECT_EQ(cell.entered(), c.expected);
    }
}

// Ctrl+Z in a grid cell's editor takes back a paste cut to the cell's field, and only the paste:
// what was typed before it stays, and the field takes it.
TEST(Typing, CtrlZInAGridCellTakesBackAPasteThatWasCut)
{
    TextCellTyped cell(QStringLiteral("ab"));
    ASSERT_TRUE(cell.editor) << "the cell's editor is open";
    QGuiApplication::clipboard()->setText(QStringLiteral("0123456789").repeated(20));
    PressKey(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(cell.editor->text(), QStringLiteral("ab01234567"));
    PressKey(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(cell.editor->text(), QStringLiteral("ab"));
    EXPECT_EQ(cell.entered(), "ab");
}

namespace {

// Floors as a case frame lists them: the level, its height and area, the day it was built and
// its kind (from a fixed list).
struct FloorRecords {
    data::ClientDataSet ds;
    data::Field* level;
    data::Field* height;
    data::Field* area;
    data::Field* day;
    data::Field* kind;
    data::DataSource* source;

    // levelIsKey: no two floors of the same level (the dataset refuses a second one as it posts).
    explicit FloorRecords(bool levelIsKey = false)
    {
        level = ds.CreateField(QStringLiteral("BLEVEL"), FieldType::String);
        level->setSize(10);
        level->setDisplayWidth(10);
        if (levelIsKey)
            level->setProviderFlags(data::kKeyProviderFlags);
        height = ds.CreateField(QStringLiteral("HEIGHT"), FieldType::Bcd);
        height->setPrecision(6);
        height->setSize(2);
        area = ds.CreateField(QStringLiteral("AREA"), FieldType::Bcd);
        area->setPrecision(12);
        area->setSize(3);
        day = ds.CreateField(QStringLiteral("BUILT"), FieldType::DateTime);
        kind = ds.CreateField(QStringLiteral("PROPERTY"), FieldType::String);
        kind->setSize(20);
        ds.CreateDataSet();
        for (const char* name : {"B1F", "01F"}) {
            ds.Append();
            level->setAsString(QString::fromLatin1(name));
            ds.Post();
        }
        ds.MergeChangeLog();
        ds.First();
        source = ds.NewDataSource();
    }
};

// The main window's MDI area with two windows: one with a date box (a list's search panel, opened
// first) and, active, one with an insert grid of the floors (or an append grid, without the
// new-item row), their kinds chosen from a list, and a "新增" button that appends a floor as a
// window's button does. A Tab that got out of the grid would land in the date box.
struct GridWindows {
    ui::ComboBoxProperties kinds;
    QMdiArea mdi;
    QMdiSubWindow* other;
    QMdiSubWindow* gridWindow;
    TevDateEdit* otherDate;
    TevBaseGridView* view;
    TevButton* add;

    explicit GridWindows(data::DataSource* source, bool newItemRow = true)
    {
        mdi.resize(1000, 500);
        auto* panel = new QWidget;
        TevLayOutControl* lc = TevLayOutControl::CreateByOwner(panel);
        otherDate = lc->Group()->NewDateEdit(avTop, ahLeft, QStringLiteral("日期"));
        other = mdi.addSubWindow(panel);
        other->resize(300, 200);
        auto* host = new QWidget;
        TevLayOutControl* gridLc = TevLayOutControl::CreateByOwner(host);
        gridLc->DataSource = source;
        data::ClientDataSet* floors = source->DataSet();
        add = gridLc->ButtonGroup()->NewButton(
            gridLc->NewAction(
                QStringLiteral("新增"), [floors] { floors->Append(); }, nullptr),
            ahLeft, avTop);
        TevGrid* grid = gridLc->Group()->NewGrid(avClient, ahClient);
        view = newItemRow ? static_cast<TevBaseGridView*>(grid->NewRecordInsert(source))
                          : grid->NewRecordAppend(source);
        kinds.items = QStringList{QString(), QStringLiteral("一般"), QStringLiteral("地下層")};
        kinds.fixedList = true;
        SetColumnComboEditor(view, source->DataSet()->FieldByName(QStringLiteral("PROPERTY")), &kinds);
        gridWindow = mdi.addSubWindow(host);
        gridWindow->setGeometry(150, 50, 800, 400);
        mdi.show();
        mdi.setActiveSubWindow(gridWindow);
    }
    int column(const data::Field* field) const
    {
        for (size_t i = 0; i < view->Columns().size(); ++i)
            if (view->Columns()[i]->Field() == field)
                return static_cast<int>(i);
        return -1;
    }
    void click(int row, int column)
    {
        const QRect cell = view->visualRect(view->Model()->index(row, column));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }
    // The floor a test types into: the row given, scrolled to (as the hint asks) and clicked in the
    // column given, or for a row of -1 a floor begun with "新增" (the grid's last row). Its row.
    int startFloor(int row, int column, QAbstractItemView::ScrollHint hint = QAbstractItemView::EnsureVisible)
    {
        if (row < 0) {
            QTest::mouseClick(add, Qt::LeftButton);
            QCoreApplication::sendPostedEvents();
            return view->Model()->rowCount() - 1;
        }
        view->scrollTo(view->Model()->index(row, column), hint);
        click(row, column);
        return row;
    }
    // The current cell is the one given, its editor has the focus (or the view has it when the cell
    // is not being edited) and the focus is in the grid's window.
    testing::AssertionResult at(int row, int column, bool editing = true) const
    {
        const QModelIndex current = view->currentIndex();
        if (current.row() != row || current.column() != column)
            return testing::AssertionFailure() << "the current cell is " << current.row() << ","
                                               << current.column() << ", not " << row << "," << column;
        QWidget* focused = QApplication::focusWidget();
        if (mdi.activeSubWindow() != gridWindow || !focused || !gridWindow->isAncestorOf(focused))
            return testing::AssertionFailure() << "the focus left the grid's window for "
                                               << (focused ? focused->metaObject()->className() : "nothing");
        const bool editorFocused = (qobject_cast<QLineEdit*>(focused) || qobject_cast<QComboBox*>(focused)) &&
                                   focused->isVisible() && view->isAncestorOf(focused);
        if (editing != editorFocused)
            return testing::AssertionFailure()
                   << (editing ? "no cell editor has the focus" : "an editor is open");
        return testing::AssertionSuccess();
    }
};

// A floor typed in one of the two grids of GridWindows, for a table of cases.
struct FloorTyped {
    const char* name;
    bool newItemRow;  // the insert grid (else the append grid)
    int row;          // the row typed into (-1: a floor begun with "新增")
};

}  // namespace

// The issue's floor typed into the new-item row: Tab and Shift+Tab go from cell to cell of the
// new row as of any other, what is typed lands in the field of its column, and the focus stays in
// the grid's window.
TEST(Typing, TabAndShiftTabGoFromCellToCellOfAGridsNewRow)
{
    QtWarnings warnings;
    ShownMessages messages;
    FloorRecords r;
    GridWindows w(r.source);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.mdi));
    QAbstractItemModelTester tester(w.view->Model(), QAbstractItemModelTester::FailureReportingMode::Warning);
    const int level = w.column(r.level), height = w.column(r.height), area = w.column(r.area),
              built = w.column(r.day);
    ASSERT_EQ(w.view->Model()->rowCount(), 3);

    w.click(0, level);  // the "*" row
    ASSERT_TRUE(w.at(0, level, false));
    TypeKeys(QStringLiteral("04F"));
    PressKey(Qt::Key_Tab);
    ASSERT_TRUE(w.at(0, height));
    EXPECT_EQ(r.ds.State(), data::DataSetState::Insert);
    EXPECT_EQ(r.level->AsString(), QStringLiteral("04F"));
    TypeKeys(QStringLiteral("3.5"));
    PressKey(Qt::Key_Tab);
    ASSERT_TRUE(w.at(0, area));
    TypeKeys(QStringLiteral("120.5"));
    PressKey(Qt::Key_Backtab);
    ASSERT_TRUE(w.at(0, height));
    TypeKeys(QStringLiteral("4.2"));  // over the height typed before
    PressKey(Qt::Key_Backtab);
    ASSERT_TRUE(w.at(0, level));
    TypeKeys(QStringLiteral("05F"));
    PressKey(Qt::Key_Tab);
    ASSERT_TRUE(w.at(0, height));
    PressKey(Qt::Key_Tab);
    ASSERT_TRUE(w.at(0, area));
    PressKey(Qt::Key_Tab);
    ASSERT_TRUE(w.at(0, built));
    TypeKeys(QStringLiteral("2026/12/24"));
    PressKey(Qt::Key_Tab);
    ASSERT_TRUE(w.at(0, w.column(r.kind))) << "the kind's list";
    TypeKeys(QStringLiteral("地"));  // the entry that starts so
    EXPECT_EQ(r.ds.RecordCount(), 2) << "the new floor is still being typed";
    EXPECT_EQ(r.level->AsString(), QStringLiteral("05F"));
    EXPECT_EQ(r.height->Text(), QStringLiteral("4.20"));
    EXPECT_EQ(r.area->Text(), QStringLiteral("120.500"));

    // Tab from the last cell posts the new floor, which shows among the floors, and leaves the
    // new-item row current again, empty, its first cell's editor open for the next floor.
    PressKey(Qt::Key_Tab);
    ASSERT_TRUE(w.at(0, level));
    EXPECT_EQ(r.ds.State(), data::DataSetState::Browse);
    EXPECT_EQ(r.ds.RecordCount(), 3);
    EXPECT_EQ(w.view->Model()->rowCount(), 4);
    EXPECT_EQ(w.view->Model()->index(3, level).data().toString(), QStringLiteral("05F"));
    EXPECT_EQ(w.view->Model()->index(0, level).data().toString(), QString());
    auto* next = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->text().isEmpty());
    EXPECT_EQ(r.level->AsString(), QStringLiteral("05F")) << "the dataset is on the floor just posted";
    EXPECT_EQ(r.ds.TextAt(0, r.level), QStringLiteral("B1F"));
    ASSERT_TRUE(r.ds.Locate(QStringLiteral("BLEVEL"), QStringLiteral("05F")));
    EXPECT_EQ(r.height->Text(), QStringLiteral("4.20"));
    EXPECT_EQ(r.area->Text(), QStringLiteral("120.500"));
    EXPECT_EQ(r.day->Text(), QStringLiteral("2026/12/24"));
    EXPECT_EQ(r.kind->AsString(), QStringLiteral("地下層"));

    EXPECT_TRUE(w.otherDate->text().isEmpty()) << "nothing typed went to the other window";
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    EXPECT_TRUE(warnings.text().isEmpty()) << warnings.text().toStdString();
}

// Tab from the last cell of a row goes to the first of the next, Shift+Tab from the first to the
// last of the one before, the new-item row among them: the record left is posted, the typing
// goes on in the record of the cell reached, and at either end of the grid Tab goes round.
// A floor passed through with Tab and Enter, nothing typed, is not changed: no record is edited,
// none begun in the new-item row, and nothing waits to be saved.
TEST(Typing, CellsPassedThroughWithoutTypingChangeNothing)
{
    QtWarnings warnings;
    FloorRecords r;
    r.ds.Edit();
    r.height->setAsString(QStringLiteral("3.2"));
    r.day->setAsString(QStringLiteral("2020/05/01 08:30:00"));
    r.ds.Post();
    r.ds.MergeChangeLog();
    GridWindows w(r.source);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.mdi));
    const int level = w.column(r.level), last = w.column(r.kind);
    w.click(1, level);     // B1F
    PressKey(Qt::Key_F2);  // its editor open: the next cells' editors open as Tab comes to them
    for (int i = level; i < last; ++i)
        PressKey(i % 2 ? Qt::Key_Tab : Qt::Key_Return);
    const auto cell = [&w] {
        return std::make_pair(w.view->currentIndex().row(), w.view->currentIndex().column());
    };
    ASSERT_EQ(cell(), std::make_pair(1, last));
    PressKey(Qt::Key_Tab);  // on to 01F
    ASSERT_EQ(cell(), std::make_pair(2, level));
    PressKey(Qt::Key_Backtab);
    PressKey(Qt::Key_Backtab);
    EXPECT_EQ(r.ds.State(), data::DataSetState::Browse);
    EXPECT_EQ(r.ds.ChangeCount(), 0);
    EXPECT_EQ(r.ds.RecordCount(), 2);
    EXPECT_EQ(r.day->Text(), QStringLiteral("2020/05/01 08:30:00"));
    EXPECT_TRUE(warnings.text().isEmpty()) << warnings.text().toStdString();
}

TEST(Typing, TabAndShiftTabGoFromRowToRowOfAGridWithItsNewRow)
{
    QtWarnings warnings;
    ShownMessages messages;
    FloorRecords r;
    GridWindows w(r.source);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.mdi));
    QAbstractItemModelTester tester(w.view->Model(), QAbstractItemModelTester::FailureReportingMode::Warning);
    const int level = w.column(r.level), height = w.column(r.height), built = w.column(r.day),
              last = w.column(r.kind);
    auto levelAt = [&](int row) { return w.view->Model()->index(row, level).data().toString(); };
    auto keys = [](Qt::Key key, int times) {
        for (int i = 0; i < times; ++i)
            PressKey(key);
    };

    w.click(1, built);  // B1F
    TypeKeys(QStringLiteral("2020/05/01"));
    keys(Qt::Key_Tab, 2);
    ASSERT_TRUE(w.at(2, level));  // 01F, its editor open
    EXPECT_EQ(r.ds.State(), data::DataSetState::Browse) << "B1F was posted";
    EXPECT_EQ(r.level->AsString(), QStringLiteral("01F"));
    TypeKeys(QStringLiteral("02F"));
    PressKey(Qt::Key_Backtab);
    ASSERT_TRUE(w.at(1, last));
    EXPECT_EQ(levelAt(2), QStringLiteral("02F"));
    EXPECT_EQ(r.level->AsString(), QStringLiteral("B1F"));
    EXPECT_EQ(r.day->Text(), QStringLiteral("2020/05/01"));
    keys(Qt::Key_Backtab, last - level);
    ASSERT_TRUE(w.at(1, level));

    // Up into the new-item row's last cell, a floor started there from its end.
    PressKey(Qt::Key_Backtab);
    ASSERT_TRUE(w.at(0, last));
    TypeKeys(QStringLiteral("一"));
    PressKey(Qt::Key_Backtab);
    ASSERT_TRUE(w.at(0, built));
    TypeKeys(QStringLiteral("2026/12/24"));
    keys(Qt::Key_Backtab, 2);
    ASSERT_TRUE(w.at(0, height));
    TypeKeys(QStringLiteral("3"));
    PressKey(Qt::Key_Backtab);
    ASSERT_TRUE(w.at(0, level));
    TypeKeys(QStringLiteral("RF"));
    EXPECT_EQ(r.ds.State(), data::DataSetState::Insert);
    // Shift+Tab from the grid's first cell goes round to its last: the new floor is posted and
    // shows there, below the others, its last cell current with no editor open.
    PressKey(Qt::Key_Backtab);
    ASSERT_TRUE(w.at(3, last, false));
    EXPECT_EQ(levelAt(3), QStringLiteral("RF"));
    EXPECT_EQ(r.ds.RecordCount(), 3);
    EXPECT_EQ(r.level->AsString(), QStringLiteral("RF"));
    const int rf = w.view->Model()->recordIndex(3);
    EXPECT_EQ(r.ds.TextAt(rf, r.height), QStringLiteral("3.00"));
    EXPECT_EQ(r.ds.TextAt(rf, r.day), QStringLiteral("2026/12/24"));
    EXPECT_EQ(r.ds.TextAt(rf, r.kind), QStringLiteral("一般"));
    // Tab from the grid's last cell's editor goes round to the new-item row.
    PressKey(Qt::Key_F2);
    ASSERT_TRUE(w.at(3, last));
    PressKey(Qt::Key_Tab);
    ASSERT_TRUE(w.at(0, level));
    EXPECT_EQ(r.ds.State(), data::DataSetState::Browse) << "no floor is started before something is typed";

    EXPECT_EQ(QStringList({levelAt(1), levelAt(2), levelAt(3)}), QStringList({"B1F", "02F", "RF"}));
    EXPECT_TRUE(w.otherDate->text().isEmpty());
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    EXPECT_TRUE(warnings.text().isEmpty()) << warnings.text().toStdString();
}

// In a grid sorted from its header a posted record takes its place in the order: a new floor
// shows where it sorts, a floor renamed moves, and Tab goes on in the record it came to.
TEST(Typing, TabGoesOnWhereTheRecordsOfASortedGridTakeTheirPlaces)
{
    QtWarnings warnings;
    FloorRecords r;
    GridWindows w(r.source);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.mdi));
    QAbstractItemModelTester tester(w.view->Model(), QAbstractItemModelTester::FailureReportingMode::Warning);
    const int level = w.column(r.level), last = w.column(r.kind);
    auto levels = [&] {
        QStringList texts;
        for (int row = 1; row < w.view->Model()->rowCount(); ++row)
            texts << w.view->Model()->index(row, level).data().toString();
        return texts;
    };
    w.view->SortByColumn(level, Qt::AscendingOrder);
    ASSERT_EQ(levels(), QStringList({"01F", "B1F"}));

    w.click(0, level);
    TypeKeys(QStringLiteral("05F"));
    for (int cell = level; cell < last; ++cell)
        PressKey(Qt::Key_Tab);
    ASSERT_TRUE(w.at(0, last));
    PressKey(Qt::Key_Tab);  // posted: 05F sorts between 01F and B1F
    ASSERT_TRUE(w.at(0, level)) << "the new-item row again, for the next floor";
    EXPECT_EQ(levels(), QStringList({"01F", "05F", "B1F"}));
    EXPECT_EQ(r.level->AsString(), QStringLiteral("05F"));

    PressKey(Qt::Key_Escape);  // out of the new-item row's editor
    PressKey(Qt::Key_Down);
    ASSERT_TRUE(w.at(1, level, false));
    EXPECT_EQ(r.level->AsString(), QStringLiteral("01F"));
    TypeKeys(QStringLiteral("C1F"));  // 01F renamed: it sorts last once posted
    for (int cell = level; cell < last; ++cell)
        PressKey(Qt::Key_Tab);
    ASSERT_TRUE(w.at(1, last));
    PressKey(Qt::Key_Tab);
    ASSERT_TRUE(w.at(1, level)) << "the cell reached is 05F's, in the row it moved up to";
    EXPECT_EQ(levels(), QStringList({"05F", "B1F", "C1F"}));
    EXPECT_EQ(r.level->AsString(), QStringLiteral("05F"));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->text(), QStringLiteral("05F"));
    EXPECT_TRUE(warnings.text().isEmpty()) << warnings.text().toStdString();
}

// A grid's cell in an editing dialog whose confirm step posts the record, 確認 clicked with the
// mouse while the cell's editor is open: what it holds goes into the cell first; a text that is
// no value is refused there with the dialog open and the text in the editor.
TEST(Typing, AConfirmClickedWhileAGridCellIsTypedIntoTakesTheCellOrRefusesIt)
{
    struct CellCase {
        const char* keys;
        const char* expected;           // the field's text afterwards
        const char* refusal = nullptr;  // the dialog stays open with the text in the editor
    } cases[] = {
        {"2026/12/01", "2026/12/01"},
        {"20261201", "2026/12/01"},
        {"2026/13/01", "", "「2026/13/01」不是正確的日期，請依 yyyy/mm/dd 輸入"},
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.keys);
        ModalScript script;
        Record r;
        auto dialog = TEvCustomDialog::Create<TAskConfirmDialog>();
        TevRecordGridEdit* view =
            dialog->lcDialog->Group()->NewGrid(avClient, ahClient)->NewRecordEdit(r.source);
        dialog->OnFinish = [&r] {
            if (r.ds.State() != data::DataSetState::Browse)
                r.ds.Post();
        };
        int column = -1;
        for (size_t i = 0; i < view->Columns().size(); ++i)
            if (view->Columns()[i]->Field() == r.day)
                column = static_cast<int>(i);
        ASSERT_GE(column, 0);
        ModalAnswers::setNextAnswer([&](QDialog& d) {
            view->setFocus();
            view->setCurrentIndex(view->Model()->index(0, column));
            TypeKeys(QString::fromUtf8(c.keys));
            if (c.refusal)
                ModalAnswers::setNextAnswer(QMessageBox::Ok);
            TevButton* confirm = static_cast<TAskConfirmDialog&>(d).FinishButton();
            QTest::mouseClick(confirm, Qt::LeftButton, Qt::NoModifier, confirm->rect().center());
            if (!c.refusal) {
                EXPECT_FALSE(d.isVisible()) << "確認 closes the dialog";
                return;
            }
            EXPECT_TRUE(d.isVisible()) << "the dialog stays open";
            auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            ASSERT_TRUE(editor) << "the cell's editor stays open with the focus";
            EXPECT_EQ(editor->text().toStdString(), c.keys);
            d.reject();
        });
        EXPECT_EQ(dialog->Execute(), c.refusal == nullptr);
        QStringList messages;
        for (const ModalAnswers::Asked& asked : ModalAnswers::asked())
            if (asked.kind == u"message")
                messages << asked.text;
        EXPECT_EQ(messages.join(u'\n').toStdString(), c.refusal ? c.refusal : "");
        EXPECT_EQ(r.day->Text().toStdString(), c.expected);
        EXPECT_TRUE(ModalAnswers::failures().isEmpty()) << ModalAnswers::failures().join(u'\n').toStdString();
    }
}

namespace {

// The record of the floors whose field shows the text (-1: none).
int FloorWith(const FloorRecords& r, const data::Field* field, const QString& text)
{
    for (int i = 0; i < r.ds.RecordCount(); ++i)
        if (r.ds.TextAt(i, field) == text)
            return i;
    return -1;
}

}  // namespace

// A floor begun with the Insert key in the grid or with the window's "新增" button takes the current
// cell to its first cell a person types into, the focus in the grid: the keys typed land there,
// Enter goes on to the next cell, and Tab off the row posts the floor.
TEST(Typing, ANewRecordBegunWithTheInsertKeyOrAButtonIsTypedFromItsFirstCell)
{
    const struct {
        const char* name;
        bool newItemRow;     // the insert grid (else the append grid)
        bool byButton;       // "新增" clicked (else the Insert key in the grid)
        bool levelReadOnly;  // the level shown read-only: the height is the first cell typed into
    } cases[] = {
        {"Insert key, insert grid: in the new-item row", true, false, false},
        {"新增, insert grid: below the floors", true, true, false},
        {"Insert key, append grid", false, false, false},
        {"新增, append grid", false, true, false},
        {"Insert key, insert grid, level read-only", true, false, true},
        {"新增, append grid, level read-only", false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QtWarnings warnings;
        ShownMessages messages;
        FloorRecords r;
        GridWindows w(r.source, c.newItemRow);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w.mdi));
        QAbstractItemModelTester tester(w.view->Model(),
                                        QAbstractItemModelTester::FailureReportingMode::Warning);
        if (c.levelReadOnly)
            w.view->ColumnReadOnly(r.level);
        const int level = w.column(r.level), height = w.column(r.height), area = w.column(r.area),
                  built = w.column(r.day);
        const int first = c.levelReadOnly ? height : level, next = c.levelReadOnly ? area : height;
        const int b1f = c.newItemRow ? 1 : 0;

        w.click(b1f, built);
        ASSERT_TRUE(w.at(b1f, built, false));
        if (c.byButton) {
            QTest::mouseClick(w.add, Qt::LeftButton);
            QCoreApplication::sendPostedEvents();
        } else {
            PressKey(Qt::Key_Insert);
        }
        ASSERT_EQ(r.ds.State(), data::DataSetState::Insert);
        const int row = c.newItemRow && !c.byButton ? 0 : w.view->Model()->rowCount() - 1;
        ASSERT_TRUE(w.at(row, first, false)) << "the new floor's first cell";
        EXPECT_EQ(QApplication::focusWidget(), w.view) << "the grid ready to type";
        const QString firstText = c.levelReadOnly ? QStringLiteral("3.5") : QStringLiteral("04F");
        const QString nextText = c.levelReadOnly ? QStringLiteral("120.5") : QStringLiteral("3.5");
        TypeKeys(firstText);
        ASSERT_TRUE(w.at(row, first));
        PressKey(Qt::Key_Return);
        ASSERT_TRUE(w.at(row, next));
        TypeKeys(nextText);
        EXPECT_EQ(r.ds.State(), data::DataSetState::Insert);
        for (int cells = w.view->Model()->columnCount();
             r.ds.State() != data::DataSetState::Browse && w.view->currentIndex().row() == row && cells > 0;
             --cells)
            PressKey(Qt::Key_Tab);
        EXPECT_EQ(r.ds.State(), data::DataSetState::Browse);
        if (row == 0) {
            EXPECT_TRUE(w.at(0, first)) << "Tab off the new-item row's last cell: the new-item row again";
        } else {
            EXPECT_NE(w.view->currentIndex().row(), row) << "Tab left the new floor's row";
        }
        ASSERT_EQ(r.ds.RecordCount(), 3);
        const int floor = FloorWith(r, c.levelReadOnly ? r.area : r.height,
                                    c.levelReadOnly ? QStringLiteral("120.500") : QStringLiteral("3.50"));
        ASSERT_GE(floor, 0) << "the floor posted with what was typed";
        EXPECT_EQ(r.ds.TextAt(floor, r.level), c.levelReadOnly ? QString() : QStringLiteral("04F"));
        EXPECT_EQ(r.ds.TextAt(floor, r.day), QString()) << "nothing typed into the built day";
        EXPECT_EQ(FloorWith(r, r.level, QStringLiteral("B1F")), 0) << "the floor the grid was on unchanged";
        EXPECT_EQ(r.ds.TextAt(0, r.day), QString());

        EXPECT_TRUE(w.otherDate->text().isEmpty()) << "nothing typed went to the other window";
        EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
        EXPECT_TRUE(warnings.text().isEmpty()) << warnings.text().toStdString();
    }
}

// Enter goes from cell to cell of the new-item row as of a floor's row, whether the cell is being
// typed into (its value taken, the next cell's editor open) or not, and off the row's last cell
// to the next row; the cell of the new-item row a value is typed into stays the current one.
TEST(Typing, EnterGoesFromCellToCellOfAGridsNewRowAsOfAnOldOne)
{
    for (const int row : {0, 1}) {
        SCOPED_TRACE(row == 0 ? "the new-item row" : "B1F's row");
        QtWarnings warnings;
        ShownMessages messages;
        FloorRecords r;
        GridWindows w(r.source);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w.mdi));
        QAbstractItemModelTester tester(w.view->Model(),
                                        QAbstractItemModelTester::FailureReportingMode::Warning);
        const int level = w.column(r.level), height = w.column(r.height), area = w.column(r.area),
                  built = w.column(r.day), last = w.column(r.kind);

        w.click(row, level);
        PressKey(Qt::Key_Return);
        ASSERT_TRUE(w.at(row, height, false)) << "Enter on a cell not being typed into";
        TypeKeys(QStringLiteral("3"));
        QCoreApplication::sendPostedEvents();
        ASSERT_TRUE(w.at(row, height)) << "the cell typed into stays the current one";
        PressKey(Qt::Key_Return);
        ASSERT_TRUE(w.at(row, area));
        EXPECT_EQ(r.ds.State(), row == 0 ? data::DataSetState::Insert : data::DataSetState::Edit);
        TypeKeys(QStringLiteral("120.5"));
        PressKey(Qt::Key_Return);
        ASSERT_TRUE(w.at(row, built));
        TypeKeys(QStringLiteral("2026/12/24"));
        PressKey(Qt::Key_Return);
        ASSERT_TRUE(w.at(row, last)) << "the kind's list";
        TypeKeys(QStringLiteral("地"));
        PressKey(Qt::Key_Return);
        if (row == 0) {
            ASSERT_TRUE(w.at(0, level)) << "off the new-item row's last cell: the new-item row again";
        } else {
            ASSERT_TRUE(w.at(row + 1, level)) << "off the row's last cell to the next row";
        }
        EXPECT_EQ(r.ds.State(), data::DataSetState::Browse);
        EXPECT_EQ(r.ds.RecordCount(), row == 0 ? 3 : 2);
        const int floor = FloorWith(r, r.area, QStringLiteral("120.500"));
        ASSERT_GE(floor, 0);
        EXPECT_EQ(r.ds.TextAt(floor, r.level), row == 0 ? QString() : QStringLiteral("B1F"));
        EXPECT_EQ(r.ds.TextAt(floor, r.height), QStringLiteral("3.00"));
        EXPECT_EQ(r.ds.TextAt(floor, r.day), QStringLiteral("2026/12/24"));
        EXPECT_EQ(r.ds.TextAt(floor, r.kind), QStringLiteral("地下層"));

        EXPECT_TRUE(w.otherDate->text().isEmpty());
        EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
        EXPECT_TRUE(warnings.text().isEmpty()) << warnings.text().toStdString();
    }
}

// A building's floors typed one after another into the new-item row with the keyboard alone: Tab
// or Enter off a floor's last cell posts it and leaves the new-item row current, on its first
// cell, so that the next floor typed is a new one and the floors above keep what they hold. The
// last cell is left from its editor, or with its editor closed by Esc first.
TEST(Typing, FloorsTypedOneAfterAnotherIntoTheNewItemRowAreEachANewFloor)
{
    const struct {
        const char* name;
        Qt::Key key;
        bool lastCellClosed;  // Esc in the last cell's editor before the key
    } cases[] = {
        {"Tab", Qt::Key_Tab, false},
        {"Enter", Qt::Key_Return, false},
        {"Tab, the last cell's editor closed", Qt::Key_Tab, true},
        {"Enter, the last cell's editor closed", Qt::Key_Return, true},
    };
    const struct {
        const char* level;
        const char* height;  // "": passed through
        const char* kind;    // typed into the last cell (the kind's list)
    } floors[] = {{"02F", "3.5", "一"}, {"03F", "", "地"}, {"RF", "2.8", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QtWarnings warnings;
        ShownMessages messages;
        FloorRecords r;
        r.ds.First();
        r.ds.Edit();
        r.height->setAsString(QStringLiteral("3.2"));
        r.kind->setAsString(QStringLiteral("地下層"));
        r.ds.Post();
        r.ds.MergeChangeLog();
        const auto rowsOf = [&r] {
            QStringList rows;
            for (int i = 0; i < r.ds.RecordCount(); ++i)
                rows << QStringList({r.ds.TextAt(i, r.level), r.ds.TextAt(i, r.height),
                                     r.ds.TextAt(i, r.area), r.ds.TextAt(i, r.day), r.ds.TextAt(i, r.kind)})
                            .join(u'|');
            return rows;
        };
        const QStringList before = rowsOf();
        GridWindows w(r.source);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w.mdi));
        QAbstractItemModelTester tester(w.view->Model(),
                                        QAbstractItemModelTester::FailureReportingMode::Warning);
        const int level = w.column(r.level), height = w.column(r.height), last = w.column(r.kind);

        w.click(0, level);  // the "*" row
        for (const auto& floor : floors) {
            SCOPED_TRACE(floor.level);
            TypeKeys(QString::fromUtf8(floor.level));
            ASSERT_TRUE(w.at(0, level));
            PressKey(c.key);
            ASSERT_TRUE(w.at(0, height));
            TypeKeys(QString::fromUtf8(floor.height));
            for (int cells = last; w.view->currentIndex().column() < last && cells > 0; --cells)
                PressKey(c.key);
            ASSERT_TRUE(w.at(0, last));
            TypeKeys(QString::fromUtf8(floor.kind));
            if (c.lastCellClosed) {
                PressKey(Qt::Key_Escape);
                ASSERT_TRUE(w.at(0, last, false));
                ASSERT_EQ(r.ds.State(), data::DataSetState::Insert) << "only the cell taken back";
            }
            PressKey(c.key);
            ASSERT_TRUE(w.at(0, level, !c.lastCellClosed)) << "the new-item row again, for the next floor";
            ASSERT_EQ(r.ds.State(), data::DataSetState::Browse) << "the floor posted";
            EXPECT_EQ(w.view->Model()->index(0, level).data().toString(), QString());
        }

        const QString kind = c.lastCellClosed ? QString() : QStringLiteral("一般");
        const QString underground = c.lastCellClosed ? QString() : QStringLiteral("地下層");
        EXPECT_EQ(rowsOf(),
                  before + QStringList({"02F|3.50|||" + kind, "03F||||" + underground, "RF|2.80|||"}));
        EXPECT_EQ(w.view->Model()->rowCount(), 6);
        EXPECT_TRUE(w.otherDate->text().isEmpty()) << "nothing typed went to the other window";
        EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
        EXPECT_TRUE(warnings.text().isEmpty()) << warnings.text().toStdString();
    }
}

// A floor the dataset refuses as Tab leaves its last cell (its level must have a value): the
// reason is shown once, the floor stays in the new-item row as typed, the current cell where it
// was; once mended it is posted and the new-item row is current again.
TEST(Typing, AFloorRefusedOffTheNewItemRowsLastCellStaysThereToBeMended)
{
    QtWarnings warnings;
    ShownMessages messages;
    FloorRecords r;
    r.level->setRequired(true);
    GridWindows w(r.source);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.mdi));
    const int level = w.column(r.level), height = w.column(r.height), last = w.column(r.kind);

    w.click(0, height);
    TypeKeys(QStringLiteral("3.5"));
    for (int cells = last; w.view->currentIndex().column() < last && cells > 0; --cells)
        PressKey(Qt::Key_Tab);
    ASSERT_TRUE(w.at(0, last));
    PressKey(Qt::Key_Tab);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.front().contains(QStringLiteral("BLEVEL"))) << messages.front().toStdString();
    EXPECT_EQ(r.ds.State(), data::DataSetState::Insert) << "the floor still being typed";
    EXPECT_EQ(r.height->Text(), QStringLiteral("3.50"));
    EXPECT_EQ(r.ds.RecordCount(), 2);
    ASSERT_TRUE(w.at(0, last, false)) << "the current cell where it was";

    for (int cells = last; w.view->currentIndex().column() > level && cells > 0; --cells)
        PressKey(Qt::Key_Backtab);
    ASSERT_TRUE(w.at(0, level, false));
    TypeKeys(QStringLiteral("04F"));
    for (int cells = last; w.view->currentIndex().column() < last && cells > 0; --cells)
        PressKey(Qt::Key_Tab);
    PressKey(Qt::Key_Tab);
    ASSERT_TRUE(w.at(0, level)) << "posted: the new-item row again";
    EXPECT_EQ(r.ds.State(), data::DataSetState::Browse);
    EXPECT_EQ(r.ds.RecordCount(), 3);
    EXPECT_EQ(FloorWith(r, r.level, QStringLiteral("04F")), 2);
    EXPECT_EQ(r.ds.TextAt(2, r.height), QStringLiteral("3.50"));
    EXPECT_EQ(messages.size(), 1);
    EXPECT_TRUE(warnings.text().isEmpty()) << warnings.text().toStdString();
}

namespace {

// The floor whose level is the one given, among the floors or being inserted: the text of a field
// of it ("-" when no floor has it).
QString FloorText(const FloorRecords& r, const QString& level, const data::Field* field)
{
    if (r.ds.State() == data::DataSetState::Insert && r.level->AsString() == level)
        return field->Text();
    for (int i = 0; i < r.ds.RecordCount(); ++i)
        if (r.ds.TextAt(i, r.level) == level)
            return r.ds.TextAt(i, field);
    return QStringLiteral("-");
}

}  // namespace

// A cell being typed into (its editor open, nothing written yet) when the grid's rows are read
// again, whatever reads them: what its editor holds goes into its cell first, the editor closes,
// and Qt has nothing to say of an editor it let go of, the combo column's included.
TEST(Typing, WhatACellsEditorHoldsGoesIntoItsCellBeforeItsRowsAreReadAgain)
{
    // A floor added elsewhere is the current one, on its first cell; else the current cell stays
    // in its column.
    const struct {
        const char* name;
        std::function<void(FloorRecords&, GridWindows&)> readAgain;
    } reloads[] = {
        {"the floors refreshed", [](FloorRecords& r, GridWindows&) { r.ds.Refresh(); }},
        {"the program going over the floors",
         [](FloorRecords& r, GridWindows&) {
             const data::Bookmark at = r.ds.GetBookmark();
             r.ds.DisableControls();
             for (r.ds.First(); !r.ds.Eof(); r.ds.Next()) {
             }
             if (!at.isEmpty())
                 r.ds.GotoBookmark(at);
             r.ds.EnableControls();
         }},
        {"a floor added elsewhere",
         [](FloorRecords& r, GridWindows&) {
             r.ds.Append();
             r.level->setAsString(QStringLiteral("09F"));
             r.ds.Post();
         }},
        {"the grid told its rows changed",
         [](FloorRecords& r, GridWindows&) {
             r.ds.DisableControls();
             r.ds.EnableControls();
         }},
        {"the rows sorted",
         [](FloorRecords& r, GridWindows& w) {
             w.view->SortByColumn(w.column(r.level), Qt::DescendingOrder);
         }},
    };
    const struct {
        const char* name;
        int row;  // of the insert grid: 0 the new-item row, 2 the floor 01F
        bool combo;
        const char* level;     // the floor's level afterwards
        const char* property;  // its kind afterwards
    } cells[] = {
        {"01F's level typed", 2, false, "ZZ", ""},
        {"01F's kind chosen from the list", 2, true, "01F", "地下層"},
        {"a new floor's level typed into the new-item row", 0, false, "05F", ""},
    };
    for (const auto& reload : reloads)
        for (const auto& cell : cells) {
            SCOPED_TRACE(testing::Message() << cell.name << ", then " << reload.name);
            QtWarnings warnings;
            ShownMessages messages;
            FloorRecords r;
            GridWindows w(r.source);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w.mdi));
            const int column = w.column(cell.combo ? r.kind : r.level);
            w.startFloor(cell.row, column);
            if (cell.combo) {
                PressKey(Qt::Key_F2);
                ASSERT_TRUE(qobject_cast<QComboBox*>(QApplication::focusWidget()));
                PressKey(Qt::Key_Down);
                PressKey(Qt::Key_Down);
            } else {
                TypeKeys(QString::fromUtf8(cell.level));
            }
            ASSERT_TRUE(w.at(cell.row, column)) << "the cell's editor open";
            ASSERT_NE(FloorText(r, QString::fromUtf8(cell.level), r.kind).toStdString(), cell.property)
                << "nothing written yet";

            reload.readAgain(r, w);
            QCoreApplication::processEvents();
            EXPECT_EQ(FloorText(r, QString::fromUtf8(cell.level), r.kind).toStdString(), cell.property);
            EXPECT_EQ(w.view->indexWidget(w.view->currentIndex()), nullptr) << "the editor closed";
            EXPECT_EQ(w.view->currentIndex().column(),
                      std::string(reload.name) == "a floor added elsewhere" ? w.column(r.level) : column)
                << "the current cell's column";
            // The focus goes on elsewhere, as after a reading of the rows it does sooner or later.
            w.otherDate->setFocus(Qt::MouseFocusReason);
            w.view->setFocus(Qt::MouseFocusReason);
            QCoreApplication::processEvents();
            if (r.ds.State() != data::DataSetState::Browse)
                r.ds.Post();
            EXPECT_EQ(FloorText(r, QString::fromUtf8(cell.level), r.kind).toStdString(), cell.property)
                << "as posted";
            EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
            EXPECT_TRUE(warnings.faults().isEmpty()) << warnings.faults().toStdString();
        }
}

// A text in a cell's editor that is no value of its field, as the dataset asks for it (to
// refresh, to move on): refused with the reason, which stops the dataset's step, the editor open
// with the text. Read again without asking, the grid shows the reason once and closes the editor.
TEST(Typing, ACellsTextThatIsNoValueIsRefusedBeforeItsRowsAreReadAgain)
{
    QtWarnings warnings;
    ShownMessages messages;
    FloorRecords r;
    GridWindows w(r.source);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.mdi));
    const int height = w.column(r.height);
    w.startFloor(2, height);
    TypeKeys(QStringLiteral("-"));
    ASSERT_TRUE(w.at(2, height));
    const std::string refusal = "「-」不是正確的數字";

    for (const char* step : {"refresh", "next"}) {
        SCOPED_TRACE(step);
        try {
            if (std::string(step) == "refresh")
                r.ds.Refresh();
            else
                r.ds.Next();
            ADD_FAILURE() << "the step went on";
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), refusal);
        }
        EXPECT_TRUE(w.at(2, height)) << "the editor stays open";
        EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget())->text(), QStringLiteral("-"));
        EXPECT_EQ(r.ds.State(), data::DataSetState::Browse);
        EXPECT_EQ(r.level->AsString(), QStringLiteral("01F")) << "the dataset stayed where it was";
        EXPECT_TRUE(r.height->IsNull());
    }
    EXPECT_TRUE(messages.isEmpty()) << "the step's caller shows the reason";

    r.ds.DisableControls();
    r.ds.EnableControls();
    QCoreApplication::processEvents();
    EXPECT_EQ(messages.join(u'\n').toStdString(), refusal);
    EXPECT_EQ(w.view->indexWidget(w.view->currentIndex()), nullptr);
    EXPECT_TRUE(r.height->IsNull());
    EXPECT_TRUE(warnings.faults().isEmpty()) << warnings.faults().toStdString();
}

// A program's hook that has the grid read its rows again as a record's editing begins (a window
// holding its grids' controls while it works, say), with the editor writing its text just then:
// the text is the record's, and Qt says nothing of the editor it let go of as it wrote.
TEST(Typing, RowsReadAgainWhileACellsEditorWritesItsTextKeepTheText)
{
    for (const bool combo : {false, true}) {
        SCOPED_TRACE(combo ? "the kind chosen from the list" : "the level typed");
        QtWarnings warnings;
        ShownMessages messages;
        FloorRecords r;
        r.ds.AfterEdit = [](data::ClientDataSet& ds) {
            ds.DisableControls();
            ds.EnableControls();
        };
        GridWindows w(r.source);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w.mdi));
        const int column = w.column(combo ? r.kind : r.level);
        w.startFloor(2, column);
        if (combo) {
            PressKey(Qt::Key_F2);
            PressKey(Qt::Key_Down);
        } else {
            TypeKeys(QStringLiteral("ZZ"));
        }
        PressKey(Qt::Key_Tab);
        QCoreApplication::processEvents();
        w.otherDate->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        if (r.ds.State() != data::DataSetState::Browse)
            r.ds.Post();
        EXPECT_EQ(FloorText(r, combo ? QStringLiteral("01F") : QStringLiteral("ZZ"), r.kind),
                  combo ? QStringLiteral("一般") : QString());
        EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
        EXPECT_TRUE(warnings.faults().isEmpty()) << warnings.faults().toStdString();
    }
}

// Esc in a grid: the first takes back the cell being typed; the next, with no cell being typed,
// the record: a floor half typed in the new-item row or begun with "新增" is dropped, a floor
// changed gets back what it held. An Esc with nothing to take back is the window's, as before.
TEST(Typing, EscTakesBackTheCellThenTheRecord)
{
    const FloorTyped cases[] = {
        {"a new floor in the new-item row", true, 0},
        {"B1F changed", true, 1},
        {"a floor begun with 新增", false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QtWarnings warnings;
        ShownMessages messages;
        FloorRecords r;
        GridWindows w(r.source, c.newItemRow);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w.mdi));
        QAbstractItemModelTester tester(w.view->Model(),
                                        QAbstractItemModelTester::FailureReportingMode::Warning);
        const int level = w.column(r.level), height = w.column(r.height);
        const int rows = w.view->Model()->rowCount();
        const int row = w.startFloor(c.row, level);
        if (c.row < 0) {
            ASSERT_TRUE(w.at(row, level, false));
        }
        TypeKeys(QStringLiteral("04F"));
        PressKey(Qt::Key_Tab);
        ASSERT_TRUE(w.at(row, height));
        TypeKeys(QStringLiteral("3.5"));

        PressKey(Qt::Key_Escape);
        ASSERT_TRUE(w.at(row, height, false)) << "the cell's editor closed";
        EXPECT_EQ(r.ds.State(), row == 1 ? data::DataSetState::Edit : data::DataSetState::Insert);
        EXPECT_EQ(r.level->AsString(), QStringLiteral("04F")) << "the cell left before is kept";
        EXPECT_TRUE(r.height->IsNull()) << "the cell being typed is taken back";

        PressKey(Qt::Key_Escape);
        EXPECT_EQ(r.ds.State(), data::DataSetState::Browse);
        EXPECT_EQ(r.ds.RecordCount(), 2);
        EXPECT_EQ(r.ds.TextAt(0, r.level), QStringLiteral("B1F"));
        EXPECT_EQ(r.ds.TextAt(1, r.level), QStringLiteral("01F"));
        EXPECT_EQ(r.ds.ChangeCount(), 0) << "nothing waits to be saved";
        EXPECT_EQ(w.view->Model()->rowCount(), rows);
        if (c.newItemRow) {
            EXPECT_EQ(w.view->Model()->index(0, level).data().toString(), QString());
        }
        EXPECT_EQ(w.view->Model()->index(c.newItemRow ? 1 : 0, level).data().toString(),
                  QStringLiteral("B1F"));

        PressKey(Qt::Key_Escape);  // nothing left to take back
        EXPECT_EQ(r.ds.State(), data::DataSetState::Browse);
        EXPECT_EQ(r.ds.RecordCount(), 2);
        EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
        EXPECT_TRUE(warnings.text().isEmpty()) << warnings.text().toStdString();
    }
}

// The window around the grid: an Esc the grid takes back a record with is its own; one with
// nothing to take back goes on to the window, which does with it what it did before: a dialog
// that closes on Esc closes, an editing dialog stays open.
TEST(Typing, AnEscTheGridHasNothingToTakeBackForIsTheWindows)
{
    QtWarnings warnings;
    {
        SCOPED_TRACE("a window that closes on Esc");
        FloorRecords r;
        QDialog window;
        auto* lc = TevLayOutControl::CreateByOwner(&window);
        TevRecordGridInsert* view = lc->Group()->NewGrid(avClient, ahClient)->NewRecordInsert(r.source);
        window.resize(800, 300);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        view->setFocus();
        view->setCurrentIndex(view->Model()->index(0, 0));
        TypeKeys(QStringLiteral("04F"));
        PressKey(Qt::Key_Tab);
        PressKey(Qt::Key_Escape);
        PressKey(Qt::Key_Escape);
        EXPECT_EQ(r.ds.State(), data::DataSetState::Browse);
        EXPECT_EQ(r.ds.RecordCount(), 2);
        EXPECT_TRUE(window.isVisible()) << "the Esc that dropped the floor was the grid's";
        PressKey(Qt::Key_Escape);
        EXPECT_FALSE(window.isVisible()) << "the next closes the window, as before";
    }
    {
        SCOPED_TRACE("an editing dialog");
        ModalScript script;
        FloorRecords r;
        auto dialog = TEvCustomDialog::Create<TAskConfirmDialog>();
        TevRecordGridInsert* view =
            dialog->lcDialog->Group()->NewGrid(avClient, ahClient)->NewRecordInsert(r.source);
        ModalAnswers::setNextAnswer([&](QDialog& d) {
            view->setFocus();
            view->setCurrentIndex(view->Model()->index(0, 0));
            TypeKeys(QStringLiteral("04F"));
            PressKey(Qt::Key_Tab);
            for (int i = 0; i < 3; ++i)
                PressKey(Qt::Key_Escape);
            EXPECT_EQ(r.ds.State(), data::DataSetState::Browse);
            EXPECT_EQ(r.ds.RecordCount(), 2);
            EXPECT_TRUE(d.isVisible()) << "Esc does not close an editing dialog";
            d.reject();
        });
        EXPECT_FALSE(dialog->Execute());
        EXPECT_TRUE(ModalAnswers::failures().isEmpty()) << ModalAnswers::failures().join(u'\n').toStdString();
    }
    // The offscreen platform's note on a window of its own shown is no fault of the grid.
    QStringList faults = warnings.text().split(u'\n', Qt::SkipEmptyParts);
    faults.removeAll(QStringLiteral("This plugin does not support propagateSizeHints()"));
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// A floor the program appends while the person is in the other window (one posted at once, as a
// party set from the case's name, or one left to be typed) takes the grid's current cell to it but
// not the focus: the other window keeps it.
TEST(Typing, ARecordBegunWhileTheGridsWindowIsBehindLeavesTheFocusWhereItIs)
{
    QtWarnings warnings;
    FloorRecords r;
    GridWindows w(r.source);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.mdi));
    const int level = w.column(r.level), built = w.column(r.day);
    w.click(1, built);
    w.mdi.setActiveSubWindow(w.other);
    w.otherDate->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), w.otherDate);

    r.ds.Append();
    r.level->setAsString(QStringLiteral("03F"));
    r.ds.Post();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(w.view->Model()->index(w.view->currentIndex().row(), level).data().toString(),
              QStringLiteral("03F"))
        << "the grid is on the floor the dataset is on";
    r.ds.Append();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(w.view->currentIndex(), w.view->Model()->index(w.view->Model()->rowCount() - 1, level));
    EXPECT_EQ(QApplication::focusWidget(), w.otherDate);
    EXPECT_EQ(w.mdi.activeSubWindow(), w.other);
    r.ds.Cancel();
    EXPECT_TRUE(warnings.text().isEmpty()) << warnings.text().toStdString();
}

namespace {

// Parties and the ways each is told of his case (bit 1 mail, bit 2 text message), as the case
// frames' 案件通知 and the account's 通知方式 hold them.
struct Parties {
    data::ClientDataSet ds;
    data::Field* name;
    data::Field* notify;
    data::Field* tel;
    data::DataSource* source;

    Parties()
    {
        name = ds.CreateField(QStringLiteral("CNAME"), FieldType::String);
        name->setSize(20);
        notify = ds.CreateField(QStringLiteral("NOTIFY"), FieldType::Bcd);
        notify->setPrecision(1);
        notify->setSize(0);
        notify->setDisplayLabel(QStringLiteral("案件通知"));
        tel = ds.CreateField(QStringLiteral("TEL"), FieldType::String);
        tel->setSize(20);
        ds.CreateDataSet();
        ds.Append();
        name->setAsString(QStringLiteral("王一"));
        ds.Post();
        ds.MergeChangeLog();
        source = ds.NewDataSource();
    }
};

QStringList NotifyWays()
{
    return {QStringLiteral("郵件"), QStringLiteral("簡訊")};
}

// The combo's list when it is open and takes the keys; null otherwise.
QAbstractItemView* OpenList(const ui::CheckComboBox& combo)
{
    QAbstractItemView* list = combo.view();
    return list->isVisible() && test::KeyReceiver() == list ? list : nullptr;
}

// Opens the focused check combo's list with Alt+Down, goes to each entry with the arrows and ticks
// it with Space, and closes the list with the key given; succeeds when the list stayed open for
// every tick and closed on the key, the focus back in the combo.
testing::AssertionResult TickWithTheKeys(const std::vector<int>& entries, Qt::Key close)
{
    auto* combo = qobject_cast<ui::CheckComboBox*>(QApplication::focusWidget());
    if (!combo)
        return testing::AssertionFailure() << "no check combo has the focus";
    PressKey(Qt::Key_Down, Qt::AltModifier);
    QAbstractItemView* list = OpenList(*combo);
    if (!list)
        return testing::AssertionFailure() << "Alt+Down opened no list taking the keys";
    for (const int entry : entries) {
        while (list->currentIndex().row() < entry)
            PressKey(Qt::Key_Down);
        while (list->currentIndex().row() > entry)
            PressKey(Qt::Key_Up);
        PressKey(Qt::Key_Space);
        if (!OpenList(*combo))
            return testing::AssertionFailure() << "Space on entry " << entry << " closed the list";
    }
    PressKey(close);
    if (combo->view()->isVisible())
        return testing::AssertionFailure() << "key " << close << " left the list open";
    if (QApplication::focusWidget() != combo)
        return testing::AssertionFailure() << "the focus left the combo";
    return testing::AssertionSuccess();
}

}  // namespace

// 案件通知 ticked with Space in the open list, the list closed with Return or with Esc: a check
// combo of a dialog shows the ticks and tells of them as of clicks; one bound to a field and the
// cell of a grid give the field the ticks once left with Tab.
TEST(Typing, ACheckComboTakesTheTicksOfSpaceInItsListWhicheverKeyClosesIt)
{
    const struct {
        const char* name;
        std::vector<int> entries;  // ticked with Space, one after the other
        Qt::Key close;
        int value;
        const char* shown;
    } cases[] = {
        {"簡訊, Return", {1}, Qt::Key_Return, 2, "簡訊"},
        {"郵件, Esc", {0}, Qt::Key_Escape, 1, "郵件"},
        {"both, Return", {0, 1}, Qt::Key_Return, 3, "郵件,簡訊"},
        {"both, Esc", {1, 0}, Qt::Key_Escape, 3, "郵件,簡訊"},
        {"郵件 ticked and cleared, Esc", {0, 0}, Qt::Key_Escape, 0, ""},
    };
    QtWarnings warnings;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            SCOPED_TRACE("a dialog's check combo");
            QWidget window;
            TevLayOutControl* lc = TevLayOutControl::CreateByOwner(&window);
            TevCheckComboBox* combo =
                lc->Group()->NewCheckComboBox(avTop, ahLeft, QStringLiteral("案件通知"),
                                              NewIntegerCheckComboBoxItem(&window, NotifyWays()));
            TevTextEdit* next = lc->Group()->NewTextEdit(avTop, ahLeft, QStringLiteral("電話"), 10);
            window.resize(400, 200);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            QSignalSpy changes(combo, &ui::CheckComboBox::editValueChanged);
            QSignalSpy userChanges(combo, &ui::CheckComboBox::userChanged);
            combo->setFocus();
            ASSERT_TRUE(TickWithTheKeys(c.entries, c.close));
            EXPECT_EQ(combo->editValue().toInt(), c.value);
            EXPECT_EQ(combo->displayText().toStdString(), c.shown);
            EXPECT_EQ(userChanges.count(), static_cast<int>(c.entries.size())) << "one for each tick";
            EXPECT_EQ(changes.count(), static_cast<int>(c.entries.size()));
            PressKey(Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), next);
        }
        {
            SCOPED_TRACE("a check combo bound to the field");
            Parties p;
            QWidget window;
            TevLayOutControl* lc = TevLayOutControl::CreateByOwner(&window);
            lc->DataSource = p.source;
            TevDBCheckComboBox* combo = lc->Group()->NewDBCheckComboBox(avTop, ahLeft, p.notify);
            combo->setRepositoryItem(NewIntegerCheckComboBoxItem(combo, NotifyWays()));
            TevDBTextEdit* next = lc->Group()->NewDBTextEdit(avTop, ahLeft, p.tel);
            window.resize(400, 200);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            combo->setFocus();
            ASSERT_TRUE(TickWithTheKeys(c.entries, c.close));
            PressKey(Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), next);
            EXPECT_EQ(combo->displayText().toStdString(), c.shown);
            ASSERT_EQ(p.ds.State(), data::DataSetState::Edit);
            p.ds.Post();
            EXPECT_EQ(p.notify->AsInteger(), c.value);
        }
        {
            SCOPED_TRACE("a grid's cell");
            Parties p;
            TevGrid grid;
            TevRecordGridEdit* view = grid.NewRecordEdit(p.source);
            SetColumnCheckComboEditor(view, p.notify, NewIntegerCheckComboBoxItem(view, NotifyWays()));
            grid.resize(800, 300);
            grid.show();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
            const auto column = [&](const data::Field* field) {
                for (size_t i = 0; i < view->Columns().size(); ++i)
                    if (view->Columns()[i]->Field() == field)
                        return static_cast<int>(i);
                return -1;
            };
            const QModelIndex name = view->Model()->index(0, column(p.name));
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                              view->visualRect(name).center());
            TypeKeys(QStringLiteral("李"));
            PressKey(Qt::Key_Tab);
            ASSERT_EQ(view->currentIndex().column(), column(p.notify));
            ASSERT_TRUE(TickWithTheKeys(c.entries, c.close));
            ASSERT_EQ(view->currentIndex().column(), column(p.notify)) << "the cell is still being edited";
            PressKey(Qt::Key_Tab);
            EXPECT_EQ(view->currentIndex().column(), column(p.tel));
            ASSERT_EQ(p.ds.State(), data::DataSetState::Edit) << "the cells went into the record";
            p.ds.Post();
            EXPECT_EQ(p.name->AsString(), QStringLiteral("李"));
            EXPECT_EQ(p.notify->AsInteger(), c.value);
            const QModelIndex notify = view->Model()->index(0, column(p.notify));
            const auto* cells = qobject_cast<const QStyledItemDelegate*>(view->itemDelegateForIndex(notify));
            ASSERT_TRUE(cells);
            EXPECT_EQ(cells->displayText(notify.data(Qt::DisplayRole), QLocale()).toStdString(), c.shown);
        }
    }
    EXPECT_TRUE(warnings.faults().isEmpty()) << warnings.faults().toStdString();
}

// A click turns the entry under it over once, the list staying open, and Return then closes it;
// a check state the list's entry is given any other way is a tick as well. The program's own
// setting tells of the value, not of the user.
TEST(Typing, ACheckComboTakesEachClickOnceAndAnyChangeOfAnEntrysCheck)
{
    QtWarnings warnings;
    QWidget window;
    TevLayOutControl* lc = TevLayOutControl::CreateByOwner(&window);
    TevCheckComboBox* combo = lc->Group()->NewCheckComboBox(
        avTop, ahLeft, QStringLiteral("案件通知"), NewIntegerCheckComboBoxItem(&window, NotifyWays()));
    window.resize(400, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QSignalSpy changes(combo, &ui::CheckComboBox::editValueChanged);
    QSignalSpy userChanges(combo, &ui::CheckComboBox::userChanged);
    combo->setFocus();
    PressKey(Qt::Key_Down, Qt::AltModifier);
    QAbstractItemView* list = OpenList(*combo);
    ASSERT_TRUE(list);
    const auto click = [&](int entry) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualRect(list->model()->index(entry, 0)).center());
    };
    click(1);
    EXPECT_EQ(combo->editValue().toInt(), 2);
    click(1);
    EXPECT_EQ(combo->editValue().toInt(), 0) << "turned back, not twice";
    click(0);
    EXPECT_EQ(combo->editValue().toInt(), 1);
    EXPECT_EQ(userChanges.count(), 3);
    ASSERT_TRUE(OpenList(*combo)) << "the list stays open for the next click";
    PressKey(Qt::Key_Return);
    EXPECT_FALSE(combo->view()->isVisible()) << "Return closes it after a click";
    EXPECT_EQ(combo->editValue().toInt(), 1);

    combo->model()->setData(combo->model()->index(1, 0), Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(combo->editValue().toInt(), 3);
    EXPECT_EQ(combo->displayText(), QStringLiteral("郵件,簡訊"));
    EXPECT_EQ(userChanges.count(), 4);
    EXPECT_EQ(changes.count(), 4);

    combo->setChecked(0, false);
    EXPECT_EQ(combo->editValue().toInt(), 2);
    EXPECT_EQ(combo->model()->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    combo->setEditValue(1);
    EXPECT_EQ(combo->displayText(), QStringLiteral("郵件"));
    EXPECT_EQ(combo->model()->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(changes.count(), 6) << "one for each value the program set";
    EXPECT_EQ(userChanges.count(), 4) << "none of the user's";
    EXPECT_TRUE(warnings.faults().isEmpty()) << warnings.faults().toStdString();
}

// A check combo bound to a field that holds ticks already, its entries given after it was bound
// (as the account's windows give them): it shows the field's ticks, and one more ticked keeps them.
TEST(Typing, ACheckComboBoundToAFieldShowsItsTicksAndAddsToThem)
{
    QtWarnings warnings;
    Parties p;
    p.ds.Edit();
    p.notify->setAsInteger(1);
    p.ds.Post();
    QWidget window;
    TevLayOutControl* lc = TevLayOutControl::CreateByOwner(&window);
    lc->DataSource = p.source;
    TevDBCheckComboBox* combo = lc->Group()->NewDBCheckComboBox(avTop, ahLeft, p.notify);
    combo->setRepositoryItem(NewIntegerCheckComboBoxItem(combo, NotifyWays()));
    lc->Group()->NewDBTextEdit(avTop, ahLeft, p.tel);
    window.resize(400, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(combo->displayText(), QStringLiteral("郵件"));
    combo->setFocus();
    ASSERT_TRUE(TickWithTheKeys({1}, Qt::Key_Return));
    PressKey(Qt::Key_Tab);
    p.ds.Post();
    EXPECT_EQ(p.notify->AsInteger(), 3);
    EXPECT_TRUE(warnings.faults().isEmpty()) << warnings.faults().toStdString();
}

// Alt+Down or F4 on a cell that is not being typed into, as in any editing grid: a cell whose
// editor drops down a list (the floors' 樓層屬性, the parties' 案件通知) opens its editor with the
// list shown and taking the keys, and what is chosen there goes into the field; a cell with no list
// opens no editor, and nor does a read-only cell or a grid that only shows its records.
TEST(Typing, AltDownOrF4OnAGridCellWithAListOpensItsEditorWithTheListShown)
{
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {
        {"Alt+Down", Qt::Key_Down, Qt::AltModifier},
        {"F4", Qt::Key_F4, Qt::NoModifier},
    };
    QtWarnings warnings;
    const auto columnOf = [](const TevBaseGridView& view, const data::Field* field) {
        for (size_t i = 0; i < view.Columns().size(); ++i)
            if (view.Columns()[i]->Field() == field)
                return static_cast<int>(i);
        return -1;
    };
    // Clicks the cell (which opens no editor) and presses the key there.
    const auto pressOn = [&](TevBaseGridView& view, int row, int column, const auto& k) {
        const QRect cell = view.visualRect(view.Model()->index(row, column));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        ASSERT_EQ(QApplication::focusWidget(), &view) << "no editor before the key";
        PressKey(k.key, k.modifiers);
    };
    const auto nothingOpened = [](const TevBaseGridView& view) {
        if (view.indexWidget(view.currentIndex()) || QApplication::activePopupWidget() ||
            QApplication::focusWidget() != &view)
            return testing::AssertionFailure() << "an editor or a list opened";
        return testing::AssertionSuccess();
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        {
            SCOPED_TRACE("樓層屬性, a fixed list");
            FloorRecords r;
            ui::ComboBoxProperties kinds;
            kinds.items = QStringList{QString(), QStringLiteral("一般"), QStringLiteral("地下層")};
            kinds.fixedList = true;
            TevGrid grid;
            TevRecordGridEdit* view = grid.NewRecordEdit(r.source);
            SetColumnComboEditor(view, r.kind, &kinds);
            grid.resize(800, 300);
            grid.show();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
            pressOn(*view, 0, columnOf(*view, r.kind), k);
            auto* combo = qobject_cast<QComboBox*>(view->indexWidget(view->currentIndex()));
            ASSERT_TRUE(combo) << "the cell's editor is open";
            QAbstractItemView* list = combo->view();
            ASSERT_TRUE(list->isVisible() && test::KeyReceiver() == list) << "its list is open";
            while (list->currentIndex().row() < 2)
                PressKey(Qt::Key_Down);
            PressKey(Qt::Key_Return);
            EXPECT_FALSE(list->isVisible());
            PressKey(Qt::Key_Return);
            if (r.ds.State() != data::DataSetState::Browse)
                r.ds.Post();
            EXPECT_EQ(r.ds.TextAt(0, r.kind), QStringLiteral("地下層"));
        }
        {
            SCOPED_TRACE("案件通知, a check combo");
            Parties p;
            TevGrid grid;
            TevRecordGridEdit* view = grid.NewRecordEdit(p.source);
            SetColumnCheckComboEditor(view, p.notify, NewIntegerCheckComboBoxItem(view, NotifyWays()));
            grid.resize(800, 300);
            grid.show();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
            pressOn(*view, 0, columnOf(*view, p.notify), k);
            auto* combo = qobject_cast<ui::CheckComboBox*>(view->indexWidget(view->currentIndex()));
            ASSERT_TRUE(combo) << "the cell's editor is open";
            QAbstractItemView* list = OpenList(*combo);
            ASSERT_TRUE(list) << "its list is open";
            while (list->currentIndex().row() < 1)
                PressKey(Qt::Key_Down);
            PressKey(Qt::Key_Space);
            PressKey(Qt::Key_Return);
            EXPECT_FALSE(combo->view()->isVisible());
            PressKey(Qt::Key_Return);
            ASSERT_EQ(p.ds.State(), data::DataSetState::Edit) << "the tick went into the record";
            p.ds.Post();
            EXPECT_EQ(p.notify->AsInteger(), 2);
        }
        {
            SCOPED_TRACE("a cell with no list, a read-only cell with one, a grid that only shows");
            Parties p;
            TevGrid grid;
            TevRecordGridEdit* view = grid.NewRecordEdit(p.source);
            SetColumnCheckComboEditor(view, p.notify, NewIntegerCheckComboBoxItem(view, NotifyWays()));
            SetColumnCheckComboEditor(view, p.tel, NewIntegerCheckComboBoxItem(view, NotifyWays()));
            view->ColumnReadOnly(p.tel);
            TevGrid shown;
            TevRecordGridView* records = shown.NewRecordView(p.source, true);
            SetColumnCheckComboEditor(records, p.notify, NewIntegerCheckComboBoxItem(records, NotifyWays()));
            for (TevGrid* g : {&grid, &shown}) {
                g->resize(800, 300);
                g->show();
                ASSERT_TRUE(QTest::qWaitForWindowActive(g));
            }
            grid.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
            pressOn(*view, 0, columnOf(*view, p.name), k);
            EXPECT_TRUE(nothingOpened(*view)) << "no list";
            pressOn(*view, 0, columnOf(*view, p.tel), k);
            EXPECT_TRUE(nothingOpened(*view)) << "read-only";
            shown.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&shown));
            pressOn(*records, 0, columnOf(*records, p.notify), k);
            EXPECT_TRUE(nothingOpened(*records)) << "a grid that only shows";
            EXPECT_EQ(p.ds.State(), data::DataSetState::Browse);
        }
    }
    EXPECT_TRUE(warnings.faults().isEmpty()) << warnings.faults().toStdString();
}

namespace {

// The current cell shows whole in the grid's viewport.
testing::AssertionResult CurrentCellInView(const TevBaseGridView& view)
{
    QCoreApplication::processEvents();
    const QRect cell = view.visualRect(view.currentIndex());
    if (!view.currentIndex().isValid() || !view.viewport()->rect().contains(cell))
        return testing::AssertionFailure() << "the current cell " << view.currentIndex().row() << ","
                                           << view.currentIndex().column() << " is out of view";
    return testing::AssertionSuccess();
}

// The rows the row indicator marks as current ("▶", "✎" while edited), top to bottom.
QList<int> MarkedRows(const TevBaseGridView& view)
{
    QList<int> rows;
    for (int row = 0; row < view.Model()->rowCount(); ++row)
        if (const QString mark = view.Model()->IndicatorMark(row); !mark.isEmpty() && mark != u"*")
            rows << row;
    return rows;
}

// The floors and as many more, 10F, 11F, ..., the dataset on the first.
void AddFloors(FloorRecords& r, int count)
{
    for (int i = 0; i < count; ++i) {
        r.ds.Append();
        r.level->setAsString(QStringLiteral("%1F").arg(i + 10));
        r.ds.Post();
    }
    r.ds.MergeChangeLog();
    r.ds.First();
}

}  // namespace

// A grid too short for its floors (a few rows high): the cell being typed shows whichever way it
// became current, and the row indicator marks its row: the new-item row again after each floor
// finished off its last cell with Tab or Enter (not the floor just posted, out of view below), a
// floor reached with the arrows, the new-item row gone round to with Tab off the grid's last cell,
// and a floor begun with "新增" below the others.
TEST(Typing, TheCellBeingTypedShowsAndTheRowIndicatorMarksItsRow)
{
    QtWarnings warnings;
    ShownMessages messages;
    FloorRecords r;
    AddFloors(r, 6);
    GridWindows w(r.source);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.mdi));
    w.gridWindow->resize(500, 190);
    QCoreApplication::processEvents();
    TevBaseGridView& view = *w.view;
    const int level = w.column(r.level), last = w.column(r.kind);
    ASSERT_LT(view.viewport()->height(), 5 * view.rowHeight(0)) << "a grid a few rows high";

    w.click(0, level);
    EXPECT_EQ(MarkedRows(view), QList<int>{0}) << "the new-item row current, before anything is typed";
    for (int floor = 0; floor < 12; ++floor) {
        SCOPED_TRACE(floor);
        const Qt::Key key = floor % 2 ? Qt::Key_Return : Qt::Key_Tab;
        TypeKeys(QStringLiteral("%1F").arg(floor + 20));
        PressKey(key);
        for (int cells = last; r.ds.State() != data::DataSetState::Browse && cells > 0; --cells)
            PressKey(key);
        ASSERT_EQ(r.ds.State(), data::DataSetState::Browse) << "posted off its last cell";
        ASSERT_TRUE(w.at(0, level)) << "the new-item row again";
        EXPECT_TRUE(CurrentCellInView(view));
        EXPECT_EQ(MarkedRows(view), QList<int>{0});
    }
    ASSERT_EQ(r.ds.RecordCount(), 20);

    PressKey(Qt::Key_Escape);  // the editor closed, nothing typed in the new-item row
    for (int i = 0; i < 15; ++i)
        PressKey(Qt::Key_Down);
    ASSERT_TRUE(w.at(15, level, false));
    EXPECT_TRUE(CurrentCellInView(view));
    EXPECT_EQ(MarkedRows(view), QList<int>{15});
    EXPECT_EQ(r.level->AsString(), view.Model()->index(15, level).data().toString());
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);  // the grid's last cell
    ASSERT_TRUE(w.at(20, last, false));
    EXPECT_TRUE(CurrentCellInView(view));
    PressKey(Qt::Key_Tab);  // round to the new-item row
    ASSERT_TRUE(w.at(0, level, false));
    EXPECT_TRUE(CurrentCellInView(view));
    EXPECT_EQ(MarkedRows(view), QList<int>{0});

    QTest::mouseClick(w.add, Qt::LeftButton);  // a floor appended below the others
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(r.ds.State(), data::DataSetState::Insert);
    ASSERT_TRUE(w.at(21, level, false));
    EXPECT_TRUE(CurrentCellInView(view));
    EXPECT_EQ(MarkedRows(view), QList<int>{21});
    r.ds.Cancel();

    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    EXPECT_TRUE(warnings.text().isEmpty()) << warnings.text().toStdString();
}

// A floor refused as it is left (a level the floors have already): the reason is shown once and
// the current cell stays on the floor being typed, on the cell left, where the row indicator marks
// it, with no editor open on the row it was going to; the next keys land in it. However it was
// left: Tab off its last cell's editor, Enter with that editor closed, Down from a cell's editor,
// a click on another floor; a floor changed among the others or a new one in the new-item row. The
// current cell is back on it as the reason shows.
TEST(Typing, AFloorRefusedAsItIsLeftStaysCurrentWhereTheRowIndicatorMarksIt)
{
    enum Leave { TabOffTheLastCell, EnterOffTheLastCellClosed, DownFromTheLevel, ClickOnAnother };
    const struct {
        const char* name;
        int row;  // B1F's, or the new-item row's
        Leave leave;
    } cases[] = {
        {"B1F renamed, Tab off its last cell", 1, TabOffTheLastCell},
        {"B1F renamed, Enter off its last cell closed", 1, EnterOffTheLastCellClosed},
        {"B1F renamed, Down", 1, DownFromTheLevel},
        {"B1F renamed, a click on the next floor", 1, ClickOnAnother},
        {"a new floor, Down", 0, DownFromTheLevel},
        {"a new floor, a click on a floor", 0, ClickOnAnother},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QtWarnings warnings;
        QStringList messages;
        FloorRecords r(true);
        GridWindows w(r.source);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w.mdi));
        QModelIndexList shownOn;  // the current cell as each reason shows
        SetExceptionMessageHandler([&](const QString& message) {
            messages << message;
            shownOn << w.view->currentIndex();
        });
        const int level = w.column(r.level), last = w.column(r.kind);

        w.click(c.row, level);
        TypeKeys(QStringLiteral("01F"));  // the level of the floor below B1F
        int left = level;
        switch (c.leave) {
            case TabOffTheLastCell:
            case EnterOffTheLastCellClosed:
                for (int cells = last; w.view->currentIndex().column() < last && cells > 0; --cells)
                    PressKey(Qt::Key_Tab);
                ASSERT_TRUE(w.at(c.row, last));
                left = last;
                if (c.leave == TabOffTheLastCell) {
                    PressKey(Qt::Key_Tab);
                } else {
                    PressKey(Qt::Key_Escape);
                    PressKey(Qt::Key_Return);
                }
                break;
            case DownFromTheLevel:
                PressKey(Qt::Key_Down);
                break;
            case ClickOnAnother:
                w.click(2, w.column(r.height));
                QCoreApplication::processEvents();
                break;
        }
        ASSERT_EQ(messages.size(), 1) << "the reason, once";
        EXPECT_NE(r.ds.State(), data::DataSetState::Browse) << "the floor still being typed";
        EXPECT_EQ(r.level->AsString(), QStringLiteral("01F"));
        ASSERT_TRUE(w.at(c.row, left, false)) << "the current cell on the cell left";
        EXPECT_EQ(shownOn, QModelIndexList{w.view->currentIndex()}) << "back on it as the reason shows";
        EXPECT_EQ(MarkedRows(*w.view), QList<int>{c.row});
        EXPECT_EQ(w.view->selectionModel()->selectedIndexes(), QModelIndexList{w.view->currentIndex()});

        // Mended from its level's cell, the floor is posted as it is left.
        PressKey(Qt::Key_Home);
        TypeKeys(QStringLiteral("02F"));
        ASSERT_TRUE(w.at(c.row, level)) << "typed into the floor refused";
        PressKey(Qt::Key_Down);
        EXPECT_EQ(r.ds.State(), data::DataSetState::Browse);
        EXPECT_EQ(r.ds.RecordCount(), c.row == 0 ? 3 : 2);
        EXPECT_GE(FloorWith(r, r.level, QStringLiteral("02F")), 0);
        EXPECT_EQ(messages.size(), 1);
        EXPECT_TRUE(warnings.text().isEmpty()) << warnings.text().toStdString();
        SetExceptionMessageHandler({});
    }
}

// Tab, or Enter with no editor open, on the last cell of the new-item row with nothing typed into
// it goes on to the next row's first cell, as Tab goes from cell to cell everywhere: the first
// floor's. No floor is begun or changed, and an editor opens there only when one was open.
TEST(Typing, TabOffTheLastCellOfAnEmptyNewItemRowGoesOnToTheFirstFloor)
{
    const struct {
        const char* name;
        Qt::Key key;
        bool editorOpen;  // the last cell's editor open (F2) as the key comes
    } cases[] = {
        {"Tab from the editor", Qt::Key_Tab, true},
        {"Tab, no editor", Qt::Key_Tab, false},
        {"Enter, no editor", Qt::Key_Return, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QtWarnings warnings;
        FloorRecords r;
        r.ds.Last();
        GridWindows w(r.source);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w.mdi));
        const int level = w.column(r.level), last = w.column(r.kind);
        w.click(0, last);
        if (c.editorOpen)
            PressKey(Qt::Key_F2);
        ASSERT_TRUE(w.at(0, last, c.editorOpen));
        PressKey(c.key);
        EXPECT_TRUE(w.at(1, level, c.editorOpen)) << "B1F's first cell";
        EXPECT_EQ(r.level->AsString(), QStringLiteral("B1F"));
        EXPECT_EQ(MarkedRows(*w.view), QList<int>{1});
        EXPECT_EQ(r.ds.State(), data::DataSetState::Browse);
        EXPECT_EQ(r.ds.RecordCount(), 2);
        EXPECT_EQ(r.ds.ChangeCount(), 0);
        EXPECT_TRUE(warnings.text().isEmpty()) << warnings.text().toStdString();
    }
}

// Shift+Tab off the first cell of the new-item row, a floor half typed there or none (its editor
// open for the next floor after one was finished with Tab): the floor typed is posted, and the
// current cell goes round to the grid's last cell, the last floor's kind, with no editor nor the
// kind's list open there, the row indicator on it; nothing typed next goes into it unseen.
TEST(Typing, ShiftTabOffTheNewItemRowsFirstCellOpensNothingOnAnotherRow)
{
    for (const bool halfTyped : {true, false}) {
        SCOPED_TRACE(halfTyped ? "a floor half typed" : "the new-item row empty, its editor open");
        QtWarnings warnings;
        ShownMessages messages;
        FloorRecords r;
        GridWindows w(r.source);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w.mdi));
        const int level = w.column(r.level), last = w.column(r.kind);
        w.click(0, level);
        TypeKeys(QStringLiteral("02F"));
        PressKey(Qt::Key_Tab);
        TypeKeys(QStringLiteral("3"));
        if (!halfTyped) {
            for (int cells = last; r.ds.State() != data::DataSetState::Browse && cells > 0; --cells)
                PressKey(Qt::Key_Tab);
            ASSERT_TRUE(w.at(0, level)) << "02F posted, the new-item row's editor open";
        } else {
            PressKey(Qt::Key_Backtab);
            ASSERT_TRUE(w.at(0, level));
            ASSERT_EQ(r.ds.State(), data::DataSetState::Insert);
        }
        ASSERT_EQ(w.view->Model()->rowCount(), halfTyped ? 3 : 4);

        PressKey(Qt::Key_Backtab);
        EXPECT_TRUE(w.at(3, last, false)) << "02F's kind, no editor open";
        EXPECT_EQ(QApplication::focusWidget(), w.view);
        for (const QComboBox* combo : w.view->findChildren<QComboBox*>())
            EXPECT_FALSE(combo->isVisible() || combo->view()->isVisible()) << "a list open";
        EXPECT_EQ(r.ds.State(), data::DataSetState::Browse);
        EXPECT_EQ(r.ds.RecordCount(), 3);
        EXPECT_EQ(r.level->AsString(), QStringLiteral("02F"));
        EXPECT_EQ(r.height->Text(), QStringLiteral("3.00"));
        EXPECT_EQ(MarkedRows(*w.view), QList<int>{3});
        EXPECT_EQ(r.ds.ChangeCount(), 1) << "02F alone";
        EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
        EXPECT_TRUE(warnings.text().isEmpty()) << warnings.text().toStdString();
    }
}

// An Esc that takes back a record half typed leaves the grid as the person had it: the rows are
// not read again whole, the columns keep their widths, the grid does not scroll, and the current
// cell stays where the typing was: in the new-item row for a new floor, on the floor for one
// changed, in the same column of the floor above for one begun with "新增" (one row fewer).
TEST(Typing, AnEscThatTakesBackARecordLeavesTheGridAsItWas)
{
    const FloorTyped cases[] = {
        {"a new floor in the new-item row", true, 0},
        {"15F changed", true, 8},
        {"a floor begun with 新增", false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QtWarnings warnings;
        FloorRecords r;
        AddFloors(r, 20);
        GridWindows w(r.source, c.newItemRow);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w.mdi));
        w.gridWindow->resize(420, 260);
        QCoreApplication::processEvents();
        TevBaseGridView& view = *w.view;
        const int level = w.column(r.level), built = w.column(r.day);
        const int row = w.startFloor(c.row, level, QAbstractItemView::PositionAtCenter);
        TypeKeys(QStringLiteral("04F"));
        for (int cells = built - level; cells > 0; --cells)
            PressKey(Qt::Key_Tab);
        ASSERT_TRUE(w.at(row, built));
        TypeKeys(QStringLiteral("2026/12/24"));
        PressKey(Qt::Key_Escape);
        ASSERT_TRUE(w.at(row, built, false));

        const int rows = view.Model()->rowCount();
        const QPoint scrolled(view.horizontalScrollBar()->value(), view.verticalScrollBar()->value());
        ASSERT_GT(scrolled.x(), 0) << "the built day's cell scrolled into view sideways";
        if (c.row != 0) {
            ASSERT_GT(scrolled.y(), 0) << "a floor in the middle or at the end";
        }
        QList<int> widths;
        for (int column = 0; column < view.Model()->columnCount(); ++column)
            widths << view.columnWidth(column);
        QSignalSpy resets(view.Model(), &QAbstractItemModel::modelReset);
        PressKey(Qt::Key_Escape);
        ASSERT_EQ(r.ds.State(), data::DataSetState::Browse);
        EXPECT_EQ(resets.count(), 0) << "the rows read again whole";
        EXPECT_EQ(view.Model()->rowCount(), c.row < 0 ? rows - 1 : rows);
        QList<int> widthsAfter;
        for (int column = 0; column < view.Model()->columnCount(); ++column)
            widthsAfter << view.columnWidth(column);
        EXPECT_EQ(widthsAfter, widths);
        EXPECT_EQ(view.horizontalScrollBar()->value(), scrolled.x());
        if (c.row >= 0) {
            EXPECT_EQ(view.verticalScrollBar()->value(), scrolled.y());
        } else {
            // The floor dropped was the last row: the grid reaches one row less far down.
            EXPECT_EQ(view.verticalScrollBar()->value(), scrolled.y() - 1);
        }
        EXPECT_TRUE(w.at(c.row < 0 ? row - 1 : row, built, false));
        EXPECT_TRUE(CurrentCellInView(view));
        EXPECT_EQ(r.ds.ChangeCount(), 0);
        EXPECT_TRUE(warnings.text().isEmpty()) << warnings.text().toStdString();
    }
}
