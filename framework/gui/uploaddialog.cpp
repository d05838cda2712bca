#include "framework/gui/uploaddialog.h"

#include "framework/gui/dialogsizes.h"
#include "platform/fonts/fonts.h"

namespace casedesk {

TUploadFileDialog::TUploadFileDialog(QWidget* AOwner) : TEvDialog(AOwner) {}

QString TUploadFileDialog::HelpText()
{
    static const QStringList lines{
        QStringLiteral("1.基於系統使用上的效率，上傳檔案最大為8M,請勿在文件內貼圖，所有圖請使用"),
        QStringLiteral("  附件分開上傳,並於文件中指明參考的附件名稱"),
        QStringLiteral("2.禁止上傳執行檔|*.exe;*.com;*.bin;*.dll;*.lnk;*.bat"),
        QStringLiteral("3.禁止上傳壓縮檔|*.zip;*.rar;*.arj;*.lha;*.uc2;*.ace;*.tar，請各別上傳"),
        QStringLiteral("4.禁止上傳dwg檔，請輸出成dwf檔後上傳(請參考使用教學及禁止上傳理由)"),
        QStringLiteral("5.為增加系統效率，點陣圖一律轉為壓縮格式圖檔(jpg)"),
        QStringLiteral("6.如果自動降低解析度會使您的圖檔無法辨識文字，請不要勾選自動降低解析度"),
        QStringLiteral("7.檔案可以多選，請在目錄中先更改檔名為中文註解後再一起上傳"),
    };
    return lines.join(QLatin1Char('\n'));
}

void TUploadFileDialog::BuildControls()
{
    setFont(ui::kaiPixelFont(16));
    setFixedSize(594, 468);
    SetCaption(QStringLiteral("新增"));

    TevLayoutGroup* help = lcDialog->NewGroup(avTop, ahClient, QStringLiteral("使用說明"));
    mmHelp = help->NewMemoEdit(avTop, ahClient, QString());
    mmHelp->setReadOnly(true);
    mmHelp->setLineWrapMode(QPlainTextEdit::NoWrap);
    mmHelp->setPlainText(HelpText());
    // Read, not worked in: no tab stop, as a message box's text (it shows whole).
    mmHelp->setFocusPolicy(Qt::NoFocus);
    ui::setControlHeight(mmHelp, 140);
    // The instructions are read whole: the dialog grows to them (FitToContent).
    mmHelp->FitText(ScreenSize() - QSize(200, 300));

    TevLayoutGroup* upload = lcDialog->NewGroup(avClient, ahClient, QStringLiteral("檔案上傳"));
    TevLayoutGroup* row = upload->NewSubHoriGroup(avTop, ahClient, QString(), false);
    AcDelete = lcDialog->NewAction(
        QStringLiteral("刪除"), [this] { DeleteFiles(); },
        [this] { AcDelete->setEnabled(m_rules.canDelete(int(lbFiles->selectedItems().size()))); });
    AcAdd = lcDialog->NewAction(
        QStringLiteral("新增"), [this] { AddFiles(); }, nullptr);
    bnDelete = row->NewButton(AcDelete, ahLeft, avTop);
    bnAdd = row->NewButton(AcAdd, ahRight, avTop);
    lbFiles = upload->NewListBox(avClient, ahClient);
    lbFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(lbFiles, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });

    TevLayoutGroup* options = lcDialog->NewGroup(avBottom, ahClient, QString());
    cbAutoSize = options->NewCheckBox(QStringLiteral("圖片檔案大於1024K自動降低解析度"), ahLeft, avTop);
    cbAutoSize->setChecked(true);
    m_rules.setAutoSize(true);
    connect(cbAutoSize, &QCheckBox::toggled, this, [this](bool ticked) { m_rules.setAutoSize(ticked); });

    TevLayoutGroup* bottom = lcDialog->NewHoriGroup(avBottom, ahClient, QString());
    AcCancel = lcDialog->NewAction(
        QStringLiteral("取消"), [this] { SetModalResult(mrCancel); }, nullptr);
    AcConfirm = lcDialog->NewAction(
        QStringLiteral("確認上傳"),
        [this] {
            if (OnFinish)
                OnFinish();
            SetModalResult(mrOk);
        },
        [this] { AcConfirm->setEnabled(m_rules.canConfirm()); });
    bnCancel = bottom->NewButton(AcCancel, ahLeft, avTop);
    bnConfirm = bottom->NewButton(AcConfirm, ahRight, avTop);
    // Enter anywhere but on another button cancels.
    bnCancel->setDefault(true);
    // The dialog opens where the files are picked.
    SetActiveControl(bnAdd);

    UpdateButtons();
}

QByteArray TUploadFileDialog::ProcessFile(QString& cFile) const
{
    return m_rules.ProcessFile(cFile);
}

void TUploadFileDialog::AddFiles()
{
    const QStringList picked = ChooseOpenFileNames(this, QString(), QString(), QString());
    if (picked.isEmpty())
        return;
    m_rules.addFiles(picked);
    FillList();
}

void TUploadFileDialog::DeleteFiles()
{
    QStringList selected;
    for (const QListWidgetItem* item : lbFiles->selectedItems())
        selected.append(item->text());
    if (selected.isEmpty())
        return;
    m_rules.removeFiles(selected);
    FillList();
}

void TUploadFileDialog::RemoveFile(const QString& file)
{
    m_rules.removeFiles({file});
    FillList();
}

void TUploadFileDialog::FillList()
{
    lbFiles->clear();
    lbFiles->addItems(m_rules.files());
    UpdateButtons();
}

void TUploadFileDialog::UpdateButtons()
{
    if (AcDelete)
        AcDelete->Update();
    if (AcConfirm)
        AcConfirm->Update();
}

}  // namespace casedesk
