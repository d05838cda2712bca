#include "platform/ui/editors.h"

#include "platform/ui/editorsupport.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QStylePainter>
#include <QToolButton>
#include <QTreeView>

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
    setEditable(!fixed);
    if (!fixed)
        setInsertPolicy(QComboBox::NoInsert);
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
    m_model->clear();
    QList<bool> checked(p->items.size(), false);
    for (int i = 0; i < p->items.size(); ++i) {
        auto* row = new QStandardItem(p->items.at(i).description);
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        if (i < m_checked.size())
            checked[i] = m_checked.at(i);
        row->setData(checked[i] ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
        m_model->appendRow(row);
    }
    m_checked = checked;
    setMaxVisibleItems(std::max(1, p->dropDownRows));
    update();
}

void CheckComboBox::setChecked(int index, bool checked)
{
    if (index < 0 || index >= m_checked.size() || m_checked.at(index) == checked)
        return;
    m_checked[index] = checked;
    if (QStandardItem* row = m_model->item(index))
        row->setData(checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    update();
    emit editValueChanged();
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
    bool changed = false;
    for (int i = 0; i < wanted.size() && i < m_checked.size(); ++i) {
        if (m_checked.at(i) != wanted.at(i)) {
            m_checked[i] = wanted.at(i);
            if (QStandardItem* row = m_model->item(i))
                row->setData(wanted.at(i) ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
            changed = true;
        }
    }
    update();
    if (changed)
        emit editValueChanged();
}

QString CheckComboBox::displayText() const
{
    return properties()->displayTextOf(m_checked);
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
    if (watched == view()->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex index = view()->indexAt(mouse->position().toPoint());
        if (index.isValid()) {
            setChecked(index.row(), !isChecked(index.row()));
            emit userChanged();
            m_keepOpen = true;
        }
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}

void CheckComboBox::hidePopup()
{
    if (m_keepOpen) {
        m_keepOpen = false;
        return;
    }
    QComboBox::hidePopup();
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
// DateEdit

DateEdit::DateEdit(QWidget* parent) : QDateEdit(parent)
{
    markEditor(this);
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    setSpecialValueText(QStringLiteral(" "));
    setDateRange(noDate(), QDate(9999, 12, 31));
    setNull();
}

void DateEdit::setValue(const QDate& d)
{
    if (!d.isValid() || d <= noDate())
        setNull();
    else
        setDate(d);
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
    if (m_item)
        setReadOnly(m_item->readOnly);
}

void DateEdit::focusOutEvent(QFocusEvent* event)
{
    if (m_item && m_item->nullOnInvalid && !isReadOnly() && !hasAcceptableInput())
        setNull();
    QDateEdit::focusOutEvent(event);
}

void DateEdit::setRange(const QDate& first, const QDate& last)
{
    // The day before the first one is kept as the empty value.
    setDateRange(first.addDays(-1), last);
}

void DateEdit::setShowTime(bool show, const QString& timeFormat)
{
    setDisplayFormat(show ? QStringLiteral("yyyy/MM/dd ") + timeFormat : QStringLiteral("yyyy/MM/dd"));
}

void DateEdit::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) && !isReadOnly() &&
        (lineEdit()->selectedText() == lineEdit()->text() || isNull())) {
        setDate(minimumDate());
        event->accept();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

void DateEdit::mousePressEvent(QMouseEvent* event)
{
    const bool wasNull = isNull();
    QDateEdit::mousePressEvent(event);
    // The calendar of an empty editor opens on today's month, not at the start of the scale.
    if (wasNull && calendarWidget())
        calendarWidget()->setCurrentPage(QDate::currentDate().year(), QDate::currentDate().month());
}

// ---------------------------------------------------------------------------------------------
// TimeEdit

TimeEdit::TimeEdit(QWidget* parent) : QTimeEdit(parent)
{
    markEditor(this);
    setFormat(Format::HourMinSec);
}

void TimeEdit::setFormat(Format format)
{
    m_format = format;
    switch (format) {
        case Format::HourMinSec:
            setDisplayFormat(QStringLiteral("HH:mm:ss"));
            break;
        case Format::HourMin:
            setDisplayFormat(QStringLiteral("HH:mm"));
            break;
        case Format::Hour:
            setDisplayFormat(QStringLiteral("HH"));
            break;
    }
}

// ---------------------------------------------------------------------------------------------
// SpinEdit

SpinEdit::SpinEdit(QWidget* parent) : QSpinBox(parent)
{
    markEditor(this);
    setRange(INT_MIN, INT_MAX);
    setSpecialValueText(QStringLiteral(" "));
    setValue(0);
}

QVariant SpinEdit::editValue() const
{
    return isNull() ? QVariant() : QVariant(value());
}

void SpinEdit::setEditValue(const QVariant& v)
{
    bool ok = false;
    const int i = v.toInt(&ok);
    if (v.isNull() || !ok)
        setNull();
    else
        setValue(i);
}

void SpinEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete && !isReadOnly() && lineEdit()->selectedText() == lineEdit()->text()) {
        setNull();
        event->accept();
        return;
    }
    QSpinBox::keyPressEvent(event);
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
    setTextMargins(0, 0, 20, 0);
}

QSize ButtonEdit::sizeHint() const
{
    QSize s = QLineEdit::sizeHint();
    return QSize(s.width() + 20, s.height());
}

void ButtonEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    m_button->setGeometry(width() - 20, 1, 19, height() - 2);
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
