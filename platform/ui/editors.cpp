#include "platform/ui/editors.h"

#include "platform/ui/editorsupport.h"
#include "platform/ui/halftypedtext.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QStandardItemModel>
#include <QStyle>
#include <QStylePainter>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <QtMath>

#include <algorithm>
#include <climits>

namespace casedesk::ui {

QDate firstScaleDate()
{
    return QDate(1899, 12, 31);
}

QDate noDate()
{
    return QDate(1899, 12, 30);
}

// ---------------------------------------------------------------------------------------------
// ComboBox

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent)
{
    markEditor(this);
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(8);
    connect(this, &QComboBox::activated, this, &ComboBox::userChanged);
    connect(this, &QComboBox::editTextChanged, this, [this] {
        // Typing in an editable box (the program's own changes come while it lacks the focus).
        if (isEditable() && lineEdit() && lineEdit()->hasFocus())
            emit userChanged();
    });
}

void ComboBox::setFixedList(bool fixed)
{
    if (fixed == !isEditable())
        return;
    const QString text = valueText();
    if (fixed) {
        // The box's line editor goes at once: left to be deleted later, it would take the focus
        // with it as it goes (from a grid cell's editor the view has just given the focus).
        QLineEdit* typed = lineEdit();
        setEditable(false);
        delete typed;
    } else {
        setEditable(true);
        setInsertPolicy(QComboBox::NoInsert);
    }
    setValueText(text);
}

void ComboBox::setRepositoryItem(ComboBoxProperties* item)
{
    if (m_item)
        disconnect(m_item, nullptr, this, nullptr);
    m_item = item;
    if (item)
        connect(item, &RepositoryItem::changed, this, &ComboBox::applyRepositoryItem);
    applyRepositoryItem();
}

void ComboBox::applyRepositoryItem()
{
    if (!m_item)
        return;
    const QString text = valueText();
    clear();
    addItems(m_item->items);
    setFixedList(m_item->fixedList);
    setDropDownRows(m_item->dropDownRows);
    m_clearKey = m_item->clearKey;
    setValueText(text);
}

QString ComboBox::valueText() const
{
    if (isEditable())
        return currentText();
    return currentIndex() < 0 ? QString() : itemText(currentIndex());
}

void ComboBox::setValueText(const QString& text)
{
    const int at = findText(text, Qt::MatchExactly);
    if (isEditable()) {
        if (at >= 0)
            setCurrentIndex(at);
        setEditText(text);
    } else {
        setCurrentIndex(at);
    }
}

void ComboBox::keyPressEvent(QKeyEvent* event)
{
    if (m_clearKey != 0 && event->key() == m_clearKey && event->modifiers() == Qt::NoModifier) {
        setCurrentIndex(-1);
        if (isEditable())
            setEditText(QString());
        emit cleared();
        emit userChanged();
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

// ---------------------------------------------------------------------------------------------
// ImageComboBox

ImageComboBox::ImageComboBox(QWidget* parent) : QComboBox(parent), m_own(new ImageComboBoxProperties(this))
{
    markEditor(this);
    setEditable(false);
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading)
            emit editValueChanged();
    });
    connect(this, &QComboBox::activated, this, &ImageComboBox::userChanged);
    connect(m_own, &RepositoryItem::changed, this, [this] {  // the box's own entries, when it shows them
        if (!m_item)
            reload();
    });
}

void ImageComboBox::setRepositoryItem(ImageComboBoxProperties* item)
{
    if (m_item)
        disconnect(m_item, nullptr, this, nullptr);
    m_item = item;
    if (item)
        connect(item, &RepositoryItem::changed, this, &ImageComboBox::reload);
    reload();
}

void ImageComboBox::reload()
{
    const QVariant value = editValue();
    m_loading = true;
    clear();
    const ImageComboBoxProperties* p = properties();
    for (const auto& item : p->items) {
        QIcon icon;
        if (item.imageIndex >= 0 && item.imageIndex < p->images.size())
            icon = QIcon(p->images.at(item.imageIndex));
        addItem(icon, item.description, item.value);
    }
    setMaxVisibleItems(std::max(1, p->dropDownRows));
    m_loading = false;
    setEditValue(value);
}

