#pragma once
// The editors of the kit on Qt Widgets: combo boxes with a shared list, an image combo, a check
// combo, a lookup combo, a check box that can hold a null, date, time and number editors that
// can be empty and take what is typed, an edit box with a button, a hyperlink, a picture and a
// radio group. Each marks
// itself as an editor (see editorsupport.h).

#include "platform/text/typedinput.h"
#include "platform/ui/repositoryitems.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QValidator>

#include <optional>

class QButtonGroup;
class QCalendarWidget;
class QFrame;
class QStandardItem;
class QStandardItemModel;
class QToolButton;

namespace casedesk::ui {

// The first day of the date scale (day 1) and the day that stands for "no date" (day 0).
QDate firstScaleDate();
QDate noDate();

class ComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ComboBox(QWidget* parent = nullptr);

    // Takes the list, style, rows and clear key of the item (and again whenever it changes).
    void setRepositoryItem(ComboBoxProperties* item);
    ComboBoxProperties* repositoryItem() const { return m_item; }

    bool fixedList() const { return !isEditable(); }
    void setFixedList(bool fixed);
    int dropDownRows() const { return maxVisibleItems(); }
    void setDropDownRows(int rows) { setMaxVisibleItems(std::max(0, rows)); }
    int clearKey() const { return m_clearKey; }
    void setClearKey(int key) { m_clearKey = key; }

    // The value as text: the chosen entry, or the typed text of an editable box.
    QString valueText() const;
    void setValueText(const QString& text);

signals:
    // The user emptied the box with the clear key.
    void cleared();
    // The user chose an entry, typed, or cleared the box (not a change made by the program).
    void userChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    virtual void applyRepositoryItem();

private:
    QPointer<ComboBoxProperties> m_item;
    int m_clearKey = 0;
};

class ImageComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ImageComboBox(QWidget* parent = nullptr);

    void setRepositoryItem(ImageComboBoxProperties* item);
    ImageComboBoxProperties* repositoryItem() const { return m_item; }
    // The entries of the box itself when it has no repository item.
    ImageComboBoxProperties* properties() const { return m_item ? m_item.data() : m_own; }

    QVariant editValue() const;
    void setEditValue(const QVariant& value);
    int clearKey() const { return properties()->clearKey; }

signals:
    void editValueChanged();
    // The user chose an entry or cleared the box.
    void userChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void reload();

    QPointer<ImageComboBoxProperties> m_item;
    ImageComboBoxProperties* m_own;
    bool m_loading = false;
};

// A drop-down list of entries each ticked or not; the value is made of the ticks (see
// CheckComboBoxProperties). An entry is ticked by a click or by Space in the open list, which
// stays open for the next; Return or Esc closes it, the ticks kept. The box is never narrower
// than the widest text it can show (every entry ticked) beside its button.
class CheckComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit CheckComboBox(QWidget* parent = nullptr);

    void setRepositoryItem(CheckComboBoxProperties* item);
    CheckComboBoxProperties* properties() const { return m_item ? m_item.data() : m_own; }

    QList<bool> checkedStates() const { return m_checked; }
    void setChecked(int index, bool checked);
    bool isChecked(int index) const;
    QVariant editValue() const;
    void setEditValue(const QVariant& value);
    QString displayText() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void editValueChanged();
    // The user ticked or cleared an entry (any change of an entry's check state that is not the
    // program's own setChecked or setEditValue).
    void userChanged();
    // The entries were given anew (each keeps its tick by its place).
    void entriesChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Who turns an entry's check state: the user (the default), the program (setChecked), or
    // the combo loading a value or its entries (one signal for all, or none).
    enum class Ticking { ByUser, ByProgram, Loading };

    void reload();
    void tick(int index, bool checked);
    void takeTick(QStandardItem* row);
    // The hint widened to the widest text beside the button.
    QSize fitWidestText(QSize hint) const;

    QPointer<CheckComboBoxProperties> m_item;
    CheckComboBoxProperties* m_own;
    QStandardItemModel* m_model;
    QList<bool> m_checked;
    Ticking m_ticking = Ticking::ByUser;
};

class LookupComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit LookupComboBox(QWidget* parent = nullptr);

    void setRepositoryItem(LookupComboBoxProperties* item);
    LookupComboBoxProperties* properties() const { return m_item ? m_item.data() : m_own; }

    QVariant editValue() const;  // the key of the chosen row; null when none
    void setEditValue(const QVariant& key);
    // The row of the lookup list the current text stands for (-1: none).
    int currentListRow() const;
    // Fills the list again from the lookup list.
    void reload();

signals:
    void editValueChanged();
    // The user chose a row or cleared the box.
    void userChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointer<LookupComboBoxProperties> m_item;
    LookupComboBoxProperties* m_own;
    QStandardItemModel* m_model;
    bool m_loading = false;
};

