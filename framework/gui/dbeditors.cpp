#include "framework/gui/dbeditors.h"

#include "framework/gui/applicationerrors.h"
#include "framework/gui/fieldinput.h"
#include "platform/data/clientdataset.h"
#include "platform/data/field.h"
#include "framework/gui/modal.h"
#include "platform/image/imageerror.h"
#include "platform/image/jpegcodec.h"
#include "platform/text/cp950.h"
#include "platform/text/typedinput.h"
#include "platform/ui/editorsupport.h"
#include "platform/ui/halftypedtext.h"

#include <QFile>
#include <QMenu>
#include <QValidator>

#include <cmath>
#include <optional>

namespace casedesk {

namespace {

void postAndShowFailure(TevDBEditor* editor)
{
    try {
        editor->postEditValue();
    } catch (...) {
        HandleCurrentException();
    }
}

// A value in a form the list editors compare with their entries (exact decimals as text).
QVariant comparable(const data::Field* field)
{
    if (!field || field->IsNull())
        return {};
    if (field->DataType() == data::FieldType::Bcd)
        return field->AsString();
    return field->Value();
}

QString memoText(const QString& stored)
{
    QString text = stored;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

QString storedMemo(const QString& shown)
{
    QString text = shown;
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return text;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TevDBEditor

void TevDBEditor::Bind(data::DataSource* source, const QString& fieldName)
{
    if (!DataBinding) {
        DataBinding = new FieldDataLink(m_self, source, fieldName);
        DataBinding->OnDataChange = [this] { Load(); };
        DataBinding->OnUpdateData = [this] {
            // A typed text that is no value of the field is refused, never written as something else.
            if (const QString refused = RefusedInput(); !refused.isEmpty())
                throw std::runtime_error(refused.toStdString());
            StoreToField();
        };
        DataBinding->OnEditingChange = [this] { ReadOnlyChanged(!DataBinding->CanModify()); };
    } else {
        DataBinding->SetDataSource(source);
        DataBinding->SetFieldName(fieldName);
    }
    Load();
    ReadOnlyChanged(!DataBinding->CanModify());
}

void TevDBEditor::Load()
{
    const bool wasLoading = m_loading;
    m_loading = true;
    LoadFromField();
    m_loading = wasLoading;
}

void TevDBEditor::postEditValue()
{
    if (DataBinding)
        DataBinding->UpdateRecord();
}

QString TevDBEditor::CurrentText() const
{
    return editModified() ? TypedText() : TevDBEditor::TypedText();
}

QString TevDBEditor::TypedText() const
{
    // The field's own text.
    const data::Field* f = BoundField();
    return f ? f->Text() : QString();
}

void TevDBEditor::PostOnLeaving(const QFocusEvent* event)
{
    // A text that is no value yet is never written: it stays to be finished.
    if (event->reason() == Qt::PopupFocusReason || !RefusedInput().isEmpty())
        return;
    postAndShowFailure(this);
}

void TevDBEditor::UserChanged()
{
    if (m_loading || !DataBinding)
        return;
    try {
        if (!DataBinding->Edit()) {
            Load();
            return;
        }
        DataBinding->SetModified(true);
        if (PostsAtOnce())
            DataBinding->UpdateRecord();
    } catch (...) {
        HandleCurrentException();
    }
}

// ---------------------------------------------------------------------------------------------

TevDBLabel::TevDBLabel(QWidget* parent) : QLabel(parent), TevDBEditor(this)
{
    setTextFormat(Qt::PlainText);
}

void TevDBLabel::LoadFromField()
{
    const data::Field* f = BoundField();
    setText(f ? f->DisplayText() : QString());
}

// ---------------------------------------------------------------------------------------------

TevDBTextEdit::TevDBTextEdit(QWidget* parent) : QLineEdit(parent), TevDBEditor(this)
{
    ui::markEditor(this);
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_upper && text != text.toUpper()) {
            const int cursor = cursorPosition();
            setText(text.toUpper());
            setCursorPosition(cursor);
        }
        UserChanged();
    });
    connect(this, &QLineEdit::returnPressed, this, [this] { postAndShowFailure(this); });
}

void TevDBTextEdit::SetAlwaysReadOnly(bool on)
{
    m_alwaysReadOnly = on;
    setReadOnly(on || (DataBinding && !DataBinding->CanModify()));
}

void TevDBTextEdit::ReadOnlyChanged(bool readOnly)
{
    setReadOnly(readOnly || m_alwaysReadOnly);
}

void TevDBTextEdit::LoadFromField()
{
    const data::Field* f = BoundField();
    FitLineEditToField(this, f);
    const QString text = f ? (hasFocus() && !isReadOnly() ? f->Text() : f->DisplayText()) : QString();
    if (text != this->text())
        setText(text);
    if (!hasFocus())
        setCursorPosition(0);
}

void TevDBTextEdit::StoreToField()
{
    if (data::Field* f = BoundField())
        f->setText(text());
}

QString TevDBTextEdit::RefusedInput() const
{
    return LineEditRefusal(this);
}

void TevDBTextEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (!editModified()) {
        Load();  // the editing text in place of the display text
        // Entered from the keyboard, everything is selected: typing replaces it.
        const Qt::FocusReason reason = event->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
            reason == Qt::ShortcutFocusReason)
            selectAll();
    }
}

void TevDBTextEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (const QString refused = RefusedInput(); !refused.isEmpty() && !isReadOnly()) {
        // Half a number or a date stays as typed; the focus too when it went to another control
        // of the window, and the user is told why.
        if (ui::focusLeavesEditor(event))
            ui::keepHalfTypedText(this, event, refused, &ShowFailure);
        return;
    }
    PostOnLeaving(event);
    if (!editModified())
        Load();
}

// ---------------------------------------------------------------------------------------------

QSize TevDBMemoEdit::sizeHint() const
{
    return {QPlainTextEdit::sizeHint().width(), ui::kMemoDefaultHeight};
}

TevDBMemoEdit::TevDBMemoEdit(QWidget* parent) : QPlainTextEdit(parent), TevDBEditor(this)
{
    ui::markEditor(this);
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { UserChanged(); });
}

void TevDBMemoEdit::SetAlwaysReadOnly(bool on)
{
    m_alwaysReadOnly = on;
    setReadOnly(on || (DataBinding && !DataBinding->CanModify()));
}

void TevDBMemoEdit::ReadOnlyChanged(bool readOnly)
{
    setReadOnly(readOnly || m_alwaysReadOnly);
}

void TevDBMemoEdit::LoadFromField()
{
    const data::Field* f = BoundField();
    const QString text = f ? memoText(f->AsString()) : QString();
    if (text != toPlainText())
        setPlainText(text);
}

void TevDBMemoEdit::StoreToField()
{
    if (data::Field* f = BoundField()) {
        const QString text = toPlainText();
        if (text.isEmpty())
            f->Clear();
        else
            f->setAsString(storedMemo(text));
    }
}

void TevDBMemoEdit::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    ui::placeMemoCaretOnEntry(this, event);
}

void TevDBMemoEdit::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    postAndShowFailure(this);
}

// ---------------------------------------------------------------------------------------------

TevDBButtonEdit::TevDBButtonEdit(QWidget* parent) : ui::ButtonEdit(parent), TevDBEditor(this)
{
    connect(this, &QLineEdit::textEdited, this, [this] { UserChanged(); });
}

void TevDBButtonEdit::LoadFromField()
{
    const data::Field* f = BoundField();
    FitLineEditToField(this, f);
    setText(f ? f->Text() : QString());
}

void TevDBButtonEdit::StoreToField()
{
    if (data::Field* f = BoundField())
        f->setText(text());
}

void TevDBButtonEdit::focusOutEvent(QFocusEvent* event)
{
    ui::ButtonEdit::focusOutEvent(event);
    postAndShowFailure(this);
}

// ---------------------------------------------------------------------------------------------

