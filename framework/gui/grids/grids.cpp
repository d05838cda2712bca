#include "framework/gui/grids/grids.h"

#include "framework/gui/applicationerrors.h"
#include "framework/gui/buttons.h"
#include "framework/data/datafields.h"
#include "framework/gui/grids/gridmenus.h"
#include "framework/gui/grids/gridmodel.h"
#include "framework/gui/grids/gridpreview.h"
#include "framework/gui/layout.h"
#include "framework/gui/questions.h"
#include "platform/data/clientdataset.h"
#include "platform/data/dataerror.h"
#include "platform/data/datasource.h"
#include "platform/data/field.h"
#include "platform/ui/layoutcontrol.h"
#include "platform/ui/programstyle.h"
#include "platform/ui/scrollintoview.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStackedLayout>

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace casedesk {

using data::ClientDataSet;
using data::DataSetState;

// ------------------------------------------------------------------------------------------
// Columns

data::Field* TevGridColumn::Field() const
{
    return m_dataSet && !FieldName.isEmpty() && !UnboundCheck ? m_dataSet->FindField(FieldName) : nullptr;
}

QString TevGridColumn::HeaderText() const
{
    if (!Caption.isEmpty())
        return Caption;
    const data::Field* field = Field();
    return field ? field->DisplayLabel() : FieldName;
}

// ------------------------------------------------------------------------------------------
// Footer: one summary text under each column that has one.

class GridFooter : public QWidget {
public:
    explicit GridFooter(TevBaseGridView* view) : QWidget(view), m_view(view) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const GridTableViewStyleSheet* sheet = m_view->GridStyles();
        const GridStyle footer = sheet ? sheet->Footer : GridStyle();
        p.fillRect(rect(), footer.Color.isValid() ? QBrush(footer.Color) : palette().button());
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(0, 0, width(), 0);
        p.setPen(footer.TextColor.isValid() ? footer.TextColor : palette().color(QPalette::ButtonText));
        // Each text stands under its column's cells as they are scrolled now, and only under the
        // cells (not beside the row indicator).
        const int left = m_view->viewport()->geometry().left() - geometry().left();
        p.setClipRect(QRect(left, 0, m_view->viewport()->width(), height()));
        const auto& columns = m_view->Model()->columns();
        for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
            if (m_view->isColumnHidden(c) || columns[static_cast<size_t>(c)]->FooterKind == skNone)
                continue;
            const QRect cell(left + m_view->columnViewportPosition(c) + 2, 1, m_view->columnWidth(c) - 4,
                             height() - 2);
            p.drawText(cell, Qt::AlignRight | Qt::AlignVCenter,
                       m_view->FooterText(columns[static_cast<size_t>(c)]));
        }
    }

private:
    TevBaseGridView* m_view;
};

// ------------------------------------------------------------------------------------------
// Base view

TevBaseGridView::TevBaseGridView(QWidget* parent) : QTableView(parent)
{
    m_footer = new GridFooter(this);
    m_footer->hide();
    // The scroll area gives the vertical scroll bar the height of the rows and the footer under
    // them (the footer is a margin of the viewport): a room the footer's height under the bar ends
    // it where the footer begins.
    m_footerRoom = new QWidget;
    m_footerRoom->hide();
    addScrollBarWidget(m_footerRoom, Qt::AlignBottom);
    m_headerView = new GridHeaderView(Qt::Horizontal, this);
    m_indicatorView = new GridHeaderView(Qt::Vertical, this);
    for (GridHeaderView* header : {m_headerView, m_indicatorView}) {  // as the table's own headers
        header->setSectionsClickable(true);
        header->setHighlightSections(true);
    }
    m_indicatorView->SetSizedByTextAlone(true);  // the row marks (GridDataModel::IndicatorMark)
    setHorizontalHeader(m_headerView);
    setVerticalHeader(m_indicatorView);
    setWordWrap(true);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setSortIndicatorShown(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Cells grow to show all of their text: rows are measured as they come into view.
    setItemDelegate(new GridCellDelegate(this));
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        // A width the user gives a column (a drag in the header) stays when the columns are
        // applied again; the view's own width changes and hiding (size 0) are not kept.
        if (!m_settingWidths && size > 0 && m_model && !isColumnHidden(section))
            if (TevGridColumn* column = m_model->columnAt(section))
                column->Width = size;
        m_rowHeights.InvalidateAll();
        viewport()->update();
        m_footer->update();
    });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TevBaseGridView::headerClicked);
    // The footer's texts stand under their columns wherever these go: scrolled sideways, moved,
    // resized (hidden and shown again too, above).
    connect(horizontalHeader(), &QHeaderView::sectionMoved, m_footer, qOverload<>(&QWidget::update));
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_footer, qOverload<>(&QWidget::update));
    // Quick customization of the column set, from the header's corner.
    new GridColumnChooserButton(this);
    // The cells' text stands two pixels in from each side, as the width rule counts.
    ui::setCellTextIndent(this, 2);
    fixIndicatorWidth();
}

TevBaseGridView::~TevBaseGridView() = default;

void TevBaseGridView::AfterConstruction()
{
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setTabKeyNavigation(true);
}

