#pragma once
// Grids of records: a grid control (TevGrid) placed in a layout group holds levels, each with
// one view on a dataset's data source. The views make their columns from the dataset's fields
// (labels, widths, read-only and tick-box rules), show footer summaries, sort from the header,
// and come in the editing kinds the screens use:
//
//   TevGrid* grid = group->NewGrid(avClient, ahClient);
//   TevRecordGridView* view = grid->NewRecordView(cds->NewDataSource(), true);
//   view->SetFirstColumnCount();
//   buttons->NewButton(view->NewSaveXlsAction(), ahRight, avTop);

#include "framework/gui/actions.h"
#include "framework/gui/grids/gridcells.h"
#include "framework/gui/grids/gridrules.h"
#include "framework/gui/grids/gridstyles.h"
#include "platform/data/clientdataset.h"
#include "platform/data/datasource.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QTableView>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMenu;
class QStackedLayout;

namespace casedesk::data {
class ClientDataSet;
class DataSource;
class Field;
}  // namespace casedesk::data

namespace casedesk {

class GridDataModel;
class GridFooter;
struct GridHit;
class TevGrid;
class TevLayoutGroup;
class TevLayoutItem;
class TBookmarkList;

// One column of a table view.
class TevGridColumn : public QObject {
    Q_OBJECT
public:
    explicit TevGridColumn(QObject* parent) : QObject(parent) {}

    QString FieldName;  // empty for an unbound column
    QString Caption;    // empty: the field's display label
    int Width = 64;
    int MinWidth = 0;
    int BestFitMaxWidth = 0;  // 0: no limit
    bool Visible = true;
    bool Editing = true;
    bool ReadOnlyStyle = false;  // content shown with the read-only column colour
    bool CheckBox = false;       // BCD(1,0): a tick for 1, empty for 0, Delete clears
    int Tag = 0;
    TcxSummaryKind FooterKind = skNone;
    QString FooterFormat;

    // An unbound tick column kept per record key (NewCheckColumn).
    bool UnboundCheck = false;
    QHash<QString, bool> CheckedKeys;

    data::Field* Field() const;
    QString HeaderText() const;

private:
    friend class TevBaseGridView;
    friend class GridDataModel;
    data::ClientDataSet* m_dataSet = nullptr;
};

class TevColRange : public QObject {
    Q_OBJECT
public:
    explicit TevColRange(TevGridColumn* column) : QObject(column) {}
};
using TevColRangeClass = std::function<TevColRange*(TevGridColumn*)>;

// The hit areas a view's popup menu serves.
enum GridHitType { gvhtCell = 0x1, gvhtHeader = 0x2, gvhtFooter = 0x4, gvhtNone = 0x8 };

// The base of every table view.
class TevBaseGridView : public QTableView {
    Q_OBJECT
public:
    explicit TevBaseGridView(QWidget* parent = nullptr);
    ~TevBaseGridView() override;

    // Two-phase construction: the settings of the view's kind.
    virtual void AfterConstruction();

    void SetDataSource(data::DataSource* ds);
    data::DataSource* DataSource() const { return m_source; }
    data::ClientDataSet* DataSet() const;
    GridDataModel* Model() const { return m_model; }
    TevGrid* Grid() const;
    // The data controller's key field names (records are kept by them across a refresh).
    QString KeyFieldNames;

    void LoadColumns();
    TevGridColumn* LoadFieldColumn(data::Field* aField);
    void ReLoadColumn();
    TevGridColumn* GetColumn(const data::Field* AField) const;
    TevGridColumn* NewFieldColumn(const QString& aFieldName);
    TevGridColumn* NewCheckColumn(const QString& aCaption, const QString& cKey);
    void ColumnReadOnly(const data::Field* aFld);
    TevColRange* ColCustomRange(const data::Field* aFld, const TevColRangeClass& aGrp);
    void MoveToPreview(const data::Field* aField);
    void AutoWidth();
    void AutoMemoWidth();
    void SetColumnFooter(const data::Field* aFld, TcxSummaryKind aFooterKind, const QString& aPicture);
    void SetFirstColumnCount();
    TevPrintAction* NewPrintAction(int aDMPaper, TevPrintStyles aStyles);
    TevAction* NewSaveXlsAction();
    void NewSaveXlsButton(TevLayoutGroup* aGroup);
    void AddGridButtons(TevLayoutGroup* aGroup);

