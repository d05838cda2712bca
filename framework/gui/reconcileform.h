#pragma once
// The reconcile-error form's window: a record the server refused while applying updates, its
// values (new, the server's current and old) per field, and the choice of what to do with it.
// What the form shows and what confirming it does belong to TReconcileErrorContent
// (framework/data); the window draws it and feeds the user's clicks and typing back into it.
//
//   cds->OnReconcileError = [](data::ReconcileRecord& r) { return ShowReconcileErrorDialog(r); };

#include "framework/data/reconcileform.h"
#include "platform/data/clientdataset.h"
#include "platform/data/fieldtypes.h"

#include <QDialog>

#include <vector>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QTableWidget;

namespace casedesk {

class TReconcileErrorForm : public QDialog {
    Q_OBJECT
public:
    explicit TReconcileErrorForm(TReconcileErrorContent& content, QWidget* parent = nullptr);

    TReconcileErrorContent& Content() { return m_content; }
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

    TReconcileErrorContent& m_content;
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

// Makes the window the form that connected datasets show for a refused record.
void InstallReconcileErrorWindow();

}  // namespace casedesk
