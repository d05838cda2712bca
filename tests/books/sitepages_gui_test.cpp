// The site tables 51 to 73 on the real controllers: the controls agree with the recording
// controller in both modes; every value typed survives SortedData and a rebuild; a page built from
// stored text and left alone writes back exactly that text, sorted.

#include "books/cam/sitepages.h"
#include "ebook/widgets/edtcontroler.h"
#include "ebook/widgets/frametrace.h"
#include "ebook/recording.h"
#include "ebook/trace.h"
#include "ebook/widgets/viecontroler.h"
#include "tests/ebook/lambdapage.h"

#include <QCheckBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <algorithm>

using namespace casedesk::books;
using namespace casedesk::ebook;

namespace {

std::vector<int> SiteCodes()
{
    std::vector<int> codes;
    for (int code = 51; code <= 73; ++code)
        codes.push_back(code);
    return codes;
}

std::unique_ptr<TEBook> Page(int code)
{
    return CAMPageClass(code)->Create(nullptr, nullptr);
}

// The page's element controls by number (1-based; [0] unused).
std::vector<QWidget*> ElementControls(const TEBookFrame& frame)
{
    std::vector<QWidget*> out(1, nullptr);
    for (int s = 0; s < frame.SheetCount(); ++s)
        for (QObject* o : frame.Sheet(s)->ScrollBox()->Content()->children())
            if (const int n = ElementTag(o); n > 0) {
                if (std::size_t(n) >= out.size())
                    out.resize(std::size_t(n) + 1, nullptr);
                out[std::size_t(n)] = qobject_cast<QWidget*>(o);
            }
    return out;
}

QString Value(int n)
{
    return QStringLiteral("v%1").arg(n);
}

}  // namespace

TEST(SitePagesReal, ControlsAgreeWithTheRecordingControllerInBothModes)
{
    for (int code : SiteCodes()) {
        SCOPED_TRACE(code);
        TEBookRecControler recEdit(EBookMode::Edit), recView(EBookMode::View);
        recEdit.LoadEBook(Page(code));
        recView.LoadEBook(Page(code));
        TEBookEdtControler edit;
        edit.LoadEBook(Page(code));
        TEBookVieControler view;
        view.LoadEBook(Page(code));
        EXPECT_EQ(FormatTrace(CollectPrimitives(*edit.EBookFrame()), edit.SheetCount()), recEdit.Trace());
        EXPECT_EQ(FormatTrace(CollectPrimitives(*view.EBookFrame()), view.SheetCount()), recView.Trace());
    }
}

TEST(SitePagesReal, EveryValueSurvivesSortedDataAndARebuild)
{
    for (int code : SiteCodes()) {
        SCOPED_TRACE(code);
        QString saved;
        int elements = 0;
        {
            TEBookEdtControler edit;
            edit.LoadEBook(Page(code));
            elements = edit.ElementCount();
            const auto controls = ElementControls(*edit.EBookFrame());
            ASSERT_EQ(int(controls.size()), elements + 1);
            for (int n = 1; n <= elements; ++n) {
                if (auto* box = qobject_cast<QCheckBox*>(controls[std::size_t(n)]))
                    box->setChecked(true);
                else if (auto* line = qobject_cast<QLineEdit*>(controls[std::size_t(n)]))
                    line->setText(Value(n));
                else
                    ADD_FAILURE() << "element " << n << " is neither a check box nor an editor";
            }
            saved = edit.SortedData();
        }
        EXPECT_EQ(saved.count(QStringLiteral("\r\n")), elements);
        TEBookEdtControler again(saved);
        again.LoadEBook(Page(code));
        const auto controls = ElementControls(*again.EBookFrame());
        for (int n = 1; n <= elements; ++n) {
            if (auto* box = qobject_cast<QCheckBox*>(controls[std::size_t(n)])) {
                EXPECT_TRUE(box->isChecked()) << n;
            } else if (auto* line = qobject_cast<QLineEdit*>(controls[std::size_t(n)])) {
                EXPECT_EQ(line->text(), Value(n)) << n;
            }
        }
        EXPECT_EQ(again.SortedData(), saved);
        // The view shows the same values under the same numbers.
        TEBookRecControler view(EBookMode::View, saved);
        view.LoadEBook(Page(code));
        for (const EBookPrimitive& p : view.Elements())
            EXPECT_EQ(p.value, p.kind == EBookKind::CheckBox ? QStringLiteral("Y") : Value(p.element))
                << p.element;
    }
}

TEST(SitePagesReal, StoredTextLeftAloneComesBackSorted)
{
    for (int code : SiteCodes()) {
        SCOPED_TRACE(code);
        // Every element, in reverse order, and a line for a number the page does not have.
        QStringList lines{QStringLiteral("999=kept")};
        const int elements = [code] {
            TEBookRecControler rec;
            rec.LoadEBook(Page(code));
            return rec.ElementCount();
        }();
        for (int n = elements; n >= 1; --n)
            lines << QStringLiteral("%1=%2").arg(n).arg(Value(n));
        const QString stored = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
        std::sort(lines.begin(), lines.end(), PageDataLineLess);
        const QString sorted = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");

        TEBookEdtControler edit(stored);
        edit.LoadEBook(Page(code));
        EXPECT_EQ(edit.SortedData(), sorted);
    }
}
