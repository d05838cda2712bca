// The data-aware factories of TevLayoutGroup and the helpers that read datasets.

#include "framework/data/datafields.h"
#include "framework/gui/dbeditors.h"
#include "framework/data/gencds.h"
#include "framework/gui/layout.h"
#include "framework/gui/questions.h"
#include "framework/gui/repository.h"
#include "platform/data/clientdataset.h"
#include "platform/data/field.h"
#include "platform/fonts/fonts.h"
#include "platform/ui/lookandfeel.h"

#include <stdexcept>

namespace casedesk {

namespace {

constexpr int kDialogHeight = 26;
constexpr int kStandardItemHeight = 21;

void staticLook(QLineEdit* edit, const QColor& background)
{
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setFrame(false);
    QPalette pal = edit->palette();
    pal.setColor(QPalette::Base, background);
    edit->setPalette(pal);
}

int displayWidth(const data::Field* field)
{
    return field ? field->DisplayWidth() : 0;
}

QString labelOf(const data::Field* field)
{
    return field ? field->DisplayLabel() : QString();
}

QString nameOf(const data::Field* field)
{
    return field ? field->FieldName() : QString();
}

// Binds a new data-aware editor to the host's data source under the field's label; a sized editor
// is as wide as the field's display width (8 pixels a unit) plus its button.
template <typename Editor>
Editor* placeDataEditor(TevLayoutGroup* group, TevLayOutControl* host, AlignVert aVert, AlignHorz aHorz,
                        data::Field* oCol, bool sized)
{
    auto* editor = new Editor(group);
    if (sized)
        ui::setControlWidth(editor, displayWidth(oCol) * 8 + 26);
    editor->Bind(host->DataSource, nameOf(oCol));
    editor->LayoutItem = group->NewControl(aVert, aHorz, editor, labelOf(oCol));
    return editor;
}

}  // namespace

TevLayOutControl* TevLayoutGroup::DataHost() const
{
    auto* host = qobject_cast<TevLayOutControl*>(layoutControl());
    if (!host)
        throw std::runtime_error("Invalid class typecast");
    return host;
}

int TevLayoutGroup::CharsWidth(int n) const
{
    return IsDialogScale() ? n * 12 : n * 8 + 26;
}

int TevLayoutGroup::ItemHeight() const
{
    return IsDialogScale() ? kDialogHeight : kStandardItemHeight;
}

TevDBLabel* TevLayoutGroup::NewDBLabel(AlignVert aVert, AlignHorz aHorz, data::Field* oCol, bool ShowCaption)
{
    TevLayOutControl* host = DataHost();
    auto* label = new TevDBLabel(this);
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, ui::StandardLayoutLookAndFeel()->groupBackground);
    label->setPalette(pal);
    label->setAutoFillBackground(true);
    const int dw = displayWidth(oCol);
    ui::setControlHeight(label, ItemHeight());
    ui::setControlWidth(label, CharsWidth(dw + 1));
    if (aVert == avClient && aHorz == ahClient)
        label->setWordWrap(true);
    label->Bind(host->DataSource, nameOf(oCol));
    label->LayoutItem = NewControl(aVert, aHorz, label, ShowCaption ? labelOf(oCol) : QString());
    return label;
}

TevDBTextEdit* TevLayoutGroup::NewDBStaticText(AlignVert aVert, AlignHorz aHorz, data::Field* oCol,
                                               bool aShowCaption)
{
    TevLayOutControl* host = DataHost();
    auto* edit = new TevDBTextEdit(this);
    staticLook(edit, ui::StandardLayoutLookAndFeel()->groupBackground);
    edit->SetAlwaysReadOnly(true);
    const bool dialog = IsDialogScale();
    const int dw = displayWidth(oCol);
    edit->setFont(ui::kaiFont(dialog ? 16 : 12, false, true));
    ui::setControlWidth(edit, dw * (dialog ? 11 : 8) + 6);
    if (dialog)
        ui::setControlHeight(edit, kDialogHeight);
    edit->Bind(host->DataSource, nameOf(oCol));
    edit->LayoutItem = NewControl(aVert, aHorz, edit, aShowCaption ? labelOf(oCol) : QString());
    return edit;
}

TevLabel* TevLayoutGroup::NewDBToLabel(AlignVert aVert, AlignHorz aHorz, data::Field* oCol,
                                       const QColor& aColor)
{
    DataHost();
    TevLabel* label = NewLabel(aVert, aHorz, oCol ? PaddedDisplayText(*oCol) : QString());
    label->SetTextColor(aColor);
    label->LayoutItem->setCaption(labelOf(oCol));
    return label;
}

