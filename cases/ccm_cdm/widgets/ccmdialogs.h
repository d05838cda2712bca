#pragma once
// The dialogs of the inspection-report case frame:
//
//   TCCMViewSBMDialog, TCCMEditSBMDialog   the site overview ("場所概要"), to look at or edit
//   TCCMViewManDialog, TCCMEditManDialog   the management-rights holder ("管理權人")
//   TCCMPageEditDialog, TCCMPageViewDialog one inspection-table page through its page document
//   TCCMPageDialog                         one of the user's saved pages of the page's kind
//   TKaUSERInsertCard                      the second professional read from his citizen card
//
// The site and holder dialogs work on the frame's case record directly and leave it in edit
// state; the frame posts a confirmed edit and cancels a cancelled one. The page dialogs change only
// their page document. TKaUSERInsertCard finds the professional; the frame stores him.

#include "framework/gui/dialogs.h"
#include "pages/widgets/pagedialog.h"
#include "shell/data/pubrmcds.h"

namespace casedesk {
class TevDBComboBox;
class TevDBTextEdit;
class TevRecordGridView;
}  // namespace casedesk

namespace casedesk::ccmrm {

class TCCMFrame;

class TCCMBaseDialog : public TAskConfirmDialog {
    Q_OBJECT
public:
    // CreateByCCMFrame: without owner, on the frame's datasets.
    explicit TCCMBaseDialog(TCCMFrame* aCCMFrame);
    TCCMFrame* FCCMFrame;

protected:
    void BuildControls() override;
    // The group every field of the case record goes in.
    TevLayoutGroup* CaseGroup(const QString& caption);
    // A view dialog: no cancel button.
    void MakeViewOnly();
    void AddButtons() override;

private:
    bool m_viewOnly = false;
};

class TCCMViewSBMDialog : public TCCMBaseDialog {
    Q_OBJECT
public:
    using TCCMBaseDialog::TCCMBaseDialog;

protected:
    void BuildControls() override;
};

class TCCMEditSBMDialog : public TCCMBaseDialog {
    Q_OBJECT
public:
    using TCCMBaseDialog::TCCMBaseDialog;

protected:
    void BuildControls() override;
};

class TCCMViewManDialog : public TCCMBaseDialog {
    Q_OBJECT
public:
    using TCCMBaseDialog::TCCMBaseDialog;

protected:
    void BuildControls() override;
};

class TCCMEditManDialog : public TCCMBaseDialog {
    Q_OBJECT
public:
    using TCCMBaseDialog::TCCMBaseDialog;

protected:
    void BuildControls() override;
    // A "身分證號" must be a valid national identity number; the other kinds are not checked. The
    // kind and the number are read as they are typed, before they are posted.
    bool CanFinish() override;

private:
    TevDBComboBox* edIdKind = nullptr;
    TevDBTextEdit* edId = nullptr;
};

// The holder's identity number problem: empty when it may be confirmed.
QString HolderIdProblem(const QString& idKind, const QString& id);

// One page on the edit controller, with its note ("區域-類型") and "匯入常用頁面" above it.
class TCCMPageEditDialog : public pages::TPageDocumentDialog {
    Q_OBJECT
public:
    TCCMPageEditDialog(pages::PageDocument& document, TCCMFrame* aCCMFrame);
    TCCMFrame* FCCMFrame;

    // "匯入常用頁面": a saved page of the kind replaces the editor's values (nothing is stored).
    void ImportUserPage();

protected:
    void BuildControls() override;
    QWidget* BuildHead() override;
};

// One page on the view controller.
class TCCMPageViewDialog : public pages::TPageDocumentDialog {
    Q_OBJECT
public:
    TCCMPageViewDialog(pages::PageDocument& document, TCCMFrame* aCCMFrame);

protected:
    void BuildControls() override;

private:
    QString m_caption;
};

// The user's saved pages of one page kind; the current row is the choice.
class TCCMPageDialog : public TAskConfirmDialog {
    Q_OBJECT
public:
    TCCMPageDialog(int pageCode, QWidget* AOwner = nullptr);

    pubrm::TPubRMDataSnapConnection* oCon = nullptr;
    pubrm::TCCMCodeUserCDS* cdCCMCodeUser = nullptr;
    TevRecordGridView* GridView = nullptr;
    // The chosen page's stored text (empty when it has none).
    QString ChosenPageData() const;

protected:
    void BuildControls() override;
    bool CanFinish() override;

private:
    int m_pageCode;
};

// "第二專技人員": reads the card in the reader (asking for one while there is none), shows its
// holder and, on confirmation, finds him among the professionals. Only "清除" asks to remove the
// second professional; Esc and the close box leave everything as it was.
class TKaUSERInsertCard : public TAskConfirmDialog {
    Q_OBJECT
public:
    enum class Answer { Confirmed, Cleared, Closed };

    // Owned by the frame.
    explicit TKaUSERInsertCard(TCCMFrame* aCCMFrame);

    TCCMFrame* FCCMFrame;
    QString FCardID;    // the identity tail read from the card
    QString FCardName;  // the holder's name; after confirmation the professional's
    QString FID;        // the professional found
    TevLabel* edUserName = nullptr;

    // Reads the card, then shows the dialog (also without a card).
    bool Execute() override;
    Answer LastAnswer() const { return m_answer; }

protected:
    void BuildControls() override;
    // "清除" in place of the cancel button.
    void AddButtons() override;
    bool DoFinish() override;

private:
    Answer m_answer = Answer::Closed;
};

}  // namespace casedesk::ccmrm
