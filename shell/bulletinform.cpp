#include "shell/bulletinform.h"

#include "framework/core/dates.h"
#include "framework/gui/grids/treelist.h"
#include "framework/gui/layout.h"
#include "shell/mainform.h"

namespace casedesk {

QPointer<TSYS030Form> SYS030Form;

namespace {

constexpr int kPreviewLines = 20;

}  // namespace

TSYS030Form::TSYS030Form() = default;

TSYS030Form::~TSYS030Form() = default;

void TSYS030Form::AfterConstruction()
{
    setWindowTitle(QStringLiteral("公佈欄"));
    TMDIBASE::AfterConstruction();
    oCon = TBaseGenRODataSnapConnection::CreateByChannel<sugg::TSuggDataSnapConnection>(
        this, *MainForm->ROMessage, *MainForm->ROChannel);
    cdSugg = TBaseGenCDS::CreateByConnection<sugg::TSuggCDS>(oCon);
    m_board = std::make_unique<sugg::TBulletinBoard>(*cdSugg);

    auto* host = new QWidget;
    setWidget(host);
    TevLayOutControl* lc = TevLayOutControl::CreateByOwner(host);
    TevLayoutGroup* bar = lc->ButtonGroup();
    const sugg::BulletinPeriod period = sugg::DefaultBulletinPeriod(LocalNow().date());
    edBDate = bar->NewDateEdit(avTop, ahLeft, QStringLiteral("資料日期"));
    edBDate->setValue(period.from);
    edEDate = bar->NewDateEdit(avTop, ahLeft, QStringLiteral("~"));
    edEDate->setValue(period.to);
    bar->NewButton(lc->NewAction(QStringLiteral("查詢"), [this] { Query(); }, {}), ahLeft, avTop);
    TevAction* reply = lc->NewAction(QStringLiteral("回覆"), [this] { Reply(); }, {});
    reply->OnUpdate = [this, reply] { AcNotEmpty(*cdSugg, reply); };
    bar->NewButton(reply, ahRight, avTop);
    bar->NewButton(lc->NewAction(QStringLiteral("新資料"), [this] { NewPost(); }, {}), ahRight, avTop);

    TreeView = lc->Group()->NewDBTreeList(avClient, ahClient);
    TreeView->KeyField = QStringLiteral("SUGGSEQ");
    TreeView->ParentField = QStringLiteral("PARANT");
    TreeView->SetPreviewField(QStringLiteral("MEMO"), kPreviewLines);
    TreeView->setWordWrap(true);
    TreeView->SetDataSource(cdSugg->NewDataSource());
    TreeView->LoadColumn();
    TreeView->SetColumnsFitWidth(true);
    lc->Group()->NewLabelBlue(
        avBottom, ahLeft,
        QStringLiteral("使用說明:如需要回覆問題時請選擇要回覆的資料再按回覆按鈕輸入資料即可"));
    lc->Group()->NewLabelBlue(
        avBottom, ahLeft,
        QStringLiteral("         如有系統使用上的問題也歡迎在公佈欄提出建議，也讓大家知道問題所在"));
    Query();
}

void TSYS030Form::Query()
{
    m_board->Query(edBDate->value(), edEDate->value());
    TreeView->expandAll();
}

void TSYS030Form::NewPost()
{
    const QString userName = RequireSessionUser().UserName();
    auto dialog = TEvCustomDialog::Create<TSYS030Dialog>(true, *cdSugg, this);
    // Written while the dialog shows: a post that does not reach the server, or that it refuses,
    // leaves the board as it was and the dialog open with what was typed.
    dialog->OnFinish = [&, &typed = *dialog] { m_board->WritePost(typed.Topic(), typed.Text(), userName); };
    if (dialog->Execute())
        TreeView->expandAll();
}

void TSYS030Form::Reply()
{
    const QString userName = RequireSessionUser().UserName();
    auto dialog = TEvCustomDialog::Create<TSYS030Dialog>(false, *cdSugg, this);
    // As a new post.
    dialog->OnFinish = [&, &typed = *dialog] { m_board->WriteReply(typed.Topic(), typed.Text(), userName); };
    if (dialog->Execute())
        TreeView->expandAll();
}

TSYS030Dialog::TSYS030Dialog(bool IsNew, const sugg::TSuggCDS& posts, QWidget* AOwner)
    : TAskConfirmDialog(AOwner), FIsNew(IsNew), FPosts(posts)
{
}

void TSYS030Dialog::AfterConstruction()
{
    TAskConfirmDialog::AfterConstruction();
    SetWidth(700);
    SetHeight(500);
    TevLayoutGroup* row = lcDialog->NewGroup(avTop, ahClient, QString());
    edTopic = row->NewTextEdit(avTop, ahClient, QStringLiteral("主題"));
    if (FIsNew) {
        TevLayoutGroup* text = lcDialog->NewGroup(avClient, ahClient, sugg::PostKind());
        edReply = text->NewMemoEdit(avClient, ahClient, QString());
        SetActiveControl(edTopic);
        return;
    }
    edTopic->setText(sugg::ReplyTopic(FPosts.TOPIC->AsString()));
    TevLayoutGroup* source = lcDialog->NewGroup(avClient, ahClient, QStringLiteral("原公告"));
    edSource = source->NewMemoEdit(avClient, ahClient, QString());
    edSource->setReadOnly(true);
    edSource->setPlainText(FPosts.MEMO->AsString());
    TevLayoutGroup* reply = lcDialog->NewGroup(avClient, ahClient, QStringLiteral("回覆"));
    edReply = reply->NewMemoEdit(avClient, ahClient, QString());
    SetActiveControl(edReply);
}

QString TSYS030Dialog::Topic() const
{
    return edTopic ? edTopic->text() : QString();
}

QString TSYS030Dialog::Text() const
{
    return edReply ? edReply->toPlainText() : QString();
}

bool TSYS030Dialog::CanFinish()
{
    const QString hint = sugg::PostDialogHint(Topic(), Text());
    SetHintMessage(hint);
    return hint.isEmpty();
}

}  // namespace casedesk