TevDBSpinEdit::TevDBSpinEdit(QWidget* parent) : ui::SpinEdit(parent), TevDBEditor(this)
{
    connect(this, &ui::SpinEdit::valueChanged, this, [this] { UserChanged(); });
    connect(this, &ui::SpinEdit::inputRefused, this, &ShowFailure);
}

void TevDBSpinEdit::LoadFromField()
{
    const data::Field* f = BoundField();
    if (const std::optional<text::NumberForm> form = NumberFormOf(f))
        setNumberForm(*form);
    if (f && !f->IsNull())
        setValue(f->AsFloat());
    else
        setNull();
}

void TevDBSpinEdit::StoreToField()
{
    if (data::Field* f = BoundField()) {
        if (isNull())
            f->Clear();
        else
            f->setText(text::numberText(floatValue(), numberForm()));  // exact for BCD fields
    }
}

void TevDBSpinEdit::focusOutEvent(QFocusEvent* event)
{
    ui::SpinEdit::focusOutEvent(event);
    PostOnLeaving(event);
}

// ---------------------------------------------------------------------------------------------

TevDBDateEdit::TevDBDateEdit(QWidget* parent) : ui::DateEdit(parent), TevDBEditor(this)
{
    connect(this, &QLineEdit::textEdited, this, [this] { UserChanged(); });
    connect(this, &ui::DateEdit::valueChosen, this, [this] {
        UserChanged();
        postAndShowFailure(this);
    });
    connect(this, &ui::DateEdit::inputRefused, this, &ShowFailure);
}

void TevDBDateEdit::LoadFromField()
{
    const data::Field* f = BoundField();
    if (!f || f->IsNull())
        setNull();
    else
        setDateTime(f->AsDateTime());
}

void TevDBDateEdit::StoreToField()
{
    data::Field* f = BoundField();
    if (!f)
        return;
    if (isNull()) {
        f->Clear();
        return;
    }
    // A date editor keeps the time of day the field had; a date-and-time editor sets both.
    QTime time = showsTime() ? this->time() : QTime(0, 0);
    if (!showsTime() && !f->IsNull())
        time = f->AsDateTime().time();
    f->setAsDateTime(QDateTime(date(), time));
}

void TevDBDateEdit::focusOutEvent(QFocusEvent* event)
{
    ui::DateEdit::focusOutEvent(event);
    PostOnLeaving(event);
}

// ---------------------------------------------------------------------------------------------

TevDBTimeEdit::TevDBTimeEdit(QWidget* parent) : ui::TimeEdit(parent), TevDBEditor(this)
{
    connect(this, &QLineEdit::textEdited, this, [this] { UserChanged(); });
    connect(this, &ui::TimeEdit::inputRefused, this, &ShowFailure);
}

void TevDBTimeEdit::LoadFromField()
{
    const data::Field* f = BoundField();
    if (!f || f->IsNull())
        setNull();
    else
        setTime(f->AsDateTime().time());
}

void TevDBTimeEdit::StoreToField()
{
    data::Field* f = BoundField();
    if (!f)
        return;
    if (isNull()) {
        f->Clear();
        return;
    }
    const QDate day = f->IsNull() ? ui::noDate() : f->AsDateTime().date();
    f->setAsDateTime(QDateTime(day, time()));
}

void TevDBTimeEdit::focusOutEvent(QFocusEvent* event)
{
    ui::TimeEdit::focusOutEvent(event);
    PostOnLeaving(event);
}

// ---------------------------------------------------------------------------------------------

TevDBComboBox::TevDBComboBox(QWidget* parent) : ui::ComboBox(parent), TevDBEditor(this)
{
    connect(this, &ui::ComboBox::userChanged, this, [this] { UserChanged(); });
    connect(this, &ui::ComboBox::cleared, this, [this] {
        if (!fixedList()) {
            postAndShowFailure(this);
        }
    });
}

void TevDBComboBox::LoadFromField()
{
    const data::Field* f = BoundField();
    setValueText(f ? f->Text() : QString());
}

