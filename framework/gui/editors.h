#pragma once
// The editor and control classes the layout factories return. Each keeps the layout item that
// holds it (LayoutItem), so a screen can hide a control with its caption, change the caption or
// move the item.

#include "platform/ui/editors.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QRadioButton>
#include <QTreeWidget>

namespace casedesk::data {
class Field;
}

namespace casedesk {

class TevLayoutItem;

class TevLabel : public QLabel {
    Q_OBJECT
public:
    explicit TevLabel(QWidget* parent = nullptr);
    TevLayoutItem* LayoutItem = nullptr;
    // With AutoSize the label takes the size of its text; without, the size its screen gave.
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool autoSize);
    void SetTextColor(const QColor& color);
    void SetBackground(const QColor& color);
    // Takes the item's alignment and word wrap.
    void SetRepositoryItem(const ui::LabelProperties* item);

private:
    bool m_autoSize = true;
};

// A label that shows one more column of the row chosen in a lookup combo box.
class TevLookupLabel : public TevLabel {
    Q_OBJECT
public:
    explicit TevLookupLabel(QWidget* parent = nullptr);
    int xIndex = 0;  // the list column shown
    ui::LookupComboBox* LookupComboBox() const { return m_combo; }
    // Detaches from the former box and follows the new one (null: detach only).
    void SetLookupComboBox(ui::LookupComboBox* combo);

private:
    void comboChanged();
    QPointer<ui::LookupComboBox> m_combo;
    QMetaObject::Connection m_connection;
    QMetaObject::Connection m_textConnection;
};

class TevTextEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TevTextEdit(QWidget* parent = nullptr);
    TevLayoutItem* LayoutItem = nullptr;
    // Character case upper: typed letters become capitals.
    void SetUpperCase(bool upper);
    bool UpperCase() const { return m_upper; }

private:
    bool m_upper = false;
};

class TevMemoEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TevMemoEdit(QWidget* parent = nullptr);
    TevLayoutItem* LayoutItem = nullptr;
    // The size that shows the whole text without scroll bars.
    QSize TextExtent() const;
    // A memo that shows a text to read (a question): at least the size of its text, at most
    // limit, with a scroll bar only where the text does not fit.
    void FitText(const QSize& limit);
    QSize sizeHint() const override;

protected:
    void focusInEvent(QFocusEvent* event) override;
};

class TevButtonEdit : public ui::ButtonEdit {
    Q_OBJECT
public:
    using ui::ButtonEdit::ButtonEdit;
    TevLayoutItem* LayoutItem = nullptr;
};

class TevSpinEdit : public ui::SpinEdit {
    Q_OBJECT
public:
    // What was typed and refused on leaving is told through the application's failure handler.
    explicit TevSpinEdit(QWidget* parent = nullptr);
    TevLayoutItem* LayoutItem = nullptr;
};

class TevDateEdit : public ui::DateEdit {
    Q_OBJECT
public:
    // What was typed and refused on leaving is told through the application's failure handler.
    explicit TevDateEdit(QWidget* parent = nullptr);
    TevLayoutItem* LayoutItem = nullptr;
};

class TevTimeEdit : public ui::TimeEdit {
    Q_OBJECT
public:
    // What was typed and refused on leaving is told through the application's failure handler.
    explicit TevTimeEdit(QWidget* parent = nullptr);
    TevLayoutItem* LayoutItem = nullptr;
};

class TevComboBox : public ui::ComboBox {
    Q_OBJECT
public:
    using ui::ComboBox::ComboBox;
    TevLayoutItem* LayoutItem = nullptr;
    // Fixed list; the elements appended in order (existing entries stay); as many drop-down
    // rows as elements; Backspace clears when allowed.
    void LoadComboBox(const QStringList& items, bool allowClear);
    // Fixed list of the field's values, first record to last (the dataset ends after its last
    // record); as many drop-down rows as records; Backspace clears when allowed. A closed
    // dataset raises its "closed" error and the entries added before stay.
    void LoadFromDataSet(data::Field* aField, bool allowClear);
};

class TevImageComboBox : public ui::ImageComboBox {
    Q_OBJECT
public:
    using ui::ImageComboBox::ImageComboBox;
    TevLayoutItem* LayoutItem = nullptr;
};

class TevLookupComboBox : public ui::LookupComboBox {
    Q_OBJECT
public:
    using ui::LookupComboBox::LookupComboBox;
    TevLayoutItem* LayoutItem = nullptr;
};

class TevCheckComboBox : public ui::CheckComboBox {
    Q_OBJECT
public:
    using ui::CheckComboBox::CheckComboBox;
    TevLayoutItem* LayoutItem = nullptr;
};

class TevCheckListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TevCheckListBox(QWidget* parent = nullptr);
    TevLayoutItem* LayoutItem = nullptr;
    QListWidgetItem* AddItem(const QString& text, bool checked = false);
    bool Checked(int index) const;
    void SetChecked(int index, bool checked);
};

class TevListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TevListBox(QWidget* parent = nullptr);
    TevLayoutItem* LayoutItem = nullptr;
};

class TevListView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TevListView(QWidget* parent = nullptr);
    TevLayoutItem* LayoutItem = nullptr;
};

class TevCheckBox : public ui::CheckBox {
    Q_OBJECT
public:
    using ui::CheckBox::CheckBox;
    TevLayoutItem* LayoutItem = nullptr;
};

class TevKeyCheckBox : public TevCheckBox {
    Q_OBJECT
public:
    using TevCheckBox::TevCheckBox;
    QString Key;  // what the box stands for (for example a code)
};

// The window system's plain check box (not one of the kit's editors).
class TevTempCheckBox : public QCheckBox {
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;
    TevLayoutItem* LayoutItem = nullptr;
};

class TevRadioButton : public QRadioButton {
    Q_OBJECT
public:
    explicit TevRadioButton(QWidget* parent = nullptr);
    TevLayoutItem* LayoutItem = nullptr;
};

class TevRadioGroup : public ui::RadioGroup {
    Q_OBJECT
public:
    using ui::RadioGroup::RadioGroup;
    TevLayoutItem* LayoutItem = nullptr;
};

class TevImageEdit : public ui::ImageView {
    Q_OBJECT
public:
    using ui::ImageView::ImageView;
    TevLayoutItem* LayoutItem = nullptr;
};

// Opens its text as a web address on a single click (http and https only).
class TevHyperLink : public ui::HyperLink {
    Q_OBJECT
public:
    explicit TevHyperLink(QWidget* parent = nullptr);
    TevLayoutItem* LayoutItem = nullptr;
};

class TevProgressBar : public QProgressBar {
    Q_OBJECT
public:
    explicit TevProgressBar(QWidget* parent = nullptr);
    TevLayoutItem* LayoutItem = nullptr;
};

}  // namespace casedesk