void TevBaseGridView::setCellSelect(bool on)
{
    m_cellSelect = on;
    setSelectionBehavior(on ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    // Tab moves between the cells of a grid whose cells are edited; a grid of whole rows is one
    // control of its window, which Tab leaves as any other.
    setTabKeyNavigation(on);
    if (!on)
        setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (m_model)
        m_model->setCellEditing(on);
}

void TevBaseGridView::setNewItemRow(bool on)
{
    m_newItemRowShown = on;
    if (m_model) {
        closeEditorBeforeReset();
        m_model->setNewItemRow(on);
    }
}

void TevBaseGridView::setMultiSelect(bool on)
{
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void TevBaseGridView::SetDataSource(data::DataSource* ds)
{
    m_source = ds;
    const bool newItemRow = m_newItemRowShown;
    delete m_model;
    m_model = new GridDataModel(ds, this);
    m_model->setCellEditing(m_cellSelect);
    m_model->setNewItemRow(newItemRow);
    setModel(m_model);
    connect(m_model, &GridDataModel::aboutToReload, this, &TevBaseGridView::closeEditorBeforeReset);
    connect(m_model, &GridDataModel::aboutToReload, this, &TevBaseGridView::rememberSelection);
    connect(m_model, &GridDataModel::reloaded, this, &TevBaseGridView::restoreSelection);
    m_footerTexts.clear();
    auto footerChanged = [this] {
        m_footerTexts.clear();
        m_footer->update();
    };
    connect(m_model, &GridDataModel::modelReset, this, footerChanged);
    connect(m_model, &GridDataModel::layoutChanged, this, footerChanged);
    connect(m_model, &GridDataModel::rowsInserted, this, footerChanged);
    connect(m_model, &GridDataModel::rowsRemoved, this, footerChanged);
    connect(m_model, &GridDataModel::rowsMoved, this, footerChanged);
    connect(m_model, &GridDataModel::dataChanged, this, footerChanged);
    m_rowHeights.Reset(m_model->rowCount());
    auto remeasureAll = [this] { m_rowHeights.Reset(m_model->rowCount()); };
    connect(m_model, &GridDataModel::modelReset, this, remeasureAll);
    connect(m_model, &GridDataModel::modelReset, this, &TevBaseGridView::spanGroupRows);
    connect(m_model, &GridDataModel::layoutChanged, this, remeasureAll);
    connect(m_model, &GridDataModel::rowsInserted, this, remeasureAll);
    connect(m_model, &GridDataModel::rowsRemoved, this, remeasureAll);
    connect(m_model, &GridDataModel::rowsMoved, this, remeasureAll);
    connect(m_model, &GridDataModel::columnsInserted, this, [this] {
        m_rowHeights.InvalidateAll();
        spanGroupRows();
    });
    connect(m_model, &GridDataModel::dataChanged, this,
            [this](const QModelIndex& first, const QModelIndex& last) {
                m_rowHeights.InvalidateRows(first.row(), last.row());
            });
    // The current cell goes to a new record at once; the focus follows once the step that began
    // it is over, if the record is still being inserted: one the program begins and posts at once
    // (a copy, a party set from the case) is none to type into, and the focus stays where it is.
    connect(m_model, &GridDataModel::newRecordBegun, this, [this] {
        if (!m_focusNewRecord || !m_cellSelect)
            return;
        moveToNewRecord();
        if (m_newRecordPending)
            return;
        m_newRecordPending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_newRecordPending)
                    focusNewRecord();
            },
            Qt::QueuedConnection);
    });
    if (ds) {
        connect(ds, &data::DataSource::updateData, this, &TevBaseGridView::writeOpenEditor);
        connect(ds, &data::DataSource::dataSetScrolled, this, [this] {
            ClientDataSet* set = DataSet();
            if (!set || m_restoring)
                return;
            const int row = m_model->rowOfRecord(set->CurrentIndex());
            if (row >= 0 && row != currentIndex().row() &&
                selectionMode() != QAbstractItemView::ExtendedSelection)
                setCurrentIndex(m_model->index(row, std::max(0, currentIndex().column())));
        });
    }
    applyColumns();
}

ClientDataSet* TevBaseGridView::DataSet() const
{
    return m_source ? m_source->DataSet() : nullptr;
}

TevGrid* TevBaseGridView::Grid() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* grid = qobject_cast<TevGrid*>(w))
            return grid;
    return nullptr;
}

void TevBaseGridView::LoadColumns()
{
    ClientDataSet* ds = DataSet();
    if (!ds)
        return;
    setUpdatesEnabled(false);
    // The model takes the columns once, not once per column (each time is a walk over the rows).
    m_columnsDeferred = true;
    for (int i = 0; i < ds->FieldCount(); ++i)
        if (gridrules::GetsColumn(*ds->Fields(i)))
            LoadFieldColumn(ds->Fields(i));
    m_columnsDeferred = false;
    applyColumns();
    setUpdatesEnabled(true);
}

TevGridColumn* TevBaseGridView::LoadFieldColumn(data::Field* aField)
{
    auto* column = new TevGridColumn(this);
    column->FieldName = aField->FieldName();
    column->m_dataSet = DataSet();
    if (gridrules::IsMemoField(*aField))
        column->BestFitMaxWidth = 1024;
    if (m_cellSelect && gridrules::IsReadOnlyField(*aField)) {
        column->Editing = false;
        column->ReadOnlyStyle = true;
    }
    if (!HeaderAutoHeight)
        column->Width = gridrules::ColumnWidth(*aField, CharacterCell());
    if (gridrules::IsCheckBoxField(*aField))
        column->CheckBox = true;
    m_columns.push_back(column);
    applyColumns();
    return column;
}

void TevBaseGridView::ReLoadColumn()
{
    for (TevGridColumn* column : m_columns)
        column->deleteLater();
    m_columns.clear();
    applyColumns();
    LoadColumns();
}

TevGridColumn* TevBaseGridView::GetColumn(const data::Field* AField) const
{
    if (!AField)
        return nullptr;
    for (TevGridColumn* column : m_columns)
        if (!column->UnboundCheck && column->FieldName.compare(AField->FieldName(), Qt::CaseInsensitive) == 0)
            return column;
    return nullptr;
}

TevGridColumn* TevBaseGridView::NewFieldColumn(const QString& aFieldName)
{
    auto* column = new TevGridColumn(this);
    column->FieldName = aFieldName;
    column->m_dataSet = DataSet();
    m_columns.push_back(column);
    applyColumns();
    return column;
}

TevGridColumn* TevBaseGridView::NewCheckColumn(const QString& aCaption, const QString& cKey)
{
    KeyFieldNames = cKey;
    auto* column = new TevGridColumn(this);
    column->Caption = aCaption;
    column->FieldName = cKey;
    column->UnboundCheck = true;
    column->m_dataSet = DataSet();
    m_columns.push_back(column);
    applyColumns();
    return column;
}

void TevBaseGridView::ColumnReadOnly(const data::Field* aFld)
{
    TevGridColumn* column = GetColumn(aFld);
    if (!column)
        throw std::runtime_error("Access violation: no column for field");
    column->Editing = false;
    column->ReadOnlyStyle = true;
    viewport()->update();
}

TevColRange* TevBaseGridView::ColCustomRange(const data::Field* aFld, const TevColRangeClass& aGrp)
{
    TevGridColumn* column = GetColumn(aFld);
    return column && aGrp ? aGrp(column) : nullptr;
}

void TevBaseGridView::MoveToPreview(const data::Field* aField)
{
    TevGridColumn* column = GetColumn(aField);
    if (!column)
        throw std::runtime_error("Access violation: no column for field");
    m_previewField = column->FieldName;
    column->Visible = false;
    applyColumns();
    m_rowHeights.InvalidateAll();
    viewport()->update();
}

int TevBaseGridView::IndicatorWidth() const
{
    return verticalHeader()->minimumWidth();
}

void TevBaseGridView::AutoWidth()
{
    int sum = 0;
    for (int c = 0; c < static_cast<int>(m_columns.size()); ++c)
        if (m_columns[static_cast<size_t>(c)]->Visible)
            sum += columnWidth(c) + 1;
    QWidget* target = Grid() ? static_cast<QWidget*>(Grid()) : this;
    ui::setControlWidth(target, gridrules::AutoGridWidth(sum, m_indicator, IndicatorWidth()));
    target->setFixedWidth(ui::controlWidth(target));
}

void TevBaseGridView::AutoMemoWidth()
{
    for (int c = 0; c < static_cast<int>(m_columns.size()); ++c) {
        TevGridColumn* column = m_columns[static_cast<size_t>(c)];
        const data::Field* field = column->Field();
        if (field && gridrules::IsMemoField(*field)) {
            column->Tag = 1;
            column->MinWidth = columnWidth(c) / 2;
        }
    }
    m_memoAuto = true;
    applyMemoWidths();
}

