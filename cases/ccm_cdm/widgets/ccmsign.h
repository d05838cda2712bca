#pragma once
// The inspection report's filing wizards over the staged signing wizard (TStagedSignature): the
// case is loaded as stored when the wizard is made and checked before it runs (DoCheckValid);
// the professional's step has the server build the application form and signs every attachment,
// the company's step signs them with the organisation card, the last page uploads or exports
// (the work itself: cases/ccm_cdm/ccmsign.h).
//
//   TCCMM2Signature      the professional files; the company may sign in the same run
//   TCCMM3Signature      the company signs a case waiting for it, or returns it ("取消簽章")
//   TCCMExportSignature  an accepted case's signed files into an empty folder ("匯出光碟")
//
// The officer's page is never offered. Each wizard calls OnReloadList after it changed the case
// on the server. The list window runs them through the entry points at the end.

#include "cases/ccm_cdm/ccmsign.h"
#include "signing/widgets/stagedsignature.h"

#include <functional>
#include <memory>

namespace casedesk {

namespace rpc {
class BinMessage;
class HttpChannel;
}  // namespace rpc

class TCCMSignature : public TStagedSignature {
    Q_OBJECT
public:
    // The modal result of a wizard closed by "取消簽章" (not a completion).
    static constexpr int mrReturned = 6;

    // Loads the case on a connection of its own over the message and channel given.
    TCCMSignature(const QString& caseKey, rpc::BinMessage& message, rpc::HttpChannel& channel,
                  QWidget* parent = nullptr,
                  const card::CardSettings& cardSettings = card::CardSettings::load());
    ~TCCMSignature() override;

    ccmrm::TCCMFiling& Filing() const { return *m_filing; }

    // Every check of the case; when one fails all are shown together and the answer is false,
    // else the user confirms that he previewed the application form.
    bool DoCheckValid();
    // Sets the expected cards, then runs the wizard; true when completed.
    bool Execute() override;

    std::function<void()> OnReloadList;

protected:
    void DoM1Signature() override;
    void DoM2Signature() override;
    void DoM3Signature() override;
    void DoExport() override;
    void DoFillFiles() override;
    void DoUpload() override;

    // The server builds the application form; it becomes the attachment of running number 0.
    void GenerateApplication();
    void ReloadList();

private:
    void SignAs(signing::Signer signer);

    rpc::BinMessage& m_message;
    rpc::HttpChannel& m_channel;
    std::unique_ptr<ccmrm::TCCMFiling> m_filing;
};

class TCCMM2Signature : public TCCMSignature {
    Q_OBJECT
public:
    using TCCMSignature::TCCMSignature;

protected:
    void AfterConstruction() override;
};

class TCCMM3Signature : public TCCMSignature {
    Q_OBJECT
public:
    using TCCMSignature::TCCMSignature;

    TevAction* AcReturn = nullptr;
    TevButton* bnReturn = nullptr;

    // "取消簽章": asks, then the case goes back to the professional at once.
    void ReturnExecute();

protected:
    void AfterConstruction() override;
};

class TCCMExportSignature : public TCCMSignature {
    Q_OBJECT
public:
    using TCCMSignature::TCCMSignature;

protected:
    void AfterConstruction() override;
};

// Entry points for the list window, on the main window's session; reloadList runs after the
// case changed on the server. Each answers true when its wizard completed.
//
// The professional's filing: the checks, then beforeWizard (the list window's questions; false
// stops), then the wizard (TCCMM2Signature).
bool FileCCMCase(QWidget* parent, const QString& caseKey, const std::function<void()>& reloadList,
                 const std::function<bool()>& beforeWizard = {});
// The company's signature of a case waiting for it, with "取消簽章" (TCCMM3Signature).
bool SignCCMCaseAsCompany(QWidget* parent, const QString& caseKey, const std::function<void()>& reloadList);
// "取消簽章" without the wizard: asks, returns the case to the professional; true when returned.
bool ReturnCCMCaseToProfessional(QWidget* parent, const QString& caseKey,
                                 const std::function<void()>& reloadList);
// "匯出光碟" of an accepted case (TCCMExportSignature).
bool ExportCCMCase(QWidget* parent, const QString& caseKey);

}  // namespace casedesk
