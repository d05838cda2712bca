// The tables on the real edit and view controllers: the same controls as the recording
// controller lays out, and what typing and ticking store.

#include "books/ccm/ccmpageclass.h"
#include "books/ccm/ccmremarks.h"
#include "ebook/widgets/edtcontroler.h"
#include "ebook/widgets/frametrace.h"
#include "ebook/recording.h"
#include "ebook/trace.h"
#include "ebook/widgets/viecontroler.h"
#include "tablelayouts.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

using namespace casedesk::books;
using namespace casedesk::books::test;
using namespace casedesk::ebook;

namespace {

std::unique_ptr<TCCMBook> Table(int code)
{
    return GetCCMFrameClass(code).Create(nullptr, nullptr, nullptr);
}

// Looks through the direct children of every sheet's content for the control tagged with element
// n. A tagged object of another type is passed over, so asking for the wrong T gives null just as
// an unknown number does.
template <class T>
T* ElementControl(const TEBookFrame& frame, int n)
{
    for (int s = 0; s < frame.SheetCount(); ++s)
        for (QObject* o : frame.Sheet(s)->ScrollBox()->Content()->children())
            if (ElementTag(o) == n)
                if (auto* t = qobject_cast<T*>(o))
                    return t;
    return nullptr;
}

}  // namespace

TEST(CCMTablesOnWidgets, RealControlsMatchTheRecordingInBothModes)
{
    // The whole book: every table on the real edit and view controllers, the same controls and
    // numbers as the recording controller lays out.
    int editElements = 0;
    int viewElements = 0;
    for (int code = 1; code <= 58; ++code) {
        SCOPED_TRACE(code);
        TEBookRecControler recEdit(EBookMode::Edit);
        recEdit.LoadEBook(Table(code));
        TEBookEdtControler edit;
        edit.LoadEBook(Table(code));
        // The left side is built from the widgets in the frame and the right side from the
        // recorded calls, so equal text means that the real controls stand where the recording
        // says, on the same number of sheets.
        EXPECT_EQ(FormatTrace(CollectPrimitives(*edit.EBookFrame()), edit.SheetCount()), recEdit.Trace());
        editElements += edit.ElementCount();

        TEBookRecControler recView(EBookMode::View);
        recView.LoadEBook(Table(code));
        TEBookVieControler view;
        view.LoadEBook(Table(code));
        EXPECT_EQ(FormatTrace(CollectPrimitives(*view.EBookFrame()), view.SheetCount()), recView.Trace());
        viewElements += view.ElementCount();
    }
    // The comparison above would not notice an element lost from both controllers alike; the fixed
    // sum over all tables does.
    EXPECT_EQ(editElements, 15940);
    EXPECT_EQ(viewElements, 15940);
}

TEST(CCMTablesOnWidgets, ZoneNameAndTickedKindsAreStored)
{
    for (int code : {7, 8}) {
        SCOPED_TRACE(code);
        TEBookEdtControler edit;
        edit.LoadEBook(Table(code));
        const TEBookFrame& f = *edit.EBookFrame();
        ASSERT_NE(ElementControl<QLineEdit>(f, 1), nullptr);
        ElementControl<QLineEdit>(f, 1)->setText(QStringLiteral("B1 zone"));
        ElementControl<QCheckBox>(f, 2)->setChecked(true);
        ElementControl<QCheckBox>(f, 4)->setChecked(true);
        // Element 3 was not ticked and has no line; a box that is unticked again loses its line
        // rather than storing an empty value.
        EXPECT_EQ(edit.SortedData(), QStringLiteral("1=B1 zone\r\n2=Y\r\n4=Y\r\n"));
        ElementControl<QCheckBox>(f, 2)->setChecked(false);
        EXPECT_EQ(edit.SortedData(), QStringLiteral("1=B1 zone\r\n4=Y\r\n"));
    }
}

TEST(CCMTablesOnWidgets, TypingTheRemarksOnlyStoresOneLineUnderItsNumber)
{
    for (const TableLayout& t : TableLayouts()) {
        if (!t.remarks)
            continue;
        SCOPED_TRACE(t.className);
        TEBookEdtControler edit;
        edit.LoadEBook(Table(t.code));
        // Tables without remarks were skipped above, so the optional is expected to hold a number
        // here.
        auto* memo = ElementControl<QPlainTextEdit>(*edit.EBookFrame(), *CCMRemarksElement(t.code));
        ASSERT_NE(memo, nullptr);
        memo->setPlainText(QStringLiteral("first\nsecond"));
        // The line break is stored as a comma, which keeps the memo on one line of page data.
        EXPECT_EQ(edit.SortedData(), QStringLiteral("%1=first,second\r\n").arg(t.remarks));

        // The stored text comes back in the same memo.
        if (t.code != 1 && t.code != 20)
            continue;
        // Loading goes the other way: the comma in the stored text has to become a line break
        // again.
        TEBookEdtControler again(edit.SortedData());
        again.LoadEBook(Table(t.code));
        EXPECT_EQ(ElementControl<QPlainTextEdit>(*again.EBookFrame(), t.remarks)->toPlainText(),
                  QStringLiteral("first\nsecond"));
    }
}

TEST(CCMTablesOnWidgets, TitleScriptAndListEditorsStoreUnderTheirNumbers)
{
    {
        // Table 54: the gas name and the last installation kind of the title line.
        TEBookEdtControler edit;
        edit.LoadEBook(Table(54));
        const TEBookFrame& f = *edit.EBookFrame();
        auto* mobile = ElementControl<QCheckBox>(f, 4);
        ASSERT_NE(mobile, nullptr);
        // The bracket closing the caption marks element 4 as the last kind of the line.
        EXPECT_TRUE(mobile->text().endsWith(u')'));
        mobile->setChecked(true);
        ElementControl<QLineEdit>(f, 1)->setText(QStringLiteral("IG-541"));
        // The box was ticked first, yet its line comes second: the order of typing has no effect
        // on the stored text.
        EXPECT_EQ(edit.SortedData(), QStringLiteral("1=IG-541\r\n4=Y\r\n"));
    }
    {
        // Table 21: the first list row after the instrument table; the remarks stay 273.
        TEBookEdtControler edit;
        edit.LoadEBook(Table(21));
        const TEBookFrame& f = *edit.EBookFrame();
        // The instrument table's 24 elements follow the remarks as 274 to 297, so the list begins
        // at 298.
        ASSERT_NE(ElementControl<QPlainTextEdit>(f, 273), nullptr);
        ElementControl<QLineEdit>(f, 298)->setText(QStringLiteral("B1"));
        ElementControl<QPlainTextEdit>(f, 273)->setPlainText(QStringLiteral("ok"));
        EXPECT_EQ(edit.SortedData(), QStringLiteral("273=ok\r\n298=B1\r\n"));
    }
    {
        // Table 46: a device kind ticked with its number typed beside it.
        TEBookEdtControler edit;
        edit.LoadEBook(Table(46));
        const TEBookFrame& f = *edit.EBookFrame();
        ElementControl<QCheckBox>(f, 9)->setChecked(true);
        ElementControl<QLineEdit>(f, 10)->setText(QStringLiteral("2"));
        // Lines are ordered as text, not by number: "10=2" comes before "9=Y" because the
        // character 1 sorts before 9.
        EXPECT_EQ(edit.SortedData(), QStringLiteral("10=2\r\n9=Y\r\n"));
    }
}
