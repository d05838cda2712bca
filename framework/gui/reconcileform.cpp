#include "framework/gui/reconcileform.h"

#include "framework/gui/modal.h"
#include "framework/gui/applicationerrors.h"
#include "platform/data/bcd.h"
#include "platform/data/dataerror.h"
#include "platform/data/field.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateTime>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace casedesk {

using data::FieldType;
using data::ReconcileAction;
using data::UpdateKind;

namespace {

const QString kUnchanged = QStringLiteral("<未異動>");

bool isBinary(const data::Field& field)
{
    return field.DataType() == FieldType::Blob || field.DataType() == FieldType::Graphic;
}

QString dateTimeText(const QDateTime& dt)
{
    return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("yyyy/MM/dd"))
                                    : dt.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
}

// The typed text as a value of the field's type; nullopt when it does not convert.
std::optional<QVariant> convertTyped(const data::Field& field, const QString& text)
{
    if (text.isEmpty())
        return QVariant();
    bool ok = true;
    switch (field.DataType()) {
        case FieldType::Integer: {
            const int v = text.trimmed().toInt(&ok);
            return ok ? std::optional<QVariant>(v) : std::nullopt;
        }
        case FieldType::Float: {
            const double v = text.trimmed().toDouble(&ok);
            return ok ? std::optional<QVariant>(v) : std::nullopt;
        }
        case FieldType::Bcd: {
            const std::optional<data::Bcd> v = data::Bcd::fromString(text.trimmed());
            if (!v)
                return std::nullopt;
            return QVariant::fromValue(*v);
        }
        case FieldType::DateTime:
        case FieldType::TimeStamp:
            for (const char* format : {"yyyy/MM/dd hh:mm:ss", "yyyy/MM/dd hh:mm", "yyyy/MM/dd",
                                       "yyyy-MM-dd hh:mm:ss", "yyyy-MM-dd"}) {
                const QDateTime dt = QDateTime::fromString(text.trimmed(), QLatin1String(format));
                if (dt.isValid())
                    return QVariant(dt);
            }
            return std::nullopt;
        case FieldType::Boolean: {
            const QString t = text.trimmed().toLower();
            if (t == QLatin1String("true") || t == QLatin1String("1"))
                return QVariant(true);
            if (t == QLatin1String("false") || t == QLatin1String("0"))
                return QVariant(false);
            return std::nullopt;
        }
        case FieldType::Blob:
        case FieldType::Graphic:
        case FieldType::DataSet:
            return std::nullopt;
        default:
            return QVariant(text);
    }
}

}  // namespace

