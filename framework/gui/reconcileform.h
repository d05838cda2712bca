#pragma once
// The reconcile-error form: a record the server refused while applying updates, its values
// (new, the server's current and old) per field, and the choice of what to do with it.
//
//   cds->OnReconcileError = [](data::ReconcileRecord& r) { return ShowReconcileErrorDialog(r); };
//
// ReconcileFormContent holds what the form shows and is checked without a screen.

#include "platform/data/clientdataset.h"
#include "platform/data/fieldtypes.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QTableWidget;

namespace casedesk {

// A value as the form shows it: "<未異動>" when not assigned, "(2進位檔案)" for binary fields,
// else its text.
QString ReconcileValueText(const data::Field& field, const std::optional<QVariant>& value);

class ReconcileFormContent {
public:
    struct Entry {
        data::Field* field = nullptr;
        QString newText, oldText, curText;
        QString typedText;
        bool typed = false;
    };

    explicit ReconcileFormContent(const data::ReconcileRecord& record);

    data::UpdateKind Kind() const { return m_kind; }
    bool HasConflict() const { return m_conflict; }
    // Grid column numbers (0: absent) and the header texts.
    int NewColumn() const { return m_newCol; }
    int CurColumn() const { return m_curCol; }
    int OldColumn() const { return m_oldCol; }
    int ColumnCount() const { return m_columns; }
    QStringList Headers() const;
    // The actions offered, in order, with their captions.
    std::vector<data::ReconcileAction> Actions() const;
    static QString ActionCaption(data::ReconcileAction action);
    // The message box text: the message and, on a line of its own, the context when there is one.
    QString MessageText() const;

    // The grid rows for an action and the two filters; entryOfRow gets the entry index of each.
    std::vector<QStringList> Rows(data::ReconcileAction action, bool onlyConflicts, bool onlyChanged,
                                  std::vector<int>* entryOfRow = nullptr) const;

    const std::vector<Entry>& Entries() const { return m_entries; }
    // Only non-binary data fields can take a typed value.
    bool CanType(int entry) const;
    // Stores a typed value; the text must convert to the field's type, else DataSetError
    // "The edit value is invalid" and nothing changes.
    void SetTyped(int entry, const QString& text);
    // Writes the typed values as the fields' new values (for Correct).
    void ApplyTyped(data::ReconcileRecord& record) const;

private:
    data::UpdateKind m_kind;
    QString m_message, m_context;
    std::vector<Entry> m_entries;
    bool m_conflict = false;
    int m_newCol = 0, m_curCol = 0, m_oldCol = 0, m_columns = 1;
};

class TReconcileErrorForm : public QDialog {
    Q_OBJECT
public:
    TReconcileErrorForm(data::ReconcileRecord& record, QWidget* parent = nullptr);

    ReconcileFormContent& Content() { return m_content; }
    data::ReconcileAction SelectedAction() const;
    void SelectAction(data::ReconcileAction action);
    QTableWidget* Grid() const { return m_grid; }
    QCheckBox* OnlyConflicts() const { return m_onlyConflicts; }
    QCheckBox* OnlyChanged() const { return m_onlyChanged; }
    QLabel* UpdateKindLabel() const { return m_kindLabel; }
    // Fills the grid again (on showing and on every click of the actions or check boxes).
    void FillGrid();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateEditing();
    void cellEdited(int row, int column);
    void spreadColumns();

    ReconcileFormContent m_content;
    QLabel* m_kindLabel;
    QPlainTextEdit* m_message;
    QButtonGroup* m_actions;
    QTableWidget* m_grid;
    QCheckBox* m_onlyConflicts;
    QCheckBox* m_onlyChanged;
    std::vector<int> m_entryOfRow;
    bool m_filling = false;
};

// Shows the form modally: the action chosen, or Abort when the form is not confirmed. For
// Correct, every typed value is written as the field's new value first.
data::ReconcileAction ShowReconcileErrorDialog(data::ReconcileRecord& record);

}  // namespace casedesk
