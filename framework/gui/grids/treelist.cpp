/*
 * Shows a dataset's records as a tree of nodes and keeps the current node and the current record
 * in step. LoadColumn picks the fields and widths, and Rebuild turns each record into a row of
 * items and hangs the rows under their parents, leaving in each first cell the record's index and
 * preview text. Later steps read those back: RecordOf to move the dataset, PreviewText for the
 * band under the row. The delegate reserves the band's height and drawRow paints into it, both
 * asking PreviewHeight. Printing and saving walk the items rather than the dataset, so folded
 * nodes are included.
 */
#include "framework/gui/grids/treelist.h"

#include "framework/gui/applicationerrors.h"
#include "framework/gui/grids/gridexport.h"
#include "framework/gui/grids/gridprint.h"
#include "framework/gui/grids/gridrules.h"
#include "framework/gui/grids/gridstyles.h"
#include "framework/gui/grids/grids.h"
#include "framework/gui/layout.h"
#include "platform/data/field.h"
#include "platform/fonts/fonts.h"
#include "platform/ui/lookandfeel.h"

#include <QApplication>
#include <QHash>
#include <QHeaderView>
#include <QPainter>
#include <QStyle>
#include <QStandardItemModel>
#include <QStyledItemDelegate>

#include <algorithm>
#include <climits>

#include <functional>

namespace casedesk {

namespace {

// Kept on a row's first cell, beside the record index that Rebuild stores under Qt::UserRole + 1;
// the two roles must stay different.
constexpr int kPreviewRole = Qt::UserRole + 2;
constexpr int kPreviewMargin = 4;

// Cells keep the top of a row; the node's preview band below them is drawn by the tree.
class PreviewDelegate : public QStyledItemDelegate {
public:
    explicit PreviewDelegate(TevDBTreeList* tree) : QStyledItemDelegate(tree), m_tree(tree) {}

    // A row is as tall as its tallest cell's hint. Adding the band to each cell therefore reserves
    // it once below the tallest one: hints of 20 and 38 with a band of 56 give a row of 94.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // With word wrap a cell's height fits its text at the column's present width.
        QStyleOptionViewItem cell = option;
        // The base hint wraps at the rectangle's width. A deep indent can use up the whole first
        // column, so the width is kept at 1 or more.
        if (m_tree->wordWrap())
            cell.rect = QRect(0, 0, std::max(1, m_tree->CellWidth(index)), 1);
        // The node's preview band lies under all of its cells.
        QSize size = QStyledItemDelegate::sizeHint(cell, index);
        size.rheight() += m_tree->PreviewHeight(index.siblingAtColumn(0));
        return size;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Takes off the same height that sizeHint added, so the text is aligned within the cell's
        // own part and stays out of the band.
        QStyleOptionViewItem cell = option;
        cell.rect.setHeight(option.rect.height() - m_tree->PreviewHeight(index.siblingAtColumn(0)));
        QStyledItemDelegate::paint(painter, cell, index);
    }

private:
    TevDBTreeList* m_tree;
};

}  // namespace

