#pragma once
// The dialogs in which a user picks files to become attachments of a case. Each picked file is
// read into the list cdFiles (see TCaseUploadFiles for the rules); the user may edit the names
// and, in the kind dialogs, choose an attachment kind per file. After a true Execute the caller
// walks cdFiles from the first row:
//
//   auto dialog = TEvCustomDialog::Create<TFileUploadWithCodeDialog>(owner);
//   AddImageComboItem(dialog->erKind, "01", "消防圖說");   // the kinds, before Execute
//   if (dialog->Execute())
//       for (dialog->cdFiles().First(); !dialog->cdFiles().Eof(); dialog->cdFiles().Next())
//           store(dialog->GetFileName(), dialog->fKindName->AsString(), dialog->fBlobFile);
//
//   TFileUploadDialog                  the plain dialog (the required-attachments checklist)
//   TFileUploadWithCodeDialog          + a kind column whose choices the caller fills (erKind)
//   TFileUploadWithImageComboDialog    + a kind column on the caller's repository item, hidden
//                                        when none is passed

#include "cases/workspace/caseupload.h"
#include "framework/gui/dialogs.h"

#include <memory>

namespace casedesk {

class TevGrid;
class TevRecordGridEdit;
namespace ui {
class ImageComboBoxProperties;
}

class TFileUploadDialog : public TAskConfirmDialog {
    Q_OBJECT
public:
    explicit TFileUploadDialog(QWidget* AOwner = nullptr);
    ~TFileUploadDialog() override;

    data::TMemDataSet& cdFiles() { return m_list->cdFiles(); }
    TCaseUploadFiles& Files() { return *m_list; }
    data::Field* fFileName = nullptr;
    data::Field* FFile_Ext = nullptr;
    data::Field* fBlobFile = nullptr;
    data::Field* fKindName = nullptr;  // the kind dialogs only
    int FMaxFileSize = caseupload::kMaxFileSizeM;

    // The current row's name to store: FILENAME cleaned again, ".", FILE_EXT.
    QString GetFileName() const { return m_list->GetFileName(); }

    // "新增": the picker, then AddFiles.
    void PickFiles();
    // Adds the files in order. A forbidden extension raises "系統禁止上傳:" + extension, a name
    // with characters no file name may hold "系統禁止上傳:檔名含有不能使用的字元 ..." (files
    // added before it stay); a file over the limit is refused with its message and the next file
    // is handled.
    void AddFiles(const QStringList& paths);

    TevCheckBox* cbMaxWidth = nullptr;
    TevGrid* Grid = nullptr;
    TevRecordGridEdit* GridView = nullptr;
    TevLayoutGroup* HintGroup = nullptr;

protected:
    TFileUploadDialog(QWidget* AOwner, bool withKind);
    void BuildControls() override;
    void AddButtons() override;
    void BeforeExecute() override;
    bool CanFinish() override;
    // Confirming needs the rows to pass MayStore; then OnFinish, the caller's step, runs while
    // the dialog shows (a failure keeps it open with the rows it still lists).
    bool DoFinish() override;
    // Every row's name to store allowed: the first refused one is shown with its refusal and the
    // dialog stays open on it.
    virtual bool MayStore();

    // Called after a file was added (its row is current).
    virtual void DoFileAdded() {}
    // Adds further controls to the top button row, between "刪除" and "新增".
    virtual void DoBuildControls(TevLayoutGroup* /*row*/) {}
    virtual QString DefaultHintText() const;

    data::DataSource* dsMem = nullptr;

private:
    std::unique_ptr<TCaseUploadFiles> m_list;
    TevAction* AcDelete = nullptr;
    TevAction* AcAdd = nullptr;
};

// The kind column and the combo "附件類別": a new file takes the combo's kind; confirming needs
// a kind on every row ("請輸入附件類別:" + name otherwise).
class TFileUploadKindDialog : public TFileUploadDialog {
    Q_OBJECT
public:
    TevImageComboBox* edKind = nullptr;
    ui::ImageComboBoxProperties* erKind = nullptr;

protected:
    TFileUploadKindDialog(QWidget* AOwner, ui::ImageComboBoxProperties* aKind, bool hideKind);
    void BuildControls() override;
    void DoBuildControls(TevLayoutGroup* row) override;
    void BeforeExecute() override;
    void DoFileAdded() override;
    bool MayStore() override;

    bool FHideKind = false;
};

class TFileUploadWithCodeDialog : public TFileUploadKindDialog {
    Q_OBJECT
public:
    // erKind is the dialog's own; the caller fills its items.
    explicit TFileUploadWithCodeDialog(QWidget* AOwner = nullptr);
};

class TFileUploadWithImageComboDialog : public TFileUploadKindDialog {
    Q_OBJECT
public:
    // aKind: the caller's item (not owned); nullptr hides the kind column and combo.
    explicit TFileUploadWithImageComboDialog(ui::ImageComboBoxProperties* aKind);
};

}  // namespace casedesk
