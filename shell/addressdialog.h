#pragma once
// "地址資料輸入": an address entered part by part (city, district, village, neighbourhood, street,
// section, lane, alley, number, floor, sub-number), composed as it is typed and shown as the
// caption above the parts (shell/data/address.h). The city, district and street lists come from
// the address data module "IPostRM"; each list is read once per run and kept. One dialog serves
// the whole run: made on first use, it goes with the main window.
//
//   EditSiteAddress(cdCAM->CAMADDR);   // a building site: the authority's city, no floor
//   EditAddress(cdCCM->MCADDR);        // any address: every part free

#include "framework/gui/editors.h"
#include "platform/ui/alignment.h"
#include "shell/data/address.h"
#include "shell/data/postrmcds.h"

#include <QDialog>

#include <functional>

class QPushButton;

namespace casedesk::ui {
class LayoutControl;
class LayoutGroup;
class LayoutItem;
}  // namespace casedesk::ui

namespace casedesk {

// A name list's box: the list is filled when it drops down.
class TAddrComboBox : public TevComboBox {
    Q_OBJECT
public:
    explicit TAddrComboBox(QWidget* parent = nullptr);
    // Runs before the list drops down; a failure is shown and the list stays shut.
    std::function<void()> OnDropDown;
    void showPopup() override;
};

class TAddrDialog : public QDialog {
    Q_OBJECT
public:
    TAddrDialog();

    // The composed address (the caption of the parts' group).
    QString Address() const;
    AddressParts Parts() const;
    // Empties every part.
    void ClearParts();
    // The site variant hides the city, floor and sub-number; the other shows every part.
    void ShowAllParts(bool all);
    // Shows the dialog; on OK the field's record is edited and the field takes the address.
    bool EditField(data::Field* field);

    TAddrComboBox* edA01 = nullptr;
    TAddrComboBox* edA02 = nullptr;
    TevTextEdit* edA03 = nullptr;
    TevTextEdit* edA04 = nullptr;
    TAddrComboBox* edA05 = nullptr;
    TAddrComboBox* edA06 = nullptr;
    TevTextEdit* edA07 = nullptr;
    TevTextEdit* edA08 = nullptr;
    TevTextEdit* edA09 = nullptr;
    TevTextEdit* edA10 = nullptr;
    TevTextEdit* edA11 = nullptr;
    ui::LayoutControl* dxLayoutControl1 = nullptr;
    ui::LayoutGroup* dxLayoutControl1Group1 = nullptr;
    ui::LayoutItem* dxLayoutControl1Item2 = nullptr;  // the city
    ui::LayoutItem* dxLayoutControl1Item5 = nullptr;  // the floor
    ui::LayoutItem* dxLayoutControl1Item6 = nullptr;  // the sub-number
    QPushButton* cxButton1 = nullptr;

    postrm::TPostRMDataSnapConnection* dsCon = nullptr;
    postrm::TPost1CDS* cdPost1 = nullptr;
    postrm::TPost2CDS* cdPost2 = nullptr;
    postrm::TPost3CDS* cdPost3 = nullptr;
    // The name lists read so far.
    TAddressNameLists NameLists;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    template <class Editor>
    Editor* AddPart(Editor* editor, int width, const QString& caption, ui::CaptionLayout place);
    // Fills a name list's box from the lists read so far, or from the server.
    void FillNames(TAddrComboBox* combo, const QStringList& parts, const std::function<QStringList()>& fetch);
    void Compose();
};

// The address of a building site: the city is the chosen authority's (hidden), floor and
// sub-number are not asked. True when confirmed and written.
bool EditSiteAddress(data::Field* field);
// Any address, every part free. True when confirmed and written.
bool EditAddress(data::Field* field);
// The one dialog of the run (made on first use).
TAddrDialog* AddrDialog();

}  // namespace casedesk