TevDBTreeList::TevDBTreeList(QWidget* parent) : QTreeView(parent), m_nodes(new QStandardItemModel(this))
{
    setModel(m_nodes);
    setItemDelegate(new PreviewDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAlternatingRowColors(true);
    header()->setStretchLastSection(false);
    // Rows differ in height through wrapped texts and preview bands, so the view may not take one
    // row's height for all.
    setUniformRowHeights(false);
    applyTreeListStyleSheet();
}

namespace {

QString colorName(const QColor& color)
{
    return color.name(QColor::HexRgb);
}

}  // namespace

void TevDBTreeList::applyTreeListStyleSheet()
{
    // The tree list shows one band without a band header, no footer, no preview and no
    // incremental search: the content, background, selection and column-header styles show.
    const TreeListStyleSheetStyles& sheet = TreeListStyleSheet();
    QPalette pal = palette();
    pal.setColor(QPalette::Base, sheet.Background.Color);  // below the last node
    pal.setColor(QPalette::Window, sheet.Background.Color);
    pal.setColor(QPalette::AlternateBase, MergeStyles(sheet.ContentOdd, sheet.Content).Color);
    pal.setColor(QPalette::Text, sheet.Content.TextColor);
    setPalette(pal);
    // The content's default font is the program's (a style sheet keeps a widget from taking its
    // window's font), so dates, names and topics are all drawn in it, as the preview is.
    setFont(sheet.Content.Font ? *sheet.Content.Font : ui::kaiPixelFont(16));
    const GridStyle& header = sheet.ColumnHeader;
    if (header.Font)
        this->header()->setFont(*header.Font);
    // The arguments go by number, not by place: %4, the background behind the sections, comes
    // before %1 to %3. The lines between sections are the header colour darkened by 1.4, for
    // example #a0a0a0 for a header of #e0e0e0.
    setStyleSheet(
        QStringLiteral("QTreeView { gridline-color: #a0a0a0; } QTreeView::item { border-right: 1px "
                       "solid #c0c0c0; border-bottom: 1px solid #c0c0c0; } "
                       "QHeaderView { background-color: %4; } "
                       "QHeaderView::section { background-color: %1; color: %2; border: none; "
                       "border-right: 1px solid %3; border-bottom: 1px solid %3; padding: 0px 2px; }")
            .arg(colorName(header.Color), colorName(header.TextColor), colorName(header.Color.darker(140)),
                 colorName(sheet.Background.Color)));
}

void TevDBTreeList::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const
{
    // Even rows (counted from 0 as shown) in their content style; the odd ones the view fills
    // with the alternate colour. The selection style while the tree has the focus, the
    // inactive style otherwise.
    const TreeListStyleSheetStyles& sheet = TreeListStyleSheet();
    const GridStyle even = MergeStyles(sheet.ContentEven, sheet.Content);
    // Focus in a child widget of the tree counts as the tree's own.
    const bool focused = hasFocus() || isAncestorOf(QApplication::focusWidget());
    const GridStyle selection = focused ? sheet.Selection : sheet.Inactive;
    QStyleOptionViewItem row = option;
    // Both palette groups get the same colours, so the focus test above decides the look and not
    // whether the window is active.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        row.palette.setColor(group, QPalette::Highlight, selection.Color);
        row.palette.setColor(
            group, QPalette::HighlightedText,
            selection.TextColor.isValid() ? selection.TextColor : palette().color(QPalette::WindowText));
    }
    // Filled before the base class draws, or it would cover the cells. It spans the viewport, so
    // the indent and the space right of the last column are coloured too.
    painter->fillRect(QRect(0, option.rect.top(), viewport()->width(), option.rect.height()), even.Color);
    QTreeView::drawRow(painter, row, index);
    const int band = PreviewHeight(index);
    if (band <= 0)
        return;
    const GridStyle preview = MergeStyles(sheet.Preview, sheet.Content);
    const int left = previewLeft(index);
    // QRect::bottom() is the last pixel row inside the rectangle, hence the + 1. A row at top 100
    // with height 60 has bottom 159; a band of 20 then covers 140 to 159.
    const QRect area(left, option.rect.bottom() + 1 - band, viewport()->width() - left, band);
    painter->save();
    painter->fillRect(area, preview.Color);
    painter->setPen(preview.TextColor);
    if (preview.Font)
        painter->setFont(*preview.Font);
    // The whole text is handed to drawText; the clip cuts off what goes beyond the line limit that
    // PreviewHeight applied.
    painter->setClipRect(area);
    painter->drawText(area.adjusted(kPreviewMargin, 0, -kPreviewMargin, 0),
                      Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, PreviewText(index));
    painter->restore();
}

// Only stores the settings. The field leaves the columns at the next LoadColumn, and the nodes get
// their preview texts in Rebuild.
void TevDBTreeList::SetPreviewField(const QString& name, int maxLines)
{
    m_previewField = name;
    m_previewLines = maxLines;
}

