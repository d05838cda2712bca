/*
 * Groups the records of a data set by row and column fields, sums up the data fields for each
 * combination of groups and shows the outcome in a table widget. TevDBPivotGrid keeps the fields
 * and the folded groups; a change made through its methods ends in refresh(), which has
 * ComputePivot build a new PivotResult, fills the table from it and emits changed(). Header clicks
 * find their group in that same result, so the table and m_result must stay in step. Printing
 * reads the table as shown, while export computes afresh with nothing folded.
 */
#include "framework/gui/grids/pivotgrid.h"

#include "framework/gui/applicationerrors.h"
#include "framework/gui/grids/grids.h"
#include "framework/gui/modal.h"
#include "platform/data/displayformat.h"
#include "platform/data/field.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <map>

namespace casedesk {

namespace {

const QString kGrandTotal = QStringLiteral("總計");
const QString kAll = QStringLiteral("(全部)");
const QString kExpandedMark = QStringLiteral("⊟ ");
const QString kCollapsedMark = QStringLiteral("⊞ ");

QString subtotalCaption(const QString& value)
{
    return QStringLiteral("%1 小計").arg(value);
}

// Running totals of one data field in one cell. low and high start at the opposite ends of the
// double range, so the first value added replaces both.
struct Acc {
    double sum = 0, low = std::numeric_limits<double>::max(), high = std::numeric_limits<double>::lowest();
    int count = 0;
    void add(double v)
    {
        sum += v;
        low = std::min(low, v);
        high = std::max(high, v);
        ++count;
    }
    // A cell without values gives 0 for every type. The count checks keep the starting extremes of
    // low and high from showing up as results and the average from dividing by zero.
    double result(TcxPivotGridSummaryType type) const
    {
        switch (type) {
            case stCount:
                return count;
            case stSum:
                return sum;
            case stMin:
                return count ? low : 0;
            case stMax:
                return count ? high : 0;
            case stAverage:
                return count ? sum / count : 0;
        }
        return 0;
    }
};

// Orders the values of one grouping field: by number or date when the field holds them,
// else by code point; empty values first.
class LevelOrder {
public:
    explicit LevelOrder(const data::Field* field) : m_type(field->DataType()) {}

    // emplace keeps the first value noted for a text, so values that display alike are ordered by
    // the first one met.
    void note(const QString& text, const QVariant& value) { m_samples.emplace(text, value); }

    // Numbers compare by value, so "9" comes before "10" although code point order says the
    // reverse. Different texts with equal values fall through to the text comparison, which keeps
    // them apart in a sorted list.
    bool less(const QString& a, const QString& b) const
    {
        if (a == b)
            return false;
        const QVariant x = sample(a), y = sample(b);
        // A text that was not noted yields an invalid variant and counts as empty, just as a null
        // value does.
        const bool xNull = x.isNull() || !x.isValid(), yNull = y.isNull() || !y.isValid();
        if (xNull != yNull)
            return xNull;
        if (!xNull) {
            switch (m_type) {
                case data::FieldType::Integer:
                case data::FieldType::Float:
                case data::FieldType::Bcd: {
                    // The number is read through the variant's text; text that does not parse as a
                    // number counts as 0.
                    const double u = x.toString().toDouble(), v = y.toString().toDouble();
                    if (u != v)
                        return u < v;
                    break;
                }
                case data::FieldType::DateTime:
                case data::FieldType::TimeStamp: {
                    const QDateTime u = x.toDateTime(), v = y.toDateTime();
                    if (u != v)
                        return u < v;
                    break;
                }
                default:
                    break;
            }
        }
        return a < b;
    }

private:
    QVariant sample(const QString& text) const
    {
        const auto it = m_samples.find(text);
        return it == m_samples.end() ? QVariant() : it->second;
    }

