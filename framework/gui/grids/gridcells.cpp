/*
 * Draws, edits and measures the cells of the grid views. GridCellDelegate styles and paints cells
 * and checks what is typed before it reaches the model; GridHeaderView paints the header row and
 * the indicator column in the style sheet's colours. TevBaseGridView keeps the sheet, measures
 * rows lazily just before they are painted or scrolled to, and paints a preview band under the
 * rows that have preview text. RowHeightCache remembers which rows are measured and how tall their
 * bands are. Changes of font, sheet or line limit must invalidate that cache, or rows keep stale
 * heights.
 */
#include "framework/gui/grids/gridcells.h"

#include "framework/gui/applicationerrors.h"
#include "framework/gui/fieldinput.h"

#include "framework/gui/grids/grids.h"
#include "framework/gui/grids/gridstyles.h"

#include "framework/gui/grids/gridmodel.h"
#include "platform/data/clientdataset.h"
#include "platform/data/dataerror.h"
#include "platform/ui/editors.h"
#include "platform/ui/lookandfeel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHash>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolTip>
#include <QPaintEvent>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <climits>
#include <stdexcept>

namespace casedesk {

// ------------------------------------------------------------------------------------------
// The character cell of a font

int CharacterCellWidth(const QFont& font)
{
    // Kept for the life of the program and keyed by the font's full description, so equal fonts
    // share one measurement. There is no lock: calls must come from one thread.
    static QHash<QString, int> cells;
    const QString key = font.key();
    const auto known = cells.constFind(key);
    if (known != cells.constEnd())
        return *known;
    const QFontMetrics metrics(font);
    // Half a full-width character, rounded up: an advance of 15 gives (15 + 1) / 2 = 8. The loop
    // below raises this to the widest digit, so a font with 9-pixel digits ends at 9 and a number
    // still fits its count of cells.
    int cell = (metrics.horizontalAdvance(QChar(0x570B)) + 1) / 2;  // "國"
    for (char16_t digit = u'0'; digit <= u'9'; ++digit)
        cell = std::max(cell, metrics.horizontalAdvance(QChar(digit)));
    cells.insert(key, cell);
    return cell;
}

int TevBaseGridView::CharacterCell() const
{
    // The wider of the body's and the header's cell, so a width counted in cells holds both the
    // values and the caption.
    return std::max(CharacterCellWidth(font()), CharacterCellWidth(horizontalHeader()->font()));
}

// ------------------------------------------------------------------------------------------
// Measured rows

void RowHeightCache::Reset(int rows)
{
    // Forgets all heights and bands. Only the table of page pointers is sized here, rounded up so
    // that a last, partly used page has its slot; the pages themselves are made when a row in them
    // is first measured.
    m_rows = std::max(0, rows);
    m_pages.clear();
    m_pages.resize(static_cast<size_t>((m_rows + kPageRows - 1) / kPageRows));
    // Generation 0 marks an entry as not measured, and new pages start zeroed, so the running
    // generation must start at 1.
    m_current = 1;
}

// Null means either a row out of range or a page in which nothing has been measured; callers that
// must tell the two apart check the range themselves.
const RowHeightCache::Entry* RowHeightCache::find(int row) const
{
    if (row < 0 || row >= m_rows)
        return nullptr;
    const Entry* page = m_pages[static_cast<size_t>(row / kPageRows)].get();
    return page ? &page[row % kPageRows] : nullptr;
}

bool RowHeightCache::NeedsMeasure(int row) const
{
    // A row that does not exist needs no measuring, whereas a row in a page not yet made does;
    // find answers null for both, hence the separate test.
    if (row < 0 || row >= m_rows)
        return false;
    const Entry* entry = find(row);
    return !entry || entry->generation != m_current;
}

void RowHeightCache::SetMeasured(int row, int previewHeight)
{
    if (row < 0 || row >= m_rows)
        return;
    std::unique_ptr<Entry[]>& page = m_pages[static_cast<size_t>(row / kPageRows)];
    if (!page)
        page = std::make_unique<Entry[]>(kPageRows);
    Entry& entry = page[row % kPageRows];
    entry.generation = m_current;
    entry.preview = previewHeight;
}

// Answers from stale entries too: after an invalidation the old band height stands until the row
// is measured again, matching the section height the view still has.
int RowHeightCache::PreviewHeight(int row) const
{
    const Entry* entry = find(row);
    return entry ? entry->preview : 0;
}

void RowHeightCache::InvalidateAll()
{
    // Moving the generation on makes all entries stale at once without visiting them. On wrapping
    // to 0 the old numbers would come round again and pass as current, so the pages are then
    // cleared one by one.
    if (++m_current == 0) {  // wrapped: start over, keeping the preview bands
        for (auto& page : m_pages)
            if (page)
                for (int i = 0; i < kPageRows; ++i)
                    page[i].generation = 0;
        m_current = 1;
    }
}

void RowHeightCache::InvalidateRows(int first, int last)
{
    // The range is clipped to the rows held, so callers may pass ends beyond it; a range that is
    // empty after clipping does nothing.
    first = std::max(first, 0);
    last = std::min(last, m_rows - 1);
    for (int row = first; row <= last; ++row) {
        Entry* page = m_pages[static_cast<size_t>(row / kPageRows)].get();
        if (page)
            page[row % kPageRows].generation = 0;
        else
            row |= kPageRows - 1;  // none of the page was measured
    }
}

// ------------------------------------------------------------------------------------------
// Cells

GridCellDelegate::GridCellDelegate(TevBaseGridView* view) : QStyledItemDelegate(view), m_view(view) {}

// Keeps ready-made looks for even and odd rows so that painting does not build palettes for each
// cell. They are rebuilt when the sheet's generation or the base palette changes. The sheet is
// dereferenced unchecked, so callers must have made sure there is one; the reference returned
// holds only until the next rebuild.
const GridCellDelegate::RowLook& GridCellDelegate::rowLook(int row, const QPalette& base) const
{
    const GridTableViewStyleSheet& sheet = *m_view->GridStyles();
    if (m_looksGeneration != m_view->GridStylesGeneration() || m_looksPalette != base.cacheKey()) {
        m_looksGeneration = m_view->GridStylesGeneration();
        m_looksPalette = base.cacheKey();
        // Rows 0 and 1 stand for all even and odd rows. This holds as long as ContentStyleOfRow
        // depends on nothing but the row's parity.
        for (int parity = 0; parity < 2; ++parity) {
            const GridStyle content = ContentStyleOfRow(sheet, parity);
            RowLook& look = m_rowLooks[parity];
            look.background = content.Color.isValid() ? QBrush(content.Color) : QBrush();
            look.font = content.Font;
            // Two palettes per look: index 1 for a view with the focus, taking the Selection
            // colours, and index 0 for one without, taking the Inactive colours. Colours missing
            // from the sheet stay as in the base palette.
            for (int focused = 0; focused < 2; ++focused) {
                QPalette palette = base;
                const GridStyle& selection = focused ? sheet.Selection : sheet.Inactive;
                for (auto group : {QPalette::Active, QPalette::Inactive}) {
                    if (content.TextColor.isValid())
                        palette.setColor(group, QPalette::Text, content.TextColor);
                    if (selection.Color.isValid())
                        palette.setColor(group, QPalette::Highlight, selection.Color);
                    if (selection.TextColor.isValid())
                        palette.setColor(group, QPalette::HighlightedText, selection.TextColor);
                }
                look.palette[focused] = palette;
            }
        }
    }
    return m_rowLooks[row % 2];
}

void GridCellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (m_view->CellTextMaxLineCount() > 0)  // a cut text shows its first lines
        option->displayAlignment = (option->displayAlignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
    const GridTableViewStyleSheet* sheet = m_view->GridStyles();
    if (!sheet)
        return;
    // An open cell editor is a child of the view and holds the focus itself, so the ancestor test
    // keeps the Selection colours while a cell is being edited.
    const bool focused = m_view->hasFocus() || m_view->isAncestorOf(QApplication::focusWidget());
    // A column's own content style (the read-only colour) comes from the model and wins over
    // the row colours; so does a text colour of the cell's own.
    const bool ownText = index.data(Qt::ForegroundRole).isValid();
    if (!ownText) {
        const RowLook& look = rowLook(index.row(), option->palette);
        // A background brush already set came from the model and is kept; only cells without one
        // take the row's colour.
        if (option->backgroundBrush.style() == Qt::NoBrush)
            option->backgroundBrush = look.background;
        if (look.font)
            option->font = *look.font;
        option->palette = look.palette[focused ? 1 : 0];
        return;
    }
    // The slower path for a cell with its own text colour. The base class has already put that
    // colour into the option's palette, so the ready-made palette cannot replace it; background,
    // font and selection colours are added one by one and Text is left alone.
    const GridStyle content = ContentStyleOfRow(*sheet, index.row());
    if (option->backgroundBrush.style() == Qt::NoBrush && content.Color.isValid())
        option->backgroundBrush = content.Color;
    if (content.Font)
        option->font = *content.Font;
    const GridStyle& selection = focused ? sheet->Selection : sheet->Inactive;
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        if (selection.Color.isValid())
            option->palette.setColor(group, QPalette::Highlight, selection.Color);
        if (selection.TextColor.isValid())
            option->palette.setColor(group, QPalette::HighlightedText, selection.TextColor);
    }
}