QString TevDBTreeList::PreviewText(const QModelIndex& index) const
{
    return m_nodes->data(index.siblingAtColumn(0), kPreviewRole).toString();
}

// The left edge in viewport coordinates, so it moves with horizontal scrolling. With an
// indentation of 20, a decorated root and a scroll offset of 15, a node at level 2 starts at 3 *
// 20 - 15 = 45.
int TevDBTreeList::previewLeft(const QModelIndex& index) const
{
    int level = 0;
    for (QModelIndex p = index.parent(); p.isValid(); p = p.parent())
        ++level;
    return (level + (rootIsDecorated() ? 1 : 0)) * indentation() - header()->offset();
}

int TevDBTreeList::CellWidth(const QModelIndex& index) const
{
    if (index.column() != 0)
        return columnWidth(index.column());
    // Adding the header's offset back cancels the scrolling in previewLeft and leaves the plain
    // indent: a column of 200 with an indent of 60 gives 140, however far the view is scrolled.
    return columnWidth(0) - (previewLeft(index) + header()->offset());
}

// Returns 0 when there is nothing to show, and then no room is reserved and no band is drawn. The
// font and margins must match those drawRow uses, or the text would wrap differently from what was
// measured.
int TevDBTreeList::PreviewHeight(const QModelIndex& index) const
{
    if (m_previewField.isEmpty() || m_previewLines <= 0)
        return 0;
    const QString text = PreviewText(index);
    if (text.isEmpty())
        return 0;
    const GridStyle preview = MergeStyles(TreeListStyleSheet().Preview, TreeListStyleSheet().Content);
    const QFontMetrics metrics(preview.Font ? *preview.Font : font());
    const int width = std::max(1, viewport()->width() - previewLeft(index) - 2 * kPreviewMargin);
    const int height = metrics.boundingRect(QRect(0, 0, width, INT_MAX), Qt::TextWordWrap, text).height();
    // The limit counts in line spacings, plus 2 pixels. A text 90 high with 18 per line and at
    // most 3 lines gives min(90, 54) + 2 = 56.
    return std::min(height, m_previewLines * metrics.lineSpacing()) + 2;
}

void TevDBTreeList::SetColumnsFitWidth(bool on)
{
    m_fitWidth = on;
    header()->setStretchLastSection(on);
    fitColumns();
}

// Scales from the loaded widths in m_widths, not from the present ones, so rounding does not build
// up over many resizes. Widths 100, 200 and 100 in a room of 600 become 150, 300 and 150. Division
// rounds down; the stretched last section takes the pixels left over.
void TevDBTreeList::fitColumns()
{
    if (!m_fitWidth || m_widths.empty())
        return;
    int total = 0;
    for (int w : m_widths)
        total += w;
    const int room = viewport()->width();
    if (total <= 0 || room <= 0)
        return;
    for (int c = 0; c < static_cast<int>(m_widths.size()); ++c)
        setColumnWidth(c, m_widths[static_cast<size_t>(c)] * room / total);
    // Wrapped cells take the height their text needs at the new widths.
    if (wordWrap())
        scheduleDelayedItemsLayout();
}

void TevDBTreeList::resizeEvent(QResizeEvent* event)
{
    QTreeView::resizeEvent(event);
    fitColumns();
    // The preview bands wrap at the new width.
    if (!m_previewField.isEmpty())
        scheduleDelayedItemsLayout();
}

// While showCurrentRecord sets the node, m_following stops the change from going back to the
// dataset. A move by the user does go there; if the dataset then reports a scroll,
// showCurrentRecord finds the node already current and stops.
void TevDBTreeList::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTreeView::currentChanged(current, previous);
    if (m_following)
        return;
    const int record = RecordOf(current);
    data::ClientDataSet* ds = m_source ? m_source->DataSet() : nullptr;
    // CurrentIndex counts from 0 and setRecNo from 1, so record 0 is set as 1.
    if (ds && ds->Active() && record >= 0 && ds->CurrentIndex() != record)
        ds->setRecNo(record + 1);
}

