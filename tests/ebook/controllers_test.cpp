// The edit and view controllers: the controls they create agree with the recording controller,
// sheets and tabs, values written on change and never on load, ReadLoad, the view's marks and
// the sheet's wheel.

#include "ebook/bookfonts.h"
#include "ebook/widgets/edtcontroler.h"
#include "ebook/widgets/frametrace.h"
#include "ebook/recording.h"
#include "ebook/trace.h"
#include "ebook/widgets/viecontroler.h"
#include "tests/ebook/samplepage.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace casedesk::ebook;
using casedesk::ebook::test::Page;
using casedesk::ebook::test::SampleBody;
using casedesk::ebook::test::SamplePage;

namespace {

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

// The fonts a control draws its text with once polished: its own, and those of the parts that
// draw for it (an editable combo box's line edit, a combo box's list, a memo's document).
std::vector<QFont> DrawnFonts(QWidget* control)
{
    std::vector<QFont> fonts{control->font()};
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        if (combo->lineEdit())
            fonts.push_back(combo->lineEdit()->font());
        fonts.push_back(combo->view()->font());
    }
    if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
        fonts.push_back(memo->document()->defaultFont());
    return fonts;
}

// Family, pixel size, weight and the width of a text, as a font draws them.
QString FontSummary(const QFont& font, const QString& text)
{
    const QFontInfo info(font);
    return QStringLiteral("%1 %2px%3, \"%4\" %5px wide")
        .arg(info.family())
        .arg(info.pixelSize())
        .arg(info.bold() ? QStringLiteral(" bold") : QString(), text)
        .arg(QFontMetrics(font).horizontalAdvance(text));
}

std::unique_ptr<TEBookWidgetControler> RealControler(EBookMode mode)
{
    if (mode == EBookMode::Edit)
        return std::make_unique<TEBookEdtControler>();
    return std::make_unique<TEBookVieControler>();
}

}  // namespace

TEST(Controllers, RealControlsMatchTheRecordingControllerInBothModes)
{
    {
        TEBookRecControler rec(EBookMode::Edit);
        rec.LoadEBook(SamplePage());
        TEBookEdtControler edit;
        edit.LoadEBook(SamplePage());
        EXPECT_EQ(FormatTrace(CollectPrimitives(*edit.EBookFrame()), edit.SheetCount()), rec.Trace());
        EXPECT_EQ(edit.ElementCount(), 11);
    }
    {
        TEBookRecControler rec(EBookMode::View);
        rec.LoadEBook(SamplePage());
        TEBookVieControler view;
        view.LoadEBook(SamplePage());
        EXPECT_EQ(FormatTrace(CollectPrimitives(*view.EBookFrame()), view.SheetCount()), rec.Trace());
        EXPECT_EQ(view.ElementCount(), 11);
    }
}

TEST(Controllers, OneSheetShowsNoTabsTwoShowNumberedTabs)
{
    TEBookEdtControler one;
    one.LoadEBook(Page([](TEBookControler& c) { c.FullEditText(100, 1); }));
    EXPECT_EQ(one.EBookFrame()->SheetCount(), 1);
    EXPECT_FALSE(one.EBookFrame()->TabsVisible());
    EXPECT_TRUE(one.EBookFrame()->tabBar()->isHidden());

    TEBookVieControler two;
    two.LoadEBook(SamplePage());
    TEBookFrame* frame = two.EBookFrame();
    ASSERT_EQ(frame->SheetCount(), 2);
    EXPECT_TRUE(frame->TabsVisible());
    EXPECT_FALSE(frame->tabBar()->isHidden());
    EXPECT_EQ(frame->tabText(0), QStringLiteral("第1頁"));
    EXPECT_EQ(frame->tabText(1), QStringLiteral("第2頁"));
    EXPECT_EQ(frame->currentIndex(), 0);
}

