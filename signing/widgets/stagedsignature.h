#pragma once
// The staged signing wizard: a filing signed by up to three parties, one card at a time (the
// pages and their rules: signing/signers.h). On each party's page it waits for that party's card
// and a PIN, verifies the PIN when the page is left forwards and then runs the party's step; on
// confirming the finish page it uploads and exports. The steps are the subclass's:
//
//   DoSetting      leaving the settings page (empty here)
//   DoM1Signature  leaving the officer's page, after the officer's card and PIN were verified
//   DoM2Signature  the same for the professional
//   DoM3Signature  the same for the company
//   DoFillFiles    reaching the finish page: fills lbFiles with the files concerned
//   DoUpload       confirming the finish page, when any party signs
//   DoExport       after it, when "匯出附件檔案" is ticked: writes into Path (ExportVerifyTool
//                  fetches the verification tool there) and tells what it wrote
//
// A step returns normally on success; its exception keeps the wizard on its page (the
// application's handler shows it). Before running the wizard the subclass sets the expected
// cards (M1User, M2User, M3User) and hides what its case does not offer. A step signs through
// CDCSignature with the page's PIN from SignerPin, whose copy is wiped when it goes.
//
// While a party's page shows, the card in the reader is read once a second (not at every
// update of the buttons), so that the Next button and the hint follow the reader and the PIN
// field. The card module stays set up for the wizard's life.

#include "card/cardsettings.h"
#include "card/cdcsignature.h"
#include "card/pincopy.h"
#include "framework/gui/stageddialog.h"
#include "signing/exportreport.h"
#include "signing/signers.h"

#include <QTimer>

#include <array>
#include <memory>
#include <optional>

namespace casedesk {

class TStagedSignature : public TStagedDialog {
    Q_OBJECT
public:
    // How often the card in the reader is read while a party's page shows.
    static constexpr int kCardPollInterval = 1000;

    // Sets up the card module (its failure leaves the constructor with the card's exception).
    explicit TStagedSignature(QWidget* AOwner = nullptr,
                              const card::CardSettings& cardSettings = card::CardSettings::load());
    ~TStagedSignature() override;

    card::TCDCSignature& CDCSignature() const { return *FCDCSignature; }
    // The absolute path of the chosen folder; empty when none (or not an absolute path) is given.
    QString Path() const;
    void SetPath(const QString& path);

    // Fetches the verification tool and the card libraries from the update service under the
    // host URL aHttp into the folder aDir, one progress step per file; each is noted in the
    // report, written or why not (signing/verifytool.h).
    void ExportVerifyTool(const QString& aHttp, const QString& aDir, signing::ExportReport& report);

    // Reads the card in the reader for the party's page that shows, now (the timer does it
    // every kCardPollInterval).
    void ReadCardNow();

    // Opens on the settings page, in what is to be set there (PageInput).
    int ShowModal() override;

protected:
    void AfterConstruction() override;
    void hideEvent(QHideEvent* event) override;

    bool CanCancel() override;
    bool CanPrior() override;
    bool CanNext() override;
    bool DoNext() override;
    void MovePage(bool aForward) override;

    virtual void DoSetting() {}
    virtual void DoM1Signature() = 0;
    virtual void DoM2Signature() = 0;
    virtual void DoM3Signature() = 0;
    virtual void DoExport() = 0;
    virtual void DoFillFiles() = 0;
    virtual void DoUpload() = 0;

    // The page checks behind CanNext; each shows its hint.
    bool CheckSettingPage();
    bool CheckSignerPage(signing::Signer signer);

    // The PIN typed on the party's page, as the card classes take it; wiped when it goes.
    card::PinCopy SignerPin(signing::Signer signer) const;

    // The cards expected for the officer, the professional and the company.
    signing::CardIdentity M1User;
    signing::CardIdentity M2User;
    signing::CardIdentity M3User;

    TevCheckBox* cbM1Cer = nullptr;
    TevCheckBox* cbM2Cer = nullptr;
    TevCheckBox* cbM3Cer = nullptr;
    TevLayoutItem* liM1Cer = nullptr;
    TevLayoutItem* liM2Cer = nullptr;
    TevLayoutItem* liM3Cer = nullptr;
    TevCheckBox* cbExport = nullptr;
    TevCheckBox* cbExportTool = nullptr;
    TevLayoutItem* liExport = nullptr;
    TevLayoutItem* liExportTool = nullptr;
    TevLayoutGroup* lgExport = nullptr;
    TevTextEdit* edM1Pass = nullptr;
    TevTextEdit* edM2Pass = nullptr;
    TevTextEdit* edM3Pass = nullptr;
    TevListBox* lbFiles = nullptr;
    TevLayoutGroup* lgFinish = nullptr;

private:
    class StepScope;

    void BuildSettingPage();
    void BuildSignerPage(signing::Signer signer);
    void BuildFinishPage();
    void BrowseFolder();

    // The control a page opens in: the PIN on a party's page, the file list on the finish page;
    // on the settings page the folder when the export is ticked, else the first box to tick.
    QWidget* PageInput(int page) const;
    signing::SignerChoice Choice() const;
    const signing::CardIdentity& Expected(signing::Signer signer) const;
    TevTextEdit* PinEdit(signing::Signer signer) const;
    std::optional<signing::CardInReader>& CardRead(signing::Signer signer);

    // Leaving a party's page forwards: the card read again, the PIN verified, the party's step.
    bool SignAs(signing::Signer signer);
    void RunSignerStep(signing::Signer signer);
    // Reads the card for the page shown; a failing reader counts as no card.
    void PollCard();
    void ShowHint(const QString& hint);

    std::unique_ptr<card::TCDCSignature> FCDCSignature;
    TevButtonEdit* edDir = nullptr;
    TevLayoutItem* liDir = nullptr;
    std::array<TevLayoutItem*, 3> lbName{};                     // lbM1Name, lbM2Name, lbM3Name
    std::array<std::optional<signing::CardInReader>, 3> FCard;  // FM1Card, FM2Card, FM3Card
    QTimer m_cardPoll;
    bool m_stepRunning = false;
};

}  // namespace casedesk
