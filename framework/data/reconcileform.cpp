#include "framework/data/reconcileform.h"

#include "framework/data/datamessages.h"
#include "platform/data/dataerror.h"

#include <stdexcept>

namespace casedesk {

using data::ReconcileAction;
using data::UpdateKind;

const QString TReconcileErrorContent::kUnchanged = QStringLiteral("<未異動>");
const QString TReconcileErrorContent::kBinary = QStringLiteral("(2進位檔案)");
const QString TReconcileErrorContent::kNoData = QStringLiteral("<無資料>");

QString TReconcileErrorContent::ValueText(const data::Field* field, const std::optional<QVariant>& value)
{
    if (!value)
        return kUnchanged;
    if (data::IsBinaryType(field->DataType()))
        return kBinary;
    try {
        if (field->DataType() == data::FieldType::Memo)
            return value->toString();
        return field->formatValue(*value, false);
    } catch (const data::DataSetError& e) {
        return DataMessageText(e.message());
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    }
}

TReconcileErrorContent::TReconcileErrorContent(data::ClientDataSet* DataSet, data::UpdateKind UpdateKind,
                                               const data::ReconcileRecord& ReconcileError)
    : m_dataSet(DataSet),
      m_kind(UpdateKind),
      m_message(ReconcileError.Message()),
      m_context(ReconcileError.Context())
{
    m_headers << QStringLiteral("欄位名稱");
    if (!DataSet)
        return;
    for (const data::ReconcileRecord::Entry& e : ReconcileError.Entries()) {
        if (!e.field || !e.field->IsData())
            continue;
        TReconcileFieldEntry entry;
        entry.field = e.field;
        entry.newText = UpdateKind == UpdateKind::Delete ? kUnchanged : ValueText(e.field, e.newValue);
        entry.curText = ValueText(e.field, e.curValue);
        entry.oldText = UpdateKind == UpdateKind::Insert ? kUnchanged : ValueText(e.field, e.oldValue);
        if (e.curValue)
            m_conflict = true;
        m_entries.push_back(entry);
    }
    int col = 1;
    if (UpdateKind == UpdateKind::Delete) {
        m_oldCol = col++;
        m_headers << QStringLiteral("原始值");
    } else {
        m_newCol = col++;
        m_headers << data::UpdateKindName(UpdateKind) + QStringLiteral(" 值");
    }
    if (m_conflict) {
        m_curCol = col++;
        m_headers << QStringLiteral("異動值");
    }
    if (UpdateKind == UpdateKind::Modify) {
        m_oldCol = col++;
        m_headers << QStringLiteral("原始值");
    }
    m_columnCount = col;
    m_conflictsOnly = m_curCol > 0;
    m_actions = {ReconcileAction::Skip, ReconcileAction::Cancel, ReconcileAction::Correct};
    if (m_curCol > 0)
        m_actions << ReconcileAction::Refresh << ReconcileAction::Merge;
    m_action = m_actions.first();
}

QString TReconcileErrorContent::Caption() const
{
    return QStringLiteral("上傳失敗 - %1").arg(m_dataSet ? m_dataSet->objectName() : QString());
}

QString TReconcileErrorContent::UpdateTypeText() const
{
    return data::UpdateKindName(m_kind);
}

QString TReconcileErrorContent::ErrorMessageText() const
{
    // The server's refusal in the user's words (a provider's own for a stale row is the
    // platform's English).
    const QString message = DataMessageText(m_message);
    if (m_context.isEmpty())
        return message;
    return message + u'\n' + m_context;
}

QString TReconcileErrorContent::ActionName(ReconcileAction action)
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

QStringList TReconcileErrorContent::ActionNames() const
{
    QStringList names;
    for (ReconcileAction a : m_actions)
        names << ActionName(a);
    return names;
}

void TReconcileErrorContent::setAction(ReconcileAction action)
{
    if (!m_actions.contains(action))
        throw std::invalid_argument("reconcile action not offered by this form");
    m_action = action;
}

QList<TReconcileErrorContent::GridRow> TReconcileErrorContent::Rows() const
{
    QList<GridRow> rows;
    for (int i = 0; i < static_cast<int>(m_entries.size()); ++i) {
        const TReconcileFieldEntry& e = m_entries[static_cast<size_t>(i)];
        if (m_conflictsOnly && e.curText == kUnchanged)
            continue;
        if (m_changedOnly && e.newText == kUnchanged)
            continue;
        GridRow row;
        row.entryIndex = i;
        row.cells = QStringList(m_columnCount, QString());
        row.cells[0] = e.field->DisplayName();
        if (m_newCol > 0) {
            QString text;
            switch (m_action) {
                case ReconcileAction::Correct:
                    text = e.typed ? e.typedText : e.newText;
                    break;
                case ReconcileAction::Cancel:
                case ReconcileAction::Refresh:
                    text = kUnchanged;
                    break;
                default:
                    text = e.newText;
                    break;
            }
            row.cells[m_newCol] = text;
        }
        if (m_curCol > 0)
            row.cells[m_curCol] = e.curText;
        if (m_oldCol > 0) {
            const bool fromCurrent =
                (m_action == ReconcileAction::Merge || m_action == ReconcileAction::Refresh) &&
                e.curText != kUnchanged;
            row.cells[m_oldCol] = fromCurrent ? e.curText : e.oldText;
        }
        rows.append(row);
    }
    if (rows.isEmpty()) {
        GridRow none;
        none.cells = QStringList(m_columnCount, QString());
        none.cells[0] = kNoData;
        rows.append(none);
    }
    return rows;
}

bool TReconcileErrorContent::CanType(int entryIndex) const
{
    if (entryIndex < 0 || entryIndex >= static_cast<int>(m_entries.size()) || m_newCol == 0)
        return false;
    const data::FieldType type = m_entries[static_cast<size_t>(entryIndex)].field->DataType();
    return !data::IsBinaryType(type) && type != data::FieldType::DataSet;
}

void TReconcileErrorContent::SetTypedText(int entryIndex, const QString& text)
{
    if (!CanType(entryIndex))
        throw data::DataSetError(data::msg::InvalidEditValue());
    TReconcileFieldEntry& e = m_entries[static_cast<size_t>(entryIndex)];
    e.field->parseText(text);  // refuses a text that is not a value of the field's type
    e.typedText = text;
    e.typed = true;
}

void TReconcileErrorContent::SetTypedText(const QString& fieldName, const QString& text)
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].field->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0) {
            SetTypedText(static_cast<int>(i), text);
            return;
        }
    throw data::DataSetError(data::msg::FieldNotFound(fieldName));
}