void TevBaseGridView::applyMemoWidths()
{
    if (!m_memoAuto)
        return;
    const QWidget* gridControl = Grid() ? static_cast<QWidget*>(Grid()) : this;
    int fixed = 0, memos = 0;
    for (int c = 0; c < static_cast<int>(m_columns.size()); ++c) {
        const TevGridColumn* column = m_columns[static_cast<size_t>(c)];
        if (!column->Visible)
            continue;
        if (column->Tag == 1)
            ++memos;
        else
            fixed += columnWidth(c);
    }
    const int share = gridrules::MemoColumnWidth(gridControl->contentsRect().width(), m_indicator,
                                                 IndicatorWidth(), fixed, memos);
    if (share < 1)
        return;
    const QScopedValueRollback<bool> own(m_settingWidths, true);
    for (int c = 0; c < static_cast<int>(m_columns.size()); ++c) {
        TevGridColumn* column = m_columns[static_cast<size_t>(c)];
        if (column->Visible && column->Tag == 1) {
            column->Width = std::max(share, column->MinWidth);
            setColumnWidth(c, column->Width);
        }
    }
}

void TevBaseGridView::SetColumnFooter(const data::Field* aFld, TcxSummaryKind aFooterKind,
                                      const QString& aPicture)
{
    TevGridColumn* column = GetColumn(aFld);
    if (!column || !column->Visible)
        return;
    column->FooterKind = aFooterKind;
    column->FooterFormat = gridrules::FooterFormat(*aFld, aPicture);
    m_footerTexts.remove(column);
    if (!m_footerShown) {
        m_footerShown = true;
        m_footer->show();
        updateGeometries();
    }
    m_footer->update();
}

void TevBaseGridView::SetFooterShown(bool on)
{
    if (m_footerShown == on)
        return;
    m_footerShown = on;
    m_footer->setVisible(on);
    updateGeometries();
    m_footer->update();
}

QWidget* TevBaseGridView::FooterWidget() const
{
    return m_footer;
}

int TevBaseGridView::FooterHeight() const
{
    return m_footerShown ? m_footer->fontMetrics().height() + 8 : 0;
}

void TevBaseGridView::SetColumnVisible(int column, bool visible)
{
    if (column < 0 || column >= static_cast<int>(m_columns.size()))
        return;
    TevGridColumn* col = m_columns[static_cast<size_t>(column)];
    if (col->Visible == visible)
        return;
    col->Visible = visible;
    const QScopedValueRollback<bool> own(m_settingWidths, true);
    setColumnHidden(column, !visible);
    if (visible && columnWidth(column) <= 0)
        setColumnWidth(column, col->Width);
    applyMemoWidths();
    m_footer->update();
}

void TevBaseGridView::SetFirstColumnCount()
{
    for (TevGridColumn* column : m_columns)
        if (column->Visible) {
            if (const data::Field* field = column->Field())
                SetColumnFooter(field, skCount, QString());
            return;
        }
}

QString TevBaseGridView::FooterText(const TevGridColumn* column) const
{
    const ClientDataSet* ds = DataSet();
    const data::Field* field = column ? column->Field() : nullptr;
    if (!ds || !field || column->FooterKind == skNone)
        return QString();
    const auto known = m_footerTexts.constFind(column);
    if (known != m_footerTexts.constEnd())
        return *known;
    const QString text = gridrules::FooterText(*ds, *field, column->FooterKind, column->FooterFormat);
    m_footerTexts.insert(column, text);
    return text;
}

int TevBaseGridView::RecordCount() const
{
    const ClientDataSet* ds = DataSet();
    return ds && ds->Active() ? ds->RecordCount() : 0;
}

TevPrintAction* TevBaseGridView::NewPrintAction(int aDMPaper, TevPrintStyles aStyles)
{
    auto* action = new TevPrintAction(QStringLiteral("印表預覽"), this);
    action->PaperSize = aDMPaper;
    action->PrintStyles = aStyles;
    action->setEnabled(RecordCount() > 0);
    auto update = [this, action] { action->setEnabled(RecordCount() > 0); };
    connect(m_model, &QAbstractItemModel::modelReset, action, update);
    connect(m_model, &QAbstractItemModel::rowsInserted, action, update);
    connect(action, &QAction::triggered, this, [this, action] {
        try {
            PrintPreviewView(*this, action->PaperSize, action->PrintStyles);
        } catch (...) {
            HandleCurrentException();
        }
    });
    return action;
}

TevAction* TevBaseGridView::NewSaveXlsAction()
{
    auto* action = new TevAction(
        QStringLiteral("存檔(xls)"),
        [this] {
            if (TevGrid* grid = Grid())
                grid->SaveXls();
        },
        nullptr, this);
    action->OnUpdate = [this, action] { action->setEnabled(RecordCount() > 0); };
    action->Update();
    connect(m_model, &QAbstractItemModel::modelReset, action, &TevAction::Update);
    connect(m_model, &QAbstractItemModel::rowsInserted, action, &TevAction::Update);
    return action;
}

void TevBaseGridView::NewSaveXlsButton(TevLayoutGroup* aGroup)
{
    aGroup->NewButton(NewSaveXlsAction(), ahRight, avTop);
}

void TevBaseGridView::AddGridButtons(TevLayoutGroup* aGroup)
{
    aGroup->NewButton(NewPrintAction(9, psLandScape | psFit), ahRight, avTop);
    aGroup->NewButton(NewSaveXlsAction(), ahRight, avTop);
}