QVariant ImageComboBox::editValue() const
{
    return currentIndex() < 0 ? QVariant() : itemData(currentIndex());
}

void ImageComboBox::setEditValue(const QVariant& value)
{
    setCurrentIndex(properties()->indexOf(value));
}

void ImageComboBox::keyPressEvent(QKeyEvent* event)
{
    if (clearKey() != 0 && event->key() == clearKey()) {
        setCurrentIndex(-1);
        emit userChanged();
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

// ---------------------------------------------------------------------------------------------
// CheckComboBox

CheckComboBox::CheckComboBox(QWidget* parent)
    : QComboBox(parent), m_own(new CheckComboBoxProperties(this)), m_model(new QStandardItemModel(this))
{
    markEditor(this);
    setEditable(false);
    setModel(m_model);
    view()->viewport()->installEventFilter(this);
    // The entries' check states are the ticks, however they change: a click, Space in the open
    // list, or the program.
    connect(m_model, &QStandardItemModel::itemChanged, this, &CheckComboBox::takeTick);
}

void CheckComboBox::setRepositoryItem(CheckComboBoxProperties* item)
{
    if (m_item)
        disconnect(m_item, nullptr, this, nullptr);
    m_item = item;
    if (item)
        connect(item, &RepositoryItem::changed, this, &CheckComboBox::reload);
    reload();
}

void CheckComboBox::reload()
{
    const CheckComboBoxProperties* p = properties();
    const QScopedValueRollback quiet(m_ticking, Ticking::Loading);
    m_model->clear();
    QList<bool> checked(p->items.size(), false);
    for (int i = 0; i < p->items.size(); ++i) {
        auto* row = new QStandardItem(p->items.at(i).description);
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        if (i < m_checked.size())
            checked[i] = m_checked.at(i);
        row->setCheckState(checked[i] ? Qt::Checked : Qt::Unchecked);
        m_model->appendRow(row);
    }
    m_checked = checked;
    setMaxVisibleItems(std::max(1, p->dropDownRows));
    updateGeometry();  // the widest text is of these entries
    update();
    emit entriesChanged();
}

void CheckComboBox::tick(int index, bool checked)
{
    if (QStandardItem* row = m_model->item(index))
        row->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void CheckComboBox::takeTick(QStandardItem* row)
{
    const int index = row->row();
    const bool checked = row->checkState() == Qt::Checked;
    if (index < 0 || index >= m_checked.size() || m_checked.at(index) == checked)
        return;
    m_checked[index] = checked;
    update();
    if (m_ticking == Ticking::Loading)
        return;
    emit editValueChanged();
    if (m_ticking == Ticking::ByUser)
        emit userChanged();
}

void CheckComboBox::setChecked(int index, bool checked)
{
    const QScopedValueRollback byProgram(m_ticking, Ticking::ByProgram);
    tick(index, checked);
}

bool CheckComboBox::isChecked(int index) const
{
    return index >= 0 && index < m_checked.size() && m_checked.at(index);
}

QVariant CheckComboBox::editValue() const
{
    return properties()->editValueOf(m_checked);
}

void CheckComboBox::setEditValue(const QVariant& value)
{
    const QList<bool> wanted = properties()->checkedOf(value);
    const QList<bool> before = m_checked;
    {
        const QScopedValueRollback quiet(m_ticking, Ticking::Loading);
        for (int i = 0; i < wanted.size() && i < m_checked.size(); ++i)
            tick(i, wanted.at(i));
    }
    if (m_checked != before)
        emit editValueChanged();
}

QString CheckComboBox::displayText() const
{
    return properties()->displayTextOf(m_checked);
}

QSize CheckComboBox::fitWidestText(QSize hint) const
{
    // Measured as the box measures its longest entry, but for the text of all its entries
    // ticked, at the text's full advance (the label is drawn so).
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QFontMetricsF metrics(font());
    const QSize text(qCeil(metrics.horizontalAdvance(properties()->widestText())),
                     std::max(qCeil(metrics.height()), 14) + 2);
    const QSize whole = style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, this);
    return {std::max(hint.width(), whole.width()), hint.height()};
}

QSize CheckComboBox::sizeHint() const
{
    return fitWidestText(QComboBox::sizeHint());
}

QSize CheckComboBox::minimumSizeHint() const
{
    return fitWidestText(QComboBox::minimumSizeHint());
}

void CheckComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText = displayText();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

bool CheckComboBox::eventFilter(QObject* watched, QEvent* event)
{
    // A click turns the entry under it over and the list stays open; the release is the
    // combo's alone, so the list's own handling never turns it a second time.
    if (watched == view()->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex index = view()->indexAt(mouse->position().toPoint());
        if (index.isValid() && mouse->button() == Qt::LeftButton)
            tick(index.row(), !isChecked(index.row()));
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// LookupComboBox

LookupComboBox::LookupComboBox(QWidget* parent)
    : QComboBox(parent), m_own(new LookupComboBoxProperties(this)), m_model(new QStandardItemModel(this))
{
    markEditor(this);
    setEditable(false);
    auto* tree = new QTreeView(this);
    tree->setRootIsDecorated(false);
    tree->setItemsExpandable(false);
    tree->setUniformRowHeights(true);
    tree->setAllColumnsShowFocus(true);
    tree->header()->hide();
    setView(tree);
    setModel(m_model);
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading)
            emit editValueChanged();
    });
    connect(this, &QComboBox::activated, this, &LookupComboBox::userChanged);
}

void LookupComboBox::setRepositoryItem(LookupComboBoxProperties* item)
{
    if (m_item) {
        disconnect(m_item, nullptr, this, nullptr);
        if (m_item->list)
            disconnect(m_item->list, nullptr, this, nullptr);
    }
    m_item = item;
    if (item) {
        connect(item, &RepositoryItem::changed, this, &LookupComboBox::reload);
        if (item->list)
            connect(item->list, &LookupList::changed, this, &LookupComboBox::reload);
    }
    reload();
}

void LookupComboBox::reload()
{
    const QVariant key = editValue();
    m_loading = true;
    m_model->clear();
    const LookupComboBoxProperties* p = properties();
    const LookupList* list = p->list;
    auto* tree = qobject_cast<QTreeView*>(view());
    if (list) {
        QStringList headers;
        for (const auto& c : p->columns)
            headers.append(list->displayLabel(c.field));
        m_model->setHorizontalHeaderLabels(headers);
        for (int row = 0; row < list->rowCount(); ++row) {
            QList<QStandardItem*> cells;
            for (const auto& c : p->columns)
                cells.append(new QStandardItem(list->text(row, c.field)));
            if (cells.isEmpty())
                cells.append(new QStandardItem(list->text(row, p->keyField)));
            cells.first()->setData(list->value(row, p->keyField), Qt::UserRole);
            m_model->appendRow(cells);
        }
    }
    if (tree) {
        tree->header()->setVisible(p->showHeader);
        const QFontMetrics fm(font());
        for (int i = 0; i < p->columns.size(); ++i) {
            int width = p->columns.at(i).width;
            if (width <= 0 && list)
                width = list->displayWidth(p->columns.at(i).field) * 8;
            tree->setColumnWidth(i, std::max(width, 20));
        }
    }
    setModelColumn(std::clamp(p->listFieldIndex, 0, std::max(0, static_cast<int>(p->columns.size()) - 1)));
    setEditable(!p->fixedList);
    setMaxVisibleItems(std::max(1, p->dropDownRows));
    if (p->dropDownWidth > 0)
        view()->setMinimumWidth(p->dropDownWidth);
    m_loading = false;
    setEditValue(key);
}

QVariant LookupComboBox::editValue() const
{
    const int row = currentIndex();
    if (row < 0)
        return {};
    return m_model->item(row, 0) ? m_model->item(row, 0)->data(Qt::UserRole) : QVariant();
}

void LookupComboBox::setEditValue(const QVariant& key)
{
    const LookupComboBoxProperties* p = properties();
    setCurrentIndex(p->list ? p->list->locate(p->keyField, key) : -1);
}

int LookupComboBox::currentListRow() const
{
    const LookupComboBoxProperties* p = properties();
    if (!p->list)
        return -1;
    const QString text = currentText();
    if (text.isEmpty())
        return -1;
    // The text is taken as the key value and looked up in the list.
    int row = p->list->locate(p->keyField, text);
    if (row < 0)
        row = currentIndex();
    return row;
}

void LookupComboBox::keyPressEvent(QKeyEvent* event)
{
    const int clear = properties()->clearKey;
    if (clear != 0 && event->key() == clear) {
        setCurrentIndex(-1);
        emit userChanged();
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

// ---------------------------------------------------------------------------------------------
// CheckBox

CheckBox::CheckBox(QWidget* parent) : QCheckBox(parent), m_own(new CheckBoxProperties(this))
{
    markEditor(this);
    setTristate(false);
    showState();
}

void CheckBox::setRepositoryItem(CheckBoxProperties* item)
{
    if (m_item)
        disconnect(m_item, nullptr, this, nullptr);
    m_item = item;
    if (item)
        connect(item, &RepositoryItem::changed, this, &CheckBox::showState);
    showState();
}

QVariant CheckBox::editValue() const
{
    if (m_null)
        return {};
    return m_checked ? properties()->valueChecked : properties()->valueUnchecked;
}

void CheckBox::setEditValue(const QVariant& value)
{
    const CheckBoxProperties* p = properties();
    const bool wasNull = m_null;
    const bool wasChecked = m_checked;
    if (value.isNull() || !value.isValid()) {
        m_null = true;
        m_checked = false;
    } else {
        m_null = false;
        m_checked = value == p->valueChecked || value.toString() == p->valueChecked.toString();
    }
    showState();
    if (wasNull != m_null || wasChecked != m_checked)
        emit editValueChanged();
}

void CheckBox::showState()
{
    const bool nullGrey = m_null && !properties()->nullShownUnchecked;
    setTristate(nullGrey);
    setCheckState(nullGrey ? Qt::PartiallyChecked : (m_checked ? Qt::Checked : Qt::Unchecked));
}

void CheckBox::nextCheckState()
{
    m_null = false;
    m_checked = !m_checked;
    showState();
    emit editValueChanged();
    emit userChanged();
}

void CheckBox::checkStateSet()
{
    QCheckBox::checkStateSet();
    const bool wasNull = m_null;
    const bool wasChecked = m_checked;
    m_null = false;
    m_checked = isChecked();
    showState();
    if (wasNull != m_null || wasChecked != m_checked)
        emit editValueChanged();
}

void CheckBox::keyPressEvent(QKeyEvent* event)
{
    const int clear = properties()->clearKey;
    if (clear != 0 && event->key() == clear) {
        setEditValue(QVariant());
        emit userChanged();
        event->accept();
        return;
    }
    QCheckBox::keyPressEvent(event);
}

// ---------------------------------------------------------------------------------------------
// Typed values

namespace {

constexpr int kEndButtonWidth = 20;

// A button at the right end of a line editor, inside its frame.
void placeEndButton(QLineEdit* edit, QToolButton* button)
{
    button->setGeometry(edit->width() - kEndButtonWidth, 1, kEndButtonWidth - 1, edit->height() - 2);
}

text::TimeParts timeParts(TimeFormat format)
{
    switch (format) {
        case TimeFormat::HourMinSec:
            return text::TimeParts::HourMinuteSecond;
        case TimeFormat::HourMin:
            return text::TimeParts::HourMinute;
        case TimeFormat::Hour:
            return text::TimeParts::Hour;
    }
    return text::TimeParts::HourMinuteSecond;
}

}  // namespace

QValidator::State validatorState(text::TypedState state)
{
    switch (state) {
        case text::TypedState::Empty:
        case text::TypedState::Complete:
            return QValidator::Acceptable;
        case text::TypedState::Partial:
            return QValidator::Intermediate;
        case text::TypedState::Wrong:
            return QValidator::Invalid;
    }
    return QValidator::Invalid;
}

QValidator::State NumberValidator::validate(QString& input, int&) const
{
    return validatorState(text::readTypedNumber(input, m_form).state);
}

QValidator::State DateTimeValidator::validate(QString& input, int&) const
{
    return validatorState(text::readTypedDateTime(input, m_form).state);
}

// ---------------------------------------------------------------------------------------------
// DateTimeTextEdit

DateTimeTextEdit::DateTimeTextEdit(const text::DateTimeForm& form, QWidget* parent)
    : QLineEdit(parent), m_form(form)
{
    markEditor(this);
    setValidator(new DateTimeValidator(m_form, this));
    connect(this, &QLineEdit::textChanged, this, &DateTimeTextEdit::readText);
}

void DateTimeTextEdit::setForm(const text::DateTimeForm& form)
{
    m_form = form;
    static_cast<DateTimeValidator*>(const_cast<QValidator*>(validator()))->setForm(form);
    setDateTime(m_value);  // the value in the new range, shown the new way
}

void DateTimeTextEdit::setDateTime(const QDateTime& value)
{
    QDateTime v = value;
    if (!v.isValid() || (m_form.date && v.date() <= noDate())) {
        v = QDateTime();
    } else if (m_form.date) {
        v.setDate(std::clamp(v.date(), m_form.first, m_form.last));
    } else {
        v = QDateTime(noDate(), v.time());  // a time alone: on the day that stands for no date
    }
    take(v);
    showValue();
}

QString DateTimeTextEdit::refusal() const
{
    if (text::readTypedDateTime(text(), m_form).state != text::TypedState::Partial)
        return QString();
    return text::dateTimeRefusal(text(), m_form);
}

void DateTimeTextEdit::readText()
{
    if (m_showing)
        return;
    // The value follows the text; while the text is no value, the value shown before it counts.
    const text::TypedDateTime typed = text::readTypedDateTime(text(), m_form);
    if (typed.state == text::TypedState::Empty)
        take(QDateTime());
    else if (typed.state == text::TypedState::Complete)
        take(typed.value);
    else
        take(m_shown);
}

void DateTimeTextEdit::take(const QDateTime& value)
{
    if (value == m_value && value.isValid() == m_value.isValid())
        return;
    m_value = value;
    emit valueChanged();
}

void DateTimeTextEdit::showValue()
{
    m_shown = m_value;
    const QString shown = text::dateTimeText(m_value, m_form);
    if (shown == text())
        return;
    m_showing = true;
    setText(shown);
    m_showing = false;
}

void DateTimeTextEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (!focusLeavesEditor(event) || isReadOnly())
        return;
    const QString message = refusal();
    if (message.isEmpty())
        showValue();  // "2026/1/5" shows as 2026/01/05
    else if (m_nullOnInvalid)
        setNull();
    else
        keepHalfTypedText(this, event, message, [this](const QString& why) { emit inputRefused(why); });
}

// ---------------------------------------------------------------------------------------------
// DateEdit

DateEdit::DateEdit(QWidget* parent)
    : DateTimeTextEdit(text::DateTimeForm{true, text::TimeParts::None, firstScaleDate(), QDate(9999, 12, 31)},
                       parent),
      m_button(new QToolButton(this))
{
    m_button->setArrowType(Qt::DownArrow);
    m_button->setCursor(Qt::ArrowCursor);
    m_button->setFocusPolicy(Qt::NoFocus);
    connect(m_button, &QToolButton::clicked, this, &DateEdit::showCalendar);
    setTextMargins(0, 0, kEndButtonWidth, 0);
}

void DateEdit::setValue(const QDate& d)
{
    if (!d.isValid()) {
        setNull();
        return;
    }
    // A date editor keeps the time of day it holds; a new value starts at midnight.
    setDateTime(QDateTime(d, showsTime() && !isNull() ? time() : QTime(0, 0)));
}

void DateEdit::setRange(const QDate& first, const QDate& last)
{
    text::DateTimeForm f = form();
    f.first = first;
    f.last = std::max(first, last);
    setForm(f);
}

void DateEdit::setShowTime(bool show, TimeFormat format)
{
    text::DateTimeForm f = form();
    f.time = show ? timeParts(format) : text::TimeParts::None;
    setForm(f);
}

void DateEdit::setRepositoryItem(DateEditProperties* item)
{
    if (m_item)
        disconnect(m_item, nullptr, this, nullptr);
    m_item = item;
    if (item)
        connect(item, &RepositoryItem::changed, this, &DateEdit::applyRepositoryItem);
    applyRepositoryItem();
}

void DateEdit::applyRepositoryItem()
{
    if (!m_item)
        return;
    setReadOnly(m_item->readOnly);
    setNullOnInvalid(m_item->nullOnInvalid);
}

QCalendarWidget* DateEdit::calendarWidget()
{
    if (!m_calendar) {
        m_popup = new QFrame(this, Qt::Popup);
        m_popup->setFrameShape(QFrame::StyledPanel);
        auto* layout = new QVBoxLayout(m_popup);
        layout->setContentsMargins(1, 1, 1, 1);
        m_calendar = new QCalendarWidget(m_popup);
        m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        layout->addWidget(m_calendar);
        // A day is chosen with a click or with Enter; Escape closes the calendar.
        connect(m_calendar, &QCalendarWidget::clicked, this, &DateEdit::choose);
        connect(m_calendar, &QCalendarWidget::activated, this, &DateEdit::choose);
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), m_popup);
        connect(escape, &QShortcut::activated, m_popup, &QWidget::hide);
    }
    return m_calendar;
}