ReconcileAction TReconcileErrorContent::Finish(bool confirmed, data::ReconcileRecord& ReconcileError) const
{
    if (!confirmed)
        return ReconcileAction::Abort;
    if (m_action == ReconcileAction::Correct)
        for (const TReconcileFieldEntry& e : m_entries)
            if (e.typed)
                ReconcileError.setNewValue(e.field, e.field->parseText(e.typedText));
    return m_action;
}

// The presenter -----------------------------------------------------------------------------------

namespace {

ReconcileFormPresenter& CurrentPresenter()
{
    static ReconcileFormPresenter presenter;
    return presenter;
}

}  // namespace

ReconcileFormPresenter InstallReconcileFormPresenter(ReconcileFormPresenter presenter)
{
    std::swap(CurrentPresenter(), presenter);
    return presenter;
}

ReconcileAction ShowReconcileErrorDialog(data::ClientDataSet* DataSet, data::UpdateKind UpdateKind,
                                         data::ReconcileRecord& ReconcileError)
{
    TReconcileErrorContent form(DataSet, UpdateKind, ReconcileError);
    const ReconcileFormPresenter presenter = CurrentPresenter();
    const bool confirmed = presenter ? presenter(form) : false;
    return form.Finish(confirmed, ReconcileError);
}

ScriptedReconcileForms::ScriptedReconcileForms()
{
    m_previous =
        InstallReconcileFormPresenter([this](TReconcileErrorContent& form) { return present(form); });
}

ScriptedReconcileForms::~ScriptedReconcileForms()
{
    InstallReconcileFormPresenter(std::move(m_previous));
}

bool ScriptedReconcileForms::present(TReconcileErrorContent& form)
{
    Shown shown;
    shown.caption = form.Caption();
    shown.updateType = form.UpdateTypeText();
    shown.message = form.ErrorMessageText();
    shown.headers = form.ColumnHeaders();
    shown.rows = form.Rows();
    shown.actions = form.ActionNames();
    shown.conflictsOnlyEnabled = form.ConflictsOnlyEnabled();
    shown.conflictsOnly = form.ConflictsOnly();
    shown.changedOnlyEnabled = form.ChangedOnlyEnabled();
    shown.entries = form.Entries();
    if (m_answers.empty()) {
        shown.rowsAtFinish = shown.rows;
        m_shown.push_back(std::move(shown));
        return false;
    }
    const Answer answer = m_answers.front();
    m_answers.erase(m_answers.begin());
    if (answer.confirm) {
        form.setAction(answer.action);
        for (const auto& [name, text] : answer.typed)
            form.SetTypedText(name, text);
    }
    shown.rowsAtFinish = form.Rows();
    m_shown.push_back(std::move(shown));
    return answer.confirm;
}

}  // namespace casedesk
