#pragma once
// The dialog in which the user picks the files to upload as attachments. The caller may change
// the rules before Execute, then reads the chosen files from lbFiles (or Files()) and asks
// ProcessFile for the content to store for each of them:
//
//   auto dialog = TEvCustomDialog::Create<TUploadFileDialog>(owner);
//   if (dialog->Execute())
//       for (QString file : dialog->Files()) {
//           const QByteArray content = dialog->ProcessFile(file);   // may change the extension
//           if (!content.isEmpty()) store(QFileInfo(file).fileName(), content);
//       }
//
// Or stored while the dialog shows, each file stored leaving the list, so that a failure keeps
// the dialog open with the files not yet stored:
//
//   dialog->OnFinish = [&] { for (const QString& file : dialog->Files()) { store(...);
//   dialog->RemoveFile(file); } };
//
// The pick and content rules live in UploadFileRules; the window only shows them.

#include "framework/core/uploadrules.h"
#include "framework/gui/dialogs.h"

#include <functional>

namespace casedesk {

class TUploadFileDialog : public TEvDialog {
    Q_OBJECT
public:
    explicit TUploadFileDialog(QWidget* AOwner = nullptr);

    // Extensions, lower case with the dot, that cannot be picked.
    QStringList& ExcludeExt() { return m_rules.ExcludeExt(); }
    // Size limit in megabytes; 8 at start.
    int AllowMaxSizeM() const { return m_rules.AllowMaxSizeM(); }
    void SetAllowMaxSizeM(int megabytes) { m_rules.setAllowMaxSizeM(megabytes); }
    // True: no size limit.
    bool AllowAnySize() const { return m_rules.AllowAnySize(); }
    void SetAllowAnySize(bool any) { m_rules.setAllowAnySize(any); }
    // True: ExcludeExt is not applied.
    bool AllowAnyFile() const { return m_rules.AllowAnyFile(); }
    void SetAllowAnyFile(bool any) { m_rules.setAllowAnyFile(any); }

    // The chosen files (the items of lbFiles): full paths, sorted, no duplicates.
    QStringList Files() const { return m_rules.files(); }

    // The content to store for cFile, empty when refused (the message has been shown); cFile may
    // get the stored format's extension. Throws UploadFileError for a file that cannot be read
    // or a picture that cannot be decoded.
    QByteArray ProcessFile(QString& cFile) const;

    // "新增": the file-open dialog, then the picked files that may be added.
    void AddFiles();
    // "刪除": removes the selected entries.
    void DeleteFiles();
    // Takes one file (as Files() names it) off the list.
    void RemoveFile(const QString& file);

    // The caller's confirm step, run by "確認上傳" while the dialog still shows: a failure keeps
    // the dialog open with the files its list still holds.
    std::function<void()> OnFinish;
    // Runs the buttons' update handlers now (they also run when the program falls idle).
    void UpdateButtons();

    TevMemoEdit* mmHelp = nullptr;
    TevListBox* lbFiles = nullptr;
    TevCheckBox* cbAutoSize = nullptr;
    TevButton* bnDelete = nullptr;
    TevButton* bnAdd = nullptr;
    TevButton* bnCancel = nullptr;
    TevButton* bnConfirm = nullptr;

    // The text of the help memo, as shown.
    static QString HelpText();

protected:
    void BuildControls() override;

private:
    void FillList();

    UploadFileRules m_rules;
    TevAction* AcDelete = nullptr;
    TevAction* AcAdd = nullptr;
    TevAction* AcCancel = nullptr;
    TevAction* AcConfirm = nullptr;
};

}  // namespace casedesk
