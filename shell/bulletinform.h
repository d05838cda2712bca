#pragma once
// The bulletin board window "公佈欄" (TSYS030Form): the posts and replies whose last activity
// falls in the chosen days, as a tree under the date edits and the buttons "查詢", "回覆" and
// "新資料"; and the dialog in which a post or a reply is written (TSYS030Dialog). The rules
// (period, reply topic, the walk up to the ancestors) are the board's (shell/data/bulletin.h).
//
//   MainForm->ShowMDIForm(SYS030Form);

#include "framework/gui/dialogs.h"
#include "shell/data/bulletin.h"
#include "shell/mdibase.h"

#include <QPointer>

#include <memory>

namespace casedesk {

class TevDBTreeList;
class TevDateEdit;
class TevMemoEdit;
class TevTextEdit;

class TSYS030Form : public TMDIBASE {
    Q_OBJECT
public:
    TSYS030Form();
    ~TSYS030Form() override;

    sugg::TSuggDataSnapConnection* oCon = nullptr;
    TevDateEdit* edBDate = nullptr;
    TevDateEdit* edEDate = nullptr;
    TevDBTreeList* TreeView = nullptr;
    sugg::TSuggCDS* cdSugg = nullptr;

    // The buttons' steps.
    void Query();
    void NewPost();
    void Reply();

    // The window's contents and its first query (TMDIBASE::Create runs it).
    void AfterConstruction() override;

private:
    std::unique_ptr<sugg::TBulletinBoard> m_board;
};

// The open bulletin window; empty while none is open.
extern QPointer<TSYS030Form> SYS030Form;

// A new post (IsNew), or a reply to the current post of posts.
class TSYS030Dialog : public TAskConfirmDialog {
    Q_OBJECT
public:
    TSYS030Dialog(bool IsNew, const sugg::TSuggCDS& posts, QWidget* AOwner = nullptr);

    TevTextEdit* edTopic = nullptr;
    TevMemoEdit* edSource = nullptr;  // the post replied to (a reply only)
    TevMemoEdit* edReply = nullptr;

    QString Topic() const;
    QString Text() const;

protected:
    void AfterConstruction() override;
    bool CanFinish() override;

private:
    bool FIsNew;
    const sugg::TSuggCDS& FPosts;
};

}  // namespace casedesk
