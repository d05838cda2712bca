// The captions the trace says fit are whole on the real controls too: the pages users found cut
// (plan-review site table 51 and titles of 62, 69 and 70; the upright headers of inspection table
// 26 and of site-inspection report 11), laid out by the edit and view controllers.

#include "books/tools/dumpbooks.h"
#include "ebook/placing.h"
#include "ebook/widgets/edtcontroler.h"
#include "ebook/widgets/frame.h"
#include "ebook/widgets/viecontroler.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionButton>

#include <gtest/gtest.h>

using namespace casedesk;
using namespace casedesk::ebook;

namespace {

std::unique_ptr<TEBook> open(const QString& bookName, int code)
{
    for (const books::DumpBook& book : books::KnownBooks())
        if (book.name == bookName)
            return book.openPage(code);
    return nullptr;
}

// Where the check box draws its caption, from its left edge.
int captionStart(QCheckBox* box)
{
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    return box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box).left();
}

}  // namespace

TEST(Captions, WholeOnTheRealControls)
{
    const std::pair<const char*, int> pages[] = {{"cam", 51}, {"cam", 62}, {"cam", 69},
                                                 {"cam", 70}, {"ccm", 26}, {"cbm", 11}};
    for (const auto& [book, code] : pages) {
        for (const EBookMode mode : {EBookMode::Edit, EBookMode::View}) {
            SCOPED_TRACE(QStringLiteral("%1 %2 %3")
                             .arg(QLatin1String(book))
                             .arg(code)
                             .arg(mode == EBookMode::Edit ? QStringLiteral("edit") : QStringLiteral("view"))
                             .toStdString());
            std::unique_ptr<TEBookWidgetControler> real;
            if (mode == EBookMode::Edit)
                real = std::make_unique<TEBookEdtControler>();
            else
                real = std::make_unique<TEBookVieControler>();
            std::unique_ptr<TEBook> page = open(QLatin1String(book), code);
            ASSERT_TRUE(page);
            real->LoadEBook(std::move(page));
            const TEBookFrame& frame = *real->EBookFrame();
            int captions = 0;
            for (int s = 0; s < frame.SheetCount(); ++s) {
                for (QObject* o : frame.Sheet(s)->ScrollBox()->Content()->children()) {
                    if (auto* label = qobject_cast<QLabel*>(o);
                        label && label->wordWrap() && !label->text().isEmpty()) {
                        label->ensurePolished();
                        EXPECT_LE(label->heightForWidth(label->width()), label->height())
                            << label->text().toStdString();
                        ++captions;
                    } else if (auto* box = qobject_cast<QCheckBox*>(o)) {
                        box->ensurePolished();
                        EXPECT_LE(captionStart(box), kCheckBoxCaptionIndent);
                        EXPECT_LE(
                            kCheckBoxCaptionIndent + QFontMetrics(box->font()).horizontalAdvance(box->text()),
                            box->width())
                            << box->text().toStdString();
                        ++captions;
                    }
                }
            }
            EXPECT_GT(captions, 0);
        }
    }
}