    data::FieldType m_type;
    std::map<QString, QVariant> m_samples;
};

// The first level whose values differ decides. less() is asked both ways, because a single false
// may mean either equal or greater. order needs one entry for each level the two keys share.
bool keyLess(const std::vector<LevelOrder>& order, const QStringList& a, const QStringList& b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (order[static_cast<size_t>(i)].less(a[i], b[i]))
            return true;
        if (order[static_cast<size_t>(i)].less(b[i], a[i]))
            return false;
    }
    return a.size() < b.size();
}

// Both keys must hold at least length values; the callers see to that before they ask.
bool samePrefix(const QStringList& a, const QStringList& b, int length)
{
    for (int i = 0; i < length; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// The shown lines of one direction. Rows: a group's line (with its subtotal) comes before its
// members; columns: after them, as a separate total. A folded group shows its line only.
void emitLines(const std::vector<QStringList>& leaves, size_t begin, size_t end, int level, int levels,
               const std::set<QStringList>& collapsed, bool totalsFirst, std::vector<PivotLine>& out)
{
    // leaves must be sorted so that keys with a common prefix are neighbours, otherwise a group
    // would be emitted more than once. For A/x, A/y, B/x the rows come out as A, A/x, A/y, B, B/x
    // and the columns as A/x, A/y, A total, B/x, B total.
    size_t i = begin;
    while (i < end) {
        // Moves j past the last leaf that agrees with leaf i up to and including this level; i to
        // j - 1 is the group.
        size_t j = i + 1;
        while (j < end && samePrefix(leaves[i], leaves[j], level + 1))
            ++j;
        PivotLine line;
        line.key = leaves[i].mid(0, level + 1);
        // On the innermost level a group is a single leaf, which has nothing to fold.
        if (level == levels - 1) {
            out.push_back(line);
        } else {
            line.expandable = true;
            line.collapsed = collapsed.count(line.key) > 0;
            if (line.collapsed) {
                // The members are skipped altogether; the line's shortened key later looks up the
                // summary of the whole group.
                out.push_back(line);
            } else if (totalsFirst) {
                out.push_back(line);
                emitLines(leaves, i, j, level + 1, levels, collapsed, totalsFirst, out);
            } else {
                emitLines(leaves, i, j, level + 1, levels, collapsed, totalsFirst, out);
                // Only an unfolded column group gets a Total line. It has the same key as the
                // folded line would have, so kind is what tells the two apart, and a click on the
                // total's own caption does not fold the group.
                line.kind = PivotLine::Total;
                line.expandable = false;
                out.push_back(line);
            }
        }
        i = j;
    }
}

std::vector<PivotLine> shownLines(const std::vector<QStringList>& leaves, int levels,
                                  const std::set<QStringList>& collapsed, bool totalsFirst)
{
    // Without grouping fields the result is the grand total alone; with them the grand total is
    // the last line.
    std::vector<PivotLine> out;
    if (levels > 0)
        emitLines(leaves, 0, leaves.size(), 0, levels, collapsed, totalsFirst, out);
    // Its key stays empty, and the empty key is the prefix under which ComputePivot gathers all
    // records.
    PivotLine total;
    total.kind = PivotLine::GrandTotal;
    out.push_back(total);
    return out;
}

}  // namespace

QString PivotValueText(double value, const QString& format)
{
    // Fifteen significant digits hide the rounding of binary fractions: 0.1 + 0.2 shows as 0.3.
    return format.isEmpty() ? QString::number(value, 'g', 15) : data::FormatFloat(format, value);
}

// Takes the values from every record, including those the filters leave out, so that the drop-down
// can offer an excluded value again. An unknown field or an inactive data set gives an empty list.
QStringList PivotFieldValues(const data::ClientDataSet& ds, const QString& fieldName)
{
    const data::Field* field = ds.FindField(fieldName);
    if (!field || !ds.Active())
        return {};
    std::vector<LevelOrder> order{LevelOrder(field)};
    QStringList values;
    QSet<QString> seen;
    for (int r = 0; r < ds.RecordCount(); ++r) {
        const QString text = ds.DisplayTextAt(r, field);
        // The sort below needs a sample for each text, or numbers and dates would be ordered as if
        // they were empty.
        order[0].note(text, ds.ValueAt(r, field));
        if (!seen.contains(text)) {
            seen.insert(text);
            values << text;
        }
    }
    std::sort(values.begin(), values.end(),
              [&order](const QString& a, const QString& b) { return order[0].less(a, b); });
    return values;
}

PivotResult ComputePivot(const data::ClientDataSet& ds, const std::vector<TcxDBPivotGridField>& fields,
                         const PivotExpansion& expansion)
{
    // Works in stages: split the fields by area, pick the records that pass the filters, add each
    // record to the cells of all its groups, then read out the summaries for the sorted keys and
    // the shown lines. Folding affects the last stage only, so a folded group shows the same
    // figures as an unfolded one.
    PivotResult result;
    std::vector<const data::Field*> rowFields, colFields, dataFields;
    std::vector<TcxPivotGridSummaryType> types;
    std::vector<std::pair<const data::Field*, const QSet<QString>*>> filters;
    for (const TcxDBPivotGridField& f : fields) {
        const data::Field* field = ds.FindField(f.FieldName);
        // A field the data set does not know is skipped, as if it had not been added.
        if (!field)
            continue;
        // Stands before the Visible check, so a hidden field, whatever its area, still filters.
        // The stored pointer refers into fields, which outlasts this call.
        if (!f.FilterExcluded.isEmpty())
            filters.emplace_back(field, &f.FilterExcluded);
        if (!f.Visible)
            continue;
        if (f.Area == faRow) {
            rowFields.push_back(field);
            result.rowCaptions << field->DisplayLabel();
        } else if (f.Area == faColumn) {
            colFields.push_back(field);
            result.columnCaptions << field->DisplayLabel();
        } else if (f.Area == faData) {
            dataFields.push_back(field);
            types.push_back(f.SummaryType);
            result.dataCaptions << field->DisplayLabel();
            // A count is a plain number of values, so the field's own display format is not
            // applied to it.
            result.dataFormats << (f.SummaryType == stCount ? QString() : field->DisplayFormat());
        }
    }
    // An inactive data set leaves the captions filled but gives no lines or cells, not even a
    // grand total.
    if (!ds.Active())
        return result;

    std::vector<int> records;
    for (int r = 0; r < ds.RecordCount(); ++r) {
        // A record passes when none of the filters lists its display text. Because filters name
        // what is left out, a value that turns up later in the data is shown until someone
        // excludes it.
        bool passes = true;
        for (const auto& [field, excluded] : filters)
            if (excluded->contains(ds.DisplayTextAt(r, field))) {
                passes = false;
                break;
            }
        if (passes)
            records.push_back(r);
    }
    result.recordCount = static_cast<int>(records.size());

    std::vector<LevelOrder> rowOrder, colOrder;
    for (const data::Field* f : rowFields)
        rowOrder.emplace_back(f);
    for (const data::Field* f : colFields)
        colOrder.emplace_back(f);
    // Besides building the key, this notes each value in order. The sorting further down relies on
    // every passing record having gone through here.
    auto keyOf = [&](int r, const std::vector<const data::Field*>& keyFields,
                     std::vector<LevelOrder>& order) {
        QStringList key;
        for (size_t i = 0; i < keyFields.size(); ++i) {
            const QString text = ds.DisplayTextAt(r, keyFields[i]);
            order[i].note(text, ds.ValueAt(r, keyFields[i]));
            key << text;
        }
        return key;
    };
    // Every prefix of every key gets an index; the empty prefix is the grand total.
    std::map<QStringList, size_t> rowPrefix, colPrefix;
    // Runs parallel to records: entry i holds the row and column prefix indexes of records[i].
    std::vector<std::pair<std::vector<size_t>, std::vector<size_t>>> recordPrefixes;
    std::set<QStringList> rowLeafSet, colLeafSet;
    // The key A/x yields the indexes of the empty key, of A and of A/x. index.size() is evaluated
    // before the insertion, so a new prefix gets the next free number, while a known one keeps the
    // number it has.
    auto prefixesOf = [](const QStringList& key, std::map<QStringList, size_t>& index) {
        std::vector<size_t> out;
        for (qsizetype n = 0; n <= key.size(); ++n)
            out.push_back(index.emplace(key.mid(0, n), index.size()).first->second);
        return out;
    };
    for (int r : records) {
        const QStringList rk = keyOf(r, rowFields, rowOrder), ck = keyOf(r, colFields, colOrder);
        rowLeafSet.insert(rk);
        colLeafSet.insert(ck);
        recordPrefixes.emplace_back(prefixesOf(rk, rowPrefix), prefixesOf(ck, colPrefix));
    }
    // acc is a flat table of row prefixes times column prefixes. With 4 column prefixes, row
    // prefix 2 and column prefix 3 meet at 2 * 4 + 3 = 11. The minimum of 1 keeps one slot when
    // there are no records.
    const size_t nd = dataFields.size(), ncp = std::max<size_t>(colPrefix.size(), 1);
    std::vector<std::vector<Acc>> acc(std::max<size_t>(rowPrefix.size(), 1) * ncp, std::vector<Acc>(nd));
    for (size_t i = 0; i < records.size(); ++i)
        for (size_t d = 0; d < nd; ++d) {
            const QVariant v = ds.ValueAt(records[i], dataFields[d]);
            // Null values are left out entirely, so they neither raise a count nor pull down an
            // average.
            if (!v.isValid() || v.isNull())
                continue;
            const double x = v.toString().toDouble();
            // Adds the value to each pair of prefixes: with two row fields and one column field
            // that is 3 * 2 = 6 cells. Subtotals are thus built from the records themselves, which
            // keeps averages right; an average of group averages would ignore the group sizes.
            for (size_t a : recordPrefixes[i].first)
                for (size_t b : recordPrefixes[i].second)
                    acc[a * ncp + b][d].add(x);
        }
    // A key that no record produced gives zeros. A row and a column that exist but never meet also
    // give zeros, from an accumulator with nothing in it.
    auto summary = [&](const QStringList& rowKey, const QStringList& colKey) {
        std::vector<double> out(nd, 0.0);
        const auto ri = rowPrefix.find(rowKey), ci = colPrefix.find(colKey);
        if (ri == rowPrefix.end() || ci == colPrefix.end())
            return out;
        for (size_t d = 0; d < nd; ++d)
            out[d] = acc[ri->second * ncp + ci->second][d].result(types[d]);
        return out;
    };

    // The sets only remove duplicate keys; their plain text order is replaced by the sort by
    // number, date or text.
    result.rowKeys.assign(rowLeafSet.begin(), rowLeafSet.end());
    result.columnKeys.assign(colLeafSet.begin(), colLeafSet.end());
    // Sorting level by level also puts the members of a group next to each other, as emitLines
    // requires.
    std::sort(result.rowKeys.begin(), result.rowKeys.end(),
              [&rowOrder](const QStringList& a, const QStringList& b) { return keyLess(rowOrder, a, b); });
    std::sort(result.columnKeys.begin(), result.columnKeys.end(),
              [&colOrder](const QStringList& a, const QStringList& b) { return keyLess(colOrder, a, b); });
    // The extra last row and column of values hold the totals, read with an empty key. Two row
    // keys give three rows, the third being the total over all rows.
    const size_t nr = result.rowKeys.size() + 1, nc = result.columnKeys.size() + 1;
    result.values.assign(nr, std::vector<std::vector<double>>(nc));
    for (size_t a = 0; a < nr; ++a)
        for (size_t b = 0; b < nc; ++b)
            result.values[a][b] = summary(a + 1 < nr ? result.rowKeys[a] : QStringList(),
                                          b + 1 < nc ? result.columnKeys[b] : QStringList());

    // values above covers each full key whatever is folded, while cells follows the lines on
    // screen. Rows put a group's line before its members, columns put the total after them.
    const int rowLevels = static_cast<int>(rowFields.size()), colLevels = static_cast<int>(colFields.size());
    result.rows = shownLines(result.rowKeys, rowLevels, expansion.collapsedRows, true);
    result.columns = shownLines(result.columnKeys, colLevels, expansion.collapsedColumns, false);
    result.cells.assign(result.rows.size(), std::vector<std::vector<double>>(result.columns.size()));
    for (size_t a = 0; a < result.rows.size(); ++a)
        for (size_t b = 0; b < result.columns.size(); ++b)
            result.cells[a][b] = summary(result.rows[a].key, result.columns[b].key);
    return result;
}

// The drop-down list of a field's values: "(全部)" first, then every value, ticked unless the
// field leaves it out; "確定" applies the ticks, "取消" or a click outside drops them.
class PivotFilterPopup : public QFrame {
public:
    PivotFilterPopup(const QStringList& values, const QSet<QString>& excluded, QWidget* parent,
                     std::function<void(const QSet<QString>&)> apply)
        : QFrame(parent, Qt::Popup), m_apply(std::move(apply))
    {
        setObjectName(QStringLiteral("pivotFilterPopup"));
        // The popup deletes itself once closed, so a pointer to it must not be used after that.
        setAttribute(Qt::WA_DeleteOnClose);
        setFrameShape(QFrame::StyledPanel);
        auto* layout = new QVBoxLayout(this);
        m_list = new QListWidget(this);
        m_list->setObjectName(QStringLiteral("filterValues"));
        auto* all = new QListWidgetItem(kAll, m_list);
        // The first entry is the switch for the whole list, which is why the loops over real
        // values start at 1.
        all->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        for (const QString& value : values) {
            auto* item = new QListWidgetItem(value, m_list);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(excluded.contains(value) ? Qt::Unchecked : Qt::Checked);
        }
        updateAll();
        // Connected after the list is filled, so that setting the first ticks does not run
        // ticked().
        connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) { ticked(item); });
        layout->addWidget(m_list);
        auto* buttons = new QHBoxLayout;
        auto* ok = new QPushButton(QStringLiteral("確定"), this);
        ok->setObjectName(QStringLiteral("filterOk"));
        auto* cancel = new QPushButton(QStringLiteral("取消"), this);
        cancel->setObjectName(QStringLiteral("filterCancel"));
        buttons->addStretch();
        buttons->addWidget(ok);
        buttons->addWidget(cancel);
        layout->addLayout(buttons);
        // Collects the values that are not ticked, since a filter is kept as the set of excluded
        // texts.
        connect(ok, &QPushButton::clicked, this, [this] {
            QSet<QString> out;
            for (int i = 1; i < m_list->count(); ++i)
                if (m_list->item(i)->checkState() != Qt::Checked)
                    out.insert(m_list->item(i)->text());
            // close() leaves the deletion to the event loop, so the popup and m_apply still exist
            // for the call that follows.
            close();
            m_apply(out);
        });
        connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    }

private:
    void ticked(QListWidgetItem* item)
    {
        // setCheckState emits itemChanged again; without this guard each change made here would
        // re-enter the method.
        if (m_updating)
            return;
        m_updating = true;
        if (m_list->row(item) == 0) {
            // Half-ticked counts as ticked, so the entries end up either all on or all off.
            const Qt::CheckState state = item->checkState() == Qt::Unchecked ? Qt::Unchecked : Qt::Checked;
            for (int i = 0; i < m_list->count(); ++i)
                m_list->item(i)->setCheckState(state);
        }
        m_updating = false;
        updateAll();
    }

