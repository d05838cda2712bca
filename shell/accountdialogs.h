#pragma once
// The account dialogs.
//
// Applications before login (opened from the login window's "申請帳號" menu with the applicant's
// ID and name): TNewKaUserDialog (a professional), TNewKaSubUserDialog (an assistant) and
// TNewKaCompDialog (an inspection company). Each reads or starts the applicant's record on
// "INewIDRM" over a channel and message of its own (the main channel's server and encryption, a
// client identifier of its own, no login), lets the applicant complete it and files it on
// confirmation. A refusal while the dialog is built is raised from Create:
//
//   auto dialog = TEvCustomDialog::Create<TNewKaUserDialog>(id, name);
//   if (dialog->Execute()) ...   // the application was sent
//
// Account maintenance ("變更基本資料"): TKaUserDialog keeps the logged-in professional's own
// record, his assistants and his four document pictures on "IPubRM"; TKaUserNewSubUserDialog
// checks a new assistant against the assistant accounts the server offers.

#include "framework/gui/dialogs.h"
#include "platform/rpc/httpchannel.h"
#include "platform/rpc/message.h"
#include "shell/data/newidrmcds.h"
#include "shell/data/pubrmcds.h"

#include <memory>

namespace casedesk {

class TevEditRepositoryImageItem;

// The professional's pictures as his application sends them: each of the four is shrunk before
// every post (a JPEG over 102400 bytes halved until both sides are at most 2048 pixels).
class TKoUserFilesCDSEx : public newidrm::TKoUserFilesCDS {
public:
    using newidrm::TKoUserFilesCDS::TKoUserFilesCDS;

protected:
    void DefineDataSet() override;
};

// The side of the pictures a stored picture is shrunk to.
inline constexpr int kPictureShrinkLimit = 2048;

class TBaseKaUserDialog : public TAskConfirmDialog {
    Q_OBJECT
public:
    TBaseKaUserDialog(const QString& aID, const QString& aName);
    ~TBaseKaUserDialog() override;

    newidrm::TNewIDRMDataSnapConnection* oCon = nullptr;
    std::unique_ptr<rpc::BinMessage> ROMessage;
    rpc::HttpChannel* ROChannel = nullptr;

    static QString ConfirmQuestion() { return QStringLiteral("確認上傳申請資料 ?"); }
    static QString DoneMessage() { return QStringLiteral("已完成申請流程"); }
    static QString EnabledMessage() { return QStringLiteral("帳號已啟用,請直接登錄使用"); }
    static QString DisabledMessage() { return QStringLiteral("帳號已核淮,但已停用請聯絡局方人員"); }

protected:
    void AfterConstruction() override;
    bool DoFinish() override;
    // The subclasses apply their datasets first, then call this.
    void OnConfirm() override;

    QString FID;
    QString FName;
};

class TNewKaUserDialog : public TBaseKaUserDialog {
    Q_OBJECT
public:
    using TBaseKaUserDialog::TBaseKaUserDialog;

    TevEditRepositoryImageItem* erGraphic = nullptr;
    newidrm::TKaUserCDS* cdKaUser = nullptr;
    TKoUserFilesCDSEx* cdKoUserFiles = nullptr;

    // An applicant with an assistant account gives it up first (asked twice) or sees nothing.
    bool Execute() override;

    static QString AssistantQuestion()
    {
        return QStringLiteral("您目前有助理的身份!\n如要申請專技人員必需刪除助理帳號，是否同意?");
    }

protected:
    void AfterConstruction() override;
    bool CanFinish() override;
    void OnConfirm() override;
};

class TNewKaSubUserDialog : public TBaseKaUserDialog {
    Q_OBJECT
public:
    using TBaseKaUserDialog::TBaseKaUserDialog;

    newidrm::TKaSubUserCDS* cdKaSubUser = nullptr;

    static QString ProfessionalMessage() { return QStringLiteral("專技人員身份不可以申請助理帳號"); }

protected:
    void AfterConstruction() override;
    void OnConfirm() override;
};

class TNewKaCompDialog : public TBaseKaUserDialog {
    Q_OBJECT
public:
    using TBaseKaUserDialog::TBaseKaUserDialog;

    // The company's pictures have an image editor setting of their own (JPEG): the main window's
    // is not a JPEG one before the login.
    TevEditRepositoryImageItem* erGraphic = nullptr;
    newidrm::TKaCompCDS* cdKaComp = nullptr;
    newidrm::TKoCompFileCDS* cdKoCompFiles = nullptr;

protected:
    void AfterConstruction() override;
    void OnConfirm() override;
};

// Account maintenance -------------------------------------------------------------------------

class TKaUserDialog : public TAskConfirmDialog {
    Q_OBJECT
public:
    using TAskConfirmDialog::TAskConfirmDialog;

    pubrm::TPubRMDataSnapConnection* oCon = nullptr;
    pubrm::TKaUserCDSEx* cdKaUser = nullptr;
    pubrm::TKoUserFilesCDS* cdKoUserFiles = nullptr;
    pubrm::TKaUserLinkCDS* cdKaUserLink = nullptr;

    // The page "助理"'s buttons.
    void DeleteSubUser();
    void NewSubUser();

protected:
    void AfterConstruction() override;
    void OnConfirm() override;
};

class TKaUserNewSubUserDialog : public TAskConfirmDialog {
    Q_OBJECT
public:
    using TAskConfirmDialog::TAskConfirmDialog;

    pubrm::TPubRMDataSnapConnection* oCon = nullptr;
    pubrm::TKaSubUserCDS* cdKaSubUser = nullptr;
    TevTextEdit* edID = nullptr;
    TevTextEdit* edName = nullptr;

    static QString NotFoundMessage() { return QStringLiteral("查無使用者資料,請確認助理已有本系統使用權"); }

protected:
    void AfterConstruction() override;
    bool CanFinish() override;
    // The assistant looked up; once found, OnFinish takes him (ID and name as typed).
    bool DoFinish() override;
};

// The menu entry "變更基本資料": the maintenance dialog, executed once and freed.
void ShowKaUserDialog();
// Registers that entry's command (the program's start does, before the main window is made).
void RegisterAccountMaintenance();

}  // namespace casedesk
