// The test reports (and two site tables) on the real edit and view controllers: the same controls as the
// recording controller lays out, and what typing, ticking and choosing store.

#include "books/cbm/cbmpageclass.h"
#include "ebook/widgets/edtcontroler.h"
#include "ebook/widgets/frametrace.h"
#include "ebook/recording.h"
#include "ebook/trace.h"
#include "ebook/widgets/viecontroler.h"
#include "ebook/widgets/widgetcontroler.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

using namespace casedesk::books::cbm;
using namespace casedesk::ebook;

namespace {

std::unique_ptr<TEBook> Report(int code)
{
    return CBMPageClass(code)->Create(nullptr, nullptr);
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

TEST(CBMReportsOnWidgets, RealControlsMatchTheRecordingInBothModes)
{
    // Every test report and two site tables.
    std::vector<int> codes = {51, 62};
    for (int code = 1; code <= 25; ++code)
        codes.push_back(code);
    for (int code : codes) {
        SCOPED_TRACE(code);
        TEBookRecControler recEdit(EBookMode::Edit);
        recEdit.LoadEBook(Report(code));
        TEBookEdtControler edit;
        edit.LoadEBook(Report(code));
        EXPECT_EQ(FormatTrace(CollectPrimitives(*edit.EBookFrame()), edit.SheetCount()), recEdit.Trace());

        TEBookRecControler recView(EBookMode::View);
        recView.LoadEBook(Report(code));
        TEBookVieControler view;
        view.LoadEBook(Report(code));
        EXPECT_EQ(FormatTrace(CollectPrimitives(*view.EBookFrame()), view.SheetCount()), recView.Trace());
    }
}

TEST(CBMReportsOnWidgets, TypingTickingAndChoosingStoreUnderTheElementNumbers)
{
    // Page 8: floor editor, the fixed-system check box placed one by one, the emergency power
    // list, a result mark and the remarks on the last sheet.
    TEBookEdtControler edit;
    edit.LoadEBook(Report(8));
    const TEBookFrame& f = *edit.EBookFrame();
    ElementControl<QLineEdit>(f, 1)->setText(QStringLiteral(" 3F "));
    ElementControl<QCheckBox>(f, 4)->setChecked(true);
    auto* power = ElementControl<QComboBox>(f, 18);
    ASSERT_NE(power, nullptr);
    EXPECT_FALSE(power->isEditable());
    power->setCurrentIndex(power->findText(QStringLiteral("蓄電池設備")));
    auto* mark = ElementControl<QComboBox>(f, 179);
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->isEditable());
    mark->setCurrentIndex(1);
    ElementControl<QPlainTextEdit>(f, 180)->setPlainText(QStringLiteral("first\nsecond"));
    EXPECT_EQ(edit.SortedData(),
              QStringLiteral("1=3F\r\n179=○\r\n18=蓄電池設備\r\n180=first,second\r\n4=Y\r\n"));

    // Unticking and the blank mark remove their lines; the text comes back in a new page.
    ElementControl<QCheckBox>(f, 4)->setChecked(false);
    mark->setCurrentIndex(0);
    const QString stored = edit.SortedData();
    EXPECT_EQ(stored, QStringLiteral("1=3F\r\n18=蓄電池設備\r\n180=first,second\r\n"));
    TEBookEdtControler again(stored);
    again.LoadEBook(Report(8));
    EXPECT_EQ(ElementControl<QComboBox>(*again.EBookFrame(), 18)->currentText(),
              QStringLiteral("蓄電池設備"));
    EXPECT_EQ(ElementControl<QPlainTextEdit>(*again.EBookFrame(), 180)->toPlainText(),
              QStringLiteral("first\nsecond"));
    EXPECT_EQ(again.SortedData(), stored);
}
