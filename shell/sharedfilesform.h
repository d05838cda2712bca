#pragma once
// The shared files window "共用檔案" (TCMAttsForm): the authority's files for all users, grouped
// by kind, each opened with its default program through a private temporary file ("查看"). In
// maintenance mode (MainForm->SysAdmin) it also adds ("新增"), changes the kind and name of
// ("修改") and deletes ("刪除") files; whether the user may do so is the server's decision. The
// steps without widgets are the shared files' (shell/data/sharedfiles.h).
//
//   MainForm->ShowMDIForm(CMAttsForm);

#include "shell/data/sharedfiles.h"
#include "shell/mdibase.h"

#include <QPointer>

#include <memory>

namespace casedesk {

class TevGrid;
class TevRecordGridView;

class TCMAttsForm : public TMDIBASE {
    Q_OBJECT
public:
    TCMAttsForm();
    ~TCMAttsForm() override;

    pubrm::TPubRMDataSnapConnection* oCon = nullptr;
    pubrm::TCMAttsCDS* cdCMAtts = nullptr;
    pubrm::TCMFilesCDS* cdCMFiles = nullptr;
    TevRecordGridView* View = nullptr;

    // The buttons' steps.
    void Query();
    void ViewFile();
    void AddFiles();
    void ModifyFile();
    void DeleteFile();

    // The window's contents and its first query (TMDIBASE::Create runs it).
    void AfterConstruction() override;

private:
    std::unique_ptr<pubrm::TSharedFiles> m_files;
};

// The open shared files window; empty while none is open.
extern QPointer<TCMAttsForm> CMAttsForm;

}  // namespace casedesk
