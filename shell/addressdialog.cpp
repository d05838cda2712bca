/*
 * Lets the user build an address from its parts and writes the result into a dataset field.
 * EditSiteAddress and EditAddress prepare the one shared dialog, then EditField runs it modally
 * and stores the text only on OK. Every edit of a part leads to Compose, which rebuilds the group
 * caption, and that caption is the address handed back. The city, district and street boxes load
 * their names when dropped down, keyed by the parts chosen before them. Since the dialog outlives
 * each use, both entry points must reset its parts and visibility first.
 */
#include "shell/addressdialog.h"

#include "framework/gui/applicationerrors.h"
#include "framework/gui/modal.h"
#include "platform/data/field.h"
#include "platform/fonts/fonts.h"
#include "platform/ui/layoutcontrol.h"
#include "shell/mainform.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QValidator>
#include <QVBoxLayout>

#include <algorithm>

namespace casedesk {

namespace {

constexpr int kNameListRows = 15;

// Typing keeps to the entries of a filled list: a text that begins no entry is refused, and one
// left half-typed is completed to the first entry it begins. An empty list takes any text.
class ListEntryValidator : public QValidator {
public:
    explicit ListEntryValidator(QComboBox* combo) : QValidator(combo), m_combo(combo) {}

    State validate(QString& input, int&) const override
    {
        if (m_combo->count() == 0 || input.isEmpty())
            return Acceptable;
        // With the entries 中山路 and 中正路, "中" is Intermediate, "中山路" is Acceptable and "大" is
        // Invalid, which makes the line edit refuse the keystroke. An exact match wins even after
        // a longer entry has matched as a prefix.
        State state = Invalid;
        for (int i = 0; i < m_combo->count(); ++i) {
            const QString entry = m_combo->itemText(i);
            if (entry == input)
                return Acceptable;
            if (entry.startsWith(input))
                state = Intermediate;
        }
        return state;
    }