namespace {

// The dates a date cell takes: a date with its time where the field keeps times (a time stamp, a
// format that shows the hour, or a value that has one), else a date alone.
text::DateTimeForm CellDateForm(const data::Field& field, const QString& editText)
{
    // The value counts as well as the format: a DateTime field whose edit text reads 14:30 after
    // the date has a colon, so the editor accepts a time and does not cut it off.
    const bool withTime = field.DataType() == data::FieldType::TimeStamp ||
                          field.DisplayFormat().contains(u'h', Qt::CaseInsensitive) ||
                          editText.contains(u':');
    return text::DateTimeForm{true, withTime ? text::TimeParts::HourMinuteSecond : text::TimeParts::None,
                              QDate(1899, 12, 31), QDate(9999, 12, 31)};
}

bool IsDateField(const data::Field* field)
{
    return field && (field->DataType() == data::FieldType::DateTime ||
                     field->DataType() == data::FieldType::TimeStamp);
}

}  // namespace

// Null for a view without a model, a column the model does not know, or a column bound to no
// field.
const data::Field* GridCellDelegate::fieldAt(const QModelIndex& index) const
{
    const GridDataModel* model = m_view->Model();
    const TevGridColumn* column = model ? model->columnAt(index.column()) : nullptr;
    return column ? column->Field() : nullptr;
}

