/*
 * Gives the layout's controls their fixed behaviour on top of Qt and the platform's editors,
 * mostly by setting properties and connecting signals in the constructors. Input refused by a
 * spin, date or time editor goes to ShowFailure, and a clicked link goes to OpenURL. Several plain
 * Qt controls are passed to ui::markEditor when built. The lookup label keeps no data of its own:
 * it reads the combo box's current row again at each change.
 */
#include "framework/gui/editors.h"

#include "framework/core/programfiles.h"
#include "framework/gui/applicationerrors.h"
#include "platform/ui/editorsupport.h"
#include "platform/ui/layoutcontrol.h"

#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace casedesk {

TevLabel::TevLabel(QWidget* parent) : QLabel(parent)
{
    // Qt's default would detect markup and render a text that looks like HTML as rich text.
    setTextFormat(Qt::PlainText);
}

void TevLabel::SetAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    updateGeometry();
}

// The item must not be null. Its values are copied now, so a later change to the item does not
// reach the label.
void TevLabel::SetRepositoryItem(const ui::LabelProperties* item)
{
    setAlignment(item->alignment);
    setWordWrap(item->wordWrap);
}

void TevLabel::SetTextColor(const QColor& color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, color);
    setPalette(pal);
}

void TevLabel::SetBackground(const QColor& color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color);
    setPalette(pal);
    // A child label otherwise leaves its background to the parent, and the Window colour would not
    // show.
    setAutoFillBackground(true);
}

TevLookupLabel::TevLookupLabel(QWidget* parent) : TevLabel(parent)
{
    SetAutoSize(false);
}

// Both signals lead to comboChanged, so a change of value or of text alone refreshes the label.
// Attaching or detaching does not itself refresh it: the present text stays until the next signal.
void TevLookupLabel::SetLookupComboBox(ui::LookupComboBox* combo)
{
    disconnect(m_connection);
    disconnect(m_textConnection);
    m_combo = combo;
    if (combo) {
        m_connection =
            connect(combo, &ui::LookupComboBox::editValueChanged, this, &TevLookupLabel::comboChanged);
        m_textConnection =
            connect(combo, &QComboBox::currentTextChanged, this, &TevLookupLabel::comboChanged);
    }
}

void TevLookupLabel::comboChanged()
{
    // Cleared first, so that each early return below leaves the label blank rather than showing
    // the former row's value.
    setText(QString());
    if (!m_combo || m_combo->currentText().isEmpty())
        return;
    const ui::LookupComboBoxProperties* p = m_combo->properties();
    const int row = m_combo->currentListRow();
    if (row < 0 || !p->list || xIndex < 0 || xIndex >= p->columns.size())
        return;
    setText(p->list->text(row, p->columns.at(xIndex).field));
}

TevTextEdit::TevTextEdit(QWidget* parent) : QLineEdit(parent)
{
    ui::markEditor(this);
}

void TevTextEdit::SetUpperCase(bool upper)
{
    if (m_upper == upper)
        return;
    m_upper = upper;
    if (upper) {
        // textEdited comes only from the user's typing, so the setText inside does not call the
        // handler again. The connection stays when upper case is switched off, hence the check of
        // m_upper.
        connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
            if (!m_upper)
                return;
            const QString capitals = text.toUpper();
            if (capitals != text) {
                // setText moves the cursor to the end; without restoring it, typing in the middle
                // of the text would jump there.
                const int cursor = cursorPosition();
                setText(capitals);
                setCursorPosition(cursor);
            }
        });
        setText(text().toUpper());
    }
}

TevMemoEdit::TevMemoEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    ui::markEditor(this);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves to the next control instead of entering a tab character.
    setTabChangesFocus(true);
}

void TevMemoEdit::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    ui::placeMemoCaretOnEntry(this, event);
}

TevSpinEdit::TevSpinEdit(QWidget* parent) : ui::SpinEdit(parent)
{
    connect(this, &ui::SpinEdit::inputRefused, this, &ShowFailure);
}

TevDateEdit::TevDateEdit(QWidget* parent) : ui::DateEdit(parent)
{
    connect(this, &ui::DateEdit::inputRefused, this, &ShowFailure);
}

TevTimeEdit::TevTimeEdit(QWidget* parent) : ui::TimeEdit(parent)
{
    connect(this, &ui::TimeEdit::inputRefused, this, &ShowFailure);
}

// Measures the lines unwrapped in the current font. With a document margin of 4, a frame of 1 and
// a line spacing of 16, three lines need 3 × 16 + 10 = 58 pixels in height.
QSize TevMemoEdit::TextExtent() const
{
    const QFontMetrics fm(font());
    int width = 0;
    int lines = 0;
    for (const QString& line : toPlainText().split(u'\n')) {
        width = std::max(width, fm.horizontalAdvance(line));
        ++lines;
    }
    const int margin = 2 * static_cast<int>(std::ceil(document()->documentMargin())) + 2 * frameWidth();
    // The cursor's width and rounding of the advances.
    return QSize(width + margin + 4, std::max(1, lines) * fm.lineSpacing() + margin);
}

QSize TevMemoEdit::sizeHint() const
{
    return {QPlainTextEdit::sizeHint().width(), ui::kMemoDefaultHeight};
}

void TevMemoEdit::FitText(const QSize& limit)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Room for the scroll bar beside the lines, should the memo be lower than its text: the
    // lines stay whole beside it.
    const QSize extent = TextExtent() + QSize(verticalScrollBar()->sizeHint().width(), 0);
    // Width and height are capped separately: an extent of 500 × 900 within 600 × 400 gives 500 ×
    // 400, and the text then scrolls. As a minimum size, it keeps a layout from squeezing the memo
    // below it.
    setMinimumSize(extent.boundedTo(limit));
}

void TevComboBox::LoadComboBox(const QStringList& items, bool allowClear)
{
    setFixedList(true);
    // Counts only the items passed in, not entries the box already held.
    setDropDownRows(static_cast<int>(items.size()));
    addItems(items);
    if (allowClear)
        setClearKey(Qt::Key_Backspace);
}

TevCheckListBox::TevCheckListBox(QWidget* parent) : QListWidget(parent)
{
    ui::markEditor(this);
}

QListWidgetItem* TevCheckListBox::AddItem(const QString& text, bool checked)
{
    // Given the list as parent, the item is appended to it and owned by it; the caller must not
    // delete the returned pointer while the list holds it.
    auto* item = new QListWidgetItem(text, this);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

bool TevCheckListBox::Checked(int index) const
{
    // item() gives null for an index out of range, which then reads as unchecked; SetChecked
    // ignores such an index.
    const QListWidgetItem* it = item(index);
    return it && it->checkState() == Qt::Checked;
}

void TevCheckListBox::SetChecked(int index, bool checked)
{
    if (QListWidgetItem* it = item(index))
        it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

TevListBox::TevListBox(QWidget* parent) : QListWidget(parent)
{
    ui::markEditor(this);
}

TevListView::TevListView(QWidget* parent) : QTreeWidget(parent)
{
    ui::markEditor(this);
    // Top-level rows get no expand arrows, so the tree looks like a flat list.
    setRootIsDecorated(false);
}

TevRadioButton::TevRadioButton(QWidget* parent) : QRadioButton(parent)
{
    ui::markEditor(this);
}

TevHyperLink::TevHyperLink(QWidget* parent) : ui::HyperLink(parent)
{
    connect(this, &ui::HyperLink::activated, this, [](const QString& text) { OpenURL(text.trimmed()); });
}

TevProgressBar::TevProgressBar(QWidget* parent) : QProgressBar(parent) {}

}  // namespace casedesk