    const std::vector<TevGridColumn*>& Columns() const { return m_columns; }
    // Cell selection (edit, insert, append views) or whole rows only.
    bool CellSelect() const { return m_cellSelect; }
    bool FooterShown() const { return m_footerShown; }
    // The footer's height under the rows (0 while it is hidden).
    int FooterHeight() const;
    bool IndicatorShown() const { return m_indicator; }
    int IndicatorWidth() const;
    bool HeaderAutoHeight = false;
    QString PreviewFieldName() const { return m_previewField; }
    // The footer text under a column (empty when none).
    QString FooterText(const TevGridColumn* column) const;
    // Number of rows (records, not the new-item row).
    int RecordCount() const;
    // The export of the view: header texts and, per row, typed cell values.
    struct ExportTable {
        QStringList headers;
        std::vector<data::Field*> fields;  // null for unbound columns
        std::vector<std::vector<QVariant>> rows;
    };
    ExportTable ExportContent() const;

    // The popup menu shown over the given hit areas (NewGridViewPopupMenu); the built-in menus
    // are off for a view with its own menu.
    void SetPopupMenu(QMenu* menu, int hitTypes);
    // The built-in header and footer menus (NewPopupMenu of the grid; see gridmenus.h).
    void EnableBuiltInMenus(bool on) { m_builtInMenus = on && m_popup.isNull(); }
    bool BuiltInMenusEnabled() const { return m_builtInMenus; }
    // Shows or hides the footer (the summaries under the columns).
    void SetFooterShown(bool on);
    QWidget* FooterWidget() const;
    // Shows or hides a column (the column chooser, "remove this column").
    void SetColumnVisible(int column, bool visible);
    // Sorting from the header: a click sorts ascending, a second click descending.
    void SortByColumn(int column, Qt::SortOrder order);
    // Whether the header sorts (on by default); off, a header click leaves the rows in the order
    // of the dataset (a list the user orders himself).
    void SetColumnSorting(bool on);
    bool ColumnSorting() const { return m_columnSorting; }
    // At most this many text lines per cell (0: no limit): a row is as high as its tallest cell up
    // to the limit, a longer text is cut at the last line shown and shows whole in the cell's
    // tooltip; the cells' text stands at their top.
    void SetCellTextMaxLineCount(int lines);
    int CellTextMaxLineCount() const { return m_cellTextMaxLines; }
    // The height of a cell of that many lines (INT_MAX without a limit).
    int CellTextLimitHeight() const;
    // The cell's text needs more lines than the limit (measured when asked: the cell's tooltip).
    bool CellTextIsCut(const QModelIndex& index) const;
    // The pixels of one character cell of the column width rule in the view's fonts.
    int CharacterCell() const;
    // Groups the rows by the field (its column hidden), the groups always expanded: a group row
    // "label : value" across the columns heads each group. Null: no groups.
    void GroupByColumn(const data::Field* aField);

    // The selected records, in the order they were selected (view rows).
    QList<int> SelectedRows() const;
    void SelectRow(int row, bool add);

