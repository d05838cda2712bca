/*
 * Turns a field's properties and values into column widths, column traits and footer texts for the
 * grid views. The view asks the column rules once as it loads a field's column, then calls
 * FooterText whenever a summary it has not cached is painted. NumberOf feeds the summaries, and
 * the two width sums at the end serve the view's memo and whole-grid sizing. Nothing here keeps
 * state, so a result depends on the arguments and the dataset's present rows.
 */
#include "framework/gui/grids/gridrules.h"

#include "platform/data/bcd.h"
#include "platform/data/clientdataset.h"
#include "platform/data/displayformat.h"
#include "platform/data/field.h"
#include "platform/text/cp950.h"

#include <algorithm>

namespace casedesk::gridrules {

using data::FieldKind;
using data::FieldType;

int ColumnWidth(const QString& displayLabel, int displayWidth, bool dataSetOpen, int cell)
{
    const int cells = std::max(displayWidth, 2 * static_cast<int>(displayLabel.size()));
    // A four-character label over a display width of 10 in an open dataset, with cell 8: max(10,
    // 8) × 8 + 6 + 2 = 88.
    return cells * cell + 6 + (dataSetOpen ? 2 : 0);
}

int ColumnWidth(const data::Field& field, int cell)
{
    const data::ClientDataSet* ds = field.DataSet();
    // A field without a dataset counts as closed and gets no extra 2 pixels.
    return ColumnWidth(field.DisplayLabel(), field.DisplayWidth(), ds && ds->Active(), cell);
}

int ColumnWidth(const data::Field& field, const QString& widestText, int cell)
{
    const data::ClientDataSet* ds = field.DataSet();
    return ColumnWidth(field.DisplayLabel(), std::max(field.DisplayWidth(), text::ansiLength(widestText)),
                       ds && ds->Active(), cell);
}

bool GetsColumn(const data::Field& field)
{
    return field.Visible() && field.DataType() != FieldType::DataSet;
}

bool IsReadOnlyField(const data::Field& field)
{
    if (field.Kind() == FieldKind::Calculated || field.ReadOnly())
        return true;
    const data::ProviderFlags flags = field.providerFlags();
    // Update alone still means read-only; any further flag beside it makes the field editable
    // here.
    return flags == data::ProviderFlags() || flags == data::ProviderFlags(data::pfInUpdate);
}

bool IsCheckBoxField(const data::Field& field)
{
    return field.DataType() == FieldType::Bcd && field.Precision() == 1 && field.Size() == 0;
}

bool IsTicked(const QVariant& value)
{
    if (!value.isValid())
        return false;
    // The decimal is unwrapped first, as QVariant has no conversion from it to an integer.
    if (value.metaType() == QMetaType::fromType<data::Bcd>())
        return value.value<data::Bcd>().toDouble() == 1.0;
    return value.toInt() == 1;
}

bool IsMemoField(const data::Field& field)
{
    return field.DataType() == FieldType::Memo;
}

bool IsNumericField(const data::Field& field)
{
    switch (field.DataType()) {
        case FieldType::Integer:
        case FieldType::Float:
        case FieldType::Bcd:
            return true;
        default:
            return false;
    }
}

QString FooterFormat(const data::Field& field, const QString& picture)
{
    QString format = picture;
    if (format.isEmpty() && IsNumericField(field))
        format = field.DisplayFormat();
    return format.isEmpty() ? QStringLiteral("0") : format;
}

std::optional<double> NumberOf(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    // An exact decimal has no conversion of its own to text or number.
    if (value.metaType() == QMetaType::fromType<data::Bcd>())
        return value.value<data::Bcd>().toDouble();
    bool ok = false;
    // QString reads numbers in the C locale, so "12.5" counts but an empty text or "1,5" gives
    // none.
    const double d = value.toString().toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

QString FooterText(const data::ClientDataSet& dataSet, const data::Field& field, TcxSummaryKind kind,
                   const QString& format)
{
    if (kind == skNone || !dataSet.Active())
        return QString();
    // Counted before any value is read, so an empty open dataset shows a formatted 0 where the
    // other summaries show nothing.
    if (kind == skCount)
        return data::FormatFloat(format, dataSet.RecordCount());
    double sum = 0;
    int count = 0;
    double low = 0, high = 0;
    dataSet.ForEachValue(&field, [&](const QVariant& v) {
        const std::optional<double> number = NumberOf(v);
        if (!number)
            return;
        const double d = *number;
        // The first number seeds both bounds; starting from 0 would give -3 and -8 a maximum of 0.
        low = count == 0 ? d : std::min(low, d);
        high = count == 0 ? d : std::max(high, d);
        sum += d;
        ++count;
    });
    if (count == 0)
        return QString();
    switch (kind) {
        case skSum:
            return data::FormatFloat(format, sum);
        case skMin:
            return data::FormatFloat(format, low);
        case skMax:
            return data::FormatFloat(format, high);
        case skAverage:
            // Divides by the numbers found, not the records: 10, null and 20 average 15.
            return data::FormatFloat(format, sum / count);
        default:
            return QString();
    }
}

int MemoColumnWidth(int clientWidth, bool indicatorShown, int indicatorWidth, int fixedColumnsWidth,
                    int memoColumns)
{
    const int free = clientWidth - (indicatorShown ? indicatorWidth + 19 : 18) - fixedColumnsWidth;
    if (free < 1 || memoColumns < 1)
        return -1;
    // Client width 800, indicator 12 shown, fixed columns 400, two memos: 369 / 2 = 184, the odd
    // pixel left over.
    return free / memoColumns;
}

int AutoGridWidth(int columnsWidthPlusOneEach, bool indicatorShown, int indicatorWidth)
{
    // Three visible columns of 100 arrive as 303; with an indicator of 12 the grid takes 333.
    return columnsWidthPlusOneEach + (indicatorShown ? indicatorWidth + 18 : 16);
}

}  // namespace casedesk::gridrules