TevBaseGridView::ExportTable TevBaseGridView::ExportContent() const
{
    ExportTable table;
    const ClientDataSet* ds = DataSet();
    std::vector<int> shown;
    for (int c = 0; c < static_cast<int>(m_columns.size()); ++c)
        if (m_columns[static_cast<size_t>(c)]->Visible && !m_columns[static_cast<size_t>(c)]->UnboundCheck) {
            shown.push_back(c);
            table.headers << m_columns[static_cast<size_t>(c)]->HeaderText();
            table.fields.push_back(m_columns[static_cast<size_t>(c)]->Field());
        }
    if (!ds || !ds->Active())
        return table;
    const int first = m_model->hasNewItemRow() ? 1 : 0;
    for (int r = first; r < m_model->rowCount(); ++r) {
        if (m_model->isGroupRow(r))
            continue;
        const int record = m_model->recordIndex(r);
        std::vector<QVariant> row;
        for (size_t i = 0; i < shown.size(); ++i) {
            const data::Field* field = table.fields[i];
            if (!field) {
                row.emplace_back();
                continue;
            }
            const TevGridColumn* column = m_columns[static_cast<size_t>(shown[i])];
            if (column->CheckBox) {
                row.emplace_back(gridrules::IsTicked(ds->ValueAt(record, field)));
                continue;
            }
            row.push_back(ds->ValueAt(record, field));
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

void TevBaseGridView::GroupByColumn(const data::Field* aField)
{
    if (TevGridColumn* column = aField ? GetColumn(aField) : nullptr) {
        const auto it = std::find(m_columns.begin(), m_columns.end(), column);
        SetColumnVisible(static_cast<int>(it - m_columns.begin()), false);
    }
    closeEditorBeforeReset();
    m_model->setGroupField(aField ? aField->FieldName() : QString());
}

void TevBaseGridView::spanGroupRows()
{
    clearSpans();
    if (!m_model || m_model->groupField().isEmpty())
        return;
    int first = 0;
    while (first < static_cast<int>(m_columns.size()) && !m_columns[static_cast<size_t>(first)]->Visible)
        ++first;
    const int span = static_cast<int>(m_columns.size()) - first;
    for (int r = 0; r < m_model->rowCount() && span > 1; ++r)
        if (m_model->isGroupRow(r))
            setSpan(r, first, 1, span);
}

void TevBaseGridView::SetPopupMenu(QMenu* menu, int hitTypes)
{
    m_popup = menu;
    m_popupHits = hitTypes;
    m_builtInMenus = false;
}

void TevBaseGridView::SortByColumn(int column, Qt::SortOrder order)
{
    closeEditorBeforeReset();
    rememberSelection();
    m_model->sort(column, order);
    restoreSelection();
    horizontalHeader()->setSortIndicatorShown(column >= 0);
    if (column >= 0)
        horizontalHeader()->setSortIndicator(column, order);
}

void TevBaseGridView::SetColumnSorting(bool on)
{
    m_columnSorting = on;
    if (!on && m_model && m_model->sortColumn() >= 0)
        SortByColumn(-1, Qt::AscendingOrder);
}

void TevBaseGridView::headerClicked(int section)
{
    if (!m_columnSorting)
        return;
    const bool again = m_model->sortColumn() == section && m_model->sortOrder() == Qt::AscendingOrder;
    SortByColumn(section, again ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void TevBaseGridView::applyColumns()
{
    if (!m_model || m_columnsDeferred)
        return;
    const QScopedValueRollback<bool> own(m_settingWidths, true);
    m_footerTexts.clear();
    closeEditorBeforeReset();
    m_model->setColumns(m_columns);
    for (int c = 0; c < static_cast<int>(m_columns.size()); ++c) {
        setColumnWidth(c, m_columns[static_cast<size_t>(c)]->Width);
        setColumnHidden(c, !m_columns[static_cast<size_t>(c)]->Visible);
    }
    m_footer->update();
}

void TevBaseGridView::updateGeometries()
{
    const int footerHeight = FooterHeight();
    // The last rows decide how far the view scrolls: measure a screenful of them, once the view
    // is shown (before, its viewport does not have its height yet; see showEvent).
    if (m_model && m_model->rowCount() > 0 && isVisible())
        measureRows(m_model->rowCount() - 1, -1, viewport()->height());
    // The headers' margins as the table works them out (a header hidden by its own flag, not by
    // a hidden window), so that the two agree and the viewport is laid out once.
    const QHeaderView* rows = verticalHeader();
    const QHeaderView* columns = horizontalHeader();
    const int left = rows->isHidden() ? 0
                                      : std::min(std::max(rows->minimumWidth(), rows->sizeHint().width()),
                                                 rows->maximumWidth());
    const int top = columns->isHidden()
                        ? 0
                        : std::min(std::max(columns->minimumHeight(), columns->sizeHint().height()),
                                   columns->maximumHeight());
    const QMargins margins =
        isRightToLeft() ? QMargins(0, top, left, footerHeight) : QMargins(left, top, 0, footerHeight);
    if (m_footerRoom->height() != footerHeight)
        m_footerRoom->setFixedHeight(footerHeight);
    m_footerRoom->setVisible(m_footerShown);
    if (margins != viewportMargins())
        setViewportMargins(margins);
    QTableView::updateGeometries();
    if (m_footerShown) {
        const QRect vp = viewport()->geometry();
        m_footer->setGeometry(frameWidth(), vp.bottom() + 1, width() - 2 * frameWidth(), footerHeight);
        m_footer->raise();
    }
}

void TevBaseGridView::focusInEvent(QFocusEvent* event)
{
    // The focus comes by the keyboard to a view with no current cell, where Qt makes the first
    // row current (the new-item row of an insert view): the dataset's current record's row is
    // current instead, on the cell Qt would choose in it, where the row indicator marks it and the
    // window's buttons act. With no record Qt's choice stands.
    if (event->reason() != Qt::MouseFocusReason && m_model && selectionModel() && !currentIndex().isValid()) {
        const QModelIndex first = QTableView::moveCursor(MoveNext, Qt::NoModifier);
        const int row = currentRecordRow();
        if (first.isValid() && row >= 0 && row != first.row()) {
            const QModelIndex cell = m_model->index(row, first.column());
            if (m_model->flags(cell) & Qt::ItemIsEnabled)
                selectionModel()->setCurrentIndex(cell, QItemSelectionModel::NoUpdate);
        }
    }
    QTableView::focusInEvent(event);
    // Tabbed into, the view is scrolled into view on its current cell, not on its top.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
        showInScrollAreas(currentIndex());
}

QVariant TevBaseGridView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // Qt's views answer in their viewport's coordinates, which the scroll areas that follow Tab
    // and Shift+Tab read as the view's: they aimed a header's height above the cell, after
    // focusInEvent had shown it, and in areas one inside another left it cut off.
    if (query == Qt::ImCursorRectangle && currentIndex().isValid())
        return visualRect(currentIndex()).translated(viewport()->pos());
    return QTableView::inputMethodQuery(query);
}

void TevBaseGridView::showEvent(QShowEvent* event)
{
    QTableView::showEvent(event);
    updateGeometries();
}

void TevBaseGridView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    applyMemoWidths();
}

namespace {

// The focus may come to the view: it shows, and in the window of an MDI area that is the active
// one (a window behind keeps its focus for when the person comes back to it).
bool MayTakeFocus(const QWidget& view)
{
    if (!view.isVisible())
        return false;
    for (const QWidget* w = view.parentWidget(); w; w = w->parentWidget())
        if (const auto* window = qobject_cast<const QMdiSubWindow*>(w))
            if (window->mdiArea() && window->mdiArea()->activeSubWindow() != window)
                return false;
    return true;
}

}  // namespace

void TevBaseGridView::showInScrollAreas(const QModelIndex& cell)
{
    const QWidget* focused = QApplication::focusWidget();
    if (!cell.isValid() || !isVisible() || !focused || (focused != this && !isAncestorOf(focused)))
        return;
    QRect rect = visualRect(cell);
    if (const QWidget* editor = indexWidget(cell))
        rect |= editor->geometry();
    ui::scrollIntoView(*viewport(), rect & viewport()->rect());
}

int TevBaseGridView::newRecordRow() const
{
    const ClientDataSet* ds = DataSet();
    if (!m_model || !ds || !ds->Active() || ds->State() != DataSetState::Insert)
        return -1;
    return m_model->rowOfRecord(ds->CurrentIndex());
}

void TevBaseGridView::moveToNewRecord()
{
    const int row = newRecordRow();
    if (row < 0)
        return;
    if (state() == EditingState) {
        if (currentIndex().row() == row)
            return;  // already being typed into
        // The record the editor was on was done with as the new one began: its text is not
        // written into the new one.
        if (QWidget* editor = indexWidget(currentIndex()))
            closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    const int column =
        m_focusNewRecord ? m_model->firstEditableColumn(row) : std::max(0, currentIndex().column());
    setCurrentIndex(m_model->index(row, column));
}

void TevBaseGridView::focusNewRecord()
{
    m_newRecordPending = false;
    const int row = newRecordRow();
    if (row >= 0 && currentIndex().row() == row && MayTakeFocus(*this)) {
        setFocus(Qt::OtherFocusReason);
        showInScrollAreas(currentIndex());
    }
}

bool TevBaseGridView::finishesNewItem()
{
    const QModelIndex cell = currentIndex();
    if (!m_model || !m_cellSelect || !cell.isValid() || !m_model->isNewItemRow(cell.row()) ||
        !m_model->insertingNewItem())
        return false;
    const QModelIndex next = QTableView::moveCursor(MoveNext, Qt::NoModifier);
    return !next.isValid() || next.row() != cell.row() || next.column() <= cell.column();
}

bool TevBaseGridView::leavesNewItemBackward()
{
    const QModelIndex cell = currentIndex();
    if (!m_model || !m_cellSelect || !cell.isValid() || !m_model->isNewItemRow(cell.row()))
        return false;
    const QModelIndex previous = QTableView::moveCursor(MovePrevious, Qt::NoModifier);
    return !previous.isValid() || previous.row() != cell.row() || previous.column() >= cell.column();
}

void TevBaseGridView::previousFromNewItem()
{
    try {
        m_model->finishNewItem();
        // From the first cell, round to the last cell of the grid as its rows stand now (the
        // record just posted among them).
        const QModelIndex last = QTableView::moveCursor(MovePrevious, Qt::NoModifier);
        if (last.isValid())
            setCurrentIndex(last);
    } catch (...) {
        HandleCurrentException();
    }
}

void TevBaseGridView::nextNewItem(bool openEditor)
{
    try {
        m_model->finishNewItem();
        const QModelIndex first = m_model->index(0, m_model->firstEditableColumn(0));
        setCurrentIndex(first);
        if (openEditor && (m_model->flags(first) & Qt::ItemIsEditable))
            edit(first);
    } catch (...) {
        HandleCurrentException();
    }
}

namespace {

// The cell an editor was opened in (a property of the editor).
const char kEditorCell[] = "gridEditorCell";

}  // namespace

bool TevBaseGridView::LetGoOf(const QWidget* editor) const
{
    const QVariant cell = editor->property(kEditorCell);
    return cell.isValid() && indexWidget(cell.value<QPersistentModelIndex>()) != editor;
}

QWidget* TevBaseGridView::openCellEditor() const
{
    return state() == EditingState ? indexWidget(currentIndex()) : nullptr;
}

bool TevBaseGridView::cellStillOnEditedRecord(const QModelIndex& cell) const
{
    const ClientDataSet* ds = DataSet();
    if (!m_model || !ds || !ds->Active() || !cell.isValid())
        return false;
    if (m_model->isNewItemRow(cell.row()))
        return m_model->insertingNewItem() || ds->State() == DataSetState::Browse;
    const int record = m_model->recordIndex(cell.row());
    if (record < 0 || record != ds->CurrentIndex())
        return false;
    // A record inserted among the rows has no bookmark until it is posted.
    return m_editorRecord.isEmpty() ? ds->State() == DataSetState::Insert
                                    : ds->BookmarkAt(record) == m_editorRecord;
}

void TevBaseGridView::writeEditor(QWidget* editor, const QModelIndex& cell)
{
    const QScopedValueRollback<bool> writing(m_writingEditor, true);
    QAbstractItemDelegate* delegate = itemDelegateForIndex(cell);
    if (auto* cells = qobject_cast<GridCellDelegate*>(delegate))
        cells->writeModelData(editor, m_model, cell);
    else if (delegate)
        delegate->setModelData(editor, m_model, cell);
}

void TevBaseGridView::writeOpenEditor()
{
    // In a step of the grid's own the editor is being written already (or the grid moves on).
    QWidget* editor = openCellEditor();
    const QModelIndex cell = currentIndex();
    if (!editor || m_writingEditor || m_model->inOwnStep() || !cellStillOnEditedRecord(cell))
        return;
    writeEditor(editor, cell);
    // Written into the new-item row, the text is a record's, which the dataset's step posts among
    // the others: the new-item row is empty again, and its editor has nothing more to give.
    if (m_model->isNewItemRow(cell.row()))
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void TevBaseGridView::closeEditorBeforeReset()
{
    QWidget* editor = openCellEditor();
    if (!editor || !m_model)
        return;
    if (m_writingEditor || m_model->inOwnStep()) {
        // The editor is writing its text, and what that does reads the rows again: Qt lets go of
        // the editor with the rows. Hidden with the focus, it would pass the focus on as Tab does,
        // moving the current cell off the record being written; the view takes the focus first.
        if (const QWidget* focused = QApplication::focusWidget();
            focused && (focused == editor || editor->isAncestorOf(focused)))
            setFocus(Qt::OtherFocusReason);
        return;
    }
    const QModelIndex cell = currentIndex();
    std::exception_ptr refused;
    if (cellStillOnEditedRecord(cell)) {
        try {
            writeEditor(editor, cell);
        } catch (...) {
            refused = std::current_exception();
        }
    }
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    // Shown once the editor is closed: a message taking the focus from an open one would have it
    // write its text once more.
    if (refused) {
        try {
            std::rethrow_exception(refused);
        } catch (...) {
            HandleCurrentException();
        }
    }
}

void TevBaseGridView::commitData(QWidget* editor)
{
    if (!LetGoOf(editor))
        QTableView::commitData(editor);
}

void TevBaseGridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Let go of already (its rows read again as it wrote its text): nothing of it is left to close.
    if (LetGoOf(editor))
        return;
    // The cell's value is in its record already (the editor gave it before closing).
    if (hint == QAbstractItemDelegate::EditNextItem && finishesNewItem()) {
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        nextNewItem(true);
        return;
    }
    if (hint == QAbstractItemDelegate::EditPreviousItem && leavesNewItemBackward()) {
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        previousFromNewItem();
        return;
    }
    QTableView::closeEditor(editor, hint);
}

void TevBaseGridView::keyPressEvent(QKeyEvent* event)
{
    ClientDataSet* ds = DataSet();
    const QModelIndex current = currentIndex();
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool tab =
        event->key() == Qt::Key_Tab && event->modifiers() == Qt::NoModifier && tabKeyNavigation();
    // Off the new-item row's last cell (no editor open there: a tick cell, or one left with its
    // editor closed), Tab and Enter begin the next record in the new-item row, as from an editor.
    if ((enter || tab) && state() != QAbstractItemView::EditingState && finishesNewItem()) {
        nextNewItem(false);
        return;
    }
    if (event->key() == Qt::Key_Backtab && tabKeyNavigation() && state() != QAbstractItemView::EditingState &&
        leavesNewItemBackward()) {
        previousFromNewItem();
        return;
    }
    // Esc with no cell being typed takes back the record being typed. With none, the key is the
    // window's, as it was (a dialog that closes on Esc closes, an editing dialog stays).
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && m_cellSelect &&
        state() != QAbstractItemView::EditingState && ds && ds->Active() && !ds->ReadOnly()) {
        bool cancelled = false;
        try {
            cancelled = m_model->cancelRecord();
        } catch (...) {
            cancelled = true;
            HandleCurrentException();
        }
        if (cancelled) {
            event->accept();
            return;
        }
    }
    if (event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier && m_inserting &&
        m_cellSelect && state() != QAbstractItemView::EditingState && ds && ds->Active() && !ds->ReadOnly()) {
        try {
            m_model->beginNewRecord();
            moveToNewRecord();
            focusNewRecord();
        } catch (...) {
            HandleCurrentException();
        }
        return;
    }
    if (event->key() == Qt::Key_Delete && current.isValid()) {
        const TevGridColumn* column = m_model->columnAt(current.column());
        if (column && column->CheckBox && (m_model->flags(current) & Qt::ItemIsUserCheckable) &&
            event->modifiers() == Qt::NoModifier) {
            m_model->setData(current, QVariant(), Qt::CheckStateRole);
            return;
        }
        if (event->modifiers() == Qt::ControlModifier && m_deleting && m_cellSelect && ds && ds->Active() &&
            !m_model->isNewItemRow(current.row())) {
            try {
                const int record = m_model->recordIndex(current.row());
                if (record >= 0 && ds->CurrentIndex() != record)
                    ds->setRecNo(record + 1);
                AskDeleteRecord(*ds, false);
            } catch (...) {
                HandleCurrentException();
            }
            return;
        }
    }
    if (state() != QAbstractItemView::EditingState && opensDropDown(*event))
        return;
    // Shift+F10 is the Menu key's twin, as on the desktops the program's users come from.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(), QCursor::pos(), Qt::NoModifier);
        contextMenuEvent(&menu);
        return;
    }
    if (enter && m_cellSelect && state() != QAbstractItemView::EditingState && current.isValid()) {
        // Enter moves to the next cell.
        const QModelIndex next = moveCursor(QAbstractItemView::MoveNext, event->modifiers());
        if (next.isValid())
            setCurrentIndex(next);
        return;
    }
    QTableView::keyPressEvent(event);
}

bool TevBaseGridView::opensDropDown(const QKeyEvent& event)
{
    const bool dropDown = (event.key() == Qt::Key_F4 && event.modifiers() == Qt::NoModifier) ||
                          (event.key() == Qt::Key_Down && event.modifiers() == Qt::AltModifier);
    const QModelIndex cell = currentIndex();
    if (!dropDown || !m_cellSelect || !cell.isValid())
        return false;
    const auto* cells = qobject_cast<const GridCellDelegate*>(itemDelegateForIndex(cell));
    // The editor opens as F2 opens it (not in a view that opens none, nor on a read-only cell),
    // and takes the key itself.
    if (!cells || !cells->DropsDownList() || !edit(cell, EditKeyPressed, nullptr))
        return false;
    if (QWidget* editor = indexWidget(cell)) {
        QKeyEvent again(QEvent::KeyPress, event.key(), event.modifiers());
        QCoreApplication::sendEvent(editor, &again);
    }
    return true;
}

bool TevBaseGridView::event(QEvent* event)
{
    // Right-clicks on the column headers and the footer come up to the view itself, where the
    // scroll area would drop them: they go where the viewport's do.
    if (event->type() == QEvent::ContextMenu) {
        contextMenuEvent(static_cast<QContextMenuEvent*>(event));
        return true;
    }
    return QTableView::event(event);
}

void TevBaseGridView::contextMenuEvent(QContextMenuEvent* event)
{
    // From the keyboard (the Menu key, Shift+F10) the menu is the current cell's, wherever the
    // mouse pointer is: it opens under that cell and acts on its record.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        const QModelIndex current = currentIndex();
        if (!current.isValid()) {
            showContextMenu({gvhtNone, -1}, viewport()->mapToGlobal(QPoint(0, 0)));
            return;
        }
        scrollTo(current);
        const QRect cell = visualRect(current).intersected(viewport()->rect());
        showContextMenu({gvhtCell, current.column()}, viewport()->mapToGlobal(cell.bottomLeft()));
        return;
    }
    // The event comes from the viewport, a header or the footer: the global position is the
    // one coordinate they share.
    const GridHit hit = GridHitAt(*this, mapFromGlobal(event->globalPos()));
    if (m_popup && hit.area == gvhtCell && m_popupHits & hit.area) {
        // A right-click on a cell makes it current first: the menu acts on its record.
        const QModelIndex at = indexAt(viewport()->mapFromGlobal(event->globalPos()));
        if (at.isValid())
            setCurrentIndex(at);
    }
    if (!showContextMenu(hit, event->globalPos()))
        QTableView::contextMenuEvent(event);
}

bool TevBaseGridView::showContextMenu(const GridHit& hit, const QPoint& globalPos)
{
    if (m_popup) {
        if (m_popupHits & hit.area)
            m_popup->exec(globalPos);
        return true;
    }
    return m_builtInMenus && ExecBuiltInMenu(*this, hit, globalPos);
}

void TevBaseGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    m_refusedCell = QPersistentModelIndex();
    showInScrollAreas(current);
    if (m_restoring || !m_model)
        return;
    ClientDataSet* ds = DataSet();
    if (!ds || !ds->Active() || !current.isValid())
        return;
    try {
        m_model->moveToRecordOf(current.row());
    } catch (...) {
        // The current cell is back on the record refused before the reason shows.
        returnToRecordBeingTyped(previous);
        m_refusedCell = current;
        HandleCurrentException();
        // The key or the click that moved goes on to highlight the cell it was going to: the
        // highlight comes back to the current cell once it is done.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (currentIndex().isValid())
                    setCurrentIndex(currentIndex());
            },
            Qt::QueuedConnection);
    }
}