TEST(Controllers, LoadingWritesNothing)
{
    // Unsorted, with a check-box value other than "Y", a fixed-list value not in its list, a
    // memo of one empty line and a line for an element the page does not have.
    const QString stored =
        QStringLiteral("9=N\r\n7=第三種\r\n1=名稱\r\n8=\"\"\r\n11=○\r\n40=孤兒\r\n6=自填\r\n");
    TEBookEdtControler edit(stored);
    edit.LoadEBook(SamplePage());
    EXPECT_EQ(edit.SortedData(),
              QStringLiteral("1=名稱\r\n11=○\r\n40=孤兒\r\n6=自填\r\n7=第三種\r\n8=\"\"\r\n9=N\r\n"));
    EXPECT_FALSE(ElementControl<QCheckBox>(*edit.EBookFrame(), 9)->isChecked());
    auto* fixed = ElementControl<QComboBox>(*edit.EBookFrame(), 7);
    EXPECT_EQ(fixed->currentIndex(), -1);
    EXPECT_EQ(fixed->placeholderText(), QStringLiteral("第三種"));
    EXPECT_EQ(ElementControl<QComboBox>(*edit.EBookFrame(), 6)->currentText(), QStringLiteral("自填"));
    EXPECT_EQ(ElementControl<QComboBox>(*edit.EBookFrame(), 11)->currentText(), QStringLiteral("○"));
}

TEST(Controllers, EditsAreStoredAtOnce)
{
    TEBookEdtControler edit(u"1=舊\r\n");
    edit.LoadEBook(SamplePage());
    const TEBookFrame& f = *edit.EBookFrame();

    auto* box = ElementControl<QCheckBox>(f, 3);
    box->setChecked(true);
    EXPECT_EQ(edit.GetElementValue(3), QStringLiteral("Y"));
    box->setChecked(false);
    EXPECT_EQ(edit.PageData().Count(), 1);  // unticking removes the line

    ElementControl<QLineEdit>(f, 1)->setText(QStringLiteral("   "));  // blanks only: no line
    EXPECT_EQ(edit.SortedData(), QString());

    ElementControl<QLineEdit>(f, 2)->setText(QStringLiteral(" 12.5 "));
    auto* mark = ElementControl<QComboBox>(f, 11);
    mark->setCurrentIndex(2);
    EXPECT_EQ(edit.GetElementValue(11), QStringLiteral("Ｘ"));
    mark->setCurrentIndex(0);  // the blank item removes the line
    ElementControl<QComboBox>(f, 6)->setEditText(QStringLiteral("丁"));
    ElementControl<QComboBox>(f, 7)->setCurrentIndex(1);
    ElementControl<QPlainTextEdit>(f, 8)->setPlainText(QStringLiteral("第一行\n有,逗點"));
    ElementControl<QPlainTextEdit>(f, 10)->setPlainText(QStringLiteral("\n"));
    EXPECT_EQ(edit.SortedData(),
              QStringLiteral("10=\"\"\r\n2=12.5\r\n6=丁\r\n7=第二種\r\n8=第一行,\"有,逗點\"\r\n"));
}

TEST(Controllers, ReadLoadReplacesEveryValueWithoutWriting)
{
    TEBookEdtControler edit(u"1=舊\r\n3=Y\r\n8=a,b\r\n");
    edit.LoadEBook(SamplePage());
    const QString saved = QStringLiteral("2=新\r\n6=乙\r\n4=Y\r\n");
    edit.ReadLoad(saved);
    const TEBookFrame& f = *edit.EBookFrame();
    EXPECT_EQ(ElementControl<QLineEdit>(f, 1)->text(), QString());
    EXPECT_EQ(ElementControl<QLineEdit>(f, 2)->text(), QStringLiteral("新"));
    EXPECT_FALSE(ElementControl<QCheckBox>(f, 3)->isChecked());
    EXPECT_TRUE(ElementControl<QCheckBox>(f, 4)->isChecked());
    EXPECT_EQ(ElementControl<QPlainTextEdit>(f, 8)->toPlainText(), QString());
    EXPECT_EQ(ElementControl<QComboBox>(f, 6)->currentText(), QStringLiteral("乙"));
    EXPECT_EQ(edit.SortedData(), QStringLiteral("2=新\r\n4=Y\r\n6=乙\r\n"));
}

