#pragma once
// The data-aware editors: each shows one field of the dataset behind its data source and writes
// it back. Typing (or choosing) puts the dataset into edit; a typed value is written into the
// field on Enter, when the editor is left, and when the dataset posts; a chosen value (a list
// entry, a tick, a day of the calendar) is written at once. An editor bound to a field that
// cannot be written shows it read-only. A text editor bound to a number refuses keystrokes that
// make no number; a typed text that is no value of the field is never written: writing it raises
// why (so Enter or 確認 in a dialog keeps the focus there with the text as typed, and the
// dataset's post is refused), and the number and date editors, left for another control of their
// window (Tab, Shift+Tab, a click), keep the focus and the text as typed and say why; left for
// another window they keep the text without a word.

#include "framework/gui/editors.h"
#include "framework/gui/fielddatalink.h"
#include "framework/gui/repository.h"
#include "platform/ui/editorsupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>

namespace casedesk {

class TevLayoutItem;

// What every data-aware editor offers the screens and the dialogs.
class TevDBEditor : public ui::EditValuePoster {
public:
    FieldDataLink* DataBinding = nullptr;
    bool editModified() const override { return DataBinding && DataBinding->Modified(); }
    void postEditValue() override;
    // The value as the user has it now, as text: what is typed and not yet posted while the
    // editor is modified, else the field's own text. Nothing is posted, checked or converted, so
    // an update handler may follow what is being typed.
    QString CurrentText() const;
    // Binds the editor (the factories do this).
    void Bind(data::DataSource* source, const QString& fieldName);

protected:
    explicit TevDBEditor(QObject* self) : m_self(self) {}
    virtual ~TevDBEditor() = default;
    // The field's value into the editor.
    virtual void LoadFromField() = 0;
    // The editor's value into the field.
    virtual void StoreToField() = 0;
    // Whether a value chosen by the user goes into the field at once.
    virtual bool PostsAtOnce() const { return true; }
    virtual void ReadOnlyChanged(bool) {}
    // Why the typed text is no value of the field; empty when it is one.
    virtual QString RefusedInput() const { return {}; }
    // The text the editor holds, as typed (the editors that keep what is typed apart from the
    // field until it is posted give theirs; the others show the field's own).
    virtual QString TypedText() const;