TevMemoEdit* TevLayoutGroup::NewDBToMemo(AlignVert aVert, AlignHorz aHorz, data::Field* oCol)
{
    DataHost();
    TevMemoEdit* memo = NewMemoEdit(aVert, aHorz, labelOf(oCol));
    memo->setPlainText(oCol ? oCol->AsString().replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                            : QString());
    memo->setFocusPolicy(Qt::NoFocus);
    memo->setReadOnly(true);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette pal = memo->palette();
    pal.setColor(QPalette::Text, ui::tColor(ui::kBlueTextColor));
    memo->setPalette(pal);
    return memo;
}

TevDBTextEdit* TevLayoutGroup::NewDBTextEdit(AlignVert aVert, AlignHorz aHorz, data::Field* oCol)
{
    TevLayOutControl* host = DataHost();
    auto* edit = new TevDBTextEdit(this);
    const int dw = displayWidth(oCol);
    if (IsDialogScale()) {
        ui::setControlWidth(edit, dw * 11 + 6);
        ui::setControlHeight(edit, kDialogHeight);
    } else {
        ui::setControlWidth(edit, dw * 8 + 6);
    }
    edit->Bind(host->DataSource, nameOf(oCol));
    edit->LayoutItem = NewControl(aVert, aHorz, edit, labelOf(oCol));
    return edit;
}

TevDBTextEdit* TevLayoutGroup::NewDBUpperCaseTextEdit(AlignVert aVert, AlignHorz aHorz, data::Field* oCol)
{
    TevDBTextEdit* edit = NewDBTextEdit(aVert, aHorz, oCol);
    edit->SetUpperCase(true);
    return edit;
}

TevDBMaskEdit* TevLayoutGroup::NewDBMasktEdit(AlignVert aVert, AlignHorz aHorz, data::Field* oCol)
{
    TevLayOutControl* host = DataHost();
    auto* edit = new TevDBMaskEdit(this);
    const int dw = displayWidth(oCol);
    if (IsDialogScale()) {
        ui::setControlWidth(edit, dw * 11 + 6);
        ui::setControlHeight(edit, kDialogHeight);
    } else {
        ui::setControlWidth(edit, dw * 8 + 6);
    }
    edit->Bind(host->DataSource, nameOf(oCol));
    edit->LayoutItem = NewControl(aVert, aHorz, edit, labelOf(oCol));
    return edit;
}

TevDBButtonEdit* TevLayoutGroup::NewDBButtonEdit(AlignVert aVert, AlignHorz aHorz, data::Field* oCol)
{
    return placeDataEditor<TevDBButtonEdit>(this, DataHost(), aVert, aHorz, oCol, true);
}

TevDBSpinEdit* TevLayoutGroup::NewDBSpinEdit(AlignVert aVert, AlignHorz aHorz, data::Field* oCol)
{
    return placeDataEditor<TevDBSpinEdit>(this, DataHost(), aVert, aHorz, oCol, true);
}

TevDBImageComboBox* TevLayoutGroup::NewDBImageComboBox(AlignVert aVert, AlignHorz aHorz, data::Field* oCol)
{
    return placeDataEditor<TevDBImageComboBox>(this, DataHost(), aVert, aHorz, oCol, true);
}

TevDBCheckListBox* TevLayoutGroup::NewDBCheckListBox(AlignVert aVert, AlignHorz aHorz, data::Field* oCol)
{
    return placeDataEditor<TevDBCheckListBox>(this, DataHost(), aVert, aHorz, oCol, true);
}

TevDBCheckComboBox* TevLayoutGroup::NewDBCheckComboBox(AlignVert aVert, AlignHorz aHorz, data::Field* oCol)
{
    return placeDataEditor<TevDBCheckComboBox>(this, DataHost(), aVert, aHorz, oCol, false);
}

TevDBComboBox* TevLayoutGroup::NewDBComboBox(AlignVert aVert, AlignHorz aHorz, data::Field* oCol)
{
    TevLayOutControl* host = DataHost();
    auto* combo = new TevDBComboBox(this);
    combo->setClearKey(Qt::Key_Backspace);
    ui::setControlWidth(combo, displayWidth(oCol) * 8 + 26);
    combo->Bind(host->DataSource, nameOf(oCol));
    combo->LayoutItem = NewControl(aVert, aHorz, combo, labelOf(oCol));
    return combo;
}