TEST(Controllers, ViewShowsValuesAndMarks)
{
    TEBookVieControler view(u"1=名稱\r\n3=Y\r\n4=N\r\n8=第一行,第二行\r\n11=○\r\n");
    view.LoadEBook(SamplePage());
    const TEBookFrame& f = *view.EBookFrame();
    EXPECT_EQ(ElementControl<QLabel>(f, 1)->text(), QStringLiteral("名稱"));
    EXPECT_EQ(ElementControl<QLabel>(f, 3)->text(), QString(kTickedMark));
    EXPECT_EQ(ElementControl<QLabel>(f, 4)->text(), QString(kUntickedMark));  // anything but "Y"
    EXPECT_EQ(ElementControl<QLabel>(f, 9)->text(), QString(kUntickedMark));
    EXPECT_EQ(ElementControl<QLabel>(f, 8)->text(), QStringLiteral("第一行\n第二行"));
    EXPECT_EQ(ElementControl<QLabel>(f, 11)->text(), QStringLiteral("○"));
    EXPECT_EQ(ElementControl<QLineEdit>(f, 1), nullptr);  // labels only
    EXPECT_EQ(ElementControl<QLabel>(f, 3)->textFormat(), Qt::PlainText);
}

TEST(Controllers, WheelOverAnyControlScrollsTheSheetByAPage)
{
    TEBookEdtControler edit;
    edit.LoadEBook(Page([](TEBookControler& c) {
        c.nMaxWidth = 2000;
        for (int i = 0; i < 80; ++i) {
            c.ComboBox(1000, 1, QStringLiteral("甲,乙"));
            c.FullEditText(1000, 1);
        }
    }));
    QWidget host;
    host.resize(400, 300);
    edit.EBookFrame()->setParent(&host);
    edit.EBookFrame()->setGeometry(0, 0, 400, 300);
    edit.EBookFrame()->show();  // built hidden, as a frame not yet shown
    host.show();
    TEBookScrollBox* box = edit.EBookFrame()->ScrollBox();
    QScrollBar* bar = box->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    auto* combo = ElementControl<QComboBox>(*edit.EBookFrame(), 1);
    auto turn = [&](int dy, Qt::KeyboardModifiers mods) {
        QWheelEvent ev(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, dy), Qt::NoButton, mods,
                       Qt::NoScrollPhase, false);
        QApplication::sendEvent(combo, &ev);
        return ev.isAccepted();
    };
    EXPECT_TRUE(turn(-120, Qt::NoModifier));  // towards the user: page down
    EXPECT_EQ(bar->value(), bar->pageStep());
    EXPECT_EQ(combo->currentIndex(), 0);  // the combo under the wheel is not changed
    turn(120, Qt::NoModifier);
    EXPECT_EQ(bar->value(), 0);
    turn(-120, Qt::ShiftModifier);
    EXPECT_EQ(box->horizontalScrollBar()->value(), box->horizontalScrollBar()->pageStep());
    EXPECT_EQ(bar->value(), 0);
    edit.EBookFrame()->setParent(nullptr);
}

TEST(Controllers, FrameLivesAsLongAsItsOwnerWants)
{
    {
        // The dialog frees the frame first: the controller must not free it again, and tearing
        // the editors down changes no value.
        const QString stored = QStringLiteral("1=a\r\n10=\"x y\",z\r\n11=○\r\n3=Y\r\n8=m1,m2\r\n");
        auto edit = std::make_unique<TEBookEdtControler>(stored);
        auto host = std::make_unique<QWidget>();
        edit->EBookFrame()->setParent(host.get());
        edit->LoadEBook(SamplePage());
        EXPECT_FALSE(edit->EBookFrame()->isHidden());  // shown again after the build
        host->show();
        host.reset();
        EXPECT_EQ(edit->EBookFrame(), nullptr);
        EXPECT_EQ(edit->SortedData(), stored);
    }
    {
        TEBookEdtControler edit;
        edit.LoadEBook(SamplePage());
        EXPECT_TRUE(edit.EBookFrame()->isHidden());  // never shown as a window of its own
    }
}