// A check box whose value is a variant: the item's checked or unchecked value, or null (a new
// box is unticked, not null).
class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit CheckBox(QWidget* parent = nullptr);

    void setRepositoryItem(CheckBoxProperties* item);
    CheckBoxProperties* properties() const { return m_item ? m_item.data() : m_own; }

    bool isNull() const { return m_null; }
    QVariant editValue() const;
    void setEditValue(const QVariant& value);

signals:
    void editValueChanged();
    // The user ticked, cleared or emptied the box.
    void userChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void nextCheckState() override;
    // Ticked or cleared in code (setChecked): the value follows, so the user's next click or
    // Space turns it over from what it shows.
    void checkStateSet() override;

private:
    void showState();

    QPointer<CheckBoxProperties> m_item;
    CheckBoxProperties* m_own;
    bool m_null = false;
    bool m_checked = false;
};

// What a number, date or time editor takes from a keystroke: the text's state as the readers of
// typedinput.h see it (a Wrong text is refused as it is typed).
QValidator::State validatorState(text::TypedState state);

// Refuses the keystrokes that can make no number of the form (a line editor bound to a number).
class NumberValidator : public QValidator {
public:
    NumberValidator(const text::NumberForm& form, QObject* parent) : QValidator(parent), m_form(form) {}
    const text::NumberForm& form() const { return m_form; }
    void setForm(const text::NumberForm& form) { m_form = form; }
    State validate(QString& input, int& pos) const override;

private:
    text::NumberForm m_form;
};

// Refuses the keystrokes that can make no date or time of the form (a line editor of a date).
class DateTimeValidator : public QValidator {
public:
    DateTimeValidator(const text::DateTimeForm& form, QObject* parent) : QValidator(parent), m_form(form) {}
    const text::DateTimeForm& form() const { return m_form; }
    void setForm(const text::DateTimeForm& form) { m_form = form; }
    State validate(QString& input, int& pos) const override;

private:
    text::DateTimeForm m_form;
};

// How many parts of the time an editor shows.
enum class TimeFormat { HourMinSec, HourMin, Hour };

// A date, date-and-time or time editor that takes what is typed (see typedinput.h) and can be
// empty. Typing counts as soon as the text is a value (the value follows the text; while the
// text is no value, the value shown before the typing counts); a text that is still no value
// when the editor is left stays as typed (halftypedtext.h): left for another control of its
// window, the editor keeps the focus and tells why (inputRefused); with null-on-invalid it
// becomes empty instead. Leaving for its own calendar or for another window settles nothing.
class DateTimeTextEdit : public QLineEdit {
    Q_OBJECT
public:
    bool isNull() const { return !m_value.isValid(); }
    void setNull() { setDateTime(QDateTime()); }
    // The value; invalid when empty.
    QDateTime dateTime() const { return m_value; }
    // A date outside the range is taken as the nearest day of the range.
    void setDateTime(const QDateTime& value);
    const text::DateTimeForm& form() const { return m_form; }
    // Why the text is no value (empty when it is one, or empty).
    QString refusal() const;
    bool nullOnInvalid() const { return m_nullOnInvalid; }
    void setNullOnInvalid(bool on) { m_nullOnInvalid = on; }

signals:
    // The value changed (typed, chosen or set by the program).
    void valueChanged();
    // The user chose a value in one step (from the calendar).
    void valueChosen();
    // A text that is no value was refused when the editor was left for another control of its
    // window (once the focus event is over; the editor has the focus again).
    void inputRefused(const QString& message);

protected:
    DateTimeTextEdit(const text::DateTimeForm& form, QWidget* parent);
    void setForm(const text::DateTimeForm& form);
    void focusOutEvent(QFocusEvent* event) override;

private:
    void readText();
    void showValue();
    void take(const QDateTime& value);

    text::DateTimeForm m_form;
    QDateTime m_value;
    QDateTime m_shown;  // the value the editor last showed as its own text
    bool m_nullOnInvalid = false;
    bool m_showing = false;
};

// A date editor (the time too in the date-and-time kind) with a calendar that drops down from its
// button, or with Alt+Down or F4.
class DateEdit : public DateTimeTextEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);

    // Takes the item's read-only and null-on-invalid settings (and again whenever it changes).
    void setRepositoryItem(DateEditProperties* item);
    DateEditProperties* repositoryItem() const { return m_item; }

    // The date, or an invalid date when empty.
    QDate value() const { return dateTime().date(); }
    void setValue(const QDate& date);
    QDate date() const { return value(); }
    void setDate(const QDate& date) { setValue(date); }
    QTime time() const { return dateTime().time(); }
    QDate minimumDate() const { return form().first; }
    QDate maximumDate() const { return form().last; }
    void setRange(const QDate& first, const QDate& last);
    // Date-and-time kind: the time is shown and typed too.
    void setShowTime(bool show, TimeFormat format = TimeFormat::HourMin);
    bool showsTime() const { return form().time != text::TimeParts::None; }

    void showCalendar();
    // The calendar of the drop-down (made on first use).
    QCalendarWidget* calendarWidget();
    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyRepositoryItem();
    void choose(const QDate& day);

    QPointer<DateEditProperties> m_item;
    QToolButton* m_button;
    QFrame* m_popup = nullptr;
    QCalendarWidget* m_calendar = nullptr;
};

