#pragma once
// Screens built in code. A TevLayOutControl fills its host window; its groups (TevLayoutGroup)
// nest and hold one item per control; every control is made by a factory of the group that
// sizes it by the program's fixed rules and places it in an item with its caption:
//
//   auto* lc = TevLayOutControl::CreateByOwner(host);
//   lc->ButtonGroup()->NewButton(lc->NewAction(" 新 增 ", add, canAdd), ui::ahLeft, ui::avTop);
//   auto* box = lc->NewGroup(ui::avTop, ui::ahClient, "基本資料");
//   auto* row = box->NewSubHoriGroup(ui::avTop, ui::ahClient, "", false);
//   auto* name = row->NewTextEdit(ui::avTop, ui::ahLeft, "名稱", 20);   // 20 × 8 + 6 pixels
//
// Two scales exist: the standard one and the dialog one ("dialog16": bigger fonts, wider
// editors), chosen per screen by giving the layout control Dialog16Layout() as its look-and-feel
// before any group is made. The scale is decided per factory call.

#include "framework/gui/actions.h"
#include "framework/gui/buttons.h"
#include "framework/gui/editors.h"
#include "framework/gui/pagecontrol.h"
#include "platform/ui/docklayout.h"
#include "platform/ui/layoutcontrol.h"
#include "platform/ui/splitter.h"

#include <QStringList>

#include <functional>

namespace casedesk::data {
class DataSource;
class Field;
}  // namespace casedesk::data

namespace casedesk {

class TevDBLabel;
class TevDBTextEdit;
class TevDBMaskEdit;
class TevDBMemoEdit;
class TevDBButtonEdit;
class TevDBSpinEdit;
class TevDBDateEdit;
class TevDBDateTimeEdit;
class TevDBTimeEdit;
class TevDBComboBox;
class TevDBImageComboBox;
class TevDBLookupComboBox;
class TevDBCheckComboBox;
class TevDBCheckListBox;
class TevDBCheckBox;
class TevDBImage;
class TevDBImageEdit;
class TevEditRepositoryImageItem;

using ui::ahCenter;
using ui::ahClient;
using ui::ahLeft;
using ui::ahRight;
using ui::AlignHorz;
using ui::AlignVert;
using ui::avBottom;
using ui::avCenter;
using ui::avClient;
using ui::avTop;
using ui::CaptionLayout;
using ui::clBottom;
using ui::clLeft;
using ui::clRight;
using ui::clTop;

class TevLayOutControl;
class TevLayoutGroup;
class TevEditRepositoryComboBoxItem;
class TevEditRepositoryCheckComboBox;
class TevGrid;
class TevDBTreeList;

class TevLayoutItem : public ui::LayoutItem {
    Q_OBJECT
public:
    TevLayoutItem(TevLayOutControl* control, TevLayoutGroup* parent);

    // Sets the caption and the item's horizontal alignment.
    void CaptionAlignHorz(const QString& aCaption, AlignHorz aAlignHoz);
    // Sets the caption and where it stands beside the control.
    void CaptionLayout(const QString& aCaption, ui::CaptionLayout aLayout);
    // Sets only where the caption stands.
    void Layout(ui::CaptionLayout aLayout);

    QString Caption() const { return caption(); }
    void SetCaption(const QString& aCaption) { setCaption(aCaption); }
    bool Visible() const { return isShown(); }
    void SetVisible(bool visible) { setVisible(visible); }
};

class TevLayoutGroup : public ui::LayoutGroup {
    Q_OBJECT
public:
    TevLayoutGroup(TevLayOutControl* control, ui::LayoutGroup* parent, const ui::LookAndFeel* lookAndFeel);

    TevLayOutControl* LayoutControl() const;
    // True when the hosting layout control is on the dialog scale.
    bool IsDialogScale() const;

    // The caption: a non-empty caption shows a hidden group again; the frame shows exactly when
    // the caption is not empty.
    QString Caption() const { return caption(); }
    void SetCaption(const QString& aCaption);
    bool Visible() const { return isShown(); }
    void SetVisible(bool visible) { setVisible(visible); }
    bool Expanded() const { return expanded(); }
    void SetExpanded(bool expanded) { setExpanded(expanded); }