    // Call when the user changed the value.
    void UserChanged();
    // Call when the editor loses the focus: what it holds is written (a failure shown), unless
    // only its own drop-down took the focus, or the text is no value yet (it stays to be
    // finished; the editor itself keeps the focus and says why, see halftypedtext.h).
    void PostOnLeaving(const QFocusEvent* event);
    void Load();
    bool loading() const { return m_loading; }
    data::Field* BoundField() const { return DataBinding ? DataBinding->Field() : nullptr; }

private:
    QObject* m_self;
    bool m_loading = false;
};

class TevDBLabel : public QLabel, public TevDBEditor {
    Q_OBJECT
public:
    explicit TevDBLabel(QWidget* parent = nullptr);
    TevLayoutItem* LayoutItem = nullptr;

protected:
    void LoadFromField() override;
    void StoreToField() override {}
};

class TevDBTextEdit : public QLineEdit, public TevDBEditor {
    Q_OBJECT
public:
    explicit TevDBTextEdit(QWidget* parent = nullptr);
    TevLayoutItem* LayoutItem = nullptr;
    void SetUpperCase(bool upper) { m_upper = upper; }
    // Shown read-only whatever the field allows (static texts).
    void SetAlwaysReadOnly(bool on);

protected:
    void LoadFromField() override;
    void StoreToField() override;
    bool PostsAtOnce() const override { return false; }
    void ReadOnlyChanged(bool readOnly) override;
    QString RefusedInput() const override;
    QString TypedText() const override { return text(); }
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool m_upper = false;
    bool m_alwaysReadOnly = false;
};

class TevDBMaskEdit : public TevDBTextEdit {
    Q_OBJECT
public:
    using TevDBTextEdit::TevDBTextEdit;
};

class TevDBMemoEdit : public QPlainTextEdit, public TevDBEditor {
    Q_OBJECT
public:
    explicit TevDBMemoEdit(QWidget* parent = nullptr);
    TevLayoutItem* LayoutItem = nullptr;
    void SetAlwaysReadOnly(bool on);
    QSize sizeHint() const override;

protected:
    void LoadFromField() override;
    void StoreToField() override;
    bool PostsAtOnce() const override { return false; }
    void ReadOnlyChanged(bool readOnly) override;
    QString TypedText() const override { return toPlainText(); }
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool m_alwaysReadOnly = false;
};

class TevDBButtonEdit : public ui::ButtonEdit, public TevDBEditor {
    Q_OBJECT
public:
    explicit TevDBButtonEdit(QWidget* parent = nullptr);
    TevLayoutItem* LayoutItem = nullptr;

protected:
    void LoadFromField() override;
    void StoreToField() override;
    bool PostsAtOnce() const override { return false; }
    void ReadOnlyChanged(bool readOnly) override { setReadOnly(readOnly); }
    QString TypedText() const override { return text(); }
    void focusOutEvent(QFocusEvent* event) override;
};

// Whole numbers for an integer field; decimals for a float or BCD field (as many as it holds).
class TevDBSpinEdit : public ui::SpinEdit, public TevDBEditor {
    Q_OBJECT
public:
    explicit TevDBSpinEdit(QWidget* parent = nullptr);
    TevLayoutItem* LayoutItem = nullptr;

protected:
    void LoadFromField() override;
    void StoreToField() override;
    bool PostsAtOnce() const override { return false; }
    void ReadOnlyChanged(bool readOnly) override { setReadOnly(readOnly); }
    QString RefusedInput() const override { return refusal(); }
    QString TypedText() const override { return text(); }
    void focusOutEvent(QFocusEvent* event) override;
};

// A typed date goes into the field when the editor is left; a day chosen in the calendar at once.
// The date kind keeps the field's time of day; the date-and-time kind writes both.
class TevDBDateEdit : public ui::DateEdit, public TevDBEditor {
    Q_OBJECT
public:
    explicit TevDBDateEdit(QWidget* parent = nullptr);
    TevLayoutItem* LayoutItem = nullptr;

protected:
    void LoadFromField() override;
    void StoreToField() override;
    bool PostsAtOnce() const override { return false; }
    void ReadOnlyChanged(bool readOnly) override { setReadOnly(readOnly); }
    QString RefusedInput() const override { return refusal(); }
    QString TypedText() const override { return text(); }
    void focusOutEvent(QFocusEvent* event) override;
};

class TevDBDateTimeEdit : public TevDBDateEdit {
    Q_OBJECT
public:
    using TevDBDateEdit::TevDBDateEdit;
};

// The time of day of a date-and-time field (its date stays; a field without one takes the day
// that stands for no date).
class TevDBTimeEdit : public ui::TimeEdit, public TevDBEditor {
    Q_OBJECT
public:
    explicit TevDBTimeEdit(QWidget* parent = nullptr);
    TevLayoutItem* LayoutItem = nullptr;

protected:
    void LoadFromField() override;
    void StoreToField() override;
    bool PostsAtOnce() const override { return false; }
    void ReadOnlyChanged(bool readOnly) override { setReadOnly(readOnly); }
    QString RefusedInput() const override { return refusal(); }
    QString TypedText() const override { return text(); }
    void focusOutEvent(QFocusEvent* event) override;
};

class TevDBComboBox : public ui::ComboBox, public TevDBEditor {
    Q_OBJECT
public:
    explicit TevDBComboBox(QWidget* parent = nullptr);
    TevLayoutItem* LayoutItem = nullptr;

protected:
    void LoadFromField() override;
    void StoreToField() override;
    bool PostsAtOnce() const override { return fixedList(); }
    QString TypedText() const override { return valueText(); }
    void focusOutEvent(QFocusEvent* event) override;
};

class TevDBImageComboBox : public ui::ImageComboBox, public TevDBEditor {
    Q_OBJECT
public:
    explicit TevDBImageComboBox(QWidget* parent = nullptr);
    TevLayoutItem* LayoutItem = nullptr;

protected:
    void LoadFromField() override;
    void StoreToField() override;
};

class TevDBLookupComboBox : public ui::LookupComboBox, public TevDBEditor {
    Q_OBJECT
public:
    explicit TevDBLookupComboBox(QWidget* parent = nullptr);
    TevLayoutItem* LayoutItem = nullptr;

protected:
    void LoadFromField() override;
    void StoreToField() override;
};

class TevDBCheckComboBox : public ui::CheckComboBox, public TevDBEditor {
    Q_OBJECT
public:
    explicit TevDBCheckComboBox(QWidget* parent = nullptr);
    TevLayoutItem* LayoutItem = nullptr;

protected:
    void LoadFromField() override;
    void StoreToField() override;
};

// Ticked items as the integer whose bit i stands for item i.
class TevDBCheckListBox : public QListWidget, public TevDBEditor {
    Q_OBJECT
public:
    explicit TevDBCheckListBox(QWidget* parent = nullptr);
    TevLayoutItem* LayoutItem = nullptr;
    QListWidgetItem* AddItem(const QString& text);

protected:
    void LoadFromField() override;
    void StoreToField() override;
};

class TevDBCheckBox : public ui::CheckBox, public TevDBEditor {
    Q_OBJECT
public:
    explicit TevDBCheckBox(QWidget* parent = nullptr);
    TevLayoutItem* LayoutItem = nullptr;

protected:
    void LoadFromField() override;
    void StoreToField() override;
};

class TevDBImage : public ui::ImageView, public TevDBEditor {
    Q_OBJECT
public:
    explicit TevDBImage(QWidget* parent = nullptr);
    TevLayoutItem* LayoutItem = nullptr;

protected:
    void LoadFromField() override;
    void StoreToField() override {}
};

// An image editor on a blob field: the right mouse button offers loading a picture file and
// clearing the picture; its setting (an image editor repository item) gives the picture class.
class TevDBImageEdit : public TevDBImage {
    Q_OBJECT
public:
    explicit TevDBImageEdit(TevEditRepositoryImageItem* aRepository, QWidget* parent = nullptr);

    TevEditRepositoryImageItem* Properties() const { return m_properties; }
    // Asks for a picture file (through the modal seam) and loads it; nothing when cancelled.
    // Raises a failure in the system's words for a file that cannot be read or is no picture.
    void LoadPicture();
    void LoadPictureFile(const QString& fileName);
    void ClearPicture();

protected:
    void LoadFromField() override;
    void StoreToField() override;
    bool PostsAtOnce() const override;

private:
    void showMenu(const QPoint& at);
    QPointer<TevEditRepositoryImageItem> m_properties;
    QByteArray m_content;
};

}  // namespace casedesk