    // The view's style sheet: a copy of the given sheet (the factories give GridStyleSheet);
    // null: the plain look.
    void SetGridStyles(const GridTableViewStyleSheet* sheet);
    const GridTableViewStyleSheet* GridStyles() const { return m_styles ? &*m_styles : nullptr; }
    // Counts the sheets the view took (the cells keep what they work out from one until the next).
    int GridStylesGeneration() const { return m_stylesGeneration; }
    // The preview text under a row (empty without a preview field) and the height of its band
    // as last measured (0 until the row has been in view).
    QString PreviewText(int row) const;
    int PreviewHeight(int row) const { return m_rowHeights.PreviewHeight(row); }
    // How many characters at the start of the cell's text the incremental search matched.
    virtual int IncSearchMatch(const QModelIndex& index) const;
    // Measures the rows around the target first (their heights decide what shows).
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    // The view opened the editor in a cell and holds it there no more: closed, or let go of as the
    // rows were read again while it was open. Such an editor writes nothing.
    bool LetGoOf(const QWidget* editor) const;
    // Where the current cell is, in the view's own coordinates (Qt's views answer in their
    // viewport's): the scroll areas that follow the focus aim at this.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    using QTableView::edit;

protected:
    void setCellSelect(bool on);
    void setNewItemRow(bool on);
    void setDeleting(bool on) { m_deleting = on; }
    // The Insert key begins a new record (in the new-item row where the view has one).
    void setInserting(bool on) { m_inserting = on; }
    // A new record, however it began (the Insert key, a window's button appending one), gets the
    // current cell on its first cell a person types into, the focus in the view; a value typed
    // into a cell of the new-item row keeps that cell.
    void setFocusFirstCellOnNewRecord(bool on) { m_focusNewRecord = on; }
    void setMultiSelect(bool on);
    void updateGeometries() override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    // Tab or Enter off the new-item row's last cell finishes the record typed there (see
    // finishesNewItem); Shift+Tab off its first cell goes round to the grid's last cell without an
    // editor (see previousFromNewItem).
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    // An editor the view has let go of (LetGoOf) gives nothing to its cell.
    void commitData(QWidget* editor) override;
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyGridStyles();
    void fixIndicatorWidth();
    // Runs the grid's own menu or its built-in ones for the hit at globalPos; false when the
    // grid has neither for it.
    bool showContextMenu(const GridHit& hit, const QPoint& globalPos);
    void measureRows(int row, int step, int pixels);
    void measureVisibleRows();
    int measureRow(int row, int* previewHeight) const;
    int previewBandHeight(int row) const;
    QRect previewColumnsSpan() const;
    QFont previewFont() const;
    void paintPreviewBands();
    void applyColumns();
    void applyMemoWidths();
    void rememberSelection();
    void restoreSelection();
    // The row of the dataset's current record; -1 when it has none shown.
    int currentRecordRow() const;
    // After the record being typed refused to be left: the current cell back on it.
    void returnToRecordBeingTyped(const QModelIndex& left);
    QString recordKey(int row) const;
    void headerClicked(int section);
    void spanGroupRows();
    // The row of the record the dataset is inserting (-1: none).
    int newRecordRow() const;
    // The current cell to the record the dataset is inserting (see setFocusFirstCellOnNewRecord),
    // and the focus to the view while it still is.
    void moveToNewRecord();
    void focusNewRecord();
    // Tab or Enter in the current cell would leave the new-item row while a record is typed into
    // it: the cell is the last of the row that Tab comes to.
    bool finishesNewItem();
    // The record typed into the new-item row is posted and the row stays current, on its first
    // cell a person types into, for the next record (with that cell's editor open when asked); the
    // records already in the grid keep what they hold. A failure is shown, as a key's is.
    void nextNewItem(bool openEditor);
    // Shift+Tab in the current cell would leave the new-item row: the cell is the first of the row
    // that Shift+Tab comes to.
    bool leavesNewItemBackward();
    // The record typed into the new-item row, if any, is posted, and the current cell goes round
    // to the grid's last cell with no editor open there: the keys typed next land in no other
    // record unseen. A failure is shown, as a key's is.
    void previousFromNewItem();
    // Alt+Down or F4 on a cell whose editor drops down a list: the editor opens with its list shown.
    bool opensDropDown(const QKeyEvent& event);
    // The editor open in the current cell (null when none).
    QWidget* openCellEditor() const;
    // The dataset asks its controls for what they hold (DataSource::updateData), before it posts,
    // moves, refreshes or applies: the open editor's text goes into its cell when the cell is on the
    // record the dataset is at, or in the new-item row. A text that is no value of its field is
    // refused (thrown with the reason), which stops the dataset's step; the editor stays open. The
    // new-item row's editor closes once its text is written.
    void writeOpenEditor();
    // The rows are about to be read again: the open editor's text goes into its cell while the cell
    // still stands for the record the editor was opened on (a refusal is shown with its reason), and
    // the editor closes, so that nothing of it outlives the rows it stood among.
    void closeEditorBeforeReset();
    void writeEditor(QWidget* editor, const QModelIndex& cell);
    // The cell, as the rows stand before they are read again, is on the record the dataset is at
    // and the editor was opened on (the new-item row: one begun there, or none yet).
    bool cellStillOnEditedRecord(const QModelIndex& cell) const;
    // The cell and its open editor, as far as the view shows them, are scrolled into view in the
    // scroll areas that hold the view (a case frame taller than its window), the innermost first:
    // while the person works in the view, not as it is refreshed or read by the program.
    void showInScrollAreas(const QModelIndex& cell);