QWidget* GridCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    // The base class picks the editor by the value's type. Only line edits get the field's limits;
    // other editors pass through with just the colours below.
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        const data::Field* field = fieldAt(index);
        if (IsDateField(field))
            FitLineEditToDates(line, CellDateForm(*field, index.data(Qt::EditRole).toString()));
        else if (field)
            FitLineEditToField(line, field);
    }
    const GridTableViewStyleSheet* sheet = m_view->GridStyles();
    if (editor && sheet) {
        // Gives the editor the row's content colours, so that an opened cell does not stand out
        // from its striped row.
        const GridStyle content = ContentStyleOfRow(*sheet, index.row());
        QPalette pal = editor->palette();
        if (content.Color.isValid())
            pal.setColor(QPalette::Base, content.Color);
        if (content.TextColor.isValid())
            pal.setColor(QPalette::Text, content.TextColor);
        editor->setPalette(pal);
    }
    return editor;
}

// Qt calls this from its event handling, where an exception must not escape, so whatever
// writeModelData throws is caught and reported here. Derived delegates override writeModelData
// rather than this method and so keep that protection.
void GridCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                    const QModelIndex& index) const
{
    try {
        writeModelData(editor, model, index);
    } catch (...) {
        HandleCurrentException();
    }
}

void GridCellDelegate::writeModelData(QWidget* editor, QAbstractItemModel* model,
                                      const QModelIndex& index) const
{
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        // The refusal is checked first and thrown, so a text the field does not accept never
        // reaches the model. This also covers ways out of the cell other than the keys checked in
        // eventFilter, such as a click elsewhere.
        if (const QString refusal = LineEditRefusal(line); !refusal.isEmpty())
            throw std::runtime_error(refusal.toStdString());
        // The validator set in createEditor marks a date editor and carries the form to read the
        // text by. A complete date is stored as a typed value; any text not complete that was not
        // refused above, such as an emptied one, stores null.
        if (const auto* dates = dynamic_cast<const ui::DateTimeValidator*>(line->validator())) {
            const text::TypedDateTime typed = text::readTypedDateTime(line->text(), dates->form());
            model->setData(index,
                           typed.state == text::TypedState::Complete ? QVariant(typed.value) : QVariant(),
                           Qt::EditRole);
            return;
        }
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

bool GridCellDelegate::eventFilter(QObject* object, QEvent* event)
{
    // Qt lets go of the editors of rows it reads again without taking this filter off them: one
    // such editor losing the focus as it goes would have its text written to a cell it no longer
    // stands for.
    if (auto* editor = qobject_cast<QWidget*>(object); editor && m_view->LetGoOf(editor))
        return false;
    if (event->type() == QEvent::KeyPress) {
        const auto* keyEvent = static_cast<QKeyEvent*>(event);
        const int key = keyEvent->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        auto* line = qobject_cast<QLineEdit*>(object);
        // Refuses before the base class sees the key: swallowing the event keeps the editor open
        // with its text, so the user can correct it.
        if (line && (enter || key == Qt::Key_Tab || key == Qt::Key_Backtab))
            if (const QString refusal = LineEditRefusal(line); !refusal.isEmpty()) {
                ShowFailure(refusal);
                return true;
            }
        // Enter goes on to the next cell as Tab does, the value taken and the next cell's editor
        // open, in a new row as in any other.
        if (enter && (keyEvent->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            return QStyledItemDelegate::eventFilter(object, &tab);
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

bool GridCellDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                 const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // Only a cell whose text is cut shows its whole text as a tip; the visual rectangle makes the
    // tip vanish once the mouse leaves the cell.
    if (event->type() == QEvent::ToolTip && m_view->CellTextIsCut(index)) {
        QToolTip::showText(event->globalPos(), index.data(Qt::DisplayRole).toString(), view->viewport(),
                           view->visualRect(index));
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

void GridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    // The preview band under the row belongs to the view; the cell keeps the part above it.
    QStyleOptionViewItem cell = option;
    const int band = m_view->PreviewHeight(index.row());
    if (band > 0)
        cell.rect.setHeight(std::max(0, cell.rect.height() - band));
    // The count of leading characters found by the incremental search. Zero, the usual case,
    // leaves the drawing to Qt.
    const int matched = m_view->IncSearchMatch(index);
    if (matched > 0)
        paintWithIncSearch(painter, cell, index, matched);
    else
        QStyledItemDelegate::paint(painter, cell, index);
}

// The style cannot colour part of a text, so the cell is drawn in two passes: the style paints
// everything except the text, then a text layout draws the text with the found characters marked.
void GridCellDelegate::paintWithIncSearch(QPainter* painter, QStyleOptionViewItem option,
                                          const QModelIndex& index, int matched) const
{
    // The base paint would fill in the option itself; as it is bypassed here, the fonts, colours
    // and text must be fetched first.
    initStyleOption(&option, index);
    const QWidget* widget = m_view;
    QStyle* style = widget->style();
    const QString text = option.text;
    // The rectangle is asked for while the option still holds its text, as its place can depend on
    // it; the text is cleared only afterwards, just before the style draws. The margin matches the
    // one Qt's common style leaves beside an item's text.
    QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &option, widget);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    textRect.adjust(margin, 0, -margin, 0);
    option.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &option, painter, widget);

    QTextLayout layout(text, option.font);
    QTextOption textOption(option.displayAlignment & Qt::AlignHorizontal_Mask);
    textOption.setWrapMode(m_view->wordWrap() ? QTextOption::WordWrap : QTextOption::ManualWrap);
    layout.setTextOption(textOption);
    layout.beginLayout();
    qreal height = 0;
    // Breaks the text at the cell's width and stacks the lines, adding up the total height that
    // the vertical alignment below needs.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(textRect.width());
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    qreal top = textRect.top();
    // No vertical flag counts as centred. A text taller than the cell then gets a negative offset
    // and is cut at both ends by the clip below. In the bottom case the 1 is added because
    // QRect::bottom is the last pixel inside the rectangle.
    if (option.displayAlignment & Qt::AlignVCenter || !(option.displayAlignment & Qt::AlignVertical_Mask))
        top += (textRect.height() - height) / 2;
    else if (option.displayAlignment & Qt::AlignBottom)
        top = textRect.bottom() + 1 - height;

    const GridTableViewStyleSheet* sheet = m_view->GridStyles();
    QTextLayout::FormatRange found;
    found.start = 0;
    // The mark starts at the first character and is kept within the text shown, which may be
    // shorter than the match.
    found.length = std::min(matched, static_cast<int>(text.size()));
    if (sheet && sheet->IncSearch.Color.isValid())
        found.format.setBackground(sheet->IncSearch.Color);
    if (sheet && sheet->IncSearch.TextColor.isValid())
        found.format.setForeground(sheet->IncSearch.TextColor);
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    painter->setClipRect(option.rect);
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    layout.draw(painter, QPointF(textRect.left(), top), {found});
    painter->restore();
}

// ------------------------------------------------------------------------------------------
// The look of a table view: its style sheet, automatic row heights and the preview band

namespace {

// The preview text sits indented in its band, as the toolkit's preview section does.
constexpr int kPreviewLeftIndent = 20;
constexpr int kPreviewRightIndent = 5;
constexpr int kPreviewPadding = 2;
// Shared by previewBandHeight and paintPreviewBands. Measuring and drawing must use the same flags
// and indents, or the text wraps differently from the height reserved for it.
constexpr int kPreviewTextFlags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;

// The flat section: the lines on its right and below, and the padding at its sides.
constexpr int kSectionLine = 1;
// Both the painting and the sizes add this: sectionSizeFromContents and fixIndicatorWidth must
// change with it.
constexpr int kSectionPadding = 2;

}  // namespace

GridHeaderView::GridHeaderView(Qt::Orientation orientation, QWidget* parent)
    : QHeaderView(orientation, parent)
{
}

// An invalid colour in the part means that the style's own drawing is kept for it; the background
// is used only past the last section.
void GridHeaderView::SetSheetLook(const GridStyle& part, const QColor& background)
{
    m_part = part;
    m_background = background;
    viewport()->update();
}

void GridHeaderView::ClearSheetLook()
{
    SetSheetLook(GridStyle(), QColor());
}

// Switching this on lets sections with the same text share one measured size, so it suits only
// headers whose sections differ in nothing else that affects their size. Any change of the setting
// drops the sizes kept.
void GridHeaderView::SetSizedByTextAlone(bool on)
{
    m_sizedByText = on;
    m_textSizes.clear();
}

void GridHeaderView::paintEvent(QPaintEvent* event)
{
    QHeaderView::paintEvent(event);
    if (!m_background.isValid())
        return;
    // Past the last section the view's background shows.
    QRect empty = viewport()->rect();
    // Where the sections end in viewport coordinates: with 500 pixels of sections scrolled by 100,
    // the empty part starts at 400. If the sections reach past the viewport the rectangle comes
    // out empty and nothing is filled.
    const int end = length() - offset();
    if (orientation() == Qt::Horizontal)
        empty.setLeft(end);
    else
        empty.setTop(end);
    empty &= event->rect();
    if (!empty.isEmpty()) {
        QPainter painter(viewport());
        painter.fillRect(empty, m_background);
    }
}

// Three ways of drawing: without sheet colours Qt does it all; with a text colour alone the style
// draws its section in that colour; with a background colour the section is drawn flat, piece by
// piece.
void GridHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!m_part.Color.isValid() && !m_part.TextColor.isValid()) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    QStyleOptionHeader option;
    initStyleOption(&option);
    initStyleOptionForIndex(&option, logicalIndex);
    option.rect = rect;
    if (m_part.TextColor.isValid())
        option.palette.setColor(QPalette::ButtonText, m_part.TextColor);
    QStyle* style = this->style();
    if (!m_part.Color.isValid()) {
        // The style's own section in the part's text colour.
        style->drawControl(QStyle::CE_Header, &option, painter, this);
        return;
    }
    painter->fillRect(rect, m_part.Color);
    // The lines take a darker shade of the section's own colour, so they stay visible on whatever
    // colour the sheet gives. Only the right and bottom edges are drawn, so neighbouring sections
    // do not double them.
    painter->setPen(m_part.Color.darker(140));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    if (option.sortIndicator != QStyleOptionHeader::None) {
        // The arrow is drawn from a copy, with its place worked out from the full section before
        // option.rect is narrowed for the label.
        QStyleOptionHeader arrow = option;
        arrow.rect = style->subElementRect(QStyle::SE_HeaderArrow, &option, this);
        style->drawPrimitive(QStyle::PE_IndicatorHeaderArrow, &arrow, painter, this);
    }
    // Keeps the label off the lines and sides: a section 100 wide leaves 100 - 2 - 3 = 95 pixels
    // for the text. Eliding must come after this, as it measures against the narrowed rectangle.
    option.rect = rect.adjusted(kSectionPadding, 0, -kSectionPadding - kSectionLine, -kSectionLine);
    if (textElideMode() != Qt::ElideNone)
        option.text = option.fontMetrics.elidedText(option.text, textElideMode(), option.rect.width(),
                                                    Qt::TextShowMnemonic);
    style->drawControl(QStyle::CE_HeaderLabel, &option, painter, this);
}

// Works out a size by text where SetSizedByTextAlone allows it, and otherwise asks Qt for each
// section.
QSize GridHeaderView::sectionSizeFromContents(int logicalIndex) const
{
    QSize size;
    // A sort indicator can take room in one section and not in another with the same text, so the
    // sizes are not shared while it is shown.
    if (m_sizedByText && model() && !isSortIndicatorShown()) {
        // Sizes hold for one style and one font; a change of either is noticed here at the next
        // call instead of through an event.
        if (m_textSizesStyle != style() || m_textSizesFont != font()) {
            m_textSizes.clear();
            m_textSizesStyle = style();
            m_textSizesFont = font();
        }
        // A null text and an empty one differ (the style adds a margin for any text).
        const QString text = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
        const auto known = std::find_if(m_textSizes.begin(), m_textSizes.end(), [&](const TextSize& t) {
            return t.text == text && t.text.isNull() == text.isNull();
        });
        if (known != m_textSizes.end()) {
            size = known->size;
        } else {
            size = QHeaderView::sectionSizeFromContents(logicalIndex);
            m_textSizes.push_back({text, size});
        }
    } else {
        size = QHeaderView::sectionSizeFromContents(logicalIndex);
    }
    // Room for the flat section's padding and lines: 2 * 2 + 1 = 5 pixels across and 1 down. It is
    // added after the lookup, so the sizes kept stay right when the sheet's colours change.
    if (m_part.Color.isValid())
        size += QSize(2 * kSectionPadding + kSectionLine, kSectionLine);
    return size;
}

// The sheet is copied, so the caller's may go away after the call, and later changes to it need
// another call here. Null goes back to the plain look.
void TevBaseGridView::SetGridStyles(const GridTableViewStyleSheet* sheet)
{
    if (!sheet && !m_styles)
        return;  // plain already
    if (sheet)
        m_styles = *sheet;
    else
        m_styles.reset();
    applyGridStyles();
}

void TevBaseGridView::applyGridStyles()
{
    const GridTableViewStyleSheet* sheet = GridStyles();
    GridHeaderView* header = m_headerView;
    GridHeaderView* indicator = m_indicatorView;
    // An empty QPalette or QFont takes off the widget's own setting and lets it inherit again,
    // which is how the sheet's marks are undone.
    if (!sheet) {
        // The plain look: what the view inherits.
        setPalette(QPalette());
        viewport()->setPalette(QPalette());
        header->ClearSheetLook();
        indicator->ClearSheetLook();
        // The corner button is a private child of QTableView with no accessor, so it is found as
        // the view's direct button child.
        if (auto* corner = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly))
            corner->setPalette(QPalette());
        header->setFont(QFont());
        m_footer->setFont(QFont());
        setFont(QFont());
    } else {
        if (sheet->Content.Font)
            setFont(*sheet->Content.Font);
        QPalette pal = palette();
        if (sheet->Content.TextColor.isValid())
            pal.setColor(QPalette::Text, sheet->Content.TextColor);
        if (sheet->Content.Color.isValid())
            pal.setColor(QPalette::Base, sheet->Content.Color);
        // The view's palette is set before the viewport's is read, because the viewport inherits
        // from it; only then is the viewport's Base replaced by the background colour.
        setPalette(pal);
        // Below the last row the background shows.
        QPalette area = viewport()->palette();
        if (sheet->Background.Color.isValid())
            area.setColor(QPalette::Base, sheet->Background.Color);
        viewport()->setPalette(area);
        header->SetSheetLook(sheet->Header, sheet->Background.Color);
        if (sheet->Header.Font)
            header->setFont(*sheet->Header.Font);
        indicator->SetSheetLook(sheet->Indicator, sheet->Background.Color);
        if (sheet->Indicator.Font)
            indicator->setFont(*sheet->Indicator.Font);
        if (sheet->Footer.Font)
            m_footer->setFont(*sheet->Footer.Font);
        // The corner over the indicator belongs to the header row.
        if (auto* corner = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
            corner && sheet->Header.Color.isValid()) {
            QPalette cornerPalette = corner->palette();
            cornerPalette.setColor(QPalette::Button, sheet->Header.Color);
            corner->setPalette(cornerPalette);
        }
    }
    // Tells the delegates that their ready-made row looks are out of date. Fonts and flat sections
    // may also have changed sizes, so the indicator width and row heights are renewed before the
    // view is laid out and repainted.
    ++m_stylesGeneration;
    fixIndicatorWidth();
    m_rowHeights.InvalidateAll();
    updateGeometries();
    viewport()->update();
    m_footer->update();
}

