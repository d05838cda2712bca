// The summary tables on the real edit and view controllers: the same controls as the recording
// controller lays out, and what ticking, choosing and typing store.

#include "books/campageclass.h"
#include "ebook/widgets/edtcontroler.h"
#include "ebook/widgets/frametrace.h"
#include "ebook/recording.h"
#include "ebook/trace.h"
#include "ebook/widgets/viecontroler.h"
#include "ebook/widgets/widgetcontroler.h"
#include "summarylayouts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

using namespace casedesk::books;
using namespace casedesk::books::test;
using namespace casedesk::ebook;

namespace {

std::unique_ptr<TCAMEBook> Page(int code)
{
    return CAMPageClass(code)->Create(nullptr, nullptr);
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

TEST(SummaryTablesOnWidgets, RealControlsMatchTheRecordingInBothModes)
{
    for (const SummaryLayout& t : SummaryLayouts()) {
        SCOPED_TRACE(t.className);
        TEBookRecControler recEdit(EBookMode::Edit);
        recEdit.LoadEBook(Page(t.code));
        TEBookEdtControler edit;
        edit.LoadEBook(Page(t.code));
        EXPECT_EQ(FormatTrace(CollectPrimitives(*edit.EBookFrame()), edit.SheetCount()), recEdit.Trace());

        TEBookRecControler recView(EBookMode::View);
        recView.LoadEBook(Page(t.code));
        TEBookVieControler view;
        view.LoadEBook(Page(t.code));
        EXPECT_EQ(FormatTrace(CollectPrimitives(*view.EBookFrame()), view.SheetCount()), recView.Trace());
    }
}

TEST(SummaryTablesOnWidgets, Page1ResultBoxesAreStoredAsTicked)
{
    TEBookEdtControler edit;
    edit.LoadEBook(Page(1));
    const TEBookFrame& f = *edit.EBookFrame();
    ElementControl<QCheckBox>(f, 4)->setChecked(true);
    ElementControl<QCheckBox>(f, 5)->setChecked(true);
    EXPECT_EQ(edit.SortedData(), QStringLiteral("4=Y\r\n5=Y\r\n"));
    ElementControl<QCheckBox>(f, 4)->setChecked(false);
    EXPECT_EQ(edit.SortedData(), QStringLiteral("5=Y\r\n"));
}

TEST(SummaryTablesOnWidgets, ZoneListsOfferTheirItemsOnly)
{
    TEBookEdtControler edit;
    edit.LoadEBook(Page(28));
    const TEBookFrame& f = *edit.EBookFrame();
    // Row 2: E13 openings, E14 discharge.
    QComboBox* openings = ElementControl<QComboBox>(f, 13);
    QComboBox* discharge = ElementControl<QComboBox>(f, 14);
    ASSERT_NE(openings, nullptr);
    ASSERT_NE(discharge, nullptr);
    EXPECT_FALSE(openings->isEditable());
    ASSERT_EQ(openings->count(), 3);
    ASSERT_EQ(discharge->count(), 2);
    openings->setCurrentIndex(1);
    discharge->setCurrentIndex(0);
    EXPECT_EQ(edit.SortedData(),
              QStringLiteral("13=%1\r\n14=%2\r\n").arg(openings->itemText(1), discharge->itemText(0)));
}

TEST(SummaryTablesOnWidgets, TypedRemarksAreOneLineUnderTheMemosNumber)
{
    for (const SummaryLayout& t : SummaryLayouts()) {
        if (t.remarks == 0)
            continue;
        SCOPED_TRACE(t.className);
        TEBookEdtControler edit;
        edit.LoadEBook(Page(t.code));
        auto* memo = ElementControl<QPlainTextEdit>(*edit.EBookFrame(), t.remarks);
        ASSERT_NE(memo, nullptr);
        memo->setPlainText(QStringLiteral("first\nsecond"));
        EXPECT_EQ(edit.SortedData(), QStringLiteral("%1=first,second\r\n").arg(t.remarks));

        // The stored text comes back in the same memo.
        TEBookEdtControler again(edit.SortedData());
        again.LoadEBook(Page(t.code));
        EXPECT_EQ(ElementControl<QPlainTextEdit>(*again.EBookFrame(), t.remarks)->toPlainText(),
                  QStringLiteral("first\nsecond"));
    }
}