void TevDBTreeList::showCurrentRecord()
{
    const data::ClientDataSet* ds = m_source ? m_source->DataSet() : nullptr;
    if (!ds || !ds->Active())
        return;
    const int record = ds->CurrentIndex();
    // The node list can be shorter than the dataset, for instance empty while no columns are
    // loaded, so the index is checked before use.
    if (record < 0 || record >= static_cast<int>(m_nodeOfRecord.size()))
        return;
    const QModelIndex node = m_nodeOfRecord[static_cast<size_t>(record)]->index();
    if (node == currentIndex())
        return;
    // setCurrentIndex calls currentChanged before it returns, so the flag needs to be set only
    // around this call.
    m_following = true;
    setCurrentIndex(node);
    m_following = false;
}

void TevDBTreeList::SetDataSource(data::DataSource* ds)
{
    data::BindWholeDataSet(m_source, ds, this, &TevDBTreeList::Rebuild);
    // A scroll only moves the current node; the nodes are not built again for it.
    if (ds)
        connect(ds, &data::DataSource::dataSetScrolled, this, &TevDBTreeList::showCurrentRecord);
    // Uses the field names of the last LoadColumn. To take the columns from the new dataset, call
    // LoadColumn after this.
    Rebuild();
}

// Without a dataset the present columns stay. m_fields and m_widths are filled together, so the
// same index in both means the same column.
void TevDBTreeList::LoadColumn()
{
    data::ClientDataSet* ds = m_source ? m_source->DataSet() : nullptr;
    if (!ds)
        return;
    m_fields.clear();
    m_widths.clear();
    for (int i = 0; i < ds->FieldCount(); ++i) {
        const data::Field* field = ds->Fields(i);
        if (!gridrules::GetsColumn(*field) || field->FieldName() == m_previewField)
            continue;
        m_fields << field->FieldName();
        m_widths.push_back(gridrules::ColumnWidth(*field));
    }
    Rebuild();
}

// A node can be asked for through any of its cells, since the index is read from the first one.
// Gives -1 for an invalid index.
int TevDBTreeList::RecordOf(const QModelIndex& index) const
{
    const QModelIndex first = index.siblingAtColumn(0);
    const QVariant v = m_nodes->data(first, Qt::UserRole + 1);
    return v.isValid() ? v.toInt() : -1;
}

bool TevDBTreeList::HasRecords() const
{
    const data::ClientDataSet* ds = m_source ? m_source->DataSet() : nullptr;
    return ds && ds->Active() && ds->RecordCount() > 0;
}