void TevBaseGridView::returnToRecordBeingTyped(const QModelIndex& left)
{
    // The record left was refused (a level the floors have already): it is still being typed, and
    // the current cell goes back to it, where the row indicator marks it, on the cell left.
    const int row = currentRecordRow();
    if (row < 0 || row == currentIndex().row())
        return;
    setCurrentIndex(m_model->index(row, left.isValid() ? left.column() : currentIndex().column()));
}

bool TevBaseGridView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // The cell a move the record being typed refused was going to gets no editor as Tab or Enter
    // moves on from a cell's editor to it (nothing to open there): the typing stays in the record
    // refused.
    if (trigger == AllEditTriggers && !event && index.isValid() && index == m_refusedCell)
        return true;
    if (!QTableView::edit(index, trigger, event))
        return false;
    if (QWidget* editor = indexWidget(index)) {
        editor->setProperty(kEditorCell, QVariant::fromValue(QPersistentModelIndex(index)));
        const int record = m_model->recordIndex(index.row());
        const ClientDataSet* ds = DataSet();
        m_editorRecord = record >= 0 && ds ? ds->BookmarkAt(record) : data::Bookmark();
    }
    showInScrollAreas(index);
    return true;
}

QString TevBaseGridView::recordKey(int row) const
{
    const ClientDataSet* ds = DataSet();
    const int record = m_model->recordIndex(row);
    if (!ds || record < 0)
        return QString();
    const QStringList names = data::SplitFieldNames(KeyFieldNames);
    if (names.isEmpty())
        return QString::number(record);
    QStringList parts;
    for (const QString& name : names)
        if (const data::Field* f = ds->FindField(name))
            parts << ds->ValueAt(record, f).toString();
    return parts.join(QChar(0x1f));
}