void TevBaseGridView::fixIndicatorWidth()
{
    // The indicator is as wide as its widest mark, whatever rows the view has: the widths the
    // view works out from it (AutoWidth, the memo columns' share) hold as rows come and go.
    GridHeaderView* indicator = m_indicatorView;
    const QFontMetrics metrics(indicator->font());
    int widest = 0;
    for (const QString& mark : GridDataModel::IndicatorMarks())
        widest = std::max(widest, metrics.horizontalAdvance(mark));
    const int margin = indicator->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, indicator);
    const GridTableViewStyleSheet* sheet = GridStyles();
    const bool flat = sheet && sheet->Indicator.Color.isValid();
    // For a widest mark of 10 pixels and a style margin of 4 the width is 10 + 8 = 18, or 23 with
    // a flat section. It never falls below 12.
    indicator->setFixedWidth(
        std::max(12, widest + 2 * margin + (flat ? 2 * kSectionPadding + kSectionLine : 0)));
}

void TevBaseGridView::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // The default section size is also the least height measureRow gives, so it must follow
        // the font.
        verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
        // The limit was measured in the old font; -1 makes CellTextLimitHeight work it out anew at
        // its next call.
        m_cellTextLimitHeight = -1;
        fixIndicatorWidth();
        m_rowHeights.InvalidateAll();
        viewport()->update();
    }
}