// Works in two passes, because a record may come before its parent: the first makes the items and
// notes each key's row, the second links them. Siblings keep the dataset's order.
void TevDBTreeList::Rebuild()
{
    setUpdatesEnabled(false);
    m_nodes->clear();
    // clear() deleted the items these pointers refer to, so they must go before anything looks up
    // a node.
    m_nodeOfRecord.clear();
    data::ClientDataSet* ds = m_source ? m_source->DataSet() : nullptr;
    QStringList labels;
    for (const QString& name : m_fields) {
        const data::Field* f = ds ? ds->FindField(name) : nullptr;
        labels << (f ? f->DisplayLabel() : name);
    }
    m_nodes->setHorizontalHeaderLabels(labels);
    // clear() also removed the columns. They exist again only once the labels are set, so the
    // widths have to come after them.
    for (int c = 0; c < static_cast<int>(m_widths.size()); ++c)
        setColumnWidth(c, m_widths[static_cast<size_t>(c)]);
    fitColumns();
    // At least one field is needed, because the record index and preview text are put on the row's
    // first item.
    if (ds && ds->Active() && !m_fields.isEmpty()) {
        const data::Field* key = ds->FindField(KeyField);
        const data::Field* parent = ds->FindField(ParentField);
        const int rows = ds->RecordCount();
        std::vector<QList<QStandardItem*>> items(static_cast<size_t>(rows));
        QHash<QString, int> rowOfKey;
        for (int r = 0; r < rows; ++r) {
            QList<QStandardItem*>& row = items[static_cast<size_t>(r)];
            for (const QString& name : m_fields) {
                auto* item = new QStandardItem(ds->DisplayTextAt(r, ds->FindField(name)));
                item->setEditable(false);
                row << item;
            }
            row.front()->setData(r, Qt::UserRole + 1);
            if (const data::Field* preview =
                    m_previewField.isEmpty() ? nullptr : ds->FindField(m_previewField))
                row.front()->setData(ds->DisplayTextAt(r, preview), kPreviewRole);
            m_nodeOfRecord.push_back(row.front());
            // With duplicate keys the later record replaces the earlier one, and children hang
            // under it.
            if (key)  // as shown: a number of any type (integer, BCD) compares by its digits
                rowOfKey.insert(ds->DisplayTextAt(r, key), r);
        }
        for (int r = 0; r < rows; ++r) {
            const QString parentKey = parent ? ds->DisplayTextAt(r, parent) : QString();
            // An empty parent text is not looked up, so such a record is a root even if some
            // record's key is empty too.
            const auto it = parentKey.isEmpty() ? rowOfKey.constEnd() : rowOfKey.constFind(parentKey);
            // A record that names itself as parent becomes a root. For keys 1, 2, 3 with parents
            // empty, 1 and 9, record 2 goes under 1, and 1 and 3 are roots.
            if (it != rowOfKey.constEnd() && *it != r)
                items[static_cast<size_t>(*it)].front()->appendRow(items[static_cast<size_t>(r)]);
            else
                m_nodes->appendRow(items[static_cast<size_t>(r)]);
        }
    }
    // Clearing the model lost the current node, so it is found again from the dataset's record.
    showCurrentRecord();
    setUpdatesEnabled(true);
}

namespace {

// Calls visit(parent, row, level) for every node in tree order, collapsed or not.
void walkNodes(const QStandardItem* parent, int level,
               const std::function<void(const QStandardItem*, int, int)>& visit)
{
    // Children hang under a row's first cell, so only column 0 is followed down. A node is visited
    // before its children.
    for (int r = 0; r < parent->rowCount(); ++r) {
        visit(parent, r, level);
        if (const QStandardItem* node = parent->child(r, 0))
            walkNodes(node, level + 1, visit);
    }
}

}  // namespace

// Starts from the header's own width and widens for longer texts. In the first column, a text of
// 80 at level 1 with a margin of 8, an indentation of 20 and a decorated root needs 80 + 8 + 40 =
// 128. m_widths is left alone, so the next Rebuild returns to the loaded widths.
void TevDBTreeList::BestFitColumns()
{
    const QFontMetrics metrics(font());
    const int margin = 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 4;
    for (int c = 0; c < m_nodes->columnCount(); ++c) {
        int width = header()->sectionSizeHint(c);
        walkNodes(m_nodes->invisibleRootItem(), 0, [&](const QStandardItem* parent, int row, int level) {
            const QStandardItem* cell = parent->child(row, c);
            if (!cell)
                return;
            const int indent = c == 0 ? (level + (rootIsDecorated() ? 1 : 0)) * indentation() : 0;
            width = std::max(width, metrics.horizontalAdvance(cell->text()) + margin + indent);
        });
        setColumnWidth(c, width);
    }
}

