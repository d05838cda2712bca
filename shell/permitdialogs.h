#pragma once
// The land parcel, building permit and usage permit dialogs: each composes its official text from
// its parts (shell/data/permitnumbers.h) and shows it, refreshed after every change, in a text edit
// below; ticking "手動輸入" opens that edit for a text typed by hand, which is then the result.
//
//   auto dialog = TEvCustomDialog::Create<TBuildLicDialog>();
//   if (dialog->Execute()) field->setAsString(dialog->GetBuildLic());

#include "framework/gui/dialogs.h"
#include "shell/data/pubrmcds.h"

namespace casedesk {

// The land parcel: district and land section from the public data module, and the parcel number.
class TGDDRDialog : public TAskConfirmDialog {
    Q_OBJECT
public:
    using TAskConfirmDialog::TAskConfirmDialog;

    QString GetGddr() const;

    pubrm::TPubRMDataSnapConnection* oCon = nullptr;
    pubrm::TSRegionCDS* cdSRegion = nullptr;
    pubrm::TSGddrCDS* cdSGddr = nullptr;
    TevTextEdit* edNum = nullptr;
    TevCheckBox* edFreeEdit = nullptr;
    TevTextEdit* edGddr = nullptr;

protected:
    void AfterConstruction() override;

private:
    void Refresh();
};

// What the two permit dialogs share: year and number in spin edits (empty or from 0 up; an
// empty number counts as 0), the check box and the whole text.
class TPermitNumberDialog : public TAskConfirmDialog {
    Q_OBJECT
public:
    TevSpinEdit* edYear = nullptr;
    TevSpinEdit* edNum = nullptr;
    TevCheckBox* edCheck = nullptr;
    TevTextEdit* edValue = nullptr;

protected:
    using TAskConfirmDialog::TAskConfirmDialog;
    // The input row (year, what addKind places, the blue word, number, "號") and the bottom group
    // with "手動輸入" and the whole text.
    void BuildPermit(const QString& inputCaption, const QString& word, const QString& valueCaption,
                     const std::function<void(TevLayoutGroup*)>& addKind);
    // The typed text when ticked, else the composed one.
    QString Value() const;
    virtual QString Composed() const = 0;
    QString YearText() const;
    qint64 Number() const;

private:
    void Refresh();
};

class TBuildLicDialog : public TPermitNumberDialog {
    Q_OBJECT
public:
    using TPermitNumberDialog::TPermitNumberDialog;
    QString GetBuildLic() const { return Value(); }

protected:
    void AfterConstruction() override;
    QString Composed() const override;
};

class TUseLicDialog : public TPermitNumberDialog {
    Q_OBJECT
public:
    using TPermitNumberDialog::TPermitNumberDialog;
    QString GetUseLic() const { return Value(); }

    TevComboBox* edChg = nullptr;

protected:
    void AfterConstruction() override;
    QString Composed() const override;
};

}  // namespace casedesk