void DateEdit::showCalendar()
{
    if (isReadOnly() || !isEnabled())
        return;
    QCalendarWidget* calendar = calendarWidget();
    calendar->setDateRange(minimumDate(), maximumDate());
    // An empty editor opens on today's month, not at the start of the scale.
    const QDate shown = isNull() ? QDate::currentDate() : value();
    calendar->setSelectedDate(shown);
    calendar->setCurrentPage(shown.year(), shown.month());
    m_popup->adjustSize();
    m_popup->move(mapToGlobal(QPoint(0, height())));
    m_popup->show();
    calendar->setFocus(Qt::PopupFocusReason);
}

void DateEdit::choose(const QDate& day)
{
    if (m_popup)
        m_popup->hide();
    setFocus(Qt::PopupFocusReason);
    setValue(day);
    emit valueChosen();
}

void DateEdit::keyPressEvent(QKeyEvent* event)
{
    const bool dropDown =
        event->key() == Qt::Key_F4 || (event->key() == Qt::Key_Down && event->modifiers() == Qt::AltModifier);
    if (dropDown) {
        showCalendar();
        event->accept();
        return;
    }
    DateTimeTextEdit::keyPressEvent(event);
}

void DateEdit::resizeEvent(QResizeEvent* event)
{
    DateTimeTextEdit::resizeEvent(event);
    placeEndButton(this, m_button);
}