    // Qt calls this when editing ends on text that is not yet Acceptable. List order decides
    // between several candidates, and text that begins no entry is left as it is.
    void fixup(QString& input) const override
    {
        for (int i = 0; i < m_combo->count(); ++i) {
            if (m_combo->itemText(i).startsWith(input)) {
                input = m_combo->itemText(i);
                return;
            }
        }
    }

private:
    QComboBox* m_combo;
};

// The names of a list dataset's first field, in the order read; the dataset is closed after.
QStringList ReadNames(TServerGenCDS& list, const data::Field* name)
{
    // The field passed as name must belong to this list, because it is read at each position of
    // the list's cursor.
    list.Open();
    QStringList names;
    for (list.First(); !list.Eof(); list.Next())
        names << name->AsString();
    list.Close();
    return names;
}

// A QPointer turns null by itself when the dialog is deleted, so AddrDialog can test it without
// any bookkeeping.
QPointer<TAddrDialog> TheAddrDialog;

}  // namespace

// ---------------------------------------------------------------------------------------------
// TAddrComboBox

TAddrComboBox::TAddrComboBox(QWidget* parent) : TevComboBox(parent)
{
    setEditable(true);
    // Otherwise Enter in the edit line would add the typed text to the list, which is also what
    // the validator checks against.
    setInsertPolicy(QComboBox::NoInsert);
    lineEdit()->setValidator(new ListEntryValidator(this));
}

void TAddrComboBox::showPopup()
{
    if (OnDropDown) {
        try {
            // The popup is opened from Qt's event handling, which exceptions must not cross, so a
            // failed load ends here.
            OnDropDown();
        } catch (...) {
            HandleCurrentException();
            return;
        }
    }
    TevComboBox::showPopup();
}

// ---------------------------------------------------------------------------------------------
// TAddrDialog

TAddrDialog::TAddrDialog() : QDialog(nullptr)
{
    setObjectName(QStringLiteral("TAddrDialog"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("地址資料輸入"));
    setFont(ui::kaiPixelFont(16));
    setFixedSize(777, 127);

    dxLayoutControl1 = new ui::LayoutControl(this);
    dxLayoutControl1->setLookAndFeel(&MainForm->WebLookAndFeel);
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(dxLayoutControl1);
    dxLayoutControl1Group1 = new ui::LayoutGroup(dxLayoutControl1, dxLayoutControl1->root(), nullptr);
    dxLayoutControl1Group1->setDirection(ui::LayoutDirection::Horizontal);
    dxLayoutControl1Group1->setAlignHorz(ui::ahClient);
    dxLayoutControl1Group1->setShowBorder(true);
    dxLayoutControl1Group1->setCaptionAlignment(Qt::AlignHCenter);

    edA01 = AddPart(new TAddrComboBox(this), 74, QStringLiteral("省縣市"), ui::clBottom);
    edA02 = AddPart(new TAddrComboBox(this), 74, QStringLiteral("鄉鎮市區"), ui::clBottom);
    edA03 = AddPart(new TevTextEdit(this), 54, QStringLiteral("村里"), ui::clBottom);
    edA04 = AddPart(new TevTextEdit(this), 30, QStringLiteral("鄰"), ui::clRight);
    edA05 = AddPart(new TAddrComboBox(this), 90, QStringLiteral("街、路"), ui::clBottom);
    edA06 = AddPart(new TAddrComboBox(this), 42, QStringLiteral("段"), ui::clRight);
    edA07 = AddPart(new TevTextEdit(this), 54, QStringLiteral("巷"), ui::clRight);
    edA08 = AddPart(new TevTextEdit(this), 54, QStringLiteral("弄"), ui::clRight);
    edA09 = AddPart(new TevTextEdit(this), 54, QStringLiteral("號"), ui::clRight);
    edA10 = AddPart(new TevTextEdit(this), 38, QStringLiteral("樓"), ui::clRight);
    edA11 = AddPart(new TevTextEdit(this), 38, QStringLiteral("之"), ui::clLeft);
    dxLayoutControl1Item2 = ui::LayoutControl::itemOf(edA01);
    dxLayoutControl1Item5 = ui::LayoutControl::itemOf(edA10);
    dxLayoutControl1Item6 = ui::LayoutControl::itemOf(edA11);

    cxButton1 = new QPushButton(QStringLiteral("確定"), this);
    cxButton1->setAutoDefault(false);
    ui::setControlWidth(cxButton1, 75);
    ui::setControlHeight(cxButton1, 25);
    auto* buttonItem = new ui::LayoutItem(dxLayoutControl1, dxLayoutControl1->root());
    buttonItem->setControl(cxButton1);
    buttonItem->setAlignHorz(ui::ahRight);
    buttonItem->setAlignVert(ui::avBottom);
    // mrOk is the one result on which EditField writes the address.
    connect(cxButton1, &QPushButton::clicked, this, [this] { done(mrOk); });

    dsCon = NewMainConnection<postrm::TPostRMDataSnapConnection>(this);
    cdPost1 = TBaseGenCDS::CreateByConnection<postrm::TPost1CDS>(dsCon);
    cdPost2 = TBaseGenCDS::CreateByConnection<postrm::TPost2CDS>(dsCon);
    cdPost3 = TBaseGenCDS::CreateByConnection<postrm::TPost3CDS>(dsCon);

    for (TAddrComboBox* combo : {edA01, edA02, edA05})
        combo->setMaxVisibleItems(kNameListRows);
    // The city list depends on no other part, so its key is empty and one entry serves every call.
    edA01->OnDropDown = [this] {
        FillNames(edA01, {}, [this] { return ReadNames(*cdPost1, cdPost1->CITYNAME); });
    };
    // The city is read at each drop-down, so a changed city asks for its own districts. The
    // parameter is set inside the fetch function, just before the query that uses it.
    edA02->OnDropDown = [this] {
        const QString city = edA01->currentText();
        FillNames(edA02, {city}, [this, city] {
            cdPost2->ParamA1->setAsString(city);
            return ReadNames(*cdPost2, cdPost2->AREANAME);
        });
    };
    edA05->OnDropDown = [this] {
        const QString city = edA01->currentText();
        const QString district = edA02->currentText();
        FillNames(edA05, {city, district}, [this, city, district] {
            cdPost3->ParamA1->setAsString(city);
            // The query gets the district without surrounding blanks, while the key above keeps
            // the text as it stands in the box.
            cdPost3->ParamA2->setAsString(district.trimmed());
            return ReadNames(*cdPost3, cdPost3->ROADNAME);
        });
    };
    edA06->addItems(AddressSectionNumerals());
    edA06->setMaxVisibleItems(AddressSectionNumerals().size());
    // Adding items to an empty combo box selects the first one; this leaves the section blank
    // until the user picks one.
    edA06->setCurrentIndex(-1);

    for (TAddrComboBox* combo : {edA01, edA02, edA05, edA06})
        connect(combo, &QComboBox::editTextChanged, this, &TAddrDialog::Compose);
    for (TevTextEdit* edit : {edA03, edA04, edA07, edA08, edA09, edA10, edA11})
        connect(edit, &QLineEdit::textChanged, this, &TAddrDialog::Compose);
    // The signals were connected only after the boxes were filled, so the first caption has to be
    // composed by hand.
    Compose();
    // The parts in the program's typeface need a little more room than the form was drawn for.
    const QSize content = dxLayoutControl1->widget()->sizeHint();
    // Each side only grows: content of 800 by 120 gives a dialog of 800 by 127.
    setFixedSize(std::max(777, content.width()), std::max(127, content.height()));
}

// Wraps the editor in a captioned item of the parts group and returns it, so that the constructor
// can create, place and store a part in one statement.
template <class Editor>
Editor* TAddrDialog::AddPart(Editor* editor, int width, const QString& caption, ui::CaptionLayout place)
{
    ui::setControlWidth(editor, width);
    auto* item = new ui::LayoutItem(dxLayoutControl1, dxLayoutControl1Group1);
    item->setControl(editor);
    item->setCaption(caption);
    item->setCaptionLayout(place);
    return editor;
}

// The values are matched by position, so this order must agree with AddressParts. Hidden parts are
// included, which is how a site address gets its city.
AddressParts TAddrDialog::Parts() const
{
    return {edA01->currentText(), edA02->currentText(), edA03->text(), edA04->text(),
            edA05->currentText(), edA06->currentText(), edA07->text(), edA08->text(),
            edA09->text(),        edA10->text(),        edA11->text()};
}

QString TAddrDialog::Address() const
{
    return dxLayoutControl1Group1->caption();
}

void TAddrDialog::Compose()
{
    dxLayoutControl1Group1->setCaptionText(ComposeAddress(Parts()));
}

void TAddrDialog::ClearParts()
{
    // Only the edit text is emptied; the loaded items stay in the boxes.
    for (TAddrComboBox* combo : {edA01, edA02, edA05, edA06})
        combo->setEditText(QString());
    for (TevTextEdit* edit : {edA03, edA04, edA07, edA08, edA09, edA10, edA11})
        edit->clear();
}

void TAddrDialog::ShowAllParts(bool all)
{
    for (ui::LayoutItem* item : {dxLayoutControl1Item2, dxLayoutControl1Item5, dxLayoutControl1Item6})
        item->setVisible(all);
}

void TAddrDialog::FillNames(TAddrComboBox* combo, const QStringList& parts,
                            const std::function<QStringList()>& fetch)
{
    // The typed text stays while the list changes under it.
    const QString text = combo->currentText();
    // Clearing and refilling would otherwise emit editTextChanged and compose the address from
    // passing states. The text ends as it began, so the caption stays right without a new Compose.
    const QSignalBlocker quiet(combo);
    combo->clear();
    QStringList names;
    try {
        names = NameLists.Lookup(parts, fetch);
    } catch (...) {
        // After a failed fetch the typed text returns over an empty list, and the exception goes
        // on to showPopup, which reports it.
        combo->setEditText(text);
        throw;
    }
    combo->addItems(names);
    // Text that is not in the list gives index -1, and selecting that empties the edit line. The
    // text must therefore be put back after the selection, not before.
    combo->setCurrentIndex(combo->findText(text));
    combo->setEditText(text);
}

bool TAddrDialog::EditField(data::Field* field)
{
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    // Any other result leaves the dataset untouched, not even in edit mode. On OK the field is set
    // but not posted here, so that remains with the caller.
    if (ExecModal(*this) != mrOk)
        return false;
    field->DataSet()->Edit();
    field->setAsString(Address());
    return true;
}

void TAddrDialog::keyPressEvent(QKeyEvent* event)
{
    // Enter moves to the next part; Esc does not close (the close box cancels).
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Returning without the base class keeps QDialog from treating Enter as a press of its
        // default button.
        focusNextChild();
        return;
    }
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

// MainForm must exist before the first call, since the constructor uses its look and feel and its
// site name. The dialog has no parent, so the destroyed connection is what frees it.
TAddrDialog* AddrDialog()
{
    if (!TheAddrDialog) {
        TheAddrDialog = new TAddrDialog();
        QObject::connect(MainForm, &QObject::destroyed, [] { delete TheAddrDialog.data(); });
    }
    return TheAddrDialog;
}

bool EditSiteAddress(data::Field* field)
{
    TAddrDialog* dialog = AddrDialog();
    dialog->ClearParts();
    // This must follow ClearParts, which would wipe the city again. Floor and sub-number stay
    // blank from that call while they are hidden.
    dialog->edA01->setEditText(MainForm->SiteName);
    dialog->ShowAllParts(false);
    return dialog->EditField(field);
}

bool EditAddress(data::Field* field)
{
    TAddrDialog* dialog = AddrDialog();
    dialog->ClearParts();
    // An earlier site address may have left three parts hidden in the shared dialog.
    dialog->ShowAllParts(true);
    return dialog->EditField(field);
}

}  // namespace casedesk
