#pragma once
// The rules by which a grid turns dataset fields into columns and footers. Pure functions, so
// the screens' list layouts can be checked without drawing anything.

#include <QString>
#include <QVariant>

#include <optional>

namespace casedesk::data {
class ClientDataSet;
class Field;
}  // namespace casedesk::data

namespace casedesk {

// Footer summaries. A count is of the records, whether the column's field holds a value or not.
enum TcxSummaryKind { skNone, skSum, skMin, skMax, skCount, skAverage };

namespace gridrules {

// The width of one character cell of a display width when the grid's font draws a Chinese
// character 16 pixels wide (a Chinese character takes two cells, a digit one).
inline constexpr int kCharacterCell = 8;
// Column width in pixels: max(display width, 2 × label characters) × cell + 6, and 2 more when the
// field's dataset is open. cell: the character cell of the grid's font (CharacterCellWidth of
// gridcells.h); the 6 pixels hold the cell's text indents and its grid line.
int ColumnWidth(const QString& displayLabel, int displayWidth, bool dataSetOpen, int cell = kCharacterCell);
int ColumnWidth(const data::Field& field, int cell = kCharacterCell);
// The rule for a column whose cells show texts up to this one (the widest text of its editor):
// the display width is at least the text's cells (one a CP950 byte: two a Chinese character).
int ColumnWidth(const data::Field& field, const QString& widestText, int cell = kCharacterCell);
// Fields that get a column when a view loads its columns: visible and not a nested table.
bool GetsColumn(const data::Field& field);
// Calculated or looked-up, read-only, or not written back (provider flags [] or [in update]).
bool IsReadOnlyField(const data::Field& field);
// An exact-decimal field of precision 1 and scale 0: shown as a tick box.
bool IsCheckBoxField(const data::Field& field);
// The value of a tick-box field is 1.
bool IsTicked(const QVariant& value);
// Memo-like fields (their best-fit width stops at 1024 pixels).
bool IsMemoField(const data::Field& field);
// Numbers (integer, float, exact decimal): the footer's sum, min, max and average apply.
bool IsNumericField(const data::Field& field);
// The footer format: the picture when given, else the field's display format for numeric
// fields, else "0".
QString FooterFormat(const data::Field& field, const QString& picture);
// A value as a number for the footer's sum, min, max and average (exact decimals included);
// none for a null or a text that is no number.
std::optional<double> NumberOf(const QVariant& value);
// The footer text of a summary over every row of the dataset's view: sum, min, max and average of
// the field's numbers, the count of the records.
QString FooterText(const data::ClientDataSet& dataSet, const data::Field& field, TcxSummaryKind kind,
                   const QString& format);
// The memo share of the free width: free = client width − (indicator + 19 when shown, else 18)
// − the fixed columns; free ÷ memo columns, or -1 when free is below 1.
int MemoColumnWidth(int clientWidth, bool indicatorShown, int indicatorWidth, int fixedColumnsWidth,
                    int memoColumns);
// The width a grid takes to show its visible columns without scrolling.
int AutoGridWidth(int columnsWidthPlusOneEach, bool indicatorShown, int indicatorWidth);

}  // namespace gridrules
}  // namespace casedesk