TevDBComboBox* TevLayoutGroup::NewDBComboBox(AlignVert aVert, AlignHorz aHorz, data::Field* oCol,
                                             const QStringList& aArr, bool AllowClear)
{
    TevDBComboBox* combo = NewDBComboBox(aVert, aHorz, oCol);
    combo->setRepositoryItem(NewComboBoxItemOf(this, aArr, AllowClear));
    combo->Bind(combo->DataBinding->DataSource(), nameOf(oCol));
    return combo;
}

TevDBComboBox* TevLayoutGroup::NewDBComboBox(AlignVert aVert, AlignHorz aHorz, data::Field* oCol,
                                             const QString& cItem)
{
    TevDBComboBox* combo = NewDBComboBox(aVert, aHorz, oCol);
    combo->setRepositoryItem(NewComboBoxItem(combo, cItem, false));
    combo->Bind(combo->DataBinding->DataSource(), nameOf(oCol));
    return combo;
}

TevDBLookupComboBox* TevLayoutGroup::NewDBLookupComboBox(AlignVert aVert, AlignHorz aHorz, data::Field* oCol,
                                                         data::Field* oColName)
{
    TevLayOutControl* host = DataHost();
    auto* combo = new TevDBLookupComboBox(this);
    ui::LookupComboBoxProperties* own = combo->properties();
    own->clearKey = Qt::Key_Backspace;
    own->fixedList = true;
    combo->reload();
    ui::setControlWidth(combo, (oCol ? oCol->Size() : 0) * 8 + 26);
    combo->Bind(host->DataSource, nameOf(oCol));
    combo->LayoutItem = NewControl(aVert, aHorz, combo, labelOf(oCol));
    if (oColName)
        NewDBStaticText(aVert, aHorz, oColName, false);
    return combo;
}

TevDBLookupComboBox* TevLayoutGroup::NewDBLookups(AlignVert aVert, AlignHorz aHorz, data::Field* oCol1,
                                                  data::Field* oCol2, ui::LookupComboBoxProperties* erLookup)
{
    TevDBLookupComboBox* combo = NewDBLookupComboBox(aVert, aHorz, oCol1, nullptr);
    combo->LayoutItem->setCaption(labelOf(oCol2));
    if (erLookup) {
        combo->setRepositoryItem(erLookup);
        combo->Bind(combo->DataBinding->DataSource(), nameOf(oCol1));
    }
    NewDBLabel(aVert, aHorz, oCol2, false);
    return combo;
}

TevDBCheckBox* TevLayoutGroup::NewDBCheckBox(AlignVert aVert, AlignHorz aHorz, data::Field* oCol)
{
    TevLayOutControl* host = DataHost();
    auto* box = new TevDBCheckBox(this);
    box->setAutoFillBackground(false);
    const QString text = labelOf(oCol);
    box->setText(text);
    ui::setControlWidth(box, static_cast<int>(text.size()) * 16 + 26);
    // The Boolean fields of the authority's tables: BCD of one digit without decimals, 1 or 0.
    if (oCol && oCol->DataType() == data::FieldType::Bcd && oCol->Precision() == 1 && oCol->Size() == 0)
        box->setRepositoryItem(CheckBoxRepositoryItem());
    box->Bind(host->DataSource, nameOf(oCol));
    box->LayoutItem = NewControl(aVert, aHorz, box, QString());
    return box;
}

TevDBDateEdit* TevLayoutGroup::NewDBDateEdit(AlignVert aVert, AlignHorz aHorz, data::Field* oCol)
{
    TevLayOutControl* host = DataHost();
    auto* edit = new TevDBDateEdit(this);
    edit->setRange(ui::firstScaleDate(), MaxEditDate());
    ui::setControlWidth(edit, IsDialogScale() ? 136 : 106);
    edit->Bind(host->DataSource, nameOf(oCol));
    edit->LayoutItem = NewControl(aVert, aHorz, edit, labelOf(oCol));
    return edit;
}

TevDBDateTimeEdit* TevLayoutGroup::NewDBDateTimeEdit(AlignVert aVert, AlignHorz aHorz, data::Field* oCol,
                                                     ui::TimeEdit::Format aTimeFormat)
{
    TevLayOutControl* host = DataHost();
    auto* edit = new TevDBDateTimeEdit(this);
    edit->setRange(ui::firstScaleDate(), MaxEditDate());
    const bool hourMin = aTimeFormat == ui::TimeEdit::Format::HourMin;
    edit->setShowTime(true, hourMin ? ui::TimeFormat::HourMin : ui::TimeFormat::HourMinSec);
    ui::setControlWidth(edit, CharsWidth(hourMin ? 17 : 20));
    ui::setControlHeight(edit, ItemHeight());
    edit->Bind(host->DataSource, nameOf(oCol));
    edit->LayoutItem = NewControl(aVert, aHorz, edit, labelOf(oCol));
    return edit;
}