PrintTable TevDBTreeList::PrintContent() const
{
    // Every node, as if the whole tree were expanded; the first column indented by level.
    PrintTable table;
    table.headerShown = !isHeaderHidden();
    std::vector<int> shown;
    // Goes by visual position, so moved columns print in the order shown and hidden ones are left
    // out.
    for (int visual = 0; visual < header()->count(); ++visual) {
        const int c = header()->logicalIndex(visual);
        if (c < 0 || c >= m_nodes->columnCount() || isColumnHidden(c))
            continue;
        shown.push_back(c);
        const QStandardItem* caption = m_nodes->horizontalHeaderItem(c);
        table.headers << (caption ? caption->text() : QString());
        table.widths.push_back(columnWidth(c));
    }
    // The indent belongs to the tree column. If another column has been moved in front of it, or
    // it is hidden, the rows print without indent.
    const bool treeFirst = !shown.empty() && shown.front() == 0;
    walkNodes(m_nodes->invisibleRootItem(), 0, [&](const QStandardItem* parent, int r, int level) {
        QStringList row;
        for (int c : shown) {
            const QStandardItem* cell = parent->child(r, c);
            row << (cell ? cell->text() : QString());
        }
        table.rows.push_back(row);
        table.indents.push_back(treeFirst ? level * indentation() : 0);
    });
    const GridTableViewStyleSheet sheet = TreeListPrintSheet(TreeListStyleSheet());
    table.look = PrintLookOf(&sheet, font());
    return table;
}

TevPrintAction* TevDBTreeList::NewPrintAction(int aDMPaper, TevPrintStyles aStyles)
{
    auto* action = new TevPrintAction(QStringLiteral("印表預覽"), this);
    action->PaperSize = aDMPaper;
    action->PrintStyles = aStyles;
    // HasRecords asks the dataset, while the model's signals say when to ask: Rebuild resets the
    // model and then adds rows. The direct call sets the state before the first signal.
    auto update = [this, action] { action->setEnabled(HasRecords()); };
    update();
    connect(m_nodes, &QAbstractItemModel::modelReset, action, update);
    connect(m_nodes, &QAbstractItemModel::rowsInserted, action, update);
    connect(action, &QAction::triggered, this, [this, action] {
        try {
            // Must come before PrintContent, which copies the column widths. It changes the widths
            // on screen as well.
            if (action->PrintStyles & psBestFit)
                BestFitColumns();
            PrintPreviewTable(*this, PrintContent(), action->PaperSize, action->PrintStyles);
        } catch (...) {
            // Exceptions are handled here because they must not pass through Qt's signal delivery.
            HandleCurrentException();
        }
    });
    return action;
}

TevAction* TevDBTreeList::NewSaveXlsAction()
{
    auto* action = new TevAction(
        QStringLiteral("存檔(xls)"),
        [this] {
            const QString name = ChooseXlsxFileName(this);
            if (name.isEmpty())
                return;
            // Every node, in tree order, as display texts.
            SheetTable table;
            // Unlike PrintContent, this takes all columns in model order, hidden or moved ones
            // included, and writes no indent.
            for (int c = 0; c < m_nodes->columnCount(); ++c)
                table.headers << m_nodes->horizontalHeaderItem(c)->text();
            // A std::function, since the lambda has to call itself for each node's children. A
            // missing cell is written as an empty text, which keeps the later columns in place.
            std::function<void(QStandardItem*)> walk = [&](QStandardItem* parent) {
                for (int r = 0; r < parent->rowCount(); ++r) {
                    std::vector<QVariant> row;
                    for (int c = 0; c < m_nodes->columnCount(); ++c)
                        row.emplace_back(parent->child(r, c) ? parent->child(r, c)->text() : QString());
                    table.rows.push_back(row);
                    walk(parent->child(r, 0));
                }
            };
            walk(m_nodes->invisibleRootItem());
            WriteXlsx(table, name);
        },
        nullptr, this);
    action->OnUpdate = [this, action] { action->setEnabled(HasRecords()); };
    action->Update();
    return action;
}

TevDBTreeList* TevLayoutGroup::NewDBTreeList(AlignVert aVert, AlignHorz aHorz)
{
    auto* tree = new TevDBTreeList(this);
    // Keeps the layout item with the tree, so that callers holding only the tree can reach it; a
    // tree created in another way has null here until it is set.
    tree->LayoutItem = NewControl(aVert, aHorz, tree, QString());
    return tree;
}

}  // namespace casedesk
