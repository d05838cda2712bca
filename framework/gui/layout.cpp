/*
 * Builds a screen's tree of groups, items and controls and sizes the controls in pixels from
 * character counts. A factory of TevLayoutGroup creates a control, sets its width and usually ends
 * in place, which wraps it in a TevLayoutItem through NewControl and stores that item on the
 * control. TevLayOutControl supplies the top-level groups and keeps two of them, the main group
 * and the button bar, once they are first asked for. Looks and sizes depend on the scale at the
 * moment of each call, so the layout control's look-and-feel has to be set before the first group
 * is made.
 */
#include "framework/gui/layout.h"

#include "framework/gui/repository.h"
#include "platform/text/cp950.h"
#include "platform/fonts/fonts.h"
#include "platform/ui/lookandfeel.h"

#include <QAction>

#include <algorithm>

namespace casedesk {

namespace {

// The default width of a push button before NewButton widens it.
constexpr int kDefaultButtonWidth = 75;
constexpr int kDefaultButtonHeight = 25;
// Height given to static texts, combo boxes, check boxes and buttons on the dialog scale; on the
// standard scale only buttons get an explicit height from these constants.
constexpr int kDialogHeight = 26;

// Widths are based on the encoded byte count rather than QString::size(), because a Chinese
// character takes two bytes in code page 950 and is drawn about twice as wide as a Latin letter. A
// caption of two Chinese characters and one digit counts as 5.
int ansiBytes(const QString& text)
{
    return text::ansiLength(text);
}

void setTransparent(QWidget* w)
{
    w->setAutoFillBackground(false);
    w->setAttribute(Qt::WA_TranslucentBackground, false);
}

// Makes a line edit look like plain text on the given background. Without focus it is skipped by
// the Tab key and does not react to clicks by taking the cursor.
void noBorderReadOnly(QLineEdit* edit, const QColor& background)
{
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setFrame(false);
    // The palette is changed on a copy and set back, so the edit's other colours stay as they
    // were. Base is the colour a line edit paints behind its text.
    QPalette pal = edit->palette();
    pal.setColor(QPalette::Base, background);
    edit->setPalette(pal);
}

}  // namespace

// A null control gets the standard look. The result is fixed into a group when it is constructed,
// so a group made before the control changes scale keeps its old look.
const ui::LookAndFeel* GroupLookAndFeelFor(const ui::LayoutControl* control)
{
    // The existence test comes first because asking for the dialog look creates it on the first
    // call; a program that never uses that scale therefore never builds it just for this
    // comparison.
    if (control && ui::Dialog16LookAndFeelExists() && control->lookAndFeel() == ui::Dialog16LookAndFeel())
        return ui::Dialog16LookAndFeel();
    return ui::StandardLayoutLookAndFeel();
}

// Makes the same choice as GroupLookAndFeelFor but returns the look meant for items. The test is
// still made against the control's own look, since a control carries the layout look and not the
// item one.
const ui::LookAndFeel* ItemLookAndFeelFor(const ui::LayoutControl* control)
{
    if (control && ui::Dialog16LookAndFeelExists() && control->lookAndFeel() == ui::Dialog16LookAndFeel())
        return ui::Dialog16ItemLookAndFeel();
    return ui::StandardItemLookAndFeel();
}

// ---------------------------------------------------------------------------------------------
// TevLayoutItem

TevLayoutItem::TevLayoutItem(TevLayOutControl* control, TevLayoutGroup* parent)
    : ui::LayoutItem(control, parent)
{
}

void TevLayoutItem::CaptionAlignHorz(const QString& aCaption, AlignHorz aAlignHoz)
{
    setCaption(aCaption);
    setAlignHorz(aAlignHoz);
}

// The method has the same name as the enum type and hides it inside the class, so the parameter
// type has to be written with its ui:: prefix.
void TevLayoutItem::CaptionLayout(const QString& aCaption, ui::CaptionLayout aLayout)
{
    setCaption(aCaption);
    setCaptionLayout(aLayout);
}

void TevLayoutItem::Layout(ui::CaptionLayout aLayout)
{
    setCaptionLayout(aLayout);
}

// ---------------------------------------------------------------------------------------------
// TevLayoutGroup: structure

TevLayoutGroup::TevLayoutGroup(TevLayOutControl* control, ui::LayoutGroup* parent,
                               const ui::LookAndFeel* lookAndFeel)
    : ui::LayoutGroup(control, parent, lookAndFeel)
{
}

// Returns null when the host is some other kind of ui::LayoutControl. Code that needs only the
// base interface, such as the choice of look, uses layoutControl() instead.
TevLayOutControl* TevLayoutGroup::LayoutControl() const
{
    return qobject_cast<TevLayOutControl*>(layoutControl());
}

// Compares pointers, so only the one shared dialog look counts; another look with equal settings
// is treated as standard scale.
bool TevLayoutGroup::IsDialogScale() const
{
    const ui::LayoutControl* control = layoutControl();
    return control && ui::Dialog16LookAndFeelExists() && control->lookAndFeel() == ui::Dialog16LookAndFeel();
}

void TevLayoutGroup::SetCaption(const QString& aCaption)
{
    // Only a caption that has text changes visibility. Clearing the caption removes the frame but
    // leaves the group and its contents showing, and a hidden group stays hidden.
    if (!isShown() && !aCaption.isEmpty())
        setVisible(true);
    setShowBorder(!aCaption.isEmpty());
    setCaptionText(aCaption);
}

// Common path of NewSubGroup and NewSubHoriGroup. Direction is touched only for horizontal groups,
// and the expand button is only ever switched on here, so otherwise the base class defaults apply.
TevLayoutGroup* TevLayoutGroup::makeSubGroup(AlignVert aVert, AlignHorz aHorz, const QString& aCaption,
                                             bool AllowExpand, bool horizontal)
{
    auto* group = new TevLayoutGroup(LayoutControl(), this, GroupLookAndFeelFor(layoutControl()));
    if (horizontal)
        group->setDirection(ui::LayoutDirection::Horizontal);
    group->SetCaption(aCaption);
    group->setAlignVert(aVert);
    group->setAlignHorz(aHorz);
    if (AllowExpand)
        group->setShowExpandButton(true);
    return group;
}

TevLayoutGroup* TevLayoutGroup::NewSubGroup(AlignVert aVert, AlignHorz aHorz, const QString& aCaption,
                                            bool AllowExpand)
{
    return makeSubGroup(aVert, aHorz, aCaption, AllowExpand, false);
}

TevLayoutGroup* TevLayoutGroup::NewSubHoriGroup(AlignVert aVert, AlignHorz aHorz, const QString& aCaption,
                                                bool AllowExpand)
{
    return makeSubGroup(aVert, aHorz, aCaption, AllowExpand, true);
}

// Creates an item without a control. It is the first step of NewControl and can also stand alone
// as a caption, which is how NewLayoutCaption uses it.
TevLayoutItem* TevLayoutGroup::NewLayoutItem(AlignVert aVert, AlignHorz aHorz, const QString& aCaption)
{
    auto* item = new TevLayoutItem(LayoutControl(), this);
    item->setAlignVert(aVert);
    item->setAlignHorz(aHorz);
    if (!aCaption.isEmpty())
        item->setCaption(aCaption);
    return item;
}

TevLayoutItem* TevLayoutGroup::NewLayoutCaption(AlignVert aVert, AlignHorz aHorz, const QString& aCaption)
{
    return NewLayoutItem(aVert, aHorz, aCaption);
}

TevLayoutItem* TevLayoutGroup::NewControl(AlignVert aVert, AlignHorz aHorz, QWidget* aControl,
                                          const QString& aCaption)
{
    TevLayoutItem* item = NewLayoutItem(aVert, aHorz, aCaption);
    // The item look is read from the host now, in the same way as a group's look, so an item does
    // not follow a later change of scale.
    item->setLookAndFeel(ItemLookAndFeelFor(layoutControl()));
    item->setControl(aControl);
    return item;
}

// Last step of nearly all the factories. T needs a LayoutItem member that can take the new item;
// through it a caller holding only the control can later change the caption, alignment or
// visibility.
template <class T>
T* TevLayoutGroup::place(AlignVert aVert, AlignHorz aHorz, T* control, const QString& aCaption)
{
    control->LayoutItem = NewControl(aVert, aHorz, control, aCaption);
    return control;
}

ui::LayoutSplitterItem* TevLayoutGroup::NewSpliterItem()
{
    return new ui::LayoutSplitterItem(layoutControl(), this);
}

// Unlike AllowExpand, this also sets the button's size and whether the group starts open, and it
// can be called on a group that already exists.
void TevLayoutGroup::Show32ExpandButton(bool IsExpand)
{
    setExpandButtonSize(QSize(32, 32));
    setShowExpandButton(true);
    setExpanded(IsExpand);
}

// ---------------------------------------------------------------------------------------------
// TevLayoutGroup: labels

TevLabel* TevLayoutGroup::makeLabel(const QString& aCaption, AlignHorz aHorz, int nWidth, int nHeight)
{
    auto* label = new TevLabel(this);
    setTransparent(label);
    // The label follows its text only when nothing else decides the width: a given nWidth fixes
    // it, and client alignment leaves it to the layout.
    label->SetAutoSize(nWidth == 0 && aHorz != ahClient);
    // nWidth counts half-width characters of 8 pixels, plus 6 pixels: 10 gives 86. Zero sets no
    // width.
    if (nWidth > 0)
        ui::setControlWidth(label, nWidth * 8 + 6);
    if (nHeight != 0)
        ui::setControlHeight(label, nHeight);
    label->setText(aCaption);
    return label;
}

TevLabel* TevLayoutGroup::NewLabel(AlignVert aVert, AlignHorz aHorz, const QString& aCaption, int nWidth,
                                   int nHeight)
{
    return place(aVert, aHorz, makeLabel(aCaption, aHorz, nWidth, nHeight), QString());
}

TevLabel* TevLayoutGroup::NewLabelBlue(AlignVert aVert, AlignHorz aHorz, const QString& aCaption, int nWidth,
                                       int nHeight)
{
    // The colour is applied after the label is already in its item, so sizing and placing are the
    // same as for a plain label.
    TevLabel* label = NewLabel(aVert, aHorz, aCaption, nWidth, nHeight);
    label->SetTextColor(ui::tColor(ui::kBlueTextColor));
    return label;
}

TevLabel* TevLayoutGroup::NewLabelRed(AlignVert aVert, AlignHorz aHorz, const QString& aCaption, int nWidth,
                                      int nHeight)
{
    TevLabel* label = NewLabel(aVert, aHorz, aCaption, nWidth, nHeight);
    label->SetTextColor(ui::tColor(ui::kRedTextColor));
    return label;
}

// Here nWidth and nHeight are pixels, not characters as in NewLabel, and are used unchanged: 100
// means 100 pixels. Auto size is off, and long text wraps inside the box.
TevLabel* TevLayoutGroup::NewBorderLabel(AlignVert aVert, AlignHorz aHorz, const QString& aCaption,
                                         int nWidth, int nHeight)
{
    auto* label = new TevLabel(this);
    label->SetAutoSize(false);
    if (nWidth > 0)
        ui::setControlWidth(label, nWidth);
    if (nHeight > 0)
        ui::setControlHeight(label, nHeight);
    label->SetBackground(ui::tColor(ui::kBorderLabelColor));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setText(aCaption);
    return place(aVert, aHorz, label, QString());
}

// Shows fixed text in a read-only edit without a frame. aCap becomes the item's caption beside it,
// while aText is the content.
TevTextEdit* TevLayoutGroup::NewStaticLabel(AlignVert aVert, AlignHorz aHorz, const QString& aCap,
                                            const QString& aText)
{
    auto* edit = new TevTextEdit(this);
    noBorderReadOnly(edit, ui::StandardLayoutLookAndFeel()->groupBackground);
    const bool dialog = IsDialogScale();
    edit->setFont(ui::kaiFont(dialog ? 16 : 12, false, true));
    // The width is measured from the text itself. A text of 12 bytes gives 12 × 8 + 6 = 102 pixels
    // on the standard scale and 12 × 11 + 6 = 138 on the dialog scale, matching the larger font
    // chosen above.
    ui::setControlWidth(edit, ansiBytes(aText) * (dialog ? 11 : 8) + 6);
    if (dialog)
        ui::setControlHeight(edit, kDialogHeight);
    edit->setText(aText);
    // setText leaves the cursor at the end, which would scroll a text longer than the edit to its
    // tail; moving it to 0 shows the beginning.
    edit->setCursorPosition(0);
    return place(aVert, aHorz, edit, aCap);
}

TevHyperLink* TevLayoutGroup::NewHyperLink(AlignVert aVert, AlignHorz aHorz, const QString& aCaption,
                                           int nWidth)
{
    auto* link = new TevHyperLink(this);
    // Pixels, as in NewBorderLabel; a width of zero or less leaves the link's own size.
    if (nWidth > 0)
        ui::setControlWidth(link, nWidth);
    link->setBackground(ui::tColor(ui::kGroupBackgroundColor));
    setTransparent(link);
    link->setText(aCaption);
    return place(aVert, aHorz, link, QString());
}

// ---------------------------------------------------------------------------------------------
// TevLayoutGroup: editors

TevTextEdit* TevLayoutGroup::NewTextEdit(AlignVert aVert, AlignHorz aHorz, const QString& aCaption,
                                         int nWidth)
{
    auto* edit = new TevTextEdit(this);
    if (nWidth > 0)
        ui::setControlWidth(edit, nWidth * 8 + 6);
    return place(aVert, aHorz, edit, aCaption);
}

TevTextEdit* TevLayoutGroup::NewUpperCaseTextEdit(AlignVert aVert, AlignHorz aHorz, const QString& aCaption,
                                                  int nWidth)
{
    TevTextEdit* edit = NewTextEdit(aVert, aHorz, aCaption, nWidth);
    edit->SetUpperCase(true);
    return edit;
}

TevTextEdit* TevLayoutGroup::NewPasswordEdit(AlignVert aVert, AlignHorz aHorz, const QString& aCaption,
                                             int nWidth)
{
    // The sizing comes from NewTextEdit, so a field for 4 characters is 4 × 8 + 6 = 38 pixels
    // wide, which assumes a mask character 8 pixels wide.
    TevTextEdit* edit = NewTextEdit(aVert, aHorz, aCaption, nWidth);
    edit->setEchoMode(QLineEdit::Password);
    // Masked as "*": the style's round mark is as wide as a CJK character in the program's
    // typeface, and a field sized in half-width characters would hide half of a PIN.
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    return edit;
}

// A captioned memo is put in a framed subgroup whose title is the caption. The given alignments
// then go to that box while the memo fills it, and the memo's LayoutItem is the inner item, so
// hiding that item does not hide the box.
TevMemoEdit* TevLayoutGroup::NewMemoEdit(AlignVert aVert, AlignHorz aHorz, const QString& aCaption)
{
    if (!aCaption.isEmpty()) {
        TevLayoutGroup* box = NewSubGroup(aVert, aHorz, aCaption, false);
        auto* memo = new TevMemoEdit(box);
        return box->place(avClient, ahClient, memo, QString());
    }
    auto* memo = new TevMemoEdit(this);
    return place(aVert, aHorz, memo, QString());
}

TevButtonEdit* TevLayoutGroup::NewButtonEdit(AlignVert aVert, AlignHorz aHorz, const QString& aCaption,
                                             int nWidth)
{
    auto* edit = new TevButtonEdit(this);
    if (nWidth > 0)
        ui::setControlWidth(edit, nWidth * 8 + 26);
    return place(aVert, aHorz, edit, aCaption);
}

TevSpinEdit* TevLayoutGroup::NewSpinEdit(AlignVert aVert, AlignHorz aHorz, const QString& aCaption,
                                         int nWidth)
{
    auto* edit = new TevSpinEdit(this);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (nWidth > 0)
        ui::setControlWidth(edit, nWidth * 8 + 26);
    return place(aVert, aHorz, edit, aCaption);
}

TevDateEdit* TevLayoutGroup::NewDateEdit(AlignVert aVert, AlignHorz aHorz, const QString& aCaption)
{
    auto* edit = new TevDateEdit(this);
    edit->setRange(ui::firstScaleDate(), MaxEditDate());
    // Fixed width, equal to what the rule for button edits gives for ten characters: 10 × 8 + 26.
    ui::setControlWidth(edit, 106);
    return place(aVert, aHorz, edit, aCaption);
}

TevTimeEdit* TevLayoutGroup::NewTimeEdit(AlignVert aVert, AlignHorz aHorz, ui::TimeEdit::Format aTimeFormat)
{
    auto* edit = new TevTimeEdit(this);
    edit->setFormat(aTimeFormat);
    // The widths fit the n × 8 + 26 rule for the length of each format: 8 characters for hours,
    // minutes and seconds give 90, 5 give 66 and 2 give 42. A new format needs its own case,
    // otherwise the edit keeps its default width.
    switch (aTimeFormat) {
        case ui::TimeEdit::Format::HourMinSec:
            ui::setControlWidth(edit, 90);
            break;
        case ui::TimeEdit::Format::HourMin:
            ui::setControlWidth(edit, 66);
            break;
        case ui::TimeEdit::Format::Hour:
            ui::setControlWidth(edit, 42);
            break;
    }
    return place(aVert, aHorz, edit, QString());
}

TevComboBox* TevLayoutGroup::NewComboBox(AlignVert aVert, AlignHorz aHorz, const QString& aCaption,
                                         int nWidth)
{
    auto* combo = new TevComboBox(this);
    // The scale matters only when a width is given: 10 characters make 136 pixels by 26 high on
    // the dialog scale and 106 pixels on the standard one. With nWidth 0 neither width nor height
    // is set.
    if (nWidth > 0) {
        if (IsDialogScale()) {
            ui::setControlWidth(combo, nWidth * 11 + 26);
            ui::setControlHeight(combo, kDialogHeight);
        } else {
            ui::setControlWidth(combo, nWidth * 8 + 26);
        }
    }
    return place(aVert, aHorz, combo, aCaption);
}

TevComboBox* TevLayoutGroup::NewComboBox(AlignVert aVert, AlignHorz aHorz, const QString& aCaption,
                                         int nWidth, const QStringList& aArr, bool AllowClear)
{
    TevComboBox* combo = NewComboBox(aVert, aHorz, aCaption, nWidth);
    // The list is attached after the combo has been sized and placed, so the width depends on
    // nWidth alone and not on the longest entry.
    combo->setRepositoryItem(NewComboBoxItemOf(combo, aArr, AllowClear));
    return combo;
}

TevComboBox* TevLayoutGroup::NewComboBox(AlignVert aVert, AlignHorz aHorz, const QString& aCaption,
                                         int nWidth, const QString& cItem)
{
    TevComboBox* combo = NewComboBox(aVert, aHorz, aCaption, nWidth);
    combo->setRepositoryItem(NewComboBoxItem(combo, cItem, false));
    return combo;
}

TevImageComboBox* TevLayoutGroup::NewImageComboBox(AlignVert aVert, AlignHorz aHorz, const QString& aCaption,
                                                   int nWidth)
{
    auto* combo = new TevImageComboBox(this);
    if (nWidth > 0)
        ui::setControlWidth(combo, nWidth * 8 + 26);
    return place(aVert, aHorz, combo, aCaption);
}

TevLookupComboBox* TevLayoutGroup::NewLookupComboBox(AlignVert aVert, AlignHorz aHorz,
                                                     const QString& aCaption, int nWidth)
{
    auto* combo = new TevLookupComboBox(this);
    ui::setControlWidth(combo, nWidth * 8 + 26);
    return place(aVert, aHorz, combo, aCaption);
}

// Takes its width from the repository's entries instead of a parameter. With a null repository the
// box is placed without a list and at its default width.
TevCheckComboBox* TevLayoutGroup::NewCheckComboBox(AlignVert aVert, AlignHorz aHorz, const QString& aCaption,
                                                   TevEditRepositoryCheckComboBox* aRepository)
{
    auto* combo = new TevCheckComboBox(this);
    if (aRepository) {
        combo->setRepositoryItem(aRepository);
        // A client-aligned box gets its width from the layout, so measuring is skipped.
        if (aHorz != ahClient) {
            int bytes = 0;
            for (const auto& item : aRepository->items)
                bytes += ansiBytes(item.description);
            // Leaves room for all descriptions side by side plus one character each. Three entries
            // of 4, 4 and 6 bytes give (14 + 3) × 8 + 16 = 152 pixels.
            ui::setControlWidth(combo, (bytes + static_cast<int>(aRepository->items.size())) * 8 + 16);
        }
    }
    return place(aVert, aHorz, combo, aCaption);
}

TevCheckListBox* TevLayoutGroup::NewCheckListBox(AlignVert aVert, AlignHorz aHorz)
{
    return place(aVert, aHorz, new TevCheckListBox(this), QString());
}

TevListBox* TevLayoutGroup::NewListBox(AlignVert aVert, AlignHorz aHorz)
{
    return place(aVert, aHorz, new TevListBox(this), QString());
}

TevListView* TevLayoutGroup::NewListView(AlignVert aVert, AlignHorz aHorz, const QString& aCaption, int)
{
    auto* view = new TevListView(this);
    ui::setControlWidth(view, 500);
    ui::setControlHeight(view, 200);
    return place(aVert, aHorz, view, aCaption);
}

TevRadioButton* TevLayoutGroup::NewRadioButton(AlignVert aVert, AlignHorz aHorz, const QString& aCaption)
{
    auto* button = new TevRadioButton(this);
    button->setText(aCaption);
    return place(aVert, aHorz, button, QString());
}

// The caption becomes the control's own title, so the item gets an empty one; otherwise the text
// would appear twice.
TevRadioGroup* TevLayoutGroup::NewRadioGroup(AlignVert aVert, AlignHorz aHorz, const QString& aCaption)
{
    auto* group = new TevRadioGroup(this);
    group->setTitle(aCaption);
    return place(aVert, aHorz, group, QString());
}

TevImageEdit* TevLayoutGroup::NewImage(AlignVert aVert, AlignHorz aHorz, const QString& aCaption, int nWidth)
{
    auto* image = new TevImageEdit(this);
    // Pixels, not characters.
    if (nWidth > 0)
        ui::setControlWidth(image, nWidth);
    place(aVert, aHorz, image, aCaption);
    // This has to follow place, because the LayoutItem it uses is created there. A captioned
    // picture has its caption above it.
    if (!aCaption.isEmpty())
        image->LayoutItem->Layout(clTop);
    return image;
}

TevProgressBar* TevLayoutGroup::NewProgressBar(AlignVert aVert, AlignHorz aHorz)
{
    return place(aVert, aHorz, new TevProgressBar(this), QString());
}

// The text is drawn by the box itself, so the item has no caption and the width must cover it: 4
// bytes give 58 pixels, or 70 on the dialog scale. Changing the text later does not repeat this
// calculation.
TevCheckBox* TevLayoutGroup::NewCheckBox(const QString& aCaption, AlignHorz aHorz, AlignVert aVert)
{
    auto* box = new TevCheckBox(this);
    setTransparent(box);
    box->setText(aCaption);
    if (IsDialogScale()) {
        ui::setControlWidth(box, ansiBytes(aCaption) * 11 + 26);
        ui::setControlHeight(box, kDialogHeight);
    } else {
        ui::setControlWidth(box, ansiBytes(aCaption) * 8 + 26);
    }
    return place(aVert, aHorz, box, QString());
}

TevTempCheckBox* TevLayoutGroup::NewTempCheckBox(const QString& aCaption, AlignHorz aHorz)
{
    auto* box = new TevTempCheckBox(this);
    box->setText(aCaption);
    // Counts characters, not bytes, and gives each the width of a full Chinese character: 16 is
    // twice 8, and 22 is twice 11. Four characters give 90 pixels, or 114 on the dialog scale; a
    // Latin caption gets about twice the room it needs.
    const int chars = static_cast<int>(aCaption.size());
    if (IsDialogScale()) {
        ui::setControlWidth(box, chars * 22 + 26);
        ui::setControlHeight(box, kDialogHeight);
    } else {
        ui::setControlWidth(box, chars * 16 + 26);
    }
    return place(avTop, aHorz, box, QString());
}

// Placed top and left in the group. The key is only stored on the box, and the width comes from
// the caption: 3 characters give 3 × 16 + 26 = 74 pixels.
TevKeyCheckBox* TevLayoutGroup::NewKeyCheckBox(const QString& aKey, const QString& aCaption)
{
    auto* box = new TevKeyCheckBox(this);
    box->setText(aCaption);
    box->Key = aKey;
    ui::setControlWidth(box, static_cast<int>(aCaption.size()) * 16 + 26);
    return place(avTop, ahLeft, box, QString());
}

TevButton* TevLayoutGroup::NewButton(QAction* aAction, AlignHorz aHorz, AlignVert aVert)
{
    auto* button = new TevButton(this);
    // The & marks a shortcut letter and is not drawn as text, so it is left out of the
    // measurement. Without an action the caption is empty and the button gets the minimum width.
    const QString caption = aAction ? QString(aAction->text()).remove(QLatin1Char('&')) : QString();
    const bool dialog = IsDialogScale();
    const int wanted = ansiBytes(caption) * (dialog ? 11 : 8) + 10;
    // Short captions share the default width so that buttons in a row line up: 8 bytes want 74
    // pixels and get 75, while 12 bytes get 106. The action's text is measured only now, not when
    // it changes later.
    ui::setControlWidth(button, std::max(kDefaultButtonWidth, wanted));
    ui::setControlHeight(button, dialog ? kDialogHeight : kDefaultButtonHeight);
    button->SetAction(aAction);
    return place(aVert, aHorz, button, QString());
}

// Places a label tied to column aIndex of the lookup's list. aEdit must not be null, as its
// properties are read at once, and those properties should already have their list and columns,
// because the width is worked out only here.
TevLookupLabel* TevLayoutGroup::NewLookupLabel(AlignVert aVert, AlignHorz aHorz, ui::LookupComboBox* aEdit,
                                               int aIndex)
{
    auto* label = new TevLookupLabel(aEdit);
    label->SetAutoSize(false);
    const ui::LookupComboBoxProperties* p = aEdit->properties();
    int width = 0;
    // Without a list, or with an index outside the columns, the width in characters stays 0 and
    // the label is only 6 pixels wide. A display width of 10 gives 86.
    if (p->list && aIndex >= 0 && aIndex < p->columns.size())
        width = p->list->displayWidth(p->columns.at(aIndex).field);
    ui::setControlWidth(label, width * 8 + 6);
    setTransparent(label);
    label->xIndex = aIndex;
    label->SetLookupComboBox(aEdit);
    return place(aVert, aHorz, label, QString());
}

TevPageControl* TevLayoutGroup::NewPageControl(AlignVert aVert, AlignHorz aHorz)
{
    // Built on the host's widget rather than on the group, and placed through NewControl directly,
    // so this method does not store the item on the page control.
    auto* pc = new TevPageControl(layoutControl()->widget());
    NewControl(aVert, aHorz, pc, QString());
    return pc;
}

// ---------------------------------------------------------------------------------------------
// TevLayOutControl

TevLayOutControl::TevLayOutControl(QWidget* aWinColtrol) : ui::LayoutControl(aWinColtrol)
{
    // Sets the starting scale. To use the dialog scale, replace this look before any call that
    // makes a group, and that includes Group, HeriGroup and ButtonGroup.
    setLookAndFeel(ui::StandardLayoutLookAndFeel());
    if (aWinColtrol)
        ui::setAlign(this, ui::Align::Client);
}

TevLayOutControl* TevLayOutControl::CreateByOwner(QWidget* aWinColtrol)
{
    return new TevLayOutControl(aWinColtrol);
}

// Counterpart of makeSubGroup for groups directly under the root, without the option of an expand
// button. Unlike Group, each call adds a new group.
TevLayoutGroup* TevLayOutControl::makeGroup(AlignVert aVert, AlignHorz aHorz, const QString& aCaption,
                                            bool horizontal)
{
    auto* group = new TevLayoutGroup(this, root(), GroupLookAndFeelFor(this));
    if (horizontal)
        group->setDirection(ui::LayoutDirection::Horizontal);
    group->SetCaption(aCaption);
    group->setAlignVert(aVert);
    group->setAlignHorz(aHorz);
    return group;
}

TevLayoutGroup* TevLayOutControl::NewGroup(AlignVert aVert, AlignHorz aHorz, const QString& aCaption)
{
    return makeGroup(aVert, aHorz, aCaption, false);
}

TevLayoutGroup* TevLayOutControl::NewHoriGroup(AlignVert aVert, AlignHorz aHorz, const QString& aCaption)
{
    return makeGroup(aVert, aHorz, aCaption, true);
}

TevLayoutGroup* TevLayOutControl::NewPageGroup(AlignVert aVert, AlignHorz aHorz, const QString& aCaption)
{
    // The standard look is passed directly instead of asking GroupLookAndFeelFor, so the tabs look
    // the same on both scales. Groups created inside it still choose their look by the host's
    // scale.
    auto* group = new TevLayoutGroup(this, root(), ui::StandardLayoutLookAndFeel());
    group->SetCaption(aCaption);
    group->setAlignVert(aVert);
    group->setAlignHorz(aHorz);
    group->setDirection(ui::LayoutDirection::Tabbed);
    return group;
}

// The main group is kept as a plain pointer that is never reset, so it must live as long as this
// control.
TevLayoutGroup* TevLayOutControl::Group()
{
    if (!m_group)
        m_group = NewGroup(avClient, ahClient, QString());
    return m_group;
}

TevLayoutGroup* TevLayOutControl::HeriGroup()
{
    // Shares m_group with Group, so the direction is fixed by whichever creates it. After Group or
    // ButtonGroup has run, this returns the existing vertical group unchanged.
    if (!m_group)
        m_group = NewHoriGroup(avClient, ahClient, QString());
    return m_group;
}

TevLayoutGroup* TevLayOutControl::ButtonGroup()
{
    if (!m_buttonGroup) {
        // Going through Group means that asking for the button bar first also creates a vertical
        // main group. A screen that wants a horizontal one has to call HeriGroup before this.
        m_buttonGroup = Group()->NewSubHoriGroup(avTop, ahClient, QString(), false);
        // A new subgroup is added behind the existing content, so it is moved to position 0 to
        // stand first even when the screen's fields were made earlier. This happens once; later
        // calls only return the bar.
        Group()->moveElement(m_buttonGroup, 0);
    }
    return m_buttonGroup;
}

TevAction* TevLayOutControl::NewAction(const QString& aCaption, TevAction::Handler aExec,
                                       TevAction::Handler aUpd)
{
    // The handlers arrive by value and are moved on, which avoids a second copy of whatever they
    // capture.
    return new TevAction(aCaption, std::move(aExec), std::move(aUpd), this);
}

ui::Splitter* TevLayOutControl::NewSpliter(int nMinSize)
{
    auto* splitter = new ui::Splitter(this);
    splitter->setHotZone(true);
    // Zero or a negative value keeps the splitter's own minimum size.
    if (nMinSize > 0)
        splitter->setMinSize(nMinSize);
    return splitter;
}

const ui::LookAndFeel* TevLayOutControl::Dialog16Layout()
{
    return ui::Dialog16LookAndFeel();
}

// Makes the same test as the group's version but on this control's own look, so here no check for
// a missing host is needed.
bool TevLayOutControl::IsDialogScale() const
{
    return ui::Dialog16LookAndFeelExists() && lookAndFeel() == ui::Dialog16LookAndFeel();
}

}  // namespace casedesk