QSize DateEdit::sizeHint() const
{
    const QSize s = DateTimeTextEdit::sizeHint();
    return QSize(s.width() + kEndButtonWidth, s.height());
}

// ---------------------------------------------------------------------------------------------
// TimeEdit

TimeEdit::TimeEdit(QWidget* parent)
    : DateTimeTextEdit(text::DateTimeForm{false, timeParts(TimeFormat::HourMinSec)}, parent)
{
}

void TimeEdit::setFormat(Format format)
{
    m_format = format;
    text::DateTimeForm f = form();
    f.time = timeParts(format);
    setForm(f);
}

void TimeEdit::setTime(const QTime& time)
{
    setDateTime(time.isValid() ? QDateTime(noDate(), time) : QDateTime());
}

// ---------------------------------------------------------------------------------------------
// SpinEdit

SpinEdit::SpinEdit(QWidget* parent) : QAbstractSpinBox(parent), m_form(text::wholeNumbers())
{
    markEditor(this);
    connect(lineEdit(), &QLineEdit::textChanged, this, &SpinEdit::readText);
}

void SpinEdit::setRepositoryItem(SpinEditProperties* item)
{
    if (m_item)
        disconnect(m_item, nullptr, this, nullptr);
    m_item = item;
    if (item)
        connect(item, &RepositoryItem::changed, this, [this] {
            if (m_item)
                setValueType(m_item->valueType);
        });
    if (item)
        setValueType(item->valueType);
}

