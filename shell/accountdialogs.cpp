#include "shell/accountdialogs.h"

#include "framework/gui/blobpicture.h"
#include "framework/gui/dbeditors.h"
#include "framework/gui/grids/grids.h"
#include "framework/gui/questions.h"
#include "framework/gui/repository.h"
#include "platform/data/field.h"
#include "shell/authority.h"
#include "shell/mainform.h"
#include "shell/modulewindows.h"

namespace casedesk {
namespace {

const QString kLoadNote = QStringLiteral("請在白色區域使用滑鼠右鍵,載入檔案");

// Before every post of the dataset each of the pictures is shrunk.
void ShrinkBeforePost(TServerGenCDS& cds, std::vector<data::Field*> pictures)
{
    cds.ClientDataSet()->BeforePost = [pictures = std::move(pictures)](data::ClientDataSet&) {
        for (data::Field* picture : pictures)
            ShrinkJpegBlob(*picture, kPictureShrinkLimit);
    };
}

// A page with the note and an image editor filling it, on one picture field of the source.
void AddPicturePage(TevPageControl* pages, const QString& caption, data::DataSource* source,
                    data::Field* picture, const QString& note, TevEditRepositoryImageItem* setting)
{
    TevLayOutControl* lc = pages->NewLayOutControl(caption);
    lc->DataSource = source;
    lc->Group()->NewLabelBlue(avTop, ahLeft, note);
    lc->Group()->NewDBImageEdit(avClient, ahClient, picture, setting);
}

// The check combo of NOTIFY: its value is the bit mask of the ticked ways (1 mail, 2 text message).
void AddNotifyCombo(TevLayoutGroup* row, data::Field* notify, AlignHorz aHorz)
{
    TevDBCheckComboBox* combo = row->NewDBCheckComboBox(avTop, aHorz, notify);
    combo->setRepositoryItem(
        NewIntegerCheckComboBoxItem(combo, {QStringLiteral("郵件"), QStringLiteral("簡訊")}));
}

bool IsEnabledPerson(const newidrm::TKaUserCDS& cds)
{
    return cds.ACTIVE->AsString() == QLatin1String("Y");
}

bool IsEnabledCompany(const newidrm::TKaCompCDS& cds)
{
    return !cds.ACTIVE->IsNull() && cds.ACTIVE->AsInteger() == 1;
}

}  // namespace

void TKoUserFilesCDSEx::DefineDataSet()
{
    newidrm::TKoUserFilesCDS::DefineDataSet();
    ShrinkBeforePost(*this, {KaUSERIDNOFILE, KaUSERPASSFILE, KaUSERPIC, KaUSERIDPIC});
}

// Applications before login ---------------------------------------------------------------------

TBaseKaUserDialog::TBaseKaUserDialog(const QString& aID, const QString& aName) : FID(aID), FName(aName) {}

TBaseKaUserDialog::~TBaseKaUserDialog()
{
    // The datasets and the connection (children of the dialog) go before the message they use.
    delete oCon;
}

void TBaseKaUserDialog::AfterConstruction()
{
    TAskConfirmDialog::AfterConstruction();
    SetHeight(600);
    SetWidth(800);
    // A channel of its own to the server chosen in the login window, with the session's
    // encryption; the message has a client identifier of its own (nobody is logged in).
    ROMessage = std::make_unique<rpc::BinMessage>();
    ROChannel = new rpc::HttpChannel(this);
    const rpc::HttpChannel& main = *MainForm->ROChannel;
    ROChannel->setEncryption(main.encryption());
    ROChannel->setTimeout(main.timeout());
    ROChannel->setTargetUrl(main.targetUrl());
    oCon = TBaseGenRODataSnapConnection::CreateByChannel<newidrm::TNewIDRMDataSnapConnection>(
        this, *ROMessage, *ROChannel);
}

bool TBaseKaUserDialog::DoFinish()
{
    return AskYesNo(ConfirmQuestion(), false, QStringLiteral("請確認"));
}

void TBaseKaUserDialog::OnConfirm()
{
    ShowTextConfirm(DoneMessage());
}

void TNewKaUserDialog::AfterConstruction()
{
    TBaseKaUserDialog::AfterConstruction();
    erGraphic = NewJpegImageItem(this);
    cdKaUser = newidrm::TBaseNewIDRMCDS::CreateByConnection<newidrm::TKaUserCDS>(oCon);
    cdKoUserFiles = newidrm::TBaseNewIDRMCDS::CreateByConnection<TKoUserFilesCDSEx>(oCon);
    cdKoUserFiles->LinkToMaster(cdKaUser->NewDataSource(), {cdKaUser->KaUSERID}, {cdKoUserFiles->KaUSERID},
                                0);

    cdKaUser->ParamKaUSERID->setAsString(FID);
    cdKaUser->ParamKaUSERNAME->setAsString(FName);
    cdKaUser->ParamKEY->setAsString(newidrm::AccountAccessKey());
    cdKaUser->Open();
    if (cdKaUser->IsEmpty()) {
        cdKaUser->Append();
        cdKaUser->KaUSERID->setAsString(FID);
        cdKaUser->CNAME->setAsString(FName);
        cdKaUser->KaUISS->setAsInteger(newidrm::kOpenApplication);
        cdKaUser->Post();
    }
    if (IsEnabledPerson(*cdKaUser))
        throw std::runtime_error(EnabledMessage().toStdString());
    if (cdKaUser->KaUISS->IsNull())
        throw std::runtime_error(DisabledMessage().toStdString());

    TevPageControl* pages = lcDialog->Group()->NewPageControl(avClient, ahClient);
    TevLayOutControl* lc = pages->NewLayOutControl(QStringLiteral("基本資料"));
    lc->DataSource = cdKaUser->NewDataSource();
    lc->Group()->NewLabelBlue(avTop, ahLeft,
                              QStringLiteral("專技人員證書、身分證（正反面）為網路申請帳號必要資料。"));
    TevLayoutGroup* person = lc->NewGroup(avTop, ahClient, QStringLiteral("個人資料"));
    TevLayoutGroup* row = person->NewSubHoriGroup(avTop, ahLeft, QString());
    row->NewDBStaticText(avTop, ahLeft, cdKaUser->KaUSERID, true);
    row->NewDBStaticText(avTop, ahLeft, cdKaUser->CNAME, true);
    row->NewDBDateEdit(avTop, ahLeft, cdKaUser->CBIRTH);
    AddNotifyCombo(row, cdKaUser->NOTIFY, ahLeft);
    row = person->NewSubHoriGroup(avTop, ahLeft, QString());
    row->NewDBTextEdit(avTop, ahLeft, cdKaUser->CTEL);
    row->NewDBTextEdit(avTop, ahLeft, cdKaUser->CMOBIL);
    person->NewDBTextEdit(avTop, ahLeft, cdKaUser->EMAIL);
    person->NewDBTextEdit(avTop, ahLeft, cdKaUser->CADDR);
    person->NewDBTextEdit(avTop, ahLeft, cdKaUser->HADDR);
    TevLayoutGroup* numbers = lc->NewHoriGroup(avTop, ahClient, QStringLiteral("證號"));
    numbers->NewDBTextEdit(avTop, ahLeft, cdKaUser->KaLNO);
    numbers->NewDBTextEdit(avTop, ahLeft, cdKaUser->KaHNO);
    numbers->NewDBDateEdit(avTop, ahLeft, cdKaUser->LASTTDATE);
    lc->NewHoriGroup(avTop, ahClient, QStringLiteral("公司資料"))
        ->NewDBTextEdit(avTop, ahLeft, cdKaUser->KaCOMPID);

    data::DataSource* files = cdKoUserFiles->NewDataSource();
    AddPicturePage(pages, QStringLiteral("專技人員證書"), files, cdKoUserFiles->KaUSERIDNOFILE, kLoadNote,
                   erGraphic);
    AddPicturePage(pages, QStringLiteral("複訓證明文件"), files, cdKoUserFiles->KaUSERPASSFILE, kLoadNote,
                   erGraphic);
    AddPicturePage(pages, QStringLiteral("近期照片"), files, cdKoUserFiles->KaUSERPIC, kLoadNote, erGraphic);
    AddPicturePage(pages, QStringLiteral("身分證（正面或正反面同檔案）"), files, cdKoUserFiles->KaUSERIDPIC,
                   kLoadNote, erGraphic);
    cdKoUserFiles->Open();
}

bool TNewKaUserDialog::CanFinish()
{
    struct Check {
        bool failed;
        const char16_t* hint;
    };
    const Check checks[] = {
        {cdKaUser->CBIRTH->IsNull(), u"出生日期不可空白"},
        {cdKaUser->CMOBIL->AsString().isEmpty(), u"手機不可空白"},
        {cdKaUser->EMAIL->AsString().isEmpty(), u"電子郵件信箱不可空白"},
        {cdKaUser->HADDR->AsString().isEmpty(), u"戶籍地址不可空白"},
        {cdKoUserFiles->KaUSERIDNOFILE->IsNull(), u"未有專技人員證書上傳"},
        {!cdKaUser->LASTTDATE->IsNull() && cdKoUserFiles->KaUSERPASSFILE->IsNull(), u"未有複訓證明文件上傳"},
        {cdKoUserFiles->KaUSERIDPIC->IsNull(), u"未有身分證上傳"},
    };
    for (const Check& check : checks) {
        if (check.failed) {
            SetHintMessage(QString::fromUtf16(check.hint));
            return false;
        }
    }
    SetHintMessage(QString());
    return true;
}

bool TNewKaUserDialog::Execute()
{
    {
        // Freed in every case, with the dialog at the latest.
        std::unique_ptr<newidrm::TKaSubUserCDS> assistant(
            newidrm::TBaseNewIDRMCDS::CreateByConnection<newidrm::TKaSubUserCDS>(oCon));
        assistant->ParamKEY->setAsString(newidrm::AccountAccessKey());
        assistant->ParamKaSUBUSERID->setAsString(FID);
        assistant->ParamKaSUBUSERNAME->setAsString(FName);
        assistant->Open();
        if (!assistant->IsEmpty()) {
            if (!AskTwice(AssistantQuestion()))
                return false;
            if (!ApplyDeletion(*assistant->ClientDataSet(), true, [&assistant] { assistant->Delete(); }))
                return false;
        }
    }
    return TBaseKaUserDialog::Execute();
}

void TNewKaUserDialog::OnConfirm()
{
    cdKaUser->ApplyUpdates(0);
    cdKoUserFiles->ApplyUpdates(0);
    TBaseKaUserDialog::OnConfirm();
}

void TNewKaSubUserDialog::AfterConstruction()
{
    TBaseKaUserDialog::AfterConstruction();
    {
        std::unique_ptr<newidrm::TKaUserCDS> professional(
            newidrm::TBaseNewIDRMCDS::CreateByConnection<newidrm::TKaUserCDS>(oCon));
        professional->ParamKEY->setAsString(newidrm::AccountAccessKey());
        professional->ParamKaUSERID->setAsString(FID);
        professional->ParamKaUSERNAME->setAsString(FName);
        professional->Open();
        if (!professional->IsEmpty())
            throw std::runtime_error(ProfessionalMessage().toStdString());
    }
    cdKaSubUser = newidrm::TBaseNewIDRMCDS::CreateByConnection<newidrm::TKaSubUserCDS>(oCon);
    cdKaSubUser->ParamKaSUBUSERID->setAsString(FID);
    cdKaSubUser->ParamKaSUBUSERNAME->setAsString(FName);
    cdKaSubUser->ParamKEY->setAsString(newidrm::AccountAccessKey());
    cdKaSubUser->Open();
    if (cdKaSubUser->IsEmpty()) {
        cdKaSubUser->Append();
        cdKaSubUser->KaSUBUSERID->setAsString(FID);
        cdKaSubUser->KaSUBUSERNAME->setAsString(FName);
        cdKaSubUser->ACTIVE->setAsString(QStringLiteral("Y"));
        cdKaSubUser->Post();
    }

    TevPageControl* pages = lcDialog->Group()->NewPageControl(avClient, ahClient);
    TevLayOutControl* lc = pages->NewLayOutControl(QStringLiteral("基本資料"));
    lc->DataSource = cdKaSubUser->NewDataSource();
    TevLayoutGroup* row =
        lc->NewGroup(avTop, ahClient, QStringLiteral("個人資料"))->NewSubHoriGroup(avTop, ahLeft, QString());
    row->NewDBStaticText(avTop, ahLeft, cdKaSubUser->KaSUBUSERID, true);
    row->NewDBStaticText(avTop, ahLeft, cdKaSubUser->KaSUBUSERNAME, true);
}

void TNewKaSubUserDialog::OnConfirm()
{
    cdKaSubUser->ApplyUpdates(0);
    TBaseKaUserDialog::OnConfirm();
}

void TNewKaCompDialog::AfterConstruction()
{
    TBaseKaUserDialog::AfterConstruction();
    erGraphic = NewJpegImageItem(this);
    cdKaComp = newidrm::TBaseNewIDRMCDS::CreateByConnection<newidrm::TKaCompCDS>(oCon);
    cdKaComp->ParamKaCOMPID->setAsString(FID);
    cdKaComp->ParamKaCOMPNAME->setAsString(FName);
    cdKaComp->ParamKEY->setAsString(newidrm::AccountAccessKey());
    cdKoCompFiles = newidrm::TBaseNewIDRMCDS::CreateByConnection<newidrm::TKoCompFileCDS>(oCon);
    cdKoCompFiles->LinkToMaster(cdKaComp->NewDataSource(), {cdKaComp->KaCOMPID}, {cdKoCompFiles->KaCOMPID},
                                0);
    cdKaComp->Open();
    if (cdKaComp->IsEmpty()) {
        cdKaComp->Append();
        cdKaComp->KaCOMPID->setAsString(FID);
        cdKaComp->CNAME->setAsString(FName);
        cdKaComp->KaCISS->setAsInteger(newidrm::kOpenApplication);
        cdKaComp->Post();
    }
    if (IsEnabledCompany(*cdKaComp))
        throw std::runtime_error(EnabledMessage().toStdString());
    if (cdKaComp->KaCISS->IsNull())
        throw std::runtime_error(DisabledMessage().toStdString());
    cdKoCompFiles->Open();

    TevPageControl* pages = lcDialog->Group()->NewPageControl(avClient, ahClient);
    data::DataSource* company = cdKaComp->NewDataSource();
    data::DataSource* files = cdKoCompFiles->NewDataSource();
    TevLayOutControl* lc = pages->NewLayOutControl(QStringLiteral("基本資料"));
    lc->DataSource = company;
    TevLayoutGroup* box = lc->NewGroup(avTop, ahClient, QStringLiteral("公司資料"));
    TevLayoutGroup* row = box->NewSubHoriGroup(avTop, ahLeft, QString());
    row->NewDBStaticText(avTop, ahLeft, cdKaComp->KaCOMPID, true);
    row->NewDBStaticText(avTop, ahLeft, cdKaComp->CNAME, true);
    box->NewDBTextEdit(avTop, ahLeft, cdKaComp->CADDR);
    TevLayoutGroup* manager = lc->NewGroup(avTop, ahClient, QStringLiteral("負責人"));
    manager->NewDBTextEdit(avTop, ahLeft, cdKaComp->CMAN);
    manager->NewDBTextEdit(avTop, ahLeft, cdKaComp->CID);
    manager->NewDBTextEdit(avTop, ahLeft, cdKaComp->HADDR);
    manager->NewDBDateEdit(avTop, ahLeft, cdKaComp->CBIRTH);
    manager->NewDBTextEdit(avTop, ahLeft, cdKaComp->XMAN);
    manager->NewDBTextEdit(avTop, ahLeft, cdKaComp->CTEL);

    AddPicturePage(pages, QStringLiteral("登記證"), files, cdKoCompFiles->KaCOMPIDNOFILE, kLoadNote,
                   erGraphic);

    lc = pages->NewLayOutControl(QStringLiteral("證書"));
    lc->DataSource = company;
    TevLayoutGroup* agency = lc->NewGroup(avTop, ahClient, QStringLiteral("專業檢修機構"));
    agency->NewLabelRed(avTop, ahCenter, QStringLiteral("(非專業檢修機構請勿填寫)"));
    row = agency->NewSubHoriGroup(avTop, ahLeft, QString());
    row->NewDBTextEdit(avTop, ahLeft, cdKaComp->IDNO);
    row->NewDBDateEdit(avTop, ahLeft, cdKaComp->VALIDTRU);
    lc->DataSource = files;
    lc->Group()->NewLabelBlue(avTop, ahLeft, kLoadNote);
    lc->Group()->NewLabelRed(avTop, ahCenter, QStringLiteral("(非專業檢修機構請勿上傳檔案)"));
    lc->Group()->NewDBImageEdit(avClient, ahClient, cdKoCompFiles->KaCOMPPASSFILE, erGraphic);
}

void TNewKaCompDialog::OnConfirm()
{
    cdKaComp->ApplyUpdates(0);
    cdKoCompFiles->ApplyUpdates(0);
    TBaseKaUserDialog::OnConfirm();
}

// Account maintenance ---------------------------------------------------------------------------

void TKaUserDialog::AfterConstruction()
{
    TAskConfirmDialog::AfterConstruction();
    oCon = TBaseGenRODataSnapConnection::CreateByChannel<pubrm::TPubRMDataSnapConnection>(
        this, *MainForm->ROMessage, *MainForm->ROChannel);
    cdKaUser = pubrm::TBasePubRMCDS::CreateByConnection<pubrm::TKaUserCDSEx>(oCon);
    cdKaUserLink = pubrm::TBasePubRMCDS::CreateByConnection<pubrm::TKaUserLinkCDS>(oCon);
    cdKoUserFiles = pubrm::TBasePubRMCDS::CreateByConnection<pubrm::TKoUserFilesCDS>(oCon);
    data::DataSource* user = cdKaUser->NewDataSource();
    cdKaUserLink->LinkToMaster(user, {cdKaUser->KaUSERID}, {cdKaUserLink->KaUSERID}, 0);
    cdKoUserFiles->LinkToMaster(user, {cdKaUser->KaUSERID}, {cdKoUserFiles->KaUSERID}, 0);
    // The ID-card picture is kept as it was loaded.
    ShrinkBeforePost(*cdKoUserFiles, {cdKoUserFiles->KaUSERIDNOFILE, cdKoUserFiles->KaUSERPASSFILE,
                                      cdKoUserFiles->KaUSERPIC});

    SetCaption(QStringLiteral("變更基本資料"));
    SetHeight(500);
    SetWidth(750);
    TevPageControl* pages = lcDialog->Group()->NewPageControl(avClient, ahClient);
    TevLayOutControl* lc = pages->NewLayOutControl(QStringLiteral("基本資料"));
    lc->DataSource = user;
    TevLayoutGroup* person = lc->NewGroup(avTop, ahClient, QStringLiteral("個人資料"));
    TevLayoutGroup* row = person->NewSubHoriGroup(avTop, ahClient, QString());
    row->NewDBStaticText(avTop, ahLeft, cdKaUser->KaUSERID, true);
    row->NewDBStaticText(avTop, ahLeft, cdKaUser->CNAME, true);
    row->NewDBStaticText(avTop, ahLeft, cdKaUser->CBIRTH, true);
    AddNotifyCombo(row, cdKaUser->NOTIFY, ahRight);
    row = person->NewSubHoriGroup(avTop, ahLeft, QString());
    row->NewDBTextEdit(avTop, ahLeft, cdKaUser->CTEL);
    row->NewDBTextEdit(avTop, ahLeft, cdKaUser->CMOBIL);
    person->NewSubHoriGroup(avTop, ahLeft, QString())->NewDBTextEdit(avTop, ahLeft, cdKaUser->EMAIL);
    person->NewDBTextEdit(avTop, ahLeft, cdKaUser->CADDR);
    // Only the fourth authority lets the professional change his registered address.
    if (AuthorityIndex == 3)
        person->NewDBTextEdit(avTop, ahLeft, cdKaUser->HADDR);
    else
        person->NewDBStaticText(avTop, ahLeft, cdKaUser->HADDR, true);
    person->NewDBStaticText(avTop, ahLeft, cdKaUser->KaLNO, true);
    person->NewDBStaticText(avTop, ahLeft, cdKaUser->KaHNO, true);
    row = person->NewSubHoriGroup(avTop, ahLeft, QString());
    row->NewDBDateEdit(avTop, ahLeft, cdKaUser->LASTTDATE);
    row->NewLabelBlue(avTop, ahLeft, QStringLiteral("(變更複訓日期後,請記得上傳複訓證明文件)"));
    TevLayoutGroup* company = lc->NewHoriGroup(avTop, ahClient, QStringLiteral("公司資料"));
    company->NewDBStaticText(avTop, ahLeft, cdKaUser->KaCOMPID, true);
    company->NewDBStaticText(avTop, ahLeft, cdKaUser->KaCOMPNAME, true);
    lc->NewHoriGroup(avTop, ahClient, QStringLiteral("重要提醒"))
        ->NewLabelBlue(avTop, ahCenter, QStringLiteral("無法修改之部分如需變更請聯絡局方人員"));

    lc = pages->NewLayOutControl(QStringLiteral("助理"));
    row = lc->Group()->NewSubHoriGroup(avTop, ahClient, QString());
    TevAction* deleteSubUser = lc->NewAction(
        QStringLiteral("刪除助理"), [this] { DeleteSubUser(); }, nullptr);
    deleteSubUser->OnUpdate = [this, deleteSubUser] {
        deleteSubUser->setEnabled(cdKaUserLink->Active() && !cdKaUserLink->IsEmpty());
    };
    row->NewButton(deleteSubUser, ahLeft, avTop);
    row->NewButton(lc->NewAction(
                       QStringLiteral("新增助理"), [this] { NewSubUser(); }, nullptr),
                   ahRight, avTop);
    lc->Group()->NewGrid(avClient, ahClient)->NewRecordView(cdKaUserLink->NewDataSource(), true);

    data::DataSource* files = cdKoUserFiles->NewDataSource();
    const QString note = QStringLiteral("請在白色區域使用滑鼠右鍵,載入jpg檔案");
    TevEditRepositoryImageItem* pictures = MainForm->erGraphic;
    AddPicturePage(pages, QStringLiteral("專技人員證書"), files, cdKoUserFiles->KaUSERIDNOFILE, note,
                   pictures);
    AddPicturePage(pages, QStringLiteral("複訓證明文件"), files, cdKoUserFiles->KaUSERPASSFILE, note,
                   pictures);
    AddPicturePage(pages, QStringLiteral("近期照片"), files, cdKoUserFiles->KaUSERPIC, note, pictures);
    AddPicturePage(pages, QStringLiteral("身分證(正反)"), files, cdKoUserFiles->KaUSERIDPIC, note, pictures);

    cdKaUser->Open();
    cdKaUserLink->Open();
    cdKoUserFiles->Open();
}

void TKaUserDialog::DeleteSubUser()
{
    if (!cdKaUserLink->IsEmpty())
        cdKaUserLink->AskDeleteRecord(false);
}

void TKaUserDialog::NewSubUser()
{
    const auto dialog = TEvCustomDialog::Create<TKaUserNewSubUserDialog>();
    dialog->OnFinish = [this, &typed = *dialog] {
        // No refused link is left behind.
        cdKaUserLink->PostFilled(true, [&] {
            cdKaUserLink->KaSUBUSERID->setAsString(typed.edID->text());
            cdKaUserLink->KaSUBUSERNAME->setAsString(typed.edName->text());
        });
    };
    dialog->Execute();
}

void TKaUserDialog::OnConfirm()
{
    cdKaUser->ApplyUpdates(0);
    cdKaUserLink->ApplyUpdates(0);
    cdKoUserFiles->ApplyUpdates(0);
}

void TKaUserNewSubUserDialog::AfterConstruction()
{
    TAskConfirmDialog::AfterConstruction();
    oCon = TBaseGenRODataSnapConnection::CreateByChannel<pubrm::TPubRMDataSnapConnection>(
        this, *MainForm->ROMessage, *MainForm->ROChannel);
    cdKaSubUser = pubrm::TBasePubRMCDS::CreateByConnection<pubrm::TKaSubUserCDS>(oCon);
    SetCaption(QStringLiteral("新增助理"));
    SetHeight(200);
    SetWidth(450);
    TevLayoutGroup* row = lcDialog->NewGroup(avClient, ahClient, QStringLiteral("助理資料"))
                              ->NewSubHoriGroup(avTop, ahLeft, QString());
    edID = row->NewTextEdit(avTop, ahLeft, QStringLiteral("身分證號"), 10);
    edName = row->NewTextEdit(avTop, ahLeft, QStringLiteral("助理姓名"), 8);
    lcDialog->NewGroup(avBottom, ahClient, QStringLiteral("重要提醒"))
        ->NewLabelBlue(avTop, ahLeft, QStringLiteral("新增助理後助理將能看到案件助理人員為您的資料"));
}

bool TKaUserNewSubUserDialog::CanFinish()
{
    if (edID->text().trimmed().isEmpty()) {
        SetHintMessage(QStringLiteral("請輸入助理身分證號"));
        return false;
    }
    if (edName->text().trimmed().isEmpty()) {
        SetHintMessage(QStringLiteral("助理姓名"));
        return false;
    }
    SetHintMessage(QString());
    return true;
}

bool TKaUserNewSubUserDialog::DoFinish()
{
    // The accounts as the server offers them now; the ID and the name compare as typed.
    cdKaSubUser->Close();
    cdKaSubUser->Open();
    bool found = false;
    for (cdKaSubUser->First(); !found && !cdKaSubUser->Eof(); cdKaSubUser->Next())
        found = cdKaSubUser->KaSUBUSERID->AsString() == edID->text() &&
                cdKaSubUser->KaSUBUSERNAME->AsString() == edName->text();
    if (!found) {
        ShowTextConfirm(NotFoundMessage());
        return false;
    }
    return TAskConfirmDialog::DoFinish();
}

void ShowKaUserDialog()
{
    TEvCustomDialog::Create<TKaUserDialog>()->Execute();
}

void RegisterAccountMaintenance()
{
    RegisterMenuCommand(MenuEntry::UserForm, ShowKaUserDialog);
}

}  // namespace casedesk