    QPointer<data::DataSource> m_source;
    GridDataModel* m_model = nullptr;
    QPersistentModelIndex m_refusedCell;  // the cell a move refused by the record left was going to
    data::Bookmark m_editorRecord;        // the record the open editor was opened on (empty: none yet)
    bool m_writingEditor = false;         // the open editor's text is being written into its cell
    QWidget* m_footer = nullptr;          // the summary line (GridFooter)
    QWidget* m_footerRoom = nullptr;      // under the vertical scroll bar, beside the footer
    GridHeaderView* m_headerView = nullptr;
    GridHeaderView* m_indicatorView = nullptr;
    std::vector<TevGridColumn*> m_columns;
    bool m_cellSelect = true;
    bool m_footerShown = false;
    bool m_indicator = true;
    bool m_deleting = true;
    bool m_inserting = true;
    bool m_focusNewRecord = false;
    bool m_newRecordPending = false;  // a new record began: the focus follows once the step is over
    bool m_memoAuto = false;
    bool m_builtInMenus = false;
    bool m_restoring = false;
    bool m_newItemRowShown = false;
    bool m_columnsDeferred = false;
    bool m_settingWidths = false;  // the view sets its columns' widths (not the user)
    bool m_columnSorting = true;
    int m_cellTextMaxLines = 0;
    mutable int m_cellTextLimitHeight = -1;  // the height of that many lines; -1: not measured
    QString m_previewField;
    // The footer texts worked out since the rows or the columns last changed (each is a walk
    // over every record).
    mutable QHash<const TevGridColumn*, QString> m_footerTexts;
    std::optional<GridTableViewStyleSheet> m_styles;
    int m_stylesGeneration = 0;
    RowHeightCache m_rowHeights;
    QPointer<QMenu> m_popup;
    int m_popupHits = 0;
    QStringList m_selectionOrder;  // record keys in selection order
    QStringList m_selectionBeforeReload;
    QString m_focusedBeforeReload;
    int m_columnBeforeReload = 0;
};

class TevRecordGridEdit : public TevBaseGridView {
    Q_OBJECT
public:
    using TevBaseGridView::TevBaseGridView;
    void AfterConstruction() override;
};

class TevRecordGridInsert : public TevBaseGridView {
    Q_OBJECT
public:
    using TevBaseGridView::TevBaseGridView;
    void AfterConstruction() override;
};

class TevRecordGridAppend : public TevBaseGridView {
    Q_OBJECT
public:
    using TevBaseGridView::TevBaseGridView;
    void AfterConstruction() override;
};

class TevRecordGridView : public TevRecordGridEdit {
    Q_OBJECT
public:
    using TevRecordGridEdit::TevRecordGridEdit;
    void AfterConstruction() override;
    void IncSearchColumn(const data::Field* aFld);
    // The text typed so far for the incremental search.
    QString IncSearchText() const { return m_search; }
    int IncSearchMatch(const QModelIndex& index) const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_searchField;
    QString m_search;
};

class TevSelectGridView : public TevRecordGridView {
    Q_OBJECT
public:
    using TevRecordGridView::TevRecordGridView;
};

class TevMultiSelectGridView : public TevSelectGridView {
    Q_OBJECT
public:
    using TevSelectGridView::TevSelectGridView;
    void AfterConstruction() override;
    // A new list of the selected records' bookmarks; the caller owns it.
    std::unique_ptr<TBookmarkList> GetBookmarkList();
};

// A level that is no table view but writes its own workbook (a chart): the grid's save hands
// over to it.
class TevGridLevelWorkbook {
public:
    virtual ~TevGridLevelWorkbook() = default;
    virtual void SaveXls() = 0;
};

// The grid control: levels of views, the export and the popup menu.
class TevGrid : public QWidget {
    Q_OBJECT
public:
    explicit TevGrid(QWidget* parent = nullptr);