void SpinEdit::setValueType(ValueType type)
{
    setNumberForm(type == ValueType::Float ? text::decimalNumbers() : text::wholeNumbers());
}

void SpinEdit::setNumberForm(const text::NumberForm& form)
{
    m_form = form;
    if (m_value)
        take(std::clamp(*m_value, m_form.minimum, m_form.maximum));
    showValue();
}

void SpinEdit::setRange(double minimum, double maximum)
{
    text::NumberForm f = m_form;
    f.minimum = minimum;
    f.maximum = std::max(minimum, maximum);
    setNumberForm(f);
}

qint64 SpinEdit::value() const
{
    return m_value ? static_cast<qint64>(std::llround(*m_value)) : 0;
}

void SpinEdit::setValue(double value)
{
    take(std::clamp(value, m_form.minimum, m_form.maximum));
    showValue();
}

QVariant SpinEdit::editValue() const
{
    if (!m_value)
        return {};
    if (valueType() == ValueType::Integer)
        return QVariant(static_cast<int>(value()));
    return QVariant(*m_value);
}

void SpinEdit::setEditValue(const QVariant& v)
{
    bool ok = false;
    const double d = v.isValid() && !v.isNull() ? v.toString().toDouble(&ok) : 0;
    if (ok)
        setValue(d);
    else
        setNull();
}