TEST(Controllers, BookFontsAreSubstitutedAndMarksHaveGlyphs)
{
    const QFontInfo info(ScreenFont(QFont(QStringLiteral("標楷體"), 12)));
    EXPECT_EQ(info.family(), QStringLiteral("AR PL UKai TW"));
    EXPECT_EQ(info.pixelSize(), 16);  // 12 points at 96 dpi
    const QFontMetrics marks(CheckMarkFont());
    EXPECT_TRUE(marks.inFont(QChar(kTickedMark)));
    EXPECT_TRUE(marks.inFont(QChar(kUntickedMark)));
}

// The frame carries a style sheet, and below a styled widget Qt passes no font from parent to
// child: every control must carry the font its rectangle was measured in, or it draws in the
// application's smaller font and its text no longer fills its cell.
TEST(Controllers, ControlsDrawInTheFontTheirRectanglesWereMeasuredIn)
{
    const QString line = QStringLiteral("得涵蓋廠區外之公用馬路、海洋、河川及湖泊等");  // 21 characters
    auto body = [&](TEBookControler& c) {
        SampleBody(c);
        c.LabelText(line);  // fitted, at the start of a row of the second sheet
    };
    for (const EBookMode mode : {EBookMode::Edit, EBookMode::View}) {
        SCOPED_TRACE(mode == EBookMode::Edit ? "edit" : "view");
        TEBookRecControler rec(mode);
        rec.LoadEBook(Page(body));
        auto real = RealControler(mode);
        real->LoadEBook(Page(body));
        TEBookFrame& frame = *real->EBookFrame();

        std::size_t index = 0;
        QLabel* lineLabel = nullptr;
        for (int s = 0; s < frame.SheetCount(); ++s) {
            RenderSheet(frame, s);  // polished and painted
            for (QObject* o : frame.Sheet(s)->ScrollBox()->Content()->children()) {
                auto* w = qobject_cast<QWidget*>(o);
                if (!w || !w->property("ebookKind").isValid())
                    continue;
                const bool caption = w->property("ebookPart").toString() == QStringLiteral("caption");
                ASSERT_LT(index, rec.Primitives().size());
                const EBookPrimitive& p = rec.Primitives()[caption ? index - 1 : index++];
                const bool mark = mode == EBookMode::View && p.kind == EBookKind::CheckBox && !caption;
                const QFont measured = mark ? CheckMarkFont() : ScreenFont(p.CaptionFont());
                const QString probe = p.text.isEmpty() ? line : p.text;
                for (const QFont& drawn : DrawnFonts(w))
                    EXPECT_EQ(FontSummary(drawn, probe), FontSummary(measured, probe))
                        << KindName(p.kind).toStdString();
                if (p.text == line)
                    lineLabel = qobject_cast<QLabel*>(w);
            }
        }
        EXPECT_EQ(index, rec.Primitives().size());

        // The book font, 12 points at 96 dpi: a fitted line of 21 characters is 336 pixels wide
        // and its label as wide as measured (+2, and +3 where it overlaps its left neighbour).
        ASSERT_NE(lineLabel, nullptr);
        const QFontInfo info(lineLabel->font());
        EXPECT_EQ(info.family(), QStringLiteral("AR PL UKai TW"));
        EXPECT_EQ(info.pixelSize(), 16);
        EXPECT_EQ(QFontMetrics(lineLabel->font()).horizontalAdvance(line), 336);
        EXPECT_EQ(lineLabel->width(), 336 + 2 + 3);
    }
}