    // "(全部)" ticked when every value is, empty when none is, half-ticked otherwise.
    void updateAll()
    {
        m_updating = true;
        int ticked = 0;
        for (int i = 1; i < m_list->count(); ++i)
            ticked += m_list->item(i)->checkState() == Qt::Checked;
        // With 2 of 3 values ticked the first entry is half-ticked. An empty list gives 0 of 0 and
        // shows as ticked, because that case is tested first.
        const int values = m_list->count() - 1;
        m_list->item(0)->setCheckState(ticked == values ? Qt::Checked
                                       : ticked == 0    ? Qt::Unchecked
                                                        : Qt::PartiallyChecked);
        m_updating = false;
    }

    std::function<void(const QSet<QString>&)> m_apply;
    QListWidget* m_list;
    bool m_updating = false;
};

TevDBPivotGrid::TevDBPivotGrid(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_filterArea = new QFrame(this);
    m_filterArea->setObjectName(QStringLiteral("pivotFilterArea"));
    m_filterArea->setFrameShape(QFrame::StyledPanel);
    m_filterArea->setBackgroundRole(QPalette::Mid);
    m_filterArea->setAutoFillBackground(true);
    m_filterButtons = new QHBoxLayout(m_filterArea);
    m_filterButtons->setContentsMargins(4, 3, 4, 3);
    m_filterButtons->setSpacing(4);
    // The stretch stays last, since buttons are inserted in front of it; it keeps them together at
    // the left.
    m_filterButtons->addStretch();
    m_filterArea->hide();
    layout->addWidget(m_filterArea);

    m_table = new QTableWidget(this);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_table->verticalHeader()->setSectionsClickable(true);
    m_table->horizontalHeader()->setSectionsClickable(true);
    // Mouse events of a header arrive at its viewport. sectionClicked names only the column, so
    // the press has to be watched here to learn which caption line was hit.
    m_table->horizontalHeader()->viewport()->installEventFilter(this);
    // Row lines and table rows share their numbering, so the section number serves directly as the
    // index into m_result.rows.
    connect(m_table->verticalHeader(), &QHeaderView::sectionClicked, this, &TevDBPivotGrid::ToggleRow);
    connect(m_table->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TevDBPivotGrid::columnHeaderClicked);
    layout->addWidget(m_table);
}

