// casedesk_screens_demo: the code-built screens side by side: an editing dialog on the standard
// scale, a record card on the dialog scale bound to a dataset, a three-page wizard, and a main
// window with its status bar and case tabs, and the upload dialog.
//
//   casedesk_screens_demo                 opens them to look at and try
//   casedesk_screens_demo --shot FOLDER   writes a picture of each into FOLDER and ends

#include "framework/gui/dbeditors.h"
#include "framework/gui/dialogs.h"
#include "framework/gui/questions.h"
#include "framework/gui/repository.h"
#include "framework/gui/stageddialog.h"
#include "framework/gui/statusbar.h"
#include "framework/gui/uploaddialog.h"
#include "platform/data/clientdataset.h"
#include "platform/fonts/fonts.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>
#include <vector>

using namespace casedesk;
using data::FieldType;

namespace {

class CaseDialog : public TAskConfirmDialog {
public:
    using TAskConfirmDialog::TAskConfirmDialog;

protected:
    void AfterConstruction() override
    {
        TAskConfirmDialog::AfterConstruction();
        SetCaption(QStringLiteral("新增審查案件"));
        SetHeight(420);
        TevLayoutGroup* box = lcDialog->NewGroup(avTop, ahClient, QStringLiteral("基本資料"));
        TevLayoutGroup* row = box->NewSubHoriGroup(avTop, ahClient, QString());
        row->NewTextEdit(avTop, ahLeft, QStringLiteral("案件名稱"), 24)
            ->setText(QStringLiteral("信義大樓消防安全設備"));
        row->NewDateEdit(avTop, ahLeft, QStringLiteral("申請日期"))->setValue(QDate(2024, 3, 5));
        box->NewComboBox(
            avTop, ahLeft, QStringLiteral("用途"), 12,
            QStringList{QStringLiteral("集合住宅"), QStringLiteral("辦公室"), QStringLiteral("百貨商場")},
            true);
        TevLayoutGroup* checks = box->NewSubHoriGroup(avTop, ahLeft, QString());
        checks->NewCheckBox(QStringLiteral("手動輸入"), ahLeft, avTop)->setEditValue(true);
        checks->NewCheckBox(QStringLiteral("地下樓層"), ahLeft, avTop);
        box->NewLabelBlue(avTop, ahLeft, QStringLiteral("(範例:100建字第00001號)"));
        lcDialog->NewGroup(avClient, ahClient, QString())
            ->NewMemoEdit(avClient, ahClient, QStringLiteral("備註"))
            ->setPlainText(QStringLiteral("標楷體 12 點：案件說明文字。"));
        SetHintMessage(QStringLiteral("請輸入案件名稱"));
    }
};

// The company record the card shows.
struct Company {
    data::ClientDataSet ds;
    Company()
    {
        auto add = [this](const char* name, FieldType type, int size, const char* label) {
            data::Field* f = ds.CreateField(QString::fromLatin1(name), type);
            if (size > 0)
                f->setSize(size);
            f->setDisplayLabel(QString::fromUtf8(label));
            return f;
        };
        add("COMPID", FieldType::String, 8, "統一編號");
        add("COMPNAME", FieldType::String, 24, "公司名稱");
        add("BOSS", FieldType::String, 10, "負責人");
        data::Field* ok = add("ISVALID", FieldType::Bcd, 0, "有效");
        ok->setPrecision(1);
        ok->setSize(0);
        add("VALIDDATE", FieldType::DateTime, 0, "有效日期");
        ds.CreateDataSet();
        ds.Append();
        ds.FieldByName(QStringLiteral("COMPID"))->setAsString(QStringLiteral("12345678"));
        ds.FieldByName(QStringLiteral("COMPNAME"))->setAsString(QStringLiteral("安全消防檢修股份有限公司"));
        ds.FieldByName(QStringLiteral("BOSS"))->setAsString(QStringLiteral("王大明"));
        ok->setValue(1);
        ds.FieldByName(QStringLiteral("VALIDDATE"))
            ->setAsDateTime(QDateTime(QDate(2025, 6, 30), QTime(0, 0)));
        ds.Post();
    }
};

class CompanyCard : public TConfirmDialog {
public:
    explicit CompanyCard(data::ClientDataSet* company) : m_company(company) {}

protected:
    void AfterConstruction() override
    {
        TEvCustomDialog::AfterConstruction();
        SetCaption(QStringLiteral("專業機構資料"));
        SetHeight(330);
        SetWidth(640);
        EscAsCancel = true;
        lcDialog = TevLayOutControl::CreateByOwner(this);
        lcDialog->setLookAndFeel(TevLayOutControl::Dialog16Layout());
        BuildControls();
        lcDialog->DataSource = m_company->NewDataSource();
        auto field = [this](const char* name) { return m_company->FieldByName(QString::fromLatin1(name)); };
        TevLayoutGroup* box = lcDialog->NewGroup(avClient, ahClient, QStringLiteral("檢修公司"));
        TevLayoutGroup* row = box->NewSubHoriGroup(avTop, ahClient, QString());
        row->NewDBStaticText(avTop, ahLeft, field("COMPID"), true);
        row->NewDBStaticText(avTop, ahLeft, field("COMPNAME"), true);
        box->NewDBTextEdit(avTop, ahLeft, field("BOSS"));
        TevLayoutGroup* dates = box->NewSubHoriGroup(avTop, ahLeft, QString());
        dates->NewDBDateEdit(avTop, ahLeft, field("VALIDDATE"));
        dates->NewDBCheckBox(avTop, ahLeft, field("ISVALID"));
        box->NewComboBox(avTop, ahLeft, QStringLiteral("縣市"), 8,
                         QStringList{QStringLiteral("臺北市"), QStringLiteral("新北市")}, false);
    }

private:
    data::ClientDataSet* m_company;
};

class SigningWizard : public TStagedDialog {
public:
    using TStagedDialog::TStagedDialog;

protected:
    void AfterConstruction() override
    {
        TStagedDialog::AfterConstruction();
        SetCaption(QStringLiteral("檢修申報簽章"));
        TevLayoutGroup* settings =
            NewLayoutControl()->NewGroup(avClient, ahClient, QStringLiteral("簽章設定"));
        settings->NewCheckBox(QStringLiteral("專技人員簽章"), ahLeft, avTop)->setEditValue(true);
        settings->NewCheckBox(QStringLiteral("工商憑證簽章"), ahLeft, avTop);
        TevLayoutGroup* pin = NewLayoutControl()->NewGroup(avClient, ahClient, QStringLiteral("專技人員"));
        pin->NewLabel(avTop, ahLeft, QStringLiteral("請插入王大明的自然人憑證"));
        pin->NewPasswordEdit(avTop, ahLeft, QStringLiteral("PIN 碼"), 12);
        TevLayoutGroup* done = NewLayoutControl()->NewGroup(avClient, ahClient, QStringLiteral("完成"));
        done->NewListBox(avClient, ahClient);
        SetHintMessage(QStringLiteral("請勾選簽章人員"));
    }
};

QMainWindow* makeMainWindow()
{
    auto* main = new QMainWindow;
    main->setWindowTitle(QStringLiteral("臺北市Kavell"));
    main->setFont(ui::kaiFont(12));
    main->resize(720, 360);
    auto* central = new QWidget(main);
    main->setCentralWidget(central);
    TevPageControl* pc = TevPageControl::CreateByOwner(central);
    pc->SetMaxActiveCloseIndex(1);
    TevLayOutControl* list = pc->NewLayOutControl(QStringLiteral("審查案件"));
    TevLayoutGroup* bar = list->ButtonGroup();
    bar->NewButton(list->NewAction(QStringLiteral(" 新 增 "), {}, {}), ahLeft, avTop);
    bar->NewButton(list->NewAction(QStringLiteral(" 查 詢 "), {}, {}), ahLeft, avTop);
    TevLayoutGroup* filter = list->Group()->NewSubHoriGroup(avTop, ahClient, QStringLiteral("查詢條件"));
    filter->NewTextEdit(avTop, ahLeft, QStringLiteral("案件名稱"), 16);
    filter->NewDateEdit(avTop, ahLeft, QStringLiteral("申請日期"));
    pc->NewLayOutControl(QStringLiteral("信義大樓"))
        ->Group()
        ->NewLabel(avTop, ahLeft, QStringLiteral("案件內容"));
    pc->setCurrentIndex(1);
    TStatusBar* status = CreateStatusBar(main);
    status->SetInfo(QStringLiteral("使用者:王大明(專技人員)"));
    status->BeginProgress(0, QStringLiteral("資料處理中..."));
    status->PosProgress(60);
    return main;
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan));
    InitializeScreenFramework();

    QString shotFolder;
    const QStringList args = app.arguments();
    if (const auto at = args.indexOf(QStringLiteral("--shot")); at >= 0 && at + 1 < args.size())
        shotFolder = args.at(at + 1);

    auto caseDialog = TEvCustomDialog::Create<CaseDialog>(nullptr);
    Company company;
    auto card = TEvCustomDialog::Create<CompanyCard>(&company.ds);
    auto wizard = TEvCustomDialog::Create<SigningWizard>(nullptr);
    std::unique_ptr<QMainWindow> main(makeMainWindow());
    auto upload = TEvCustomDialog::Create<TUploadFileDialog>(nullptr);

    const std::vector<std::pair<QWidget*, QString>> windows = {
        {main.get(), QStringLiteral("main")},     {caseDialog.get(), QStringLiteral("standard-dialog")},
        {card.get(), QStringLiteral("dialog16")}, {wizard.get(), QStringLiteral("wizard")},
        {upload.get(), QStringLiteral("upload")},
    };
    int offset = 0;
    for (const auto& [window, name] : windows) {
        window->show();
        window->move(20 + offset, 20 + offset);
        offset += 40;
    }
    wizard->UpdateActions();

    if (shotFolder.isEmpty())
        return app.exec();

    QDir().mkpath(shotFolder);
    QTimer::singleShot(500, &app, [&] {
        for (const auto& [window, name] : windows) {
            const QString path = QDir(shotFolder).filePath(name + QStringLiteral(".png"));
            if (!window->grab().save(path))
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            else
                std::printf("%s\n", qPrintable(path));
        }
        app.quit();
    });
    return app.exec();
}