// The text of the row's preview band. An empty result means no band, and covers no preview field,
// a closed dataset, a row without a record, an unknown field and a value that cannot be read.
QString TevBaseGridView::PreviewText(int row) const
{
    const data::ClientDataSet* ds = DataSet();
    if (m_previewField.isEmpty() || !m_model || !ds || !ds->Active())
        return QString();
    const int record = m_model->recordIndex(row);
    const data::Field* field = ds->FindField(m_previewField);
    if (record < 0 || !field)
        return QString();
    try {
        QString text = ds->DisplayTextAt(record, field);
        // Pairs are replaced before single carriage returns, or each pair would become two breaks.
        // Breaks at the end are dropped so that they add no blank lines to the band: "a\r\nb\r\n"
        // becomes "a\nb".
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        while (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        return text;
    } catch (const data::DataSetError&) {
        return QString();
    }
}

int TevBaseGridView::IncSearchMatch(const QModelIndex&) const
{
    // Zero matched characters sends GridCellDelegate::paint down its ordinary path.
    return 0;
}

QFont TevBaseGridView::previewFont() const
{
    const GridTableViewStyleSheet* sheet = GridStyles();
    return sheet && sheet->Preview.Font ? *sheet->Preview.Font : font();
}

// The stretch from the leftmost to the rightmost shown column in viewport coordinates, so it moves
// with horizontal scrolling. Taking the extremes keeps it right when columns are reordered. The
// height of 1 is only there to make the rectangle valid; with no column shown the result is null.
QRect TevBaseGridView::previewColumnsSpan() const
{
    int left = INT_MAX, right = INT_MIN;
    for (int c = 0; m_model && c < m_model->columnCount(); ++c) {
        if (isColumnHidden(c))
            continue;
        const int x = columnViewportPosition(c);
        left = std::min(left, x);
        right = std::max(right, x + columnWidth(c));
    }
    return left < right ? QRect(left, 0, right - left, 1) : QRect();
}

int TevBaseGridView::previewBandHeight(int row) const
{
    const QString text = PreviewText(row);
    if (text.isEmpty())
        return 0;
    const int grid = showGrid() ? 1 : 0;
    // With 300 pixels of columns and grid lines shown, the text wraps at 300 - 1 - 20 - 5 = 274.
    // The floor of 1 keeps the width usable when the columns are narrower than the indents.
    const int width =
        std::max(1, previewColumnsSpan().width() - grid - kPreviewLeftIndent - kPreviewRightIndent);
    const QFontMetrics metrics(previewFont());
    return metrics.boundingRect(QRect(0, 0, width, INT_MAX / 2), kPreviewTextFlags, text).height() +
           2 * kPreviewPadding;
}

void TevBaseGridView::SetCellTextMaxLineCount(int lines)
{
    // Zero, or anything below it, means no limit. The measured limit and all row heights depend on
    // this number, so both are dropped.
    m_cellTextMaxLines = std::max(0, lines);
    m_cellTextLimitHeight = -1;
    m_rowHeights.InvalidateAll();
    viewport()->update();
}

int TevBaseGridView::CellTextLimitHeight() const
{
    // Without a limit the answer is larger than any height, so comparing against it finds nothing
    // cut.
    if (m_cellTextMaxLines <= 0)
        return INT_MAX;
    if (m_cellTextLimitHeight < 0) {
        // A cell of that many lines, measured as the cells are (once per font and limit).
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        option.features |= QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::WrapText;
        // A made-up text of as many lines as allowed: a limit of 3 gives three lines of "0" joined
        // by line separators. The wide rectangle below keeps them from wrapping, and the style's
        // answer includes its own margins, as it does for real cells.
        option.text = QStringList(m_cellTextMaxLines, QStringLiteral("0")).join(QChar::LineSeparator);
        option.rect = QRect(0, 0, 1000, 1000);
        m_cellTextLimitHeight =
            style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).height();
    }
    return m_cellTextLimitHeight;
}

