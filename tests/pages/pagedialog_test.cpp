// The page dialog offscreen: the form of the document's page fills it, an edit typed into an
// element and confirmed leaves the document changed, and only then is the field written.

#include "ebook/widgets/frame.h"
#include "ebook/widgets/widgetcontroler.h"
#include "framework/gui/modal.h"
#include "pages/widgets/pagedialog.h"
#include "framework/gui/dialogsizes.h"
#include "tests/pages/pagerows.h"

#include <QLineEdit>

#include <gtest/gtest.h>

using namespace casedesk;
using namespace casedesk::pages;
using casedesk::pages::test::PageData;
using casedesk::pages::test::PageRows;

namespace {

// The text editor of element n on the dialog's form.
QLineEdit* ElementEdit(const TPageDocumentDialog& dialog, int n)
{
    for (QLineEdit* edit : dialog.EBookFrame()->findChildren<QLineEdit*>())
        if (ebook::ElementTag(edit) == n)
            return edit;
    return nullptr;
}

}  // namespace

TEST(PageDialog, AnElementEditedAndConfirmedIsWrittenBack)
{
    auto rows = PageRows({{1, QStringLiteral("2=乙\r\n")}});
    PageDocument page(PageBook::PlanReview, 1, PageData(*rows));
    ModalScript script;

    // Cancelled: the typing is dropped.
    ModalAnswers::setNextAnswer([](QDialog& d) {
        auto& dialog = dynamic_cast<TPageDocumentDialog&>(d);
        QLineEdit* edit = ElementEdit(dialog, 1);
        ASSERT_NE(edit, nullptr);
        edit->insert(QStringLiteral("地下室"));
        dialog.CancelButton()->click();
    });
    EXPECT_FALSE(EditPageDocument(page, QStringLiteral("樓層檢討表")));
    EXPECT_FALSE(page.Changed());
    EXPECT_FALSE(page.WriteBack());

    int width = 0;
    ModalAnswers::setNextAnswer([&](QDialog& d) {
        auto& dialog = dynamic_cast<TPageDocumentDialog&>(d);
        width = dialog.Width();
        QLineEdit* edit = ElementEdit(dialog, 1);
        ASSERT_NE(edit, nullptr);
        ASSERT_TRUE(edit->isVisible());
        edit->insert(QStringLiteral("一樓"));
        dialog.FinishButton()->click();
    });
    EXPECT_TRUE(EditPageDocument(page, QStringLiteral("樓層檢討表")));
    EXPECT_TRUE(ModalAnswers::failures().isEmpty()) << ModalAnswers::failures().join(u'\n').toStdString();
    EXPECT_EQ(ModalAnswers::asked().value(1).title, QStringLiteral("樓層檢討表"));
    // As wide as the page plus 40 pixels (wider where the form needs more), within the screen.
    EXPECT_GE(width, std::min(page.Controler()->nMaxWidth + 40, DialogRoom().width()));

    EXPECT_EQ(rows->ChangeCount(), 0);  // nothing written before the caller asks
    EXPECT_TRUE(page.WriteBack());
    EXPECT_EQ(PageData(*rows).AsString(), QStringLiteral("1=一樓\r\n2=乙\r\n"));
}
