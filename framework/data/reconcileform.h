#pragma once
// The reconcile-error form without its window: what the form shows for a record the server
// refused (value texts, columns and headers, the offered actions, the grid rows for the current
// choice and filters) and what confirming it does to the record. The window (TReconcileErrorForm
// of the widget layer) draws a TReconcileErrorContent and feeds the user's clicks and typing back
// into it; tests answer it through ScriptedReconcileForms.

#include "platform/data/clientdataset.h"
#include "platform/data/fieldtypes.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace casedesk {

// One data field of the refused record.
struct TReconcileFieldEntry {
    data::Field* field = nullptr;
    QString newText;    // "<未異動>" when not changed (or for a deletion)
    QString oldText;    // "<未異動>" for an insertion
    QString curText;    // "<未異動>" when the server reported no current value
    QString typedText;  // what the user typed in the new-value cell
    bool typed = false;
};

class TReconcileErrorContent {
public:
    // The texts the form uses.
    static const QString kUnchanged;  // "<未異動>"
    static const QString kBinary;     // "(2進位檔案)"
    static const QString kNoData;     // "<無資料>"

    // Builds the entries and the columns (nothing without a dataset).
    TReconcileErrorContent(data::ClientDataSet* DataSet, data::UpdateKind UpdateKind,
                           const data::ReconcileRecord& ReconcileError);

    data::ClientDataSet* DataSet() const { return m_dataSet; }
    data::UpdateKind UpdateKind() const { return m_kind; }
    // "上傳失敗 - " and the dataset's object name (empty for the program's datasets).
    QString Caption() const;
    // The update kind's name ("修改", "新增", "刪除").
    QString UpdateTypeText() const;
    // The error message in the user's words (DataMessageText) and, on a further line, its
    // context when there is one.
    QString ErrorMessageText() const;

    const std::vector<TReconcileFieldEntry>& Entries() const { return m_entries; }
    bool HasConflict() const { return m_conflict; }
    int ColumnCount() const { return m_columnCount; }
    QStringList ColumnHeaders() const { return m_headers; }
    // Column numbers of the new, current and old values; 0 when the column is absent.
    int NewColumn() const { return m_newCol; }
    int CurColumn() const { return m_curCol; }
    int OldColumn() const { return m_oldCol; }

    // "只顯示問題資料": enabled (and ticked at start) only with a current-value column.
    bool ConflictsOnlyEnabled() const { return m_curCol > 0; }
    bool ConflictsOnly() const { return m_conflictsOnly; }
    void setConflictsOnly(bool on) { m_conflictsOnly = on && ConflictsOnlyEnabled(); }
    // "只顯示異動欄位": enabled only with a new-value column.
    bool ChangedOnlyEnabled() const { return m_newCol > 0; }
    bool ChangedOnly() const { return m_changedOnly; }
    void setChangedOnly(bool on) { m_changedOnly = on && ChangedOnlyEnabled(); }

    // "處理方式": skip, cancel, correct, and with a current-value column refresh and merge.
    const QList<data::ReconcileAction>& Actions() const { return m_actions; }
    QStringList ActionNames() const;
    static QString ActionName(data::ReconcileAction action);
    data::ReconcileAction Action() const { return m_action; }
    // Selects an offered action; an action not offered is refused (std::invalid_argument).
    void setAction(data::ReconcileAction action);

    // The grid below its header row: one row per shown entry (column 0 the field's display
    // name), or the single row "<無資料>" when no entry is shown. entryIndex -1 for that row.
    struct GridRow {
        int entryIndex = -1;
        QStringList cells;
    };
    QList<GridRow> Rows() const;
    // A cell can be edited in the new-value column while the action is correct.
    bool CanEditCell(int column) const
    {
        return m_action == data::ReconcileAction::Correct && column == m_newCol && m_newCol > 0;
    }
    // Whether an entry can take a typed value: only non-binary data fields, with a new-value column.
    bool CanType(int entryIndex) const;
    // Typing into the new-value cell of an entry (by index or by field name). The text must read
    // as a value of the field's type, else DataSetError "The edit value is invalid" and nothing
    // changes.
    void SetTypedText(int entryIndex, const QString& text);
    void SetTypedText(const QString& fieldName, const QString& text);

    // The result when the form closes: abort unless confirmed; with correct, every typed text
    // is first written, as a value of its field's type, as the field's new value.
    data::ReconcileAction Finish(bool confirmed, data::ReconcileRecord& ReconcileError) const;

    // The text of one value: "<未異動>" when not assigned, "(2進位檔案)" for binary fields, else
    // the value's ordinary text; an error while making the text gives the error's message.
    static QString ValueText(const data::Field* field, const std::optional<QVariant>& value);

private:
    data::ClientDataSet* m_dataSet = nullptr;
    data::UpdateKind m_kind;
    QString m_message;
    QString m_context;
    std::vector<TReconcileFieldEntry> m_entries;
    bool m_conflict = false;
    int m_columnCount = 1;
    QStringList m_headers;
    int m_newCol = 0;
    int m_curCol = 0;
    int m_oldCol = 0;
    bool m_conflictsOnly = false;
    bool m_changedOnly = false;
    QList<data::ReconcileAction> m_actions;
    data::ReconcileAction m_action = data::ReconcileAction::Skip;
};

// Shows the form for a refused record and answers what the reconcile should do: the presenter
// installed by the window layer runs it modally and answers whether it was confirmed.
// Without a presenter the form counts as closed without confirming (abort).
using ReconcileFormPresenter = std::function<bool(TReconcileErrorContent& form)>;
ReconcileFormPresenter InstallReconcileFormPresenter(ReconcileFormPresenter presenter);

data::ReconcileAction ShowReconcileErrorDialog(data::ClientDataSet* DataSet, data::UpdateKind UpdateKind,
                                               data::ReconcileRecord& ReconcileError);

// The scriptable stand-in: installs itself as the presenter while it lives, answers each form
// with the next queued answer (none left: closed without confirming) and keeps what each form
// showed.
class ScriptedReconcileForms {
public:
    struct Answer {
        bool confirm = true;
        data::ReconcileAction action = data::ReconcileAction::Skip;
        std::vector<std::pair<QString, QString>> typed;  // field name, text
    };
    struct Shown {
        QString caption;
        QString updateType;
        QString message;
        QStringList headers;
        QList<TReconcileErrorContent::GridRow> rows;  // as first shown
        QStringList actions;
        bool conflictsOnlyEnabled = false;
        bool conflictsOnly = false;
        bool changedOnlyEnabled = false;
        std::vector<TReconcileFieldEntry> entries;
        QList<TReconcileErrorContent::GridRow> rowsAtFinish;  // after the answer's action was chosen
    };

    ScriptedReconcileForms();
    ~ScriptedReconcileForms();
    ScriptedReconcileForms(const ScriptedReconcileForms&) = delete;
    ScriptedReconcileForms& operator=(const ScriptedReconcileForms&) = delete;

    void enqueue(Answer answer) { m_answers.push_back(std::move(answer)); }
    void enqueue(data::ReconcileAction action) { m_answers.push_back(Answer{true, action, {}}); }
    const std::vector<Shown>& shown() const { return m_shown; }

private:
    bool present(TReconcileErrorContent& form);
    std::vector<Answer> m_answers;
    std::vector<Shown> m_shown;
    ReconcileFormPresenter m_previous;
};

}  // namespace casedesk