// Compares the height the whole text needs at the column's present width with the height of the
// allowed lines. The delegate's size hint is not limited itself, which is why the difference
// shows.
bool TevBaseGridView::CellTextIsCut(const QModelIndex& index) const
{
    if (m_cellTextMaxLines <= 0 || !index.isValid() || !m_model)
        return false;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect =
        QRect(0, 0, std::max(1, columnWidth(index.column()) - (showGrid() ? 1 : 0)), rowHeight(index.row()));
    return itemDelegateForIndex(index)->sizeHint(option, index).height() > CellTextLimitHeight();
}

// The height is the tallest shown cell, held to the line limit, plus the grid line and the band.
// For cells needing 40 with a limit of 34, a grid line and a band of 44: 34 + 1 = 35, which is
// above a default of, say, 22, so the row gets 35 + 44 = 79.
int TevBaseGridView::measureRow(int row, int* previewHeight) const
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const int grid = showGrid() ? 1 : 0;
    int cells = 0;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        if (isColumnHidden(c))
            continue;
        const QModelIndex index = m_model->index(row, c);
        option.rect = QRect(0, 0, std::max(1, columnWidth(c) - grid), std::max(1, rowHeight(row)));
        cells = std::max(cells, itemDelegateForIndex(index)->sizeHint(option, index).height());
    }
    if (m_cellTextMaxLines > 0)
        cells = std::min(cells, CellTextLimitHeight());
    // The default height is a floor for the cells' part alone; the band comes on top of it.
    cells = std::max(cells + grid, verticalHeader()->defaultSectionSize());
    *previewHeight = previewBandHeight(row);
    return cells + *previewHeight;
}