void TevBaseGridView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTableView::selectionChanged(selected, deselected);
    if (m_restoring || !m_model)
        return;
    QList<int> rows;
    for (const QModelIndex& i : deselected.indexes())
        if (!rows.contains(i.row()))
            rows << i.row();
    for (int r : rows)
        if (!selectionModel()->isRowSelected(r, QModelIndex()) &&
            !(selectionBehavior() == SelectItems &&
              selectionModel()->rowIntersectsSelection(r, QModelIndex())))
            m_selectionOrder.removeAll(recordKey(r));
    rows.clear();
    for (const QModelIndex& i : selected.indexes())
        if (!rows.contains(i.row()))
            rows << i.row();
    for (int r : rows) {
        const QString key = recordKey(r);
        if (!key.isNull() && !m_selectionOrder.contains(key))
            m_selectionOrder << key;
    }
}

QList<int> TevBaseGridView::SelectedRows() const
{
    QList<int> rows;
    for (const QString& key : m_selectionOrder)
        for (int r = 0; r < m_model->rowCount(); ++r)
            if (recordKey(r) == key) {
                rows << r;
                break;
            }
    return rows;
}

void TevBaseGridView::SelectRow(int row, bool add)
{
    const QModelIndex index = m_model->index(row, 0);
    if (!index.isValid())
        return;
    QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::Rows | QItemSelectionModel::Select;
    if (!add)
        flags |= QItemSelectionModel::Clear;
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    selectionModel()->select(index, flags);
}

