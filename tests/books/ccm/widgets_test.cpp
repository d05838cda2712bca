// The tables on the real edit and view controllers: the same controls as the recording
// controller lays out, and what typing and ticking store.

#include "books/ccm/ccmpageclass.h"
#include "books/ccm/ccmremarks.h"
#include "ebook/edtcontroler.h"
#include "ebook/frametrace.h"
#include "ebook/recording.h"
#include "ebook/trace.h"
#include "ebook/viecontroler.h"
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
    for (const TableLayout& t : TableLayouts()) {
        SCOPED_TRACE(t.className);
        TEBookRecControler recEdit(EBookMode::Edit);
        recEdit.LoadEBook(Table(t.code));
        TEBookEdtControler edit;
        edit.LoadEBook(Table(t.code));
        EXPECT_EQ(FormatTrace(CollectPrimitives(*edit.EBookFrame()), edit.SheetCount()), recEdit.Trace());

        TEBookRecControler recView(EBookMode::View);
        recView.LoadEBook(Table(t.code));
        TEBookVieControler view;
        view.LoadEBook(Table(t.code));
        EXPECT_EQ(FormatTrace(CollectPrimitives(*view.EBookFrame()), view.SheetCount()), recView.Trace());
    }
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
        EXPECT_EQ(edit.SortedData(), QStringLiteral("1=B1 zone\r\n2=Y\r\n4=Y\r\n"));
        ElementControl<QCheckBox>(f, 2)->setChecked(false);
        EXPECT_EQ(edit.SortedData(), QStringLiteral("1=B1 zone\r\n4=Y\r\n"));
    }
}

TEST(CCMTablesOnWidgets, TypingTheRemarksOnlyStoresOneLineUnderItsNumber)
{
    for (const TableLayout& t : TableLayouts()) {
        SCOPED_TRACE(t.className);
        TEBookEdtControler edit;
        edit.LoadEBook(Table(t.code));
        auto* memo = ElementControl<QPlainTextEdit>(*edit.EBookFrame(), *CCMRemarksElement(t.code));
        ASSERT_NE(memo, nullptr);
        memo->setPlainText(QStringLiteral("first\nsecond"));
        EXPECT_EQ(edit.SortedData(), QStringLiteral("%1=first,second\r\n").arg(t.remarks));

        // The stored text comes back in the same memo.
        if (t.code != 1 && t.code != 20)
            continue;
        TEBookEdtControler again(edit.SortedData());
        again.LoadEBook(Table(t.code));
        EXPECT_EQ(ElementControl<QPlainTextEdit>(*again.EBookFrame(), t.remarks)->toPlainText(),
                  QStringLiteral("first\nsecond"));
    }
}