QString SpinEdit::refusal() const
{
    const QString typed = lineEdit()->text();
    if (text::readTypedNumber(typed, m_form).state != text::TypedState::Partial)
        return QString();
    return text::numberRefusal(typed, m_form);
}

QValidator::State SpinEdit::validate(QString& input, int&) const
{
    return validatorState(text::readTypedNumber(input, m_form).state);
}

void SpinEdit::stepBy(int steps)
{
    const double from = m_value.value_or(std::clamp(0.0, m_form.minimum, m_form.maximum));
    setValue(from + steps);
    selectAll();
}

QSize SpinEdit::sizeHint() const
{
    // The kit's hint measures texts of its own value types; this editor's are numbers.
    QSize hint = QAbstractSpinBox::sizeHint();
    const QFontMetrics fm(font());
    const int longest = std::max(fm.horizontalAdvance(text::numberText(m_form.minimum, m_form)),
                                 fm.horizontalAdvance(text::numberText(m_form.maximum, m_form)));
    hint.rwidth() += longest;
    return hint;
}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const
{
    if (isReadOnly())
        return StepNone;
    StepEnabled enabled = StepNone;
    if (!m_value || *m_value < m_form.maximum)
        enabled |= StepUpEnabled;
    if (!m_value || *m_value > m_form.minimum)
        enabled |= StepDownEnabled;
    return enabled;
}