    TevLayoutItem* LayoutItem = nullptr;

    TevRecordGridEdit* NewRecordEdit(data::DataSource* ds);
    TevRecordGridInsert* NewRecordInsert(data::DataSource* ds);
    TevRecordGridAppend* NewRecordAppend(data::DataSource* ds);
    TevSelectGridView* NewSelectView(data::DataSource* ds);
    TevMultiSelectGridView* NewMultiSelectView(data::DataSource* ds);
    TevRecordGridView* NewRecordView(data::DataSource* ds, bool aAutoLoad);
    void NewPopupMenu();
    // Writes the active view (or a level that writes its own workbook) to a workbook the user
    // chooses (asks before overwriting).
    void SaveXls();

    QList<QWidget*> Levels() const { return m_levels; }
    // The view the grid shows (the first level).
    TevBaseGridView* ActiveView() const;
    // Adds a level showing the widget.
    void AddLevel(QWidget* view);

    // However little room its window has, a grid shows its column headers and two rows, or the
    // rows its screen asks for (the window scrolls as a whole instead).
    QSize minimumSizeHint() const override;
    int MinimumRows() const { return m_minimumRows; }
    void SetMinimumRows(int rows);

private:
    template <class View>
    View* newView(data::DataSource* ds, QObject* owner, bool load);

    QStackedLayout* m_stack;
    QList<QWidget*> m_levels;
    bool m_builtInMenus = false;
    int m_minimumRows = 2;
};

// The bookmarks of a multi-select view's selected records, in selection order.
class TBookmarkList {
public:
    explicit TBookmarkList(TevMultiSelectGridView& view);
    ~TBookmarkList();
    TBookmarkList(const TBookmarkList&) = delete;
    TBookmarkList& operator=(const TBookmarkList&) = delete;

    int Count() const { return FCnt; }
    void GotoBookmark(int nPos);
    bool NextBookmark();

private:
    int FNow = -1;
    int FCnt = 0;
    data::ClientDataSet* FDataSet = nullptr;
    std::vector<QByteArray> FBookmark;
};

// A popup menu owned by the view: one item per action, a separator for every null entry; it
// shows over the given hit areas of the view.
QMenu* NewGridViewPopupMenu(TevBaseGridView* view, const QList<QAction*>& actions, int hitTypes);

// Writes a view's content to an XLSX workbook (throws std::runtime_error on failure).
void ExportViewToXlsx(const TevBaseGridView& view, const QString& fileName);
// The save question ("Excel 活頁簿 (*.xlsx)"): a name ending in ".xlsx", or empty when cancelled
// or not to overwrite.
QString ChooseXlsxFileName(QWidget* parent);

}  // namespace casedesk