TevDBTimeEdit* TevLayoutGroup::NewDBTimeEdit(AlignVert aVert, AlignHorz aHorz, data::Field* oCol,
                                             ui::TimeEdit::Format aTimeFormat, bool ShowCaption)
{
    TevLayOutControl* host = DataHost();
    if (oCol && oCol->DataType() == data::FieldType::TimeStamp && !oCol->DisplayFormat().isEmpty())
        oCol->setDisplayFormat(QString());
    auto* edit = new TevDBTimeEdit(this);
    edit->setFormat(aTimeFormat);
    ui::setControlWidth(edit, CharsWidth(aTimeFormat == ui::TimeEdit::Format::HourMin ? 5 : 8));
    ui::setControlHeight(edit, ItemHeight());
    edit->Bind(host->DataSource, nameOf(oCol));
    edit->LayoutItem = NewControl(aVert, aHorz, edit, ShowCaption ? labelOf(oCol) : QString());
    return edit;
}

TevDBMemoEdit* TevLayoutGroup::NewDBMemoEdit(AlignVert aVert, AlignHorz aHorz, data::Field* oCol,
                                             bool aShowCaption)
{
    TevLayOutControl* host = DataHost();
    auto* memo = new TevDBMemoEdit(this);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ui::setControlWidth(memo, displayWidth(oCol) * 8 + 6);
    memo->Bind(host->DataSource, nameOf(oCol));
    if (aShowCaption) {
        TevLayoutGroup* box = NewSubGroup(aVert, aHorz, labelOf(oCol), aVert != avClient);
        memo->LayoutItem = box->NewControl(avClient, ahClient, memo, QString());
    } else {
        memo->LayoutItem = NewControl(aVert, aHorz, memo, QString());
    }
    return memo;
}

TevDBMemoEdit* TevLayoutGroup::NewDBStaticMemo(AlignVert aVert, AlignHorz aHorz, data::Field* oCol,
                                               bool aIsAutoExpand, bool aIsExpanded)
{
    TevLayOutControl* host = DataHost();
    auto* memo = new TevDBMemoEdit(this);
    memo->setFocusPolicy(Qt::NoFocus);
    memo->SetAlwaysReadOnly(true);
    memo->setFrameShape(QFrame::NoFrame);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette pal = memo->palette();
    pal.setColor(QPalette::Base, lookAndFeel()->groupBackground);
    memo->setPalette(pal);
    ui::setControlWidth(memo, displayWidth(oCol) * 8 + 26);
    memo->Bind(host->DataSource, nameOf(oCol));
    TevLayoutGroup* box = NewSubGroup(aVert, aHorz, labelOf(oCol), false);
    memo->LayoutItem = box->NewControl(avClient, ahClient, memo, QString());
    if (aIsAutoExpand) {
        box->setShowExpandButton(true);
        box->setExpanded(aIsExpanded);
    }
    return memo;
}

TevDBImage* TevLayoutGroup::NewDBImage(AlignVert aVert, AlignHorz aHorz, data::Field* oCol)
{
    TevLayOutControl* host = DataHost();
    auto* image = new TevDBImage(this);
    image->Bind(host->DataSource, nameOf(oCol));
    image->LayoutItem = NewControl(aVert, aHorz, image, QString());
    return image;
}

TevDBImageEdit* TevLayoutGroup::NewDBImageEdit(AlignVert aVert, AlignHorz aHorz, data::Field* oCol,
                                               TevEditRepositoryImageItem* aRepository)
{
    TevLayOutControl* host = DataHost();
    auto* image = new TevDBImageEdit(aRepository, this);
    image->Bind(host->DataSource, nameOf(oCol));
    image->LayoutItem = NewControl(aVert, aHorz, image, QString());
    return image;
}

// ---------------------------------------------------------------------------------------------

void TevComboBox::LoadFromDataSet(data::Field* aField, bool allowClear)
{
    data::ClientDataSet* dataSet = aField->DataSet();
    dataSet->First();
    setFixedList(true);
    while (!dataSet->Eof()) {
        addItem(aField->AsString());
        dataSet->Next();
    }
    if (allowClear)
        setClearKey(Qt::Key_Backspace);
    setDropDownRows(dataSet->RecordCount());
}

bool AskDeleteRecord(data::ClientDataSet& dataSet, bool apply)
{
    if (!AskDelete())
        return false;
    return ApplyDeletion(dataSet, apply, [&dataSet] { dataSet.Delete(); });
}

}  // namespace casedesk