void SpinEdit::readText()
{
    if (m_showing)
        return;
    // The value follows the text; while the text is no number, the value shown before it counts.
    const text::TypedNumber typed = text::readTypedNumber(lineEdit()->text(), m_form);
    if (typed.state == text::TypedState::Empty)
        take(std::nullopt);
    else if (typed.state == text::TypedState::Complete)
        take(typed.value);
    else
        take(m_shown);
}

void SpinEdit::take(std::optional<double> value)
{
    if (value == m_value)
        return;
    m_value = value;
    emit valueChanged();
    update();
}

void SpinEdit::showValue()
{
    m_shown = m_value;
    const QString shown = m_value ? text::numberText(*m_value, m_form) : QString();
    if (shown == lineEdit()->text())
        return;
    m_showing = true;
    lineEdit()->setText(shown);
    m_showing = false;
}

void SpinEdit::focusOutEvent(QFocusEvent* event)
{
    QAbstractSpinBox::focusOutEvent(event);
    if (!focusLeavesEditor(event) || isReadOnly())
        return;
    const QString message = refusal();
    if (message.isEmpty())
        showValue();  // "0012" shows as 12
    else
        keepHalfTypedText(this, event, message, [this](const QString& why) { emit inputRefused(why); });
}

// ---------------------------------------------------------------------------------------------
// ButtonEdit