void TevDBComboBox::StoreToField()
{
    if (data::Field* f = BoundField()) {
        const QString text = valueText();
        if (text.isEmpty())
            f->Clear();
        else
            f->setText(text);
    }
}

void TevDBComboBox::focusOutEvent(QFocusEvent* event)
{
    ui::ComboBox::focusOutEvent(event);
    postAndShowFailure(this);
}

// ---------------------------------------------------------------------------------------------

TevDBImageComboBox::TevDBImageComboBox(QWidget* parent) : ui::ImageComboBox(parent), TevDBEditor(this)
{
    connect(this, &ui::ImageComboBox::userChanged, this, [this] { UserChanged(); });
}

void TevDBImageComboBox::LoadFromField()
{
    setEditValue(comparable(BoundField()));
}

void TevDBImageComboBox::StoreToField()
{
    if (data::Field* f = BoundField()) {
        const QVariant v = editValue();
        if (v.isNull() || !v.isValid())
            f->Clear();
        else
            f->setValue(v);
    }
}

// ---------------------------------------------------------------------------------------------

TevDBLookupComboBox::TevDBLookupComboBox(QWidget* parent) : ui::LookupComboBox(parent), TevDBEditor(this)
{
    connect(this, &ui::LookupComboBox::userChanged, this, [this] { UserChanged(); });
}

void TevDBLookupComboBox::LoadFromField()
{
    setEditValue(comparable(BoundField()));
}

void TevDBLookupComboBox::StoreToField()
{
    if (data::Field* f = BoundField()) {
        const QVariant v = editValue();
        if (v.isNull() || !v.isValid())
            f->Clear();
        else
            f->setValue(v);
    }
}

// ---------------------------------------------------------------------------------------------

TevDBCheckComboBox::TevDBCheckComboBox(QWidget* parent) : ui::CheckComboBox(parent), TevDBEditor(this)
{
    connect(this, &ui::CheckComboBox::userChanged, this, [this] { UserChanged(); });
    // Entries given after the field was bound show the field's ticks, not none.
    connect(this, &ui::CheckComboBox::entriesChanged, this, [this] { Load(); });
}

void TevDBCheckComboBox::LoadFromField()
{
    const data::Field* f = BoundField();
    setEditValue(f && !f->IsNull() ? comparable(f) : QVariant());
}

void TevDBCheckComboBox::StoreToField()
{
    if (data::Field* f = BoundField())
        f->setValue(editValue());
}

// ---------------------------------------------------------------------------------------------

TevDBCheckListBox::TevDBCheckListBox(QWidget* parent) : QListWidget(parent), TevDBEditor(this)
{
    ui::markEditor(this);
    connect(this, &QListWidget::itemChanged, this, [this] { UserChanged(); });
}

QListWidgetItem* TevDBCheckListBox::AddItem(const QString& text)
{
    auto* item = new QListWidgetItem(text, this);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    Load();
    return item;
}

void TevDBCheckListBox::LoadFromField()
{
    const data::Field* f = BoundField();
    const qint64 mask = f && !f->IsNull() ? f->AsInteger() : 0;
    for (int i = 0; i < count(); ++i)
        item(i)->setCheckState(((mask >> i) & 1) ? Qt::Checked : Qt::Unchecked);
}

void TevDBCheckListBox::StoreToField()
{
    data::Field* f = BoundField();
    if (!f)
        return;
    int mask = 0;
    for (int i = 0; i < count() && i < 31; ++i) {
        if (item(i)->checkState() == Qt::Checked)
            mask |= 1 << i;
    }
    f->setAsInteger(mask);
}

// ---------------------------------------------------------------------------------------------

TevDBCheckBox::TevDBCheckBox(QWidget* parent) : ui::CheckBox(parent), TevDBEditor(this)
{
    connect(this, &ui::CheckBox::userChanged, this, [this] { UserChanged(); });
}