QString ReconcileValueText(const data::Field& field, const std::optional<QVariant>& value)
{
    if (!value)
        return kUnchanged;
    if (isBinary(field))
        return QStringLiteral("(2進位檔案)");
    try {
        const QVariant& v = *value;
        if (!v.isValid() || v.isNull())
            return QString();
        if (v.metaType() == QMetaType::fromType<data::Bcd>())
            return v.value<data::Bcd>().toString();
        if (v.typeId() == QMetaType::QDateTime)
            return dateTimeText(v.toDateTime());
        if (v.typeId() == QMetaType::Bool)
            return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        return v.toString();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}

ReconcileFormContent::ReconcileFormContent(const data::ReconcileRecord& record)
    : m_kind(record.Kind()), m_message(record.Message()), m_context(record.Context())
{
    for (const data::ReconcileRecord::Entry& e : record.Entries()) {
        if (!e.field || e.field->Kind() != data::FieldKind::Data)
            continue;
        Entry entry;
        entry.field = e.field;
        entry.newText = m_kind == UpdateKind::Delete ? kUnchanged : ReconcileValueText(*e.field, e.newValue);
        entry.curText = ReconcileValueText(*e.field, e.curValue);
        entry.oldText = m_kind == UpdateKind::Insert ? kUnchanged : ReconcileValueText(*e.field, e.oldValue);
        if (e.curValue)
            m_conflict = true;
        m_entries.push_back(entry);
    }
    int next = 1;
    if (m_kind == UpdateKind::Delete)
        m_oldCol = next++;
    else
        m_newCol = next++;
    if (m_conflict)
        m_curCol = next++;
    if (m_kind == UpdateKind::Modify)
        m_oldCol = next++;
    m_columns = next;
}

QStringList ReconcileFormContent::Headers() const
{
    QStringList headers;
    for (int c = 0; c < m_columns; ++c) {
        if (c == 0)
            headers << QStringLiteral("欄位名稱");
        else if (c == m_newCol)
            headers << data::UpdateKindName(m_kind) + QStringLiteral(" 值");
        else if (c == m_curCol)
            headers << QStringLiteral("異動值");
        else if (c == m_oldCol)
            headers << QStringLiteral("原始值");
    }
    return headers;
}

std::vector<ReconcileAction> ReconcileFormContent::Actions() const
{
    std::vector<ReconcileAction> actions{ReconcileAction::Skip, ReconcileAction::Cancel,
                                         ReconcileAction::Correct};
    if (m_curCol) {
        actions.push_back(ReconcileAction::Refresh);
        actions.push_back(ReconcileAction::Merge);
    }
    return actions;
}

QString ReconcileFormContent::ActionCaption(ReconcileAction action)
{
    switch (action) {
        case ReconcileAction::Skip:
            return QStringLiteral("略過");
        case ReconcileAction::Cancel:
            return QStringLiteral("取消");
        case ReconcileAction::Correct:
            return QStringLiteral("正確");
        case ReconcileAction::Refresh:
            return QStringLiteral("重讀");
        case ReconcileAction::Merge:
            return QStringLiteral("合併");
        case ReconcileAction::Abort:
            return QStringLiteral("離開");
    }
    return QString();
}

QString ReconcileFormContent::MessageText() const
{
    return m_context.isEmpty() ? m_message : m_message + QLatin1Char('\n') + m_context;
}

std::vector<QStringList> ReconcileFormContent::Rows(ReconcileAction action, bool onlyConflicts,
                                                    bool onlyChanged, std::vector<int>* entryOfRow) const
{
    std::vector<QStringList> rows;
    if (entryOfRow)
        entryOfRow->clear();
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const Entry& e = m_entries[i];
        if (onlyConflicts && e.curText == kUnchanged)
            continue;
        if (onlyChanged && e.newText == kUnchanged)
            continue;
        QStringList row;
        for (int c = 0; c < m_columns; ++c)
            row << QString();
        row[0] = e.field->DisplayName();
        if (m_newCol) {
            if (action == ReconcileAction::Correct)
                row[m_newCol] = e.typed ? e.typedText : e.newText;
            else if (action == ReconcileAction::Cancel || action == ReconcileAction::Refresh)
                row[m_newCol] = kUnchanged;
            else
                row[m_newCol] = e.newText;
        }
        if (m_curCol)
            row[m_curCol] = e.curText;
        if (m_oldCol) {
            if ((action == ReconcileAction::Merge || action == ReconcileAction::Refresh) &&
                e.curText != kUnchanged)
                row[m_oldCol] = e.curText;
            else
                row[m_oldCol] = e.oldText;
        }
        rows.push_back(row);
        if (entryOfRow)
            entryOfRow->push_back(static_cast<int>(i));
    }
    return rows;
}

bool ReconcileFormContent::CanType(int entry) const
{
    return entry >= 0 && entry < static_cast<int>(m_entries.size()) && m_newCol &&
           !isBinary(*m_entries[static_cast<size_t>(entry)].field) &&
           m_entries[static_cast<size_t>(entry)].field->DataType() != FieldType::DataSet;
}

void ReconcileFormContent::SetTyped(int entry, const QString& text)
{
    if (!CanType(entry) || !convertTyped(*m_entries[static_cast<size_t>(entry)].field, text))
        throw data::DataSetError(data::msg::InvalidEditValue());
    Entry& e = m_entries[static_cast<size_t>(entry)];
    e.typedText = text;
    e.typed = true;
}

void ReconcileFormContent::ApplyTyped(data::ReconcileRecord& record) const
{
    for (const Entry& e : m_entries)
        if (e.typed)
            record.setNewValue(e.field, *convertTyped(*e.field, e.typedText));
}