ButtonEdit::ButtonEdit(QWidget* parent) : QLineEdit(parent), m_button(new QToolButton(this))
{
    markEditor(this);
    m_button->setText(QStringLiteral("…"));
    m_button->setCursor(Qt::ArrowCursor);
    m_button->setFocusPolicy(Qt::NoFocus);
    connect(m_button, &QToolButton::clicked, this, [this] { emit buttonClicked(0); });
    setTextMargins(0, 0, kEndButtonWidth, 0);
}

QSize ButtonEdit::sizeHint() const
{
    QSize s = QLineEdit::sizeHint();
    return QSize(s.width() + kEndButtonWidth, s.height());
}

void ButtonEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    placeEndButton(this, m_button);
}

bool ButtonEdit::isButtonKey(const QKeyEvent& event)
{
    return (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) &&
           (event.modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

void ButtonEdit::keyPressEvent(QKeyEvent* event)
{
    if (isButtonKey(*event) && m_button->isEnabled() && m_button->isVisible()) {
        event->accept();
        m_button->click();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// ---------------------------------------------------------------------------------------------
// HyperLink

HyperLink::HyperLink(QWidget* parent) : QLabel(parent)
{
    markEditor(this);
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, pal.color(QPalette::Link));
    setPalette(pal);
}

void HyperLink::setBackground(const QColor& color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color);
    setPalette(pal);
}

void HyperLink::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit activated(text());
}

// ---------------------------------------------------------------------------------------------
// ImageView

ImageView::ImageView(QWidget* parent) : QLabel(parent)
{
    markEditor(this);
    setAlignment(Qt::AlignCenter);
    setMinimumSize(16, 16);
    setFrameShape(QFrame::StyledPanel);
}

void ImageView::setImage(const QImage& image)
{
    m_image = image;
    rescale();
}

void ImageView::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    rescale();
}

void ImageView::rescale()
{
    if (m_image.isNull()) {
        setPixmap(QPixmap());
        return;
    }
    const QSize room = contentsRect().size();
    QImage shown = m_image;
    if (m_image.width() > room.width() || m_image.height() > room.height())
        shown = m_image.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    setPixmap(QPixmap::fromImage(shown));
}

// ---------------------------------------------------------------------------------------------
// RadioGroup

RadioGroup::RadioGroup(QWidget* parent) : QGroupBox(parent), m_buttons(new QButtonGroup(this))
{
    markEditor(this);
    new QGridLayout(this);
    connect(m_buttons, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            emit itemIndexChanged(id);
    });
}

void RadioGroup::setItems(const QStringList& items)
{
    m_items = items;
    rebuild();
}

void RadioGroup::setColumns(int columns)
{
    m_columns = std::max(1, columns);
    rebuild();
}

void RadioGroup::rebuild()
{
    const int chosen = itemIndex();
    for (QAbstractButton* b : m_buttons->buttons()) {
        m_buttons->removeButton(b);
        delete b;
    }
    auto* grid = static_cast<QGridLayout*>(layout());
    const int rows = (static_cast<int>(m_items.size()) + m_columns - 1) / m_columns;
    for (int i = 0; i < m_items.size(); ++i) {
        auto* b = new QRadioButton(m_items.at(i), this);
        m_buttons->addButton(b, i);
        grid->addWidget(b, rows > 0 ? i % rows : 0, rows > 0 ? i / rows : 0);
    }
    setItemIndex(chosen);
}

int RadioGroup::itemIndex() const
{
    return m_buttons->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    if (QAbstractButton* b = m_buttons->button(index)) {
        b->setChecked(true);
    } else if (QAbstractButton* current = m_buttons->checkedButton()) {
        m_buttons->setExclusive(false);
        current->setChecked(false);
        m_buttons->setExclusive(true);
        emit itemIndexChanged(-1);
    }
}

}  // namespace casedesk::ui