    // Structure
    TevLayoutGroup* NewSubGroup(AlignVert aVert, AlignHorz aHorz, const QString& aCaption,
                                bool AllowExpand = false);
    TevLayoutGroup* NewSubHoriGroup(AlignVert aVert, AlignHorz aHorz, const QString& aCaption,
                                    bool AllowExpand = false);
    TevLayoutItem* NewLayoutItem(AlignVert aVert, AlignHorz aHorz, const QString& aCaption);
    TevLayoutItem* NewLayoutCaption(AlignVert aVert, AlignHorz aHorz, const QString& aCaption);
    // The item that holds a control made elsewhere (the factories below end here).
    TevLayoutItem* NewControl(AlignVert aVert, AlignHorz aHorz, QWidget* aControl, const QString& aCaption);
    ui::LayoutSplitterItem* NewSpliterItem();
    void Show32ExpandButton(bool IsExpand);

    // Labels and static texts
    TevLabel* NewLabel(AlignVert aVert, AlignHorz aHorz, const QString& aCaption, int nWidth = 0,
                       int nHeight = 0);
    TevLabel* NewLabelBlue(AlignVert aVert, AlignHorz aHorz, const QString& aCaption, int nWidth = 0,
                           int nHeight = 0);
    TevLabel* NewLabelRed(AlignVert aVert, AlignHorz aHorz, const QString& aCaption, int nWidth = 0,
                          int nHeight = 0);
    TevLabel* NewBorderLabel(AlignVert aVert, AlignHorz aHorz, const QString& aCaption, int nWidth = 0,
                             int nHeight = 0);
    TevTextEdit* NewStaticLabel(AlignVert aVert, AlignHorz aHorz, const QString& aCap, const QString& aText);
    TevHyperLink* NewHyperLink(AlignVert aVert, AlignHorz aHorz, const QString& aCaption, int nWidth = 0);

    // Editors
    TevTextEdit* NewTextEdit(AlignVert aVert, AlignHorz aHorz, const QString& aCaption, int nWidth = 0);
    TevTextEdit* NewUpperCaseTextEdit(AlignVert aVert, AlignHorz aHorz, const QString& aCaption,
                                      int nWidth = 0);
    TevTextEdit* NewPasswordEdit(AlignVert aVert, AlignHorz aHorz, const QString& aCaption, int nWidth = 0);
    TevMemoEdit* NewMemoEdit(AlignVert aVert, AlignHorz aHorz, const QString& aCaption);
    TevButtonEdit* NewButtonEdit(AlignVert aVert, AlignHorz aHorz, const QString& aCaption, int nWidth = 0);
    TevSpinEdit* NewSpinEdit(AlignVert aVert, AlignHorz aHorz, const QString& aCaption, int nWidth = 0);
    TevDateEdit* NewDateEdit(AlignVert aVert, AlignHorz aHorz, const QString& aCaption);
    TevTimeEdit* NewTimeEdit(AlignVert aVert, AlignHorz aHorz, ui::TimeEdit::Format aTimeFormat);
    TevComboBox* NewComboBox(AlignVert aVert, AlignHorz aHorz, const QString& aCaption, int nWidth = 0);
    TevComboBox* NewComboBox(AlignVert aVert, AlignHorz aHorz, const QString& aCaption, int nWidth,
                             const QStringList& aArr, bool AllowClear);
    TevComboBox* NewComboBox(AlignVert aVert, AlignHorz aHorz, const QString& aCaption, int nWidth,
                             const QString& cItem);
    TevImageComboBox* NewImageComboBox(AlignVert aVert, AlignHorz aHorz, const QString& aCaption,
                                       int nWidth = 0);
    TevLookupComboBox* NewLookupComboBox(AlignVert aVert, AlignHorz aHorz, const QString& aCaption,
                                         int nWidth = 0);
    TevCheckComboBox* NewCheckComboBox(AlignVert aVert, AlignHorz aHorz, const QString& aCaption,
                                       TevEditRepositoryCheckComboBox* aRepository);
    TevCheckListBox* NewCheckListBox(AlignVert aVert, AlignHorz aHorz);
    TevListBox* NewListBox(AlignVert aVert, AlignHorz aHorz);
    TevListView* NewListView(AlignVert aVert, AlignHorz aHorz, const QString& aCaption, int nWidth = 0);
    TevRadioButton* NewRadioButton(AlignVert aVert, AlignHorz aHorz, const QString& aCaption);
    TevRadioGroup* NewRadioGroup(AlignVert aVert, AlignHorz aHorz, const QString& aCaption);
    TevImageEdit* NewImage(AlignVert aVert, AlignHorz aHorz, const QString& aCaption, int nWidth = 0);
    TevProgressBar* NewProgressBar(AlignVert aVert, AlignHorz aHorz);
    // Check boxes and buttons take the horizontal alignment first.
    TevCheckBox* NewCheckBox(const QString& aCaption, AlignHorz aHorz, AlignVert aVert);
    TevTempCheckBox* NewTempCheckBox(const QString& aCaption, AlignHorz aHorz);
    TevKeyCheckBox* NewKeyCheckBox(const QString& aKey, const QString& aCaption);
    TevButton* NewButton(QAction* aAction, AlignHorz aHorz, AlignVert aVert);
    TevLookupLabel* NewLookupLabel(AlignVert aVert, AlignHorz aHorz, ui::LookupComboBox* aEdit, int aIndex);
    TevPageControl* NewPageControl(AlignVert aVert, AlignHorz aHorz);
    // A grid control and a tree list (made in grids.cpp and treelist.cpp).
    TevGrid* NewGrid(AlignVert aVert, AlignHorz aHorz);
    TevDBTreeList* NewDBTreeList(AlignVert aVert, AlignHorz aHorz);