QWidget* TevDBPivotGrid::FilterArea() const
{
    return m_filterArea;
}

void TevDBPivotGrid::SetDataSource(data::DataSource* ds)
{
    data::BindWholeDataSet(m_source, ds, this, &TevDBPivotGrid::refresh);
    // The buttons are captioned with labels from the data set, so a new source needs them redone
    // as well as the figures.
    rebuildFilterArea();
    refresh();
}

const data::ClientDataSet* TevDBPivotGrid::dataSet() const
{
    return m_source ? m_source->DataSet() : nullptr;
}

TcxDBPivotGridField& TevDBPivotGrid::AddField(const data::Field* aField, TcxPivotGridFieldArea aArea,
                                              TcxPivotGridSummaryType aType)
{
    // aField is only read here; the grid stores its name and looks the field up again at each
    // computation. A display width of 10 gives a column width of 10 * 8 + 10 = 90.
    TcxDBPivotGridField field;
    field.FieldName = aField->FieldName();
    field.Area = aArea;
    field.SummaryType = aType;
    field.Width = aField->DisplayWidth() * 8 + 10;
    m_fields.push_back(field);
    rebuildFilterArea();
    refresh();
    // The table has already been refreshed at this point, so changes made through the returned
    // reference show at the next refresh.
    return m_fields.back();
}