int TevBaseGridView::currentRecordRow() const
{
    const ClientDataSet* ds = DataSet();
    if (!m_model || !ds || !ds->Active() || (ds->IsEmpty() && ds->State() != DataSetState::Insert))
        return -1;
    return m_model->rowOfRecord(ds->CurrentIndex());
}

void TevBaseGridView::rememberSelection()
{
    m_selectionBeforeReload = m_selectionOrder;
    const QModelIndex current = currentIndex();
    m_focusedBeforeReload = current.isValid() ? recordKey(current.row()) : QString();
    // The new-item row holds no record: it is current again unless the dataset is on one.
    if (current.isValid() && m_focusedBeforeReload.isNull())
        m_focusedBeforeReload = QLatin1String("");
    m_columnBeforeReload = std::max(0, current.column());
}

void TevBaseGridView::restoreSelection()
{
    if (m_selectionBeforeReload.isEmpty() && m_focusedBeforeReload.isNull())
        return;
    m_restoring = true;
    QStringList keys = m_selectionBeforeReload;
    QString focusedKey = m_focusedBeforeReload;
    // One row at a time: the row the view holds is the dataset's current record, where the row
    // indicator marks it, also when the program moved the dataset while its rows changed (records
    // appended, an apply); a view of several selected rows keeps the ones it held.
    if (const int row = currentRecordRow();
        row >= 0 && selectionMode() != QAbstractItemView::ExtendedSelection) {
        focusedKey = recordKey(row);
        if (!keys.isEmpty())
            keys = {focusedKey};
    }
    m_selectionOrder.clear();
    QHash<QString, int> rowOfKey;
    for (int r = 0; r < m_model->rowCount(); ++r)
        rowOfKey.insert(recordKey(r), r);
    for (const QString& key : keys) {
        const auto it = rowOfKey.constFind(key);
        if (it == rowOfKey.constEnd())
            continue;
        selectionModel()->select(m_model->index(*it, 0),
                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
        m_selectionOrder << key;
    }
    const auto focused = rowOfKey.constFind(focusedKey);
    if (focused != rowOfKey.constEnd())
        // In the column it was in: the keys typed next go on where they went.
        selectionModel()->setCurrentIndex(
            m_model->index(*focused, std::min(m_columnBeforeReload, m_model->columnCount() - 1)),
            QItemSelectionModel::NoUpdate);
    m_restoring = false;
}

// ------------------------------------------------------------------------------------------
// View kinds

void TevRecordGridEdit::AfterConstruction()
{
    TevBaseGridView::AfterConstruction();
    setNewItemRow(false);
    setDeleting(false);
    setInserting(false);
}

void TevRecordGridInsert::AfterConstruction()
{
    TevBaseGridView::AfterConstruction();
    setNewItemRow(true);
    setFocusFirstCellOnNewRecord(true);
}

void TevRecordGridAppend::AfterConstruction()
{
    TevBaseGridView::AfterConstruction();
    setFocusFirstCellOnNewRecord(true);
}

void TevRecordGridView::AfterConstruction()
{
    TevRecordGridEdit::AfterConstruction();
    setCellSelect(false);
}

void TevRecordGridView::IncSearchColumn(const data::Field* aFld)
{
    TevGridColumn* column = GetColumn(aFld);
    if (!column)
        throw std::runtime_error("Access violation: no column for field");
    m_searchField = column->FieldName;
}

void TevRecordGridView::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    ClientDataSet* ds = DataSet();
    if (!m_searchField.isEmpty() && ds && ds->Active()) {
        if (!text.isEmpty() && text.at(0).isPrint() && event->modifiers() <= Qt::ShiftModifier) {
            m_search += text;
            viewport()->update();
        } else if (event->key() == Qt::Key_Backspace && !m_search.isEmpty()) {
            m_search.chop(1);
            viewport()->update();
        } else {
            if (!m_search.isEmpty())
                viewport()->update();
            if (event->key() != Qt::Key_Shift)
                m_search.clear();
            return TevRecordGridEdit::keyPressEvent(event);
        }
        const data::Field* field = ds->FindField(m_searchField);
        for (int r = 0; field && r < Model()->rowCount(); ++r) {
            const int record = Model()->recordIndex(r);
            if (record >= 0 && ds->DisplayTextAt(record, field).startsWith(m_search, Qt::CaseInsensitive)) {
                SelectRow(r, false);
                scrollTo(Model()->index(r, 0));
                ds->setRecNo(record + 1);
                break;
            }
        }
        return;
    }
    TevRecordGridEdit::keyPressEvent(event);
}