void TevDBCheckBox::LoadFromField()
{
    const data::Field* f = BoundField();
    const ui::CheckBoxProperties* p = properties();
    if (!f || f->IsNull()) {
        setEditValue(QVariant());
    } else if (f->DataType() == data::FieldType::Boolean) {
        setEditValue(f->AsBoolean() ? p->valueChecked : p->valueUnchecked);
    } else {
        setEditValue(f->AsString() == p->valueChecked.toString() ? p->valueChecked : p->valueUnchecked);
    }
}

void TevDBCheckBox::StoreToField()
{
    data::Field* f = BoundField();
    if (!f)
        return;
    const QVariant v = editValue();
    if (v.isNull() || !v.isValid())
        f->Clear();
    else if (f->DataType() == data::FieldType::Boolean)
        f->setAsBoolean(v == properties()->valueChecked);
    else
        f->setValue(v);
}

// ---------------------------------------------------------------------------------------------

TevDBImage::TevDBImage(QWidget* parent) : ui::ImageView(parent), TevDBEditor(this) {}

void TevDBImage::LoadFromField()
{
    const data::Field* f = BoundField();
    setImage(f && !f->IsNull() ? QImage::fromData(f->AsBytes()) : QImage());
}

// ---------------------------------------------------------------------------------------------

TevDBImageEdit::TevDBImageEdit(TevEditRepositoryImageItem* aRepository, QWidget* parent)
    : TevDBImage(parent), m_properties(aRepository)
{
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &TevDBImageEdit::showMenu);
}

bool TevDBImageEdit::PostsAtOnce() const
{
    return !m_properties || m_properties->ImmediatePost;
}

void TevDBImageEdit::showMenu(const QPoint& at)
{
    QMenu menu(this);
    menu.addAction(QStringLiteral("載入圖檔..."), this, &TevDBImageEdit::LoadPicture);
    QAction* clear = menu.addAction(QStringLiteral("清除"), this, &TevDBImageEdit::ClearPicture);
    clear->setEnabled(!image().isNull());
    menu.exec(mapToGlobal(at));
}

void TevDBImageEdit::LoadPicture()
{
    const bool jpeg =
        m_properties && m_properties->GraphicClass == TevEditRepositoryImageItem::PictureClass::Jpeg;
    const QString fileName = ChooseOpenFileName(
        this, QStringLiteral("載入圖檔"), QString(),
        jpeg ? QStringLiteral("JPEG 圖檔 (*.jpg *.jpeg);;所有圖檔 (*.jpg *.jpeg *.png *.bmp *.gif)")
             : QStringLiteral("所有圖檔 (*.jpg *.jpeg *.png *.bmp *.gif)"));
    if (!fileName.isEmpty())
        LoadPictureFile(fileName);
}

void TevDBImageEdit::LoadPictureFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("無法讀取檔案: %1").arg(fileName).toStdString());
    QByteArray content = file.readAll();
    const QImage picture = QImage::fromData(content);
    if (picture.isNull())
        throw std::runtime_error(QStringLiteral("檔案不是可辨識的圖檔: %1").arg(fileName).toStdString());
    if (m_properties && m_properties->GraphicClass == TevEditRepositoryImageItem::PictureClass::Jpeg) {
        try {
            image::readJpegHeader(content);
        } catch (const image::ImageError&) {
            content = image::encodeJpeg(picture);  // another picture format: kept as a JPEG
        }
    }
    m_content = content;
    setImage(picture);
    UserChanged();
}

void TevDBImageEdit::ClearPicture()
{
    m_content.clear();
    clearImage();
    UserChanged();
}

void TevDBImageEdit::LoadFromField()
{
    const data::Field* f = BoundField();
    m_content = f && !f->IsNull() ? f->AsBytes() : QByteArray();
    TevDBImage::LoadFromField();
}

void TevDBImageEdit::StoreToField()
{
    if (data::Field* f = BoundField()) {
        if (m_content.isEmpty())
            f->Clear();
        else
            f->setAsBytes(m_content);
    }
}

}  // namespace casedesk