    // Data-aware editors, bound to the field of the hosting layout control's DataSource and
    // captioned with the field's display label (DW: the field's display width). They need a
    // TevLayOutControl as host and fail with "Invalid class typecast" in any other.
    TevDBLabel* NewDBLabel(AlignVert aVert, AlignHorz aHorz, data::Field* oCol, bool ShowCaption);
    TevDBTextEdit* NewDBStaticText(AlignVert aVert, AlignHorz aHorz, data::Field* oCol, bool aShowCaption);
    TevLabel* NewDBToLabel(AlignVert aVert, AlignHorz aHorz, data::Field* oCol, const QColor& aColor);
    TevMemoEdit* NewDBToMemo(AlignVert aVert, AlignHorz aHorz, data::Field* oCol);
    TevDBTextEdit* NewDBTextEdit(AlignVert aVert, AlignHorz aHorz, data::Field* oCol);
    TevDBTextEdit* NewDBUpperCaseTextEdit(AlignVert aVert, AlignHorz aHorz, data::Field* oCol);
    TevDBMaskEdit* NewDBMasktEdit(AlignVert aVert, AlignHorz aHorz, data::Field* oCol);
    TevDBButtonEdit* NewDBButtonEdit(AlignVert aVert, AlignHorz aHorz, data::Field* oCol);
    TevDBSpinEdit* NewDBSpinEdit(AlignVert aVert, AlignHorz aHorz, data::Field* oCol);
    TevDBImageComboBox* NewDBImageComboBox(AlignVert aVert, AlignHorz aHorz, data::Field* oCol);
    TevDBCheckListBox* NewDBCheckListBox(AlignVert aVert, AlignHorz aHorz, data::Field* oCol);
    TevDBCheckComboBox* NewDBCheckComboBox(AlignVert aVert, AlignHorz aHorz, data::Field* oCol);
    TevDBComboBox* NewDBComboBox(AlignVert aVert, AlignHorz aHorz, data::Field* oCol);
    TevDBComboBox* NewDBComboBox(AlignVert aVert, AlignHorz aHorz, data::Field* oCol, const QStringList& aArr,
                                 bool AllowClear);
    TevDBComboBox* NewDBComboBox(AlignVert aVert, AlignHorz aHorz, data::Field* oCol, const QString& cItem);
    // oColName (may be null): a static text of that field follows in the same group.
    TevDBLookupComboBox* NewDBLookupComboBox(AlignVert aVert, AlignHorz aHorz, data::Field* oCol,
                                             data::Field* oColName);
    // A lookup on oCol1 captioned with oCol2's label and taking erLookup's list, then a label
    // of oCol2.
    TevDBLookupComboBox* NewDBLookups(AlignVert aVert, AlignHorz aHorz, data::Field* oCol1,
                                      data::Field* oCol2, ui::LookupComboBoxProperties* erLookup);
    TevDBCheckBox* NewDBCheckBox(AlignVert aVert, AlignHorz aHorz, data::Field* oCol);
    TevDBDateEdit* NewDBDateEdit(AlignVert aVert, AlignHorz aHorz, data::Field* oCol);
    TevDBDateTimeEdit* NewDBDateTimeEdit(AlignVert aVert, AlignHorz aHorz, data::Field* oCol,
                                         ui::TimeEdit::Format aTimeFormat);
    TevDBTimeEdit* NewDBTimeEdit(AlignVert aVert, AlignHorz aHorz, data::Field* oCol,
                                 ui::TimeEdit::Format aTimeFormat, bool ShowCaption);
    TevDBMemoEdit* NewDBMemoEdit(AlignVert aVert, AlignHorz aHorz, data::Field* oCol, bool aShowCaption);
    TevDBMemoEdit* NewDBStaticMemo(AlignVert aVert, AlignHorz aHorz, data::Field* oCol, bool aIsAutoExpand,
                                   bool aIsExpanded);
    TevDBImage* NewDBImage(AlignVert aVert, AlignHorz aHorz, data::Field* oCol);
    // An image editor with the setting aRepository (its picture class, stretch and posting).
    TevDBImageEdit* NewDBImageEdit(AlignVert aVert, AlignHorz aHorz, data::Field* oCol,
                                   TevEditRepositoryImageItem* aRepository);

private:
    // The hosting layout control as the data-aware factories need it.
    TevLayOutControl* DataHost() const;
    // Width of n characters on this scale (n × 12 dialog, n × 8 + 26 standard); item height.
    int CharsWidth(int n) const;
    int ItemHeight() const;
    template <class T>
    T* place(AlignVert aVert, AlignHorz aHorz, T* control, const QString& aCaption);
    TevLayoutGroup* makeSubGroup(AlignVert aVert, AlignHorz aHorz, const QString& aCaption, bool AllowExpand,
                                 bool horizontal);
    TevLabel* makeLabel(const QString& aCaption, AlignHorz aHorz, int nWidth, int nHeight);
};

class TevLayOutControl : public ui::LayoutControl {
    Q_OBJECT
public:
    // Owned by and placed in aWinColtrol, filling it; root group client-aligned both ways;
    // standard look-and-feel.
    static TevLayOutControl* CreateByOwner(QWidget* aWinColtrol);
    explicit TevLayOutControl(QWidget* aWinColtrol);