// Measures rows from the given one, downwards for a step of 1 and upwards for -1, until their
// heights cover the pixels asked for or the rows run out. Rows already measured only count towards
// the distance, so repeated calls are cheap.
void TevBaseGridView::measureRows(int row, int step, int pixels)
{
    if (!m_model)
        return;
    const int rows = m_model->rowCount();
    // A different row count means that the cached entries may belong to other rows, so everything
    // is measured again.
    if (m_rowHeights.Rows() != rows)
        m_rowHeights.Reset(rows);
    QHeaderView* header = verticalHeader();
    const bool headerUpdates = header->updatesEnabled();
    bool resized = false;
    for (int covered = 0; row >= 0 && row < rows && covered < pixels; row += step) {
        if (isRowHidden(row))
            continue;
        if (m_rowHeights.NeedsMeasure(row)) {
            int preview = 0;
            const int height = measureRow(row, &preview);
            // Recorded before the section is resized, so anything that reads the row in answer to
            // the resize finds the new band height and does not measure again.
            m_rowHeights.SetMeasured(row, preview);
            if (height != rowHeight(row)) {
                // Without updates the header skips finding the section's place (a walk over
                // every row); the view lays itself out once afterwards.
                if (!resized && headerUpdates)
                    header->setUpdatesEnabled(false);
                resized = true;
                header->resizeSection(row, height);
            }
        }
        // Read after a possible resize, so the distance counts the new height.
        covered += rowHeight(row);
    }
    if (resized && headerUpdates)
        header->setUpdatesEnabled(true);
}