// Ignores case and returns the first match, or null when there is none. The pointer leads to the
// grid's own entry, so writing through it changes the field.
TcxDBPivotGridField* TevDBPivotGrid::field(const QString& fieldName)
{
    for (TcxDBPivotGridField& f : m_fields)
        if (f.FieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

std::vector<TcxDBPivotGridField> TevDBPivotGrid::fieldList() const
{
    return {m_fields.begin(), m_fields.end()};
}

// Replaces the whole set of excluded values; an empty set lifts the filter. A name that was not
// added as a field throws and leaves everything as it was.
void TevDBPivotGrid::SetFilter(const QString& fieldName, const QSet<QString>& excluded)
{
    TcxDBPivotGridField* f = field(fieldName);
    if (!f)
        throw std::runtime_error(QStringLiteral("樞紐分析表沒有欄位 %1").arg(fieldName).toStdString());
    f->FilterExcluded = excluded;
    rebuildFilterArea();
    refresh();
}

QWidget* TevDBPivotGrid::ShowFilterPopup(const QString& fieldName)
{
    const TcxDBPivotGridField* f = field(fieldName);
    const data::ClientDataSet* ds = dataSet();
    if (!f || !ds)
        return nullptr;
    // The call returns while the popup is still open. The callback therefore keeps the field's
    // name and not the pointer f, and SetFilter looks the field up again when the choice is
    // applied.
    auto* popup = new PivotFilterPopup(
        PivotFieldValues(*ds, f->FieldName), f->FilterExcluded, this,
        [this, name = f->FieldName](const QSet<QString>& excluded) { SetFilter(name, excluded); });
    const QWidget* button = m_filterArea->findChild<QWidget*>(QStringLiteral("filter:") + f->FieldName);
    // A field outside the filter area has no button; its popup opens below the grid itself.
    const QWidget* anchor = button && button->isVisible() ? button : static_cast<const QWidget*>(this);
    popup->move(anchor->mapToGlobal(QPoint(0, anchor->height())));
    popup->show();
    return popup;
}

// One button per filter-area field, captioned with the field's label (bold while it leaves
// records out); a click drops down the field's values. Buttons stay while their field does.
void TevDBPivotGrid::rebuildFilterArea()
{
    const data::ClientDataSet* ds = dataSet();
    QSet<QString> wanted;
    int index = 0;
    for (const TcxDBPivotGridField& f : m_fields) {
        if (f.Area != faFilter || !f.Visible)
            continue;
        const QString name = QStringLiteral("filter:") + f.FieldName;
        wanted.insert(name);
        // Buttons are found again by object name, so an existing one is updated in place and its
        // clicked connection is made just once.
        auto* button = m_filterArea->findChild<QToolButton*>(name);
        if (!button) {
            button = new QToolButton(m_filterArea);
            button->setObjectName(name);
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
            connect(button, &QToolButton::clicked, this,
                    [this, field = f.FieldName] { ShowFilterPopup(field); });
        }
        // Inserting a button that is already in the layout moves it, so the buttons follow the
        // order of m_fields.
        m_filterButtons->insertWidget(index++, button);
        const data::Field* dsField = ds ? ds->FindField(f.FieldName) : nullptr;
        button->setText((dsField ? dsField->DisplayLabel() : f.FieldName) + QStringLiteral("  ▾"));
        QFont font = button->font();
        font.setBold(!f.FilterExcluded.isEmpty());
        button->setFont(font);
    }
    // What is left over belongs to fields that are no longer visible filter fields.
    for (QToolButton* b : m_filterArea->findChildren<QToolButton*>())
        if (!wanted.contains(b->objectName()))
            delete b;
    m_filterArea->setVisible(index > 0);
}

static void setFolded(std::set<QStringList>& collapsed, const QStringList& key, bool expanded)
{
    // Only folded keys are stored, so a new group starts unfolded. A key stays in the set when its
    // group vanishes from the data, and the group is folded again if it returns.
    if (expanded)
        collapsed.erase(key);
    else
        collapsed.insert(key);
}

void TevDBPivotGrid::SetRowExpanded(const QStringList& key, bool expanded)
{
    setFolded(m_expansion.collapsedRows, key, expanded);
    refresh();
}

void TevDBPivotGrid::SetColumnExpanded(const QStringList& key, bool expanded)
{
    setFolded(m_expansion.collapsedColumns, key, expanded);
    refresh();
}

void TevDBPivotGrid::ToggleRow(int row)
{
    if (row < 0 || row >= static_cast<int>(m_result.rows.size()))
        return;
    const PivotLine& line = m_result.rows[static_cast<size_t>(row)];
    // line.collapsed is passed as the wanted expanded state, which makes this a toggle. line
    // refers into m_result, which the refresh inside SetRowExpanded replaces, so it must not be
    // used after this call.
    if (line.expandable)
        SetRowExpanded(line.key, line.collapsed);
}

// column counts column lines, not table columns, and level is the caption line from the top.
void TevDBPivotGrid::ToggleColumn(int column, int level)
{
    if (column < 0 || column >= static_cast<int>(m_result.columns.size()) || level < 0)
        return;
    const PivotLine& line = m_result.columns[static_cast<size_t>(column)];
    const int levels = static_cast<int>(m_result.columnCaptions.size());
    // A group of an outer field that this column belongs to; a total's own line is no group.
    if (line.kind == PivotLine::GrandTotal || level >= levels - 1 || level > line.Level() ||
        (line.kind == PivotLine::Total && level == line.Level()))
        return;
    // With two column fields, level 0 on column A/x folds A; level 1 is the innermost field and
    // was turned away above. On the folded column A, level 0 unfolds it again.
    const QStringList key = line.key.mid(0, level + 1);
    SetColumnExpanded(key, m_expansion.collapsedColumns.count(key) > 0);
}

// A click on a column's header folds the group of the line clicked (a press that becomes a
// resize or a move is no click).
bool TevDBPivotGrid::eventFilter(QObject* watched, QEvent* event)
{
    // Only the height of the press is remembered; the event goes on to the header, which must
    // still handle the click and report it through sectionClicked.
    if (watched == m_table->horizontalHeader()->viewport() && event->type() == QEvent::MouseButtonPress)
        m_headerPressY = static_cast<int>(static_cast<QMouseEvent*>(event)->position().y());
    return QWidget::eventFilter(watched, event);
}

void TevDBPivotGrid::columnHeaderClicked(int column)
{
    const QHeaderView* header = m_table->horizontalHeader();
    const int lines = columnHeaderLines();
    const int spacing = std::max(header->fontMetrics().lineSpacing(), 1);
    // Takes the caption lines as one block centred in the header. At height 60 with 3 lines of 16,
    // top is 6, and a press at 30 falls on line (30 - 6) / 16 = 1, the second one.
    const int top = (header->height() - lines * spacing) / 2;
    const size_t nd = std::max<size_t>(static_cast<size_t>(m_result.dataCaptions.size()), 1);
    ToggleColumn(column / static_cast<int>(nd), std::clamp((m_headerPressY - top) / spacing, 0, lines - 1));
}

bool TevDBPivotGrid::HasRows() const
{
    // The number of lines would not do here, as an active data set without records still yields a
    // grand total line.
    return m_result.recordCount > 0;
}

void TevDBPivotGrid::refresh()
{
    const data::ClientDataSet* ds = dataSet();
    // Everything is computed anew from the current records. m_result has to be set before
    // showResult() reads it, and changed() comes last so that listeners calling HasRows() get the
    // new state.
    m_result = ds ? ComputePivot(*ds, fieldList(), m_expansion) : PivotResult();
    showResult();
    emit changed();
}

int TevDBPivotGrid::columnHeaderLines() const
{
    // Must equal the number of lines PivotColumnHeader writes with marks on, or clicks would be
    // matched to the wrong level. Without column fields one line remains for the grand total's
    // caption.
    return std::max<int>(static_cast<int>(m_result.columnCaptions.size()), 1) +
           (m_result.dataCaptions.size() > 1 ? 1 : 0);
}

// The header of a shown column (with several data fields, the data field's index is
// column % data fields): one line per column field, then the data field's caption when there
// are several. marks: the fold marks of the groups, as the screen shows them.
QString PivotColumnHeader(const PivotResult& result, size_t column, bool marks)
{
    const size_t nd = std::max<size_t>(static_cast<size_t>(result.dataCaptions.size()), 1);
    const size_t lineIndex = column / nd, dataIndex = column % nd;
    const PivotLine& line = result.columns[lineIndex];
    const int fields = static_cast<int>(result.columnCaptions.size());
    QStringList texts;
    for (int level = 0; level < std::max(fields, 1); ++level) {
        QString text;
        if (line.kind == PivotLine::GrandTotal) {
            text = level == 0 ? kGrandTotal : QString();
        } else if (level < line.Level() || (level == line.Level() && line.kind == PivotLine::Value)) {
            text = line.key[level];
            // A folded group is marked on its own innermost caption, and on each of its data
            // columns.
            if (marks && level == line.Level() && line.collapsed) {
                text = kCollapsedMark + text;
            } else if (marks && level < fields - 1 && dataIndex == 0) {
                // The mark of an unfolded group sits on its first column.
                const PivotLine* before = lineIndex > 0 ? &result.columns[lineIndex - 1] : nullptr;
                // The group begins here if the line before lies in another group or is too short
                // to have this level; the length is tested first because samePrefix reads that
                // many values. Of A/x and A/y only the first shows the mark in front of A.
                if (!before || before->Level() < level || !samePrefix(before->key, line.key, level + 1))
                    text = kExpandedMark + text;
            }
        } else if (level == line.Level()) {
            text = subtotalCaption(line.key[level]);
        }
        texts << text;
    }
    if (result.dataCaptions.size() > 1)
        texts << result.dataCaptions[static_cast<qsizetype>(dataIndex)];
    // Without marks the header is a single line for print and export: the blank levels are dropped
    // and the rest joined, as in "A / x".
    if (!marks) {
        texts.removeAll(QString());
        return texts.join(QStringLiteral(" / "));
    }
    // Every header has as many lines, so that the levels line up across the columns.
    for (QString& text : texts)
        if (text.isEmpty())
            text = QStringLiteral(" ");
    return texts.join(QLatin1Char('\n'));
}

void TevDBPivotGrid::showResult()
{
    const size_t nd = static_cast<size_t>(m_result.dataCaptions.size());
    // Without data fields each column line still takes one table column with a header, but the
    // cell loop below, which runs over nd, puts nothing in it.
    const size_t shownData = std::max<size_t>(nd, 1);
    m_table->clear();
    // Without records the table is emptied completely, even though the result may hold a grand
    // total line.
    m_table->setRowCount(HasRows() ? static_cast<int>(m_result.rows.size()) : 0);
    m_table->setColumnCount(HasRows() ? static_cast<int>(m_result.columns.size() * shownData) : 0);
    if (!HasRows())
        return;
    QStringList colHeaders, rowHeaders;
    for (size_t c = 0; c < m_result.columns.size() * shownData; ++c)
        colHeaders << PivotColumnHeader(m_result, c, true);
    for (const PivotLine& line : m_result.rows) {
        if (line.kind == PivotLine::GrandTotal) {
            rowHeaders << kGrandTotal;
            continue;
        }
        const QString mark = !line.expandable ? QString() : line.collapsed ? kCollapsedMark : kExpandedMark;
        // Four spaces of indent per level show the nesting, as all row fields share the single row
        // header.
        rowHeaders << QString(line.Level() * 4, QLatin1Char(' ')) + mark + line.key.back();
    }
    m_table->setHorizontalHeaderLabels(colHeaders);
    m_table->setVerticalHeaderLabels(rowHeaders);
    QFont totalFont = m_table->font();
    totalFont.setBold(true);
    for (size_t r = 0; r < m_result.rows.size(); ++r) {
        // An expandable row shows its group's subtotal whether it is folded or not, so it is set
        // in bold like the grand total.
        const bool rowTotal = m_result.rows[r].kind == PivotLine::GrandTotal || m_result.rows[r].expandable;
        for (size_t c = 0; c < m_result.columns.size(); ++c) {
            // A folded column stands for its whole group and counts as a total too, though its
            // kind is not Total.
            const bool columnTotal =
                m_result.columns[c].kind != PivotLine::Value || m_result.columns[c].collapsed;
            for (size_t d = 0; d < nd; ++d) {
                auto* item = new QTableWidgetItem(
                    PivotValueText(m_result.cells[r][c][d], m_result.dataFormats[static_cast<qsizetype>(d)]));
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                if (rowTotal || columnTotal)
                    item->setFont(totalFont);
                // The table takes ownership of the item. c * nd + d is the reverse of the split
                // that PivotColumnHeader makes.
                m_table->setItem(static_cast<int>(r), static_cast<int>(c * nd + d), item);
            }
        }
    }
    // Data columns take their data field's width.
    std::vector<int> widths;
    // Picks the data fields by the same conditions and in the same order as ComputePivot, so that
    // widths lines up with the data captions.
    for (const TcxDBPivotGridField& f : m_fields)
        if (f.Area == faData && f.Visible && dataSet() && dataSet()->FindField(f.FieldName))
            widths.push_back(f.Width);
    // The widths repeat for each column line: with 2 data fields, column 5 takes widths[1]. An
    // empty list must stop the loop before the remainder is taken, as that would divide by zero.
    for (int c = 0; c < m_table->columnCount() && !widths.empty(); ++c)
        m_table->setColumnWidth(c, std::max(widths[static_cast<size_t>(c) % widths.size()],
                                            m_table->horizontalHeader()->sectionSizeHint(c)));
}

void TevDBPivotGrid::ExpandAll()
{
    // Clears the folds in both directions. The refresh has to come before the resizing, which
    // measures the cells now in the table.
    m_expansion = PivotExpansion();
    refresh();
    m_table->resizeColumnsToContents();
    if (m_table->rowCount() > 0 && m_table->columnCount() > 0)
        m_table->setCurrentCell(0, 0);
}

// Copies the table as it stands, so folded groups print folded and the column widths are those on
// screen.
PrintTable TevDBPivotGrid::PrintContent() const
{
    PrintTable table;
    // The row headers become the first printed column, headed by the captions of all row fields.
    table.headers << m_result.rowCaptions.join(QStringLiteral(" / "));
    const QHeaderView* rowHeader = m_table->verticalHeader();
    // A header that is not visible may not have been laid out yet, so its size hint is used
    // instead. The column is made at least as wide as its own heading plus 8.
    table.widths.push_back(
        std::max(rowHeader->isVisible() ? rowHeader->width() : rowHeader->sizeHint().width(),
                 rowHeader->fontMetrics().horizontalAdvance(table.headers.front()) + 8));
    table.alignments.push_back(Qt::AlignLeft | Qt::AlignVCenter);
    for (int c = 0; c < m_table->columnCount(); ++c) {
        table.headers << PivotColumnHeader(m_result, static_cast<size_t>(c), false);
        table.widths.push_back(m_table->columnWidth(c));
        table.alignments.push_back(Qt::AlignRight | Qt::AlignVCenter);  // values, as on screen
    }
    for (int r = 0; r < m_table->rowCount(); ++r) {
        // showResult() sets a label for each row it creates, so the header item exists here.
        QStringList row{m_table->verticalHeaderItem(r)->text()};
        for (int c = 0; c < m_table->columnCount(); ++c)
            row << (m_table->item(r, c) ? m_table->item(r, c)->text() : QString());
        table.rows.push_back(row);
    }
    return table;
}

SheetTable TevDBPivotGrid::ExportContent() const
{
    SheetTable table;
    const data::ClientDataSet* ds = dataSet();
    if (!ds)
        return table;
    // Every group unfolded; the screen's folds stay as they are.
    const PivotResult all = ComputePivot(*ds, fieldList(), PivotExpansion());
    // At least one leading column is kept, so that the grand total's caption has a place even
    // without row fields.
    const int levels = std::max<int>(static_cast<int>(all.rowCaptions.size()), 1);
    const size_t nd = static_cast<size_t>(all.dataCaptions.size());
    // value() gives an empty heading when there are no row fields, where indexing would run past
    // the end.
    for (int level = 0; level < levels; ++level)
        table.headers << all.rowCaptions.value(level);
    for (size_t c = 0; c < all.columns.size() * nd; ++c)
        table.headers << PivotColumnHeader(all, c, false);
    // Without records only the headings are exported, not a grand total of zeros.
    for (size_t r = 0; r < all.rows.size() && all.recordCount > 0; ++r) {
        std::vector<QVariant> row(static_cast<size_t>(levels));
        const PivotLine& line = all.rows[r];
        if (line.kind == PivotLine::GrandTotal)
            row[0] = kGrandTotal;
        // Each row field has a column of its own here, unlike the indented header on screen. The
        // row A/x fills two cells, and the subtotal row of A leaves the second one blank.
        for (int level = 0; level <= line.Level(); ++level)
            row[static_cast<size_t>(level)] = line.key[level];
        // The figures go out as numbers, not as formatted text, so a spreadsheet can calculate
        // with them.
        for (size_t c = 0; c < all.columns.size(); ++c)
            for (size_t d = 0; d < nd; ++d)
                row.emplace_back(all.cells[r][c][d]);
        table.rows.push_back(row);
    }
    return table;
}

void TevDBPivotGrid::printPreview(int paperCode, TevPrintStyles styles)
{
    // This changes the widths on screen as well, and has to happen before PrintContent() reads
    // them.
    if (styles & psBestFit) {
        m_table->setUpdatesEnabled(false);
        m_table->resizeColumnsToContents();
        m_table->setUpdatesEnabled(true);
    }
    // Taken once, so each repaint of the preview draws the same content. The paint callback refers
    // to this table, which is declared before the dialog and so is destroyed after it.
    const PrintTable table = PrintContent();
    QPrinter printer(QPrinter::HighResolution);
    ConfigurePrinter(printer, paperCode, styles);
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(QStringLiteral("印表預覽"));
    connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
            [&table, styles](QPrinter* p) { RenderTable(table, *p, (styles & psFit) != 0); });
    ExecModal(preview);
}

TevPrintAction* TevDBPivotGrid::NewPrintAction(int aDMPaper, TevPrintStyles aStyles)
{
    auto* action = new TevPrintAction(QStringLiteral("印表預覽"), this);
    action->PaperSize = aDMPaper;
    action->PrintStyles = aStyles;
    // Sets the state at once, since changed() is not emitted until the next refresh.
    action->setEnabled(HasRows());
    // With the action as context, the connection ends when the action is deleted.
    connect(this, &TevDBPivotGrid::changed, action, [this, action] { action->setEnabled(HasRows()); });
    connect(action, &QAction::triggered, this, [this, action] {
        try {
            // Paper and styles are read from the action at the moment of the click, so changes
            // made to it after creation take effect.
            printPreview(action->PaperSize, action->PrintStyles);
        } catch (...) {
            // Qt does not support exceptions passing out of a slot into its event loop, so they
            // are handled here.
            HandleCurrentException();
        }
    });
    return action;
}

void TevDBPivotGrid::Print()
{
    // Opens the preview and does not print directly.
    printPreview(9, psLandScape | psFit);
}

void TevDBPivotGrid::SaveToxls()
{
    const QString name = ChooseXlsxFileName(this);
    // An empty name ends the call without writing a file.
    if (name.isEmpty())
        return;
    // The workbook contains all groups unfolded, whatever is folded on screen.
    WriteXlsx(ExportContent(), name);
}

TevAction* TevDBPivotGrid::NewSaveXlsAction()
{
    auto* action = new TevAction(
        QStringLiteral("存檔(xls)"), [this] { SaveToxls(); }, nullptr, this);
    // The rule for enabling lives in OnUpdate; Update() is called once now and again after each
    // changed(), so the action follows whether there are records to save.
    action->OnUpdate = [this, action] { action->setEnabled(HasRows()); };
    action->Update();
    connect(this, &TevDBPivotGrid::changed, action, [action] { action->Update(); });
    return action;
}

}  // namespace casedesk