// ------------------------------------------------------------------------------------------

TReconcileErrorForm::TReconcileErrorForm(data::ReconcileRecord& record, QWidget* parent)
    : QDialog(parent), m_content(record)
{
    setWindowTitle(
        QStringLiteral("上傳失敗 - %1").arg(record.DataSet() ? record.DataSet()->objectName() : QString()));
    setFixedSize(527, 311);
    setProperty(kModalMessageProperty, m_content.MessageText());

    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(34, 34));
    icon->setGeometry(8, 8, 34, 34);
    auto* kindCaption = new QLabel(QStringLiteral("異動方式"), this);
    kindCaption->setGeometry(52, 8, 60, 20);
    m_kindLabel = new QLabel(data::UpdateKindName(m_content.Kind()), this);
    QFont bold = m_kindLabel->font();
    bold.setBold(true);
    m_kindLabel->setFont(bold);
    m_kindLabel->setGeometry(116, 8, 100, 20);
    auto* messageCaption = new QLabel(QStringLiteral("錯誤訊息"), this);
    messageCaption->setGeometry(52, 30, 100, 18);
    m_message = new QPlainTextEdit(m_content.MessageText(), this);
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
        auto* button = new QRadioButton(ReconcileFormContent::ActionCaption(action), group);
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
    m_grid->setHorizontalHeaderLabels(m_content.Headers());
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 7);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);

    m_onlyConflicts = new QCheckBox(QStringLiteral("只顯示問題資料"), this);
    m_onlyConflicts->setGeometry(12, 275, 130, 22);
    m_onlyConflicts->setEnabled(m_content.CurColumn() != 0);
    m_onlyConflicts->setChecked(m_content.CurColumn() != 0);
    m_onlyChanged = new QCheckBox(QStringLiteral("只顯示異動欄位"), this);
    m_onlyChanged->setGeometry(150, 275, 130, 22);
    m_onlyChanged->setEnabled(m_content.NewColumn() != 0);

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
    const std::vector<QStringList> rows = m_content.Rows(SelectedAction(), m_onlyConflicts->isChecked(),
                                                         m_onlyChanged->isChecked(), &m_entryOfRow);
    m_grid->clearContents();
    m_grid->setRowCount(std::max<int>(1, static_cast<int>(rows.size())));
    if (rows.empty())
        m_grid->setItem(0, 0, new QTableWidgetItem(QStringLiteral("<無資料>")));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < rows[static_cast<size_t>(r)].size(); ++c) {
            auto* item = new QTableWidgetItem(rows[static_cast<size_t>(r)][c]);
            Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
            if (c == m_content.NewColumn() && m_content.CanType(m_entryOfRow[static_cast<size_t>(r)]))
                flags |= Qt::ItemIsEditable;
            item->setFlags(flags);
            m_grid->setItem(r, c, item);
        }
    spreadColumns();
    m_filling = false;
    updateEditing();
}

void TReconcileErrorForm::updateEditing()
{
    const bool edit = SelectedAction() == ReconcileAction::Correct &&
                      m_grid->currentColumn() == m_content.NewColumn() && m_content.NewColumn() != 0;
    m_grid->setEditTriggers(edit ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
}

void TReconcileErrorForm::cellEdited(int row, int column)
{
    if (m_filling || column != m_content.NewColumn() || row >= static_cast<int>(m_entryOfRow.size()))
        return;
    const int entry = m_entryOfRow[static_cast<size_t>(row)];
    try {
        m_content.SetTyped(entry, m_grid->item(row, column)->text());
    } catch (...) {
        HandleCurrentException();
        FillGrid();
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

ReconcileAction ShowReconcileErrorDialog(data::ReconcileRecord& record)
{
    TReconcileErrorForm form(record, QApplication::activeWindow());
    if (ExecModal(form) != QDialog::Accepted)
        return ReconcileAction::Abort;
    const ReconcileAction action = form.SelectedAction();
    if (action == ReconcileAction::Correct)
        form.Content().ApplyTyped(record);
    return action;
}

}  // namespace casedesk
