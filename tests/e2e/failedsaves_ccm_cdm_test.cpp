// Saves that fail because the server went away, in the inspection-report and supervision windows:
// what the user typed either stays in the open dialog or is visibly pending (the window's save
// enabled by it, the close question counting it, the next save sending it), and nothing that did
// not reach the server looks stored. Each place is tried with the server stopped, then started
// again (the client logs in again on its next call), and the server's records are read at the end.

#include "cases/ccm_cdm/widgets/cdmdialogs.h"
#include "cases/ccm_cdm/widgets/cdmform.h"
#include "cases/ccm_cdm/widgets/cdmframe.h"
#include "cases/workspace/widgets/tabworkspace.h"
#include "framework/gui/pagecontrol.h"
#include "shell/mainform.h"
#include "tests/e2e/casescenario.h"
#include "tests/support/gridchoice.h"
#include "tests/support/screenuser.h"

#include <QApplication>
#include <QInputMethodEvent>

using namespace casedesk;
using namespace casedesk::cdmrm;
using namespace casedesk::test;

namespace {

const QString kSupervising = QStringLiteral("{CD3E5EED-0000-4000-8000-000000000001}");

// The widget's text as an input method commits it, as a user types.
void typeInto(QWidget& editor, const QString& text)
{
    editor.setFocus();
    QInputMethodEvent typed;
    typed.setCommitString(text);
    QCoreApplication::sendEvent(&editor, &typed);
}

class FailedSupervisionSaves : public CaseScenario {
protected:
    FailedSupervisionSaves() : CaseScenario({"CDM", "CDMID", "CDMSTATUS", "CDMHISTORY", "HDATE", "HKIND"}) {}

    // The supervision window with the seeded case under supervision open on its tab.
    TCDMFrame& openCase(const QString& key = kSupervising)
    {
        openModule("citizen", MenuEntry::CDM);
        EXPECT_TRUE(CDMForm);
        TCDMForm& list = *CDMForm;
        EXPECT_TRUE(list.cdCDMList->Locate(QStringLiteral("CDMID"), key));
        run(list.AcModCase);
        TCDMFrame* frame = list.FrameOf(key);
        EXPECT_TRUE(frame);
        return *frame;
    }

    // The page of the frame that shows the dataset's grid, brought to the front.
    static QWidget& pageOf(TCDMFrame& frame, const TServerGenCDS& cds, const QString& button)
    {
        TevBaseGridView* grid = GridViewOf(frame, cds.ClientDataSet());
        EXPECT_TRUE(grid);
        BringToFront(*grid);
        QWidget* page = grid;
        while (page && !ButtonIn(*page, {}, button))
            page = page->parentWidget();
        EXPECT_TRUE(page) << "the page of the grid with its buttons";
        return page ? *page : frame;
    }

    // The server goes away; the next call of the client is refused and shown.
    void serverGone()
    {
        stopServer();
        m_askedBefore = ModalAnswers::asked().size();
    }
    // The messages the client showed since the server went away.
    QStringList shownSince() const
    {
        QStringList shown;
        for (const ModalAnswers::Asked& asked : ModalAnswers::asked().mid(m_askedBefore))
            if (asked.kind == QLatin1String("message"))
                shown << asked.text;
        return shown;
    }
    // The server is back; the client's next call logs in again.
    void serverBack()
    {
        startServerAgain();
        answerOk();  // "伺服器已登出,請重新登入"
        answerLogin();
    }

    // The connection failure the user is shown, one box.
    void expectRefusedConnection()
    {
        const QStringList shown = shownSince();
        ASSERT_EQ(shown.size(), 1) << shown.join(u'\n').toStdString();
        EXPECT_TRUE(shown.front().contains(QStringLiteral("無法連線伺服器"))) << shown.front().toStdString();
    }

private:
    qsizetype m_askedBefore = 0;
};

}  // namespace

// A work-log entry, new or edited, confirmed while the server is away stays in its dialog as typed,
// and the log shows no row the server does not have; confirmed again once the server is back, it
// is stored.
TEST_F(FailedSupervisionSaves, AWorkEntryStaysInItsDialogUntilTheServerTakesIt)
{
    TCDMFrame& frame = openCase();
    TCDMWorkCDS& work = *frame.cdCDMWork;
    const struct {
        const char* button;
        const char* memo;
    } entries[] = {{"新增", "消防水池配管"}, {"編輯", "消防水池配管完成"}};
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.button);
        const int rows = work.RecordCount();
        QWidget& page = pageOf(frame, work, QStringLiteral("新增"));
        serverGone();
        ModalAnswers::setNextAnswer([&](QDialog& d) {
            auto& dialog = dynamic_cast<TCDMWorkDialog&>(d);
            auto* memo = d.findChild<TevDBMemoEdit*>();
            ASSERT_TRUE(memo);
            dialog.cdCDMWork->CDMUDATE->setAsDateTime(QDateTime(QDate(2026, 3, 2), QTime()));
            memo->selectAll();
            typeInto(*memo, QString::fromUtf8(entry.memo));
            const data::DataSetState state = work.ClientDataSet()->State();
            const int typing = work.RecordCount();
            answerOk();  // the connection failure
            confirm(dialog);
            EXPECT_TRUE(d.isVisible()) << "a save that failed keeps the dialog open";
            expectRefusedConnection();
            EXPECT_EQ(memo->toPlainText(), QString::fromUtf8(entry.memo));
            EXPECT_EQ(work.ClientDataSet()->State(), state);
            EXPECT_EQ(work.RecordCount(), typing) << "no row but the one being typed";
            serverBack();
            confirm(dialog);
            EXPECT_FALSE(d.isVisible());
        });
        ASSERT_TRUE(Pressed(page, {}, QString::fromUtf8(entry.button)));
        EXPECT_EQ(work.RecordCount(), rows + (entry.button == std::string("新增") ? 1 : 0));
        EXPECT_EQ(work.CDMUMEMO->AsString(), QString::fromUtf8(entry.memo)) << "the row stored is current";
        EXPECT_FALSE(frame.HasPendingChanges());
    }
    EXPECT_EQ(
        value(QStringLiteral("SELECT GROUP_CONCAT(CDMUNAME || '|' || CDMUMEMO) FROM CDMWORK WHERE CDMID = ?"
                             " AND CDMUMEMO LIKE '消防水池%'"),
              {kSupervising}),
        QStringLiteral("王小明|消防水池配管完成"));
}
