#pragma once
// The editors of the kit on Qt Widgets: combo boxes with a shared list, an image combo, a check
// combo, a lookup combo, a check box that can hold a null, date, time and spin editors that can
// be empty, an edit box with a button, a hyperlink, a picture and a radio group. Each marks
// itself as an editor (see editorsupport.h).

#include "platform/ui/repositoryitems.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>
#include <QTimeEdit>

class QButtonGroup;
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

signals:
    void editValueChanged();
    // The user ticked or cleared an entry.
    void userChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hidePopup() override;

private:
    void reload();

    QPointer<CheckComboBoxProperties> m_item;
    CheckComboBoxProperties* m_own;
    QStandardItemModel* m_model;
    QList<bool> m_checked;
    bool m_keepOpen = false;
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

private:
    void showState();

    QPointer<CheckBoxProperties> m_item;
    CheckBoxProperties* m_own;
    bool m_null = false;
    bool m_checked = false;
};

// A date editor that can be empty ("no date"), between the first day of the scale and a limit.
class DateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);

    // Takes the item's read-only and null-on-invalid settings (and again whenever it changes).
    void setRepositoryItem(DateEditProperties* item);
    DateEditProperties* repositoryItem() const { return m_item; }

    bool isNull() const { return date() <= noDate(); }
    void setNull() { setDate(noDate()); }
    // The date, or an invalid date when empty.
    QDate value() const { return isNull() ? QDate() : date(); }
    void setValue(const QDate& date);
    void setRange(const QDate& first, const QDate& last);
    // Date-and-time kind: the time is shown and edited too.
    void setShowTime(bool show, const QString& timeFormat = QStringLiteral("HH:mm"));

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void applyRepositoryItem();
    QPointer<DateEditProperties> m_item;
};

class TimeEdit : public QTimeEdit {
    Q_OBJECT
public:
    enum class Format { HourMinSec, HourMin, Hour };
    explicit TimeEdit(QWidget* parent = nullptr);
    Format format() const { return m_format; }
    void setFormat(Format format);

private:
    Format m_format = Format::HourMinSec;
};

// An integer editor with up and down buttons; it can be empty.
class SpinEdit : public QSpinBox {
    Q_OBJECT
public:
    explicit SpinEdit(QWidget* parent = nullptr);
    bool isNull() const { return value() == minimum(); }
    void setNull() { setValue(minimum()); }
    QVariant editValue() const;
    void setEditValue(const QVariant& value);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// A one-line editor with an ellipsis button at its right end.
class ButtonEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit ButtonEdit(QWidget* parent = nullptr);
    QToolButton* button() const { return m_button; }
    QSize sizeHint() const override;

signals:
    void buttonClicked(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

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
