#include "framework/gui/reconcileform.h"

#include "framework/gui/modal.h"
#include "framework/gui/applicationerrors.h"
#include "platform/data/dataerror.h"
#include "platform/data/field.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace casedesk {

using data::ReconcileAction;

TReconcileErrorForm::TReconcileErrorForm(TReconcileErrorContent& content, QWidget* parent)
    : QDialog(parent), m_content(content)
{
    setWindowTitle(m_content.Caption());
    setFixedSize(527, 311);
    setProperty(kModalMessageProperty, m_content.ErrorMessageText());

    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(34, 34));
    icon->setGeometry(8, 8, 34, 34);
    auto* kindCaption = new QLabel(QStringLiteral("異動方式"), this);
    kindCaption->setGeometry(52, 8, 60, 20);
    m_kindLabel = new QLabel(m_content.UpdateTypeText(), this);
    QFont bold = m_kindLabel->font();
    bold.setBold(true);
    m_kindLabel->setFont(bold);
    m_kindLabel->setGeometry(116, 8, 100, 20);
    auto* messageCaption = new QLabel(QStringLiteral("錯誤訊息"), this);
    messageCaption->setGeometry(52, 30, 100, 18);
    m_message = new QPlainTextEdit(m_content.ErrorMessageText(), this);
    m_message->setReadOnly(true);
    m_message->setGeometry(52, 50, 342, 71);
    QPalette face = m_message->palette();
    face.setColor(QPalette::Base, palette().color(QPalette::Button));
    m_message->setPalette(face);

    auto* group = new QGroupBox(QStringLiteral("處理方式"), this);
    group->setGeometry(415, 8, 102, 113);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->setContentsMargins(6, 2, 6, 2);
    groupLayout->setSpacing(0);
    m_actions = new QButtonGroup(this);
    bool first = true;
    for (ReconcileAction action : m_content.Actions()) {
        auto* button = new QRadioButton(TReconcileErrorContent::ActionName(action), group);
        m_actions->addButton(button, static_cast<int>(action));
        groupLayout->addWidget(button);
        if (first)
            button->setChecked(true);
        first = false;
    }
    groupLayout->addStretch();

    m_grid = new QTableWidget(this);
    m_grid->setGeometry(12, 130, 504, 131);
    m_grid->setColumnCount(m_content.ColumnCount());
    m_grid->setHorizontalHeaderLabels(m_content.ColumnHeaders());
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 7);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);

    m_onlyConflicts = new QCheckBox(QStringLiteral("只顯示問題資料"), this);
    m_onlyConflicts->setGeometry(12, 275, 130, 22);
    m_onlyConflicts->setEnabled(m_content.ConflictsOnlyEnabled());
    m_onlyConflicts->setChecked(m_content.ConflictsOnly());
    m_onlyChanged = new QCheckBox(QStringLiteral("只顯示異動欄位"), this);
    m_onlyChanged->setGeometry(150, 275, 130, 22);
    m_onlyChanged->setEnabled(m_content.ChangedOnlyEnabled());

    auto* confirm = new QPushButton(QStringLiteral("確認"), this);
    confirm->setGeometry(355, 272, 75, 25);
    confirm->setDefault(true);
    confirm->setObjectName(QStringLiteral("confirm"));
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setGeometry(440, 272, 75, 25);
    cancel->setObjectName(QStringLiteral("cancel"));
    connect(confirm, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    connect(m_actions, &QButtonGroup::idClicked, this, [this] { FillGrid(); });
    connect(m_onlyConflicts, &QCheckBox::clicked, this, [this] { FillGrid(); });
    connect(m_onlyChanged, &QCheckBox::clicked, this, [this] { FillGrid(); });
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this] { updateEditing(); });
    connect(m_grid, &QTableWidget::cellChanged, this, &TReconcileErrorForm::cellEdited);
    FillGrid();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

ReconcileAction TReconcileErrorForm::SelectedAction() const
{
    return static_cast<ReconcileAction>(m_actions->checkedId());
}

void TReconcileErrorForm::SelectAction(ReconcileAction action)
{
    if (QAbstractButton* button = m_actions->button(static_cast<int>(action))) {
        button->setChecked(true);
        FillGrid();
    }
}

void TReconcileErrorForm::FillGrid()
{
    m_filling = true;
    m_content.setAction(SelectedAction());
    m_content.setConflictsOnly(m_onlyConflicts->isChecked());
    m_content.setChangedOnly(m_onlyChanged->isChecked());
    const QList<TReconcileErrorContent::GridRow> rows = m_content.Rows();
    m_grid->clearContents();
    m_grid->setRowCount(static_cast<int>(rows.size()));
    m_entryOfRow.clear();
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const TReconcileErrorContent::GridRow& row = rows[r];
        m_entryOfRow.push_back(row.entryIndex);
        for (int c = 0; c < row.cells.size(); ++c) {
            auto* item = new QTableWidgetItem(row.cells[c]);
            Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
            if (c == m_content.NewColumn() && m_content.CanType(row.entryIndex))
                flags |= Qt::ItemIsEditable;
            item->setFlags(flags);
            m_grid->setItem(r, c, item);
        }
    }
    spreadColumns();
    m_filling = false;
    updateEditing();
}

void TReconcileErrorForm::updateEditing()
{
    const bool edit = m_content.CanEditCell(m_grid->currentColumn());
    m_grid->setEditTriggers(edit ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
}

void TReconcileErrorForm::cellEdited(int row, int column)
{
    if (m_filling || column != m_content.NewColumn() || row >= static_cast<int>(m_entryOfRow.size()))
        return;
    const int entry = m_entryOfRow[static_cast<size_t>(row)];
    try {
        m_content.SetTypedText(entry, m_grid->item(row, column)->text());
    } catch (...) {
        HandleCurrentException();
        // The cell shows its value again; the grid itself stays (we are inside its own signal).
        const QSignalBlocker quiet(m_grid);
        for (const TReconcileErrorContent::GridRow& shown : m_content.Rows())
            if (shown.entryIndex == entry && column < shown.cells.size())
                m_grid->item(row, column)->setText(shown.cells[column]);
    }
}

void TReconcileErrorForm::spreadColumns()
{
    const int others = m_grid->columnCount() - 1;
    if (others < 1)
        return;
    const int share = (m_grid->viewport()->width() - m_grid->columnWidth(0)) / others - 1;
    for (int c = 1; c <= others; ++c)
        m_grid->setColumnWidth(c, std::max(share, 20));
}

void TReconcileErrorForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FillGrid();
}

void TReconcileErrorForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    spreadColumns();
}

namespace {

// Shows the window over the form's content; true when it was confirmed.
bool PresentReconcileErrorWindow(TReconcileErrorContent& content)
{
    TReconcileErrorForm form(content, QApplication::activeWindow());
    return ExecModal(form) == QDialog::Accepted;
}

}  // namespace

ReconcileAction ShowReconcileErrorDialog(data::ReconcileRecord& record)
{
    TReconcileErrorContent content(record.DataSet(), record.Kind(), record);
    return content.Finish(PresentReconcileErrorWindow(content), record);
}

void InstallReconcileErrorWindow()
{
    InstallReconcileFormPresenter(PresentReconcileErrorWindow);
}

}  // namespace casedesk
