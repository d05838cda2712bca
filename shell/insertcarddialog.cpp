#include "shell/insertcarddialog.h"

#include "framework/gui/layout.h"
#include "framework/gui/messageboxes.h"
#include "framework/gui/modal.h"
#include "platform/fonts/fonts.h"
#include "platform/ui/windowborder.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

namespace casedesk {

TInsertCardDlg::TInsertCardDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("InsertCardDlg"));
    setWindowTitle(QGuiApplication::applicationDisplayName());
    ui::SetNoBorderIcons(this);
    setFont(ui::kaiPixelFont(21));
    setFixedSize(244, 85);
    setProperty(kModalMessageProperty, QStringLiteral("請插入自然人憑證"));

    auto* lc = TevLayOutControl::CreateByOwner(this);
    TevLayoutGroup* group = lc->NewHoriGroup(avClient, ahClient, QStringLiteral("請插入自然人憑證"));
    bnCancel = new QPushButton(QStringLiteral("取消"), group);
    bnCancel->setObjectName(QStringLiteral("bnCancel"));
    bnCancel->setAutoDefault(false);
    connect(bnCancel, &QPushButton::clicked, this, &QDialog::reject);
    group->NewControl(avTop, ahLeft, bnCancel, QString());
    bnOK = new QPushButton(QStringLiteral("確認"), group);
    bnOK->setObjectName(QStringLiteral("bnOK"));
    bnOK->setDefault(true);
    connect(bnOK, &QPushButton::clicked, this, &QDialog::accept);
    group->NewControl(avTop, ahRight, bnOK, QString());

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

int TInsertCardDlg::ShowModal()
{
    return ExecModal(*this);
}

void TInsertCardDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    bnOK->setFocus();
}

void WidgetCardPrompts::showMessage(const QString& message)
{
    ShowMessage(message);
}

bool WidgetCardPrompts::askInsertCard()
{
    TInsertCardDlg prompt;
    return prompt.ShowModal() == QDialog::Accepted;
}

void InstallWidgetCardPrompts()
{
    card::InstallCardPrompts(std::make_unique<WidgetCardPrompts>());
}

}  // namespace casedesk