    // The main group, made on first use (vertical by Group, horizontal by HeriGroup:
    // whichever is read first decides).
    TevLayoutGroup* Group();
    TevLayoutGroup* HeriGroup();
    // The button bar: a borderless horizontal group at the top of the main group.
    TevLayoutGroup* ButtonGroup();

    TevLayoutGroup* NewGroup(AlignVert aVert, AlignHorz aHorz, const QString& aCaption);
    TevLayoutGroup* NewHoriGroup(AlignVert aVert, AlignHorz aHorz, const QString& aCaption);
    // A tabbed group (each child group becomes a tab), always on the standard look.
    TevLayoutGroup* NewPageGroup(AlignVert aVert, AlignHorz aHorz, const QString& aCaption);

    TevAction* NewAction(const QString& aCaption, TevAction::Handler aExec, TevAction::Handler aUpd);
    // A splitter beside this control in its parent, resizing it.
    ui::Splitter* NewSpliter(int nMinSize);

    // The dialog scale's look-and-feel (made on the first call, one for the program).
    static const ui::LookAndFeel* Dialog16Layout();
    bool IsDialogScale() const;

    // The data source every data-aware factory binds its editor to (not owned).
    data::DataSource* DataSource = nullptr;

    // Docking in the host (client when created).
    void SetAlign(ui::Align align) { ui::setAlign(this, align); }
    ui::Align Align() const { return ui::alignOf(this); }

private:
    TevLayoutGroup* makeGroup(AlignVert aVert, AlignHorz aHorz, const QString& aCaption, bool horizontal);

    TevLayoutGroup* m_group = nullptr;
    TevLayoutGroup* m_buttonGroup = nullptr;
};

// The look-and-feel a new group takes: the dialog scale's when the control is on it.
const ui::LookAndFeel* GroupLookAndFeelFor(const ui::LayoutControl* control);
const ui::LookAndFeel* ItemLookAndFeelFor(const ui::LayoutControl* control);

}  // namespace casedesk
