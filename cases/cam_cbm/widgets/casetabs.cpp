/*
 * Builds the pages tab and the floors tab of a case frame and carries out their actions on the
 * datasets and fields the frame hands over. Build takes from the layout which buttons exist and
 * whether the floor grid accepts input; the buttons then run the frame's hooks or the methods
 * here. New and copied rows are posted to their dataset, and applying them is no step of these
 * methods. Both copies read the source row before the new one is begun, because the same field
 * objects serve whichever row is current.
 */
#include "cases/cam_cbm/widgets/casetabs.h"

#include "cases/cam_cbm/widgets/captiontext.h"
#include "cases/cam_cbm/widgets/caseeditoritems.h"
#include "framework/data/gencds.h"
#include "framework/gui/grids/columneditors.h"
#include "framework/gui/grids/grids.h"
#include "framework/gui/questions.h"
#include "framework/gui/repository.h"
#include "pages/widgets/pageselectdialog.h"

namespace casedesk::camrm {
namespace {

// A dataset that is not a TBaseGenCDS makes the cast null, and the click then does nothing.
void AskDelete(TServerGenCDS* dataSet)
{
    if (auto* ds = qobject_cast<TBaseGenCDS*>(dataSet))
        ds->AskDeleteRecord(false);
}

}  // namespace

// Pages ----------------------------------------------------------------------------------------

TCasePagesTab::TCasePagesTab(const CasePageSets& sets, data::Field* disp, data::Field* subDisp,
                             CasePagesTabHooks hooks, QObject* parent)
    : QObject(parent), d(sets), m_disp(disp), m_subDisp(subDisp), m_hooks(std::move(hooks))
{
}

// The layout gives either the view button alone or the four editing buttons. Actions of the other
// set stay null, so code using them from outside must check first.
void TCasePagesTab::Build(TevLayOutControl* lc, const CAMFrameLayout& layout)
{
    TevLayoutGroup* buttons = lc->ButtonGroup();
    TServerGenCDS* pages = d.pages;
    // The update handlers reach their action through this when they run, since the member is
    // assigned only after NewAction has returned.
    const auto hasPages = [pages](TevAction* action) { action->setEnabled(!pages->IsEmpty()); };
    if (!layout.editPages) {
        acViewPage =
            lc->NewAction(Text("查詢"), m_hooks.viewPage, [this, hasPages] { hasPages(acViewPage); });
        buttons->NewButton(acViewPage, ahRight, avTop);
    } else {
        acDeletePage = lc->NewAction(
            Text("刪除"), [pages] { AskDelete(pages); }, [this, hasPages] { hasPages(acDeletePage); });
        buttons->NewButton(acDeletePage, ahLeft, avTop);
        acAddPages = lc->NewAction(
            Text("新增"), [this] { AddPages(); }, nullptr);
        buttons->NewButton(acAddPages, ahRight, avTop);
        acEditPage =
            lc->NewAction(Text("編輯"), m_hooks.editPage, [this, hasPages] { hasPages(acEditPage); });
        buttons->NewButton(acEditPage, ahRight, avTop);
        acCopyPage = lc->NewAction(
            Text("複製"), [this] { CopyPage(); }, [this, hasPages] { hasPages(acCopyPage); });
        buttons->NewButton(acCopyPage, ahRight, avTop);
    }
    // Read only in both layouts: page changes go through the actions above, not through the cells.
    TevRecordGridView* view =
        lc->Group()->NewGrid(avClient, ahClient)->NewRecordView(pages->NewDataSource(), true);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void TCasePagesTab::AddPages()
{
    std::unique_ptr<pages::TBasePageSelectDialog> dialog = m_hooks.newSelectDialog();
    if (!dialog->Execute())
        return;
    for (const pages::PageSelectEntry& e : dialog->Selection().Entries()) {
        // Each entry is a row of its own: the fields write to the current row, so they must be set
        // between its Append and its Post. Three chosen entries give three posted rows, with no
        // note set here.
        d.pages->Append();
        d.code->setAsInteger(e.Data.ID);
        m_disp->setAsInteger(e.Data.MainSeq);
        m_subDisp->setAsInteger(e.Data.SubSeq);
        d.pageData->setAsString(e.Data.PageData);
        d.pages->Post();
    }
}

void TCasePagesTab::CopyPage()
{
    if (!AskYesNo(QStringLiteral("複製本") + d.pageName->AsString() + QStringLiteral("資料 ?"), true))
        return;
    // What a copy carries over. The order fields are among them, so a page with order numbers 3
    // and 1 gets a copy that also has 3 and 1.
    data::Field* const copied[] = {d.code, m_disp, m_subDisp, d.pageData, d.note};
    // Taken before Append, after which these fields read the new row and the source's values could
    // no longer be had from them.
    QVariant values[std::size(copied)];
    for (size_t i = 0; i < std::size(copied); ++i)
        values[i] = copied[i]->Value();
    d.pages->Append();
    for (size_t i = 0; i < std::size(copied); ++i)
        copied[i]->setValue(values[i]);
    d.pages->Post();
}

// Floors ---------------------------------------------------------------------------------------

TCaseFloorsTab::TCaseFloorsTab(const CaseFloorSets& sets, QObject* parent) : QObject(parent), d(sets) {}

// Looks the field up in the floors' client dataset at each call; its value is that of the row
// current at that moment.
data::Field* TCaseFloorsTab::F(const char* name) const
{
    return d.floors->ClientDataSet()->FieldByName(QString::fromLatin1(name));
}

void TCaseFloorsTab::Build(TevLayOutControl* lc, const CAMFrameLayout& layout)
{
    TevLayoutGroup* buttons = lc->ButtonGroup();
    TServerGenCDS* floors = d.floors;
    // Without editFloors neither action is made and both members stay null; the move buttons need
    // editFloors as well as floorMoves.
    if (layout.editFloors) {
        const auto hasFloors = [floors](TevAction* action) { action->setEnabled(!floors->IsEmpty()); };
        acDeleteFloor = lc->NewAction(
            Text("刪除"), [floors] { AskDelete(floors); }, [this, hasFloors] { hasFloors(acDeleteFloor); });
        buttons->NewButton(acDeleteFloor, ahLeft, avTop);
        acCopyFloor = lc->NewAction(
            Text("複製樓層資料"), [this] { CopyFloor(); }, [this, hasFloors] { hasFloors(acCopyFloor); });
        buttons->NewButton(acCopyFloor, ahLeft, avTop);
        if (layout.floorMoves) {
            const struct {
                const char* caption;
                std::function<void()> run;
            } moves[] = {
                {"上移", d.moveUp}, {"下移", d.moveDown}, {"置頂", d.moveTop}, {"置尾", d.moveBottom}};
            for (const auto& m : moves) {
                TevAction* action = lc->NewAction(Text(m.caption), m.run, nullptr);
                // Set after creation because the handler needs the pointer NewAction returns. It
                // is captured by value, so each button keeps its own action after the loop has
                // gone on.
                action->OnUpdate = [this, action] { action->setEnabled(d.canMove()); };
                buttons->NewButton(action, ahLeft, avTop);
            }
        }
    }
    lc->Group()->NewLabelBlue(avTop, ahLeft,
                              Text("例:B1F=地下一樓, 05F=5樓, RF=頂樓，多棟:A-B1F表A棟地下一樓, "
                                   "B-B1F表B棟地下一樓, 各樓層請分開建立"));
    TevGrid* grid = lc->Group()->NewGrid(avClient, ahClient);
    TevBaseGridView* view = nullptr;
    if (layout.editFloors) {
        view = grid->NewRecordInsert(floors->NewDataSource());
        // Sorting by a column would hide the floors' own order, which is the one the move buttons
        // change.
        view->SetColumnSorting(false);
        // Without a building-use list the S204 column keeps its plain editor.
        if (d.uses)
            SetColumnLookupEditor(view, F("S204"), S204RepositoryItem(*d.uses));
        SetColumnComboEditor(view, F("PROPERTY"), PropertyRepositoryItem(*floors, d.propertyItems));
    } else {
        view = grid->NewRecordView(floors->NewDataSource(), true);
    }
    gvFloors = view;
    // The footers are set on either kind of grid: the number of floors under the level, and sums
    // with two decimals under the height and the two areas. Areas of 120.5 and 80.25 show 200.75.
    view->SetColumnFooter(F("BLEVEL"), skCount, QStringLiteral("0"));
    for (const char* name : {"HEIGHT", "AREA_ORIGINAL", "AREA_APPLY"})
        view->SetColumnFooter(F(name), skSum, QStringLiteral("0.00"));
}

// With 05F current and 06F typed, the new row has level 06F and the height, two areas, use,
// purposes and property of 05F.
void TCaseFloorsTab::CopyFloor()
{
    auto dialog = NewConfirmDialog(Text("複製樓層資料"), 200, 120);
    TevTextEdit* level =
        dialog->lcDialog->Group()->NewTextEdit(avTop, ahLeft, Text("新樓層"), F("BLEVEL")->DisplayWidth());
    dialog->SetActiveControl(level);
    // The copy is posted while the dialog shows: a level refused (none, or one the case has)
    // keeps the dialog open with what was typed.
    dialog->OnFinish = [this, level] {
        // Read at each confirmation and before PostFilled, inside whose callback F already means
        // the new row. Reading them there would copy the new row onto itself.
        const double height = F("HEIGHT")->AsFloat(), original = F("AREA_ORIGINAL")->AsFloat(),
                     apply = F("AREA_APPLY")->AsFloat();
        const QVariant use = F("S204")->Value(), purpose = F("PURPOSE")->Value(),
                       change = F("PURPOSE_CHANGE")->Value(), property = F("PROPERTY")->Value();
        d.floors->PostFilled(true, [&] {
            F("BLEVEL")->setAsString(level->text());
            F("HEIGHT")->setAsFloat(height);
            F("AREA_ORIGINAL")->setAsFloat(original);
            F("AREA_APPLY")->setAsFloat(apply);
            F("S204")->setValue(use);
            F("PURPOSE")->setValue(purpose);
            F("PURPOSE_CHANGE")->setValue(change);
            F("PROPERTY")->setValue(property);
        });
    };
    dialog->Execute();
}

}  // namespace casedesk::camrm