int TevRecordGridView::IncSearchMatch(const QModelIndex& index) const
{
    if (m_search.isEmpty() || !GridStyles() || index.row() != currentIndex().row())
        return 0;
    const TevGridColumn* column = Model() ? Model()->columnAt(index.column()) : nullptr;
    if (!column || column->FieldName.compare(m_searchField, Qt::CaseInsensitive) != 0)
        return 0;
    return index.data().toString().startsWith(m_search, Qt::CaseInsensitive)
               ? static_cast<int>(m_search.size())
               : 0;
}

void TevMultiSelectGridView::AfterConstruction()
{
    TevSelectGridView::AfterConstruction();
    setMultiSelect(true);
}

std::unique_ptr<TBookmarkList> TevMultiSelectGridView::GetBookmarkList()
{
    return std::make_unique<TBookmarkList>(*this);
}

// ------------------------------------------------------------------------------------------
// Bookmark list

TBookmarkList::TBookmarkList(TevMultiSelectGridView& view)
{
    FDataSet = view.DataSet();
    const QList<int> rows = view.SelectedRows();
    FCnt = static_cast<int>(rows.size());
    if (!FDataSet)
        return;
    const QModelIndex focused = view.currentIndex();
    view.setUpdatesEnabled(false);
    for (int row : rows) {
        const int record = view.Model()->recordIndex(row);
        FDataSet->setRecNo(record + 1);
        FBookmark.push_back(FDataSet->GetBookmark());
    }
    view.selectionModel()->clearSelection();
    if (focused.isValid()) {
        view.SelectRow(focused.row(), false);
        const int record = view.Model()->recordIndex(focused.row());
        if (record >= 0)
            FDataSet->setRecNo(record + 1);
    }
    view.setUpdatesEnabled(true);
}

TBookmarkList::~TBookmarkList() = default;

void TBookmarkList::GotoBookmark(int nPos)
{
    if (nPos < 0 || nPos >= FCnt)
        throw data::DataSetError(data::msg::RecordNotFound());
    FDataSet->GotoBookmark(FBookmark[static_cast<size_t>(nPos)]);
}

bool TBookmarkList::NextBookmark()
{
    ++FNow;
    if (FNow < FCnt) {
        GotoBookmark(FNow);
        return true;
    }
    return false;
}

// ------------------------------------------------------------------------------------------
// Grid control

TevGrid::TevGrid(QWidget* parent) : QWidget(parent), m_stack(new QStackedLayout(this))
{
    m_stack->setContentsMargins(0, 0, 0, 0);
}

void TevGrid::AddLevel(QWidget* view)
{
    if (auto* tableView = qobject_cast<TevBaseGridView*>(view); tableView && m_builtInMenus)
        tableView->EnableBuiltInMenus(true);
    m_levels << view;
    m_stack->addWidget(view);
    if (m_levels.size() == 1) {
        m_stack->setCurrentWidget(view);
        // The focus given to the grid goes to the view it shows.
        setFocusProxy(view);
    }
}

QSize TevGrid::minimumSizeHint() const
{
    QSize least = QWidget::minimumSizeHint();
    if (const auto* view = qobject_cast<const QTableView*>(m_stack->currentWidget())) {
        // What stands around the rows: the headers, a footer, the scroll bar and the frame (as
        // the view last laid them out, at least the header, a scroll bar and the frame).
        const int header =
            view->horizontalHeader()->isHidden() ? 0 : view->horizontalHeader()->sizeHint().height();
        const auto* grid = qobject_cast<const TevBaseGridView*>(view);
        const int footer = grid ? grid->FooterHeight() : 0;
        const int chrome =
            header + footer + view->horizontalScrollBar()->sizeHint().height() + 2 * view->frameWidth();
        const int around = std::max(chrome, view->height() - view->viewport()->height());
        const int rows = m_minimumRows * view->verticalHeader()->defaultSectionSize();
        least.setHeight(std::max(least.height(), around + rows));
    }
    return least;
}

void TevGrid::SetMinimumRows(int rows)
{
    m_minimumRows = std::max(1, rows);
    updateGeometry();
}

TevBaseGridView* TevGrid::ActiveView() const
{
    return qobject_cast<TevBaseGridView*>(m_stack->currentWidget());
}

template <class View>
View* TevGrid::newView(data::DataSource* ds, QObject* owner, bool load)
{
    auto* view = new View(this);
    view->AfterConstruction();
    view->SetGridStyles(GridStyleSheet);
    if (owner != this)
        QObject::connect(owner, &QObject::destroyed, view, [view] { delete view; });
    view->KeyFieldNames = ds && ds->DataSet() ? casedesk::KeyFieldNames(*ds->DataSet()) : QString();
    view->SetDataSource(ds);
    if (load)
        view->LoadColumns();
    AddLevel(view);
    return view;
}

TevRecordGridEdit* TevGrid::NewRecordEdit(data::DataSource* ds)
{
    return newView<TevRecordGridEdit>(ds, this, true);
}
TevRecordGridInsert* TevGrid::NewRecordInsert(data::DataSource* ds)
{
    return newView<TevRecordGridInsert>(ds, this, true);
}
TevRecordGridAppend* TevGrid::NewRecordAppend(data::DataSource* ds)
{
    return newView<TevRecordGridAppend>(ds, this, true);
}
TevSelectGridView* TevGrid::NewSelectView(data::DataSource* ds)
{
    return newView<TevSelectGridView>(ds, this, true);
}
TevMultiSelectGridView* TevGrid::NewMultiSelectView(data::DataSource* ds)
{
    return newView<TevMultiSelectGridView>(ds, this, true);
}
TevRecordGridView* TevGrid::NewRecordView(data::DataSource* ds, bool aAutoLoad)
{
    // The grid's owner frees the view (the group of a grid placed by NewGrid).
    QObject* owner = parent() ? parent() : this;
    return newView<TevRecordGridView>(ds, owner, aAutoLoad);
}

void TevGrid::NewPopupMenu()
{
    m_builtInMenus = true;
    for (QWidget* level : m_levels)
        if (auto* view = qobject_cast<TevBaseGridView*>(level))
            view->EnableBuiltInMenus(true);
}

void TevGrid::SaveXls()
{
    if (auto* level = dynamic_cast<TevGridLevelWorkbook*>(m_stack->currentWidget())) {
        level->SaveXls();
        return;
    }
    const TevBaseGridView* view = ActiveView();
    if (!view)
        return;
    const QString name = ChooseXlsxFileName(this);
    if (name.isEmpty())
        return;
    ExportViewToXlsx(*view, name);
}

QMenu* NewGridViewPopupMenu(TevBaseGridView* view, const QList<QAction*>& actions, int hitTypes)
{
    auto* menu = new QMenu(view);
    for (QAction* action : actions) {
        if (action)
            menu->addAction(action);
        else
            menu->addSeparator();
    }
    view->SetPopupMenu(menu, hitTypes);
    return menu;
}

TevGrid* TevLayoutGroup::NewGrid(AlignVert aVert, AlignHorz aHorz)
{
    auto* grid = new TevGrid(this);
    grid->LayoutItem = NewControl(aVert, aHorz, grid, QString());
    return grid;
}

}  // namespace casedesk