class TimeEdit : public DateTimeTextEdit {
    Q_OBJECT
public:
    using Format = TimeFormat;
    explicit TimeEdit(QWidget* parent = nullptr);
    Format format() const { return m_format; }
    void setFormat(Format format);
    // The time; invalid when empty.
    QTime time() const { return dateTime().time(); }
    void setTime(const QTime& time);

private:
    Format m_format = Format::HourMinSec;
};

// A number editor with up and down buttons; it can be empty. Whole numbers, or numbers with
// decimals (the Float value type). Typing counts as soon as the text is a number (while it is
// none, the number shown before the typing counts); keystrokes that can make no number in the
// range are refused; a text that is still no number when the editor is left stays as typed
// (halftypedtext.h): left for another control of its window, the editor keeps the focus and
// tells why (inputRefused).
class SpinEdit : public QAbstractSpinBox {
    Q_OBJECT
public:
    using ValueType = SpinEditProperties::ValueType;
    explicit SpinEdit(QWidget* parent = nullptr);

    // Takes the item's value type (and again whenever it changes).
    void setRepositoryItem(SpinEditProperties* item);
    ValueType valueType() const { return m_form.decimals > 0 ? ValueType::Float : ValueType::Integer; }
    // Whole numbers in the range of a 32-bit integer, or numbers with up to 8 decimals.
    void setValueType(ValueType type);
    const text::NumberForm& numberForm() const { return m_form; }
    void setNumberForm(const text::NumberForm& form);
    double minimum() const { return m_form.minimum; }
    double maximum() const { return m_form.maximum; }
    void setRange(double minimum, double maximum);
    void setMinimum(double minimum) { setRange(minimum, std::max(minimum, m_form.maximum)); }
    void setMaximum(double maximum) { setRange(std::min(maximum, m_form.minimum), maximum); }

    bool isNull() const { return !m_value.has_value(); }
    void setNull() { take(std::nullopt); }
    // The number, 0 when empty (rounded for the Float type).
    qint64 value() const;
    double floatValue() const { return m_value.value_or(0); }
    // Taken into the range.
    void setValue(double value);
    // Null when empty, else the number (an int for whole numbers, a double otherwise).
    QVariant editValue() const;
    void setEditValue(const QVariant& value);
    // Why the text is no number (empty when it is one, or empty).
    QString refusal() const;

    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString&) const override {}
    void stepBy(int steps) override;
    // Room for the longest number of the range.
    QSize sizeHint() const override;

signals:
    void valueChanged();
    // As the date editor's.
    void inputRefused(const QString& message);

protected:
    StepEnabled stepEnabled() const override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void readText();
    void showValue();
    void take(std::optional<double> value);

    QPointer<SpinEditProperties> m_item;
    text::NumberForm m_form;
    std::optional<double> m_value;
    std::optional<double> m_shown;  // the value the editor last showed as its own text
    bool m_showing = false;
};

// A one-line editor with an ellipsis button at its right end. The button takes no focus; Ctrl+Enter
// in the editor presses it, as the widget kit's button editors do.
class ButtonEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit ButtonEdit(QWidget* parent = nullptr);
    QToolButton* button() const { return m_button; }
    QSize sizeHint() const override;
    // Ctrl+Enter (either Enter key), the key that presses the button.
    static bool isButtonKey(const QKeyEvent& event);

signals:
    void buttonClicked(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QToolButton* m_button;
};

// Read-only link text; a single click opens it.
class HyperLink : public QLabel {
    Q_OBJECT
public:
    explicit HyperLink(QWidget* parent = nullptr);
    void setBackground(const QColor& color);

signals:
    void activated(const QString& text);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// A picture, scaled down to fit.
class ImageView : public QLabel {
    Q_OBJECT
public:
    explicit ImageView(QWidget* parent = nullptr);
    QImage image() const { return m_image; }
    void setImage(const QImage& image);
    void clearImage() { setImage(QImage()); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rescale();
    QImage m_image;
};

// A framed set of radio buttons; ItemIndex is the chosen one (-1: none).
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit RadioGroup(QWidget* parent = nullptr);
    void setItems(const QStringList& items);
    QStringList items() const { return m_items; }
    int itemIndex() const;
    void setItemIndex(int index);
    void setColumns(int columns);

signals:
    void itemIndexChanged(int index);

private:
    void rebuild();
    QStringList m_items;
    int m_columns = 1;
    QButtonGroup* m_buttons;
};

}  // namespace casedesk::ui