void TevBaseGridView::measureVisibleRows()
{
    const int first = rowAt(0);
    // The top row may start above the viewport, at a negative position, and that hidden part is
    // added to the distance: 400 pixels with the first row at -10 measures 410 pixels of rows.
    // rowAt gives -1 when there are no rows.
    if (first >= 0)
        measureRows(first, 1, viewport()->height() - rowViewportPosition(first));
}

void TevBaseGridView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // Rows just added or taken away (a record appended, one dropped) are laid out first: the
    // scroll bars still reach only as far as the rows before, and a row below them would be
    // scrolled to only in part.
    executeDelayedItemsLayout();
    // The view finds the rows to show around the target from their heights: measure a
    // screenful above and below it first.
    if (index.isValid()) {
        // Upwards first, then downwards; both start at the target, which the second call finds
        // already measured.
        measureRows(index.row(), -1, viewport()->height());
        measureRows(index.row(), 1, viewport()->height());
    }
    QTableView::scrollTo(index, hint);
}

void TevBaseGridView::paintEvent(QPaintEvent* event)
{
    // Heights must be right before the cells are drawn, since the delegate takes the band off each
    // cell's rectangle. The bands come last, over the strip the cells have left free.
    measureVisibleRows();
    QTableView::paintEvent(event);
    paintPreviewBands();
}

void TevBaseGridView::paintPreviewBands()
{
    if (m_previewField.isEmpty() || !m_model)
        return;
    int row = rowAt(0);
    const QRect span = previewColumnsSpan();
    if (row < 0 || span.isNull())
        return;
    const GridTableViewStyleSheet* sheet = GridStyles();
    const GridStyle preview = sheet ? sheet->Preview : GridStyle();
    const QColor back = preview.Color.isValid() ? preview.Color : palette().color(QPalette::Base);
    // Without a text colour in the sheet the preview is drawn in the toolkit's blue text colour,
    // which sets it apart from the row's own cells.
    const QColor text = preview.TextColor.isValid() ? preview.TextColor : ui::tColor(ui::kBlueTextColor);
    const int grid = showGrid() ? 1 : 0;
    QPainter painter(viewport());
    painter.setFont(previewFont());
    const int rows = m_model->rowCount();
    const int bottom = viewport()->height();
    // Adds up the heights from the first visible row down. A hidden row has a height of 0, so it
    // moves nothing.
    for (int y = rowViewportPosition(row); row < rows && y < bottom; y += rowHeight(row), ++row) {
        const int band = PreviewHeight(row);
        if (isRowHidden(row) || band <= 0)
            continue;
        // The band sits at the bottom of its row, just above the grid line. A row at 100 with
        // height 79, a grid line and a band of 44 has its band from 100 + 79 - 1 - 44 = 134 to
        // 177, and the line at 178.
        const QRect bandRect(span.left(), y + rowHeight(row) - grid - band, span.width() - grid, band);
        painter.fillRect(bandRect, back);
        painter.setPen(text);
        painter.drawText(
            bandRect.adjusted(kPreviewLeftIndent, kPreviewPadding, -kPreviewRightIndent, -kPreviewPadding),
            kPreviewTextFlags, PreviewText(row));
    }
}

}  // namespace casedesk
