#pragma once
// A case's signing wizard as the tests need it: every step is logged, a step can be made to fail,
// and a signing step signs a document with the party's card as a case does (certificate, begin,
// sign, end), so the signatures can be checked. Runs the wizard with a scripted actor.

#include "card/cardprompts.h"
#include "framework/gui/applicationerrors.h"
#include "framework/gui/modal.h"
#include "signing/widgets/stagedsignature.h"

#include <QBuffer>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>

namespace casedesk::test {

class TestSignature : public TStagedSignature {
public:
    using TStagedSignature::TStagedSignature;

    using TStagedSignature::cbExport;
    using TStagedSignature::cbExportTool;
    using TStagedSignature::cbM1Cer;
    using TStagedSignature::cbM2Cer;
    using TStagedSignature::cbM3Cer;
    using TStagedSignature::edM1Pass;
    using TStagedSignature::edM2Pass;
    using TStagedSignature::edM3Pass;
    using TStagedSignature::lbFiles;
    using TStagedSignature::lgExport;
    using TStagedSignature::liExport;
    using TStagedSignature::liM1Cer;
    using TStagedSignature::liM2Cer;
    using TStagedSignature::liM3Cer;
    using TStagedSignature::M1User;
    using TStagedSignature::M2User;
    using TStagedSignature::M3User;

    bool NextEnabled()
    {
        UpdateActions();
        return AcNext->isEnabled();
    }
    // The buttons as the user finds them: updated first, as the program does when it falls idle.
    void Next()
    {
        UpdateActions();
        bnNext->click();
    }
    void Prior()
    {
        UpdateActions();
        bnPrior->click();
    }

    QStringList log;
    // Runs inside every party's step, after it was logged.
    std::function<void(signing::Signer)> onSign;
    // A party's step signs this document with the card (empty: it does not sign).
    QByteArray document;
    std::map<signing::Signer, QByteArray> signatures;
    std::map<signing::Signer, QByteArray> certificates;
    // DoExport fetches the verification tool from this host into Path (empty: it does not); what
    // it wrote and what not.
    QString toolHost;
    std::optional<signing::ExportReport> exported;

protected:
    void DoSetting() override { log << QStringLiteral("setting"); }
    void DoM1Signature() override { Sign(signing::Signer::M1); }
    void DoM2Signature() override { Sign(signing::Signer::M2); }
    void DoM3Signature() override { Sign(signing::Signer::M3); }
    void DoFillFiles() override
    {
        log << QStringLiteral("files");
        lbFiles->addItem(QStringLiteral("檢修申報申請書.pdf"));
    }
    void DoUpload() override { log << QStringLiteral("upload"); }
    void DoExport() override
    {
        log << QStringLiteral("export");
        if (toolHost.isEmpty())
            return;
        BeginProgress(3);
        signing::ExportReport report(Path());
        ExportVerifyTool(toolHost, Path() + u'/', report);
        exported = report;
        EndProgress();
    }

private:
    void Sign(signing::Signer signer)
    {
        log << QStringLiteral("M%1").arg(int(signer) + 1);
        if (onSign)
            onSign(signer);
        if (document.isEmpty())
            return;
        QBuffer certificate;
        certificate.open(QIODevice::ReadWrite);
        CDCSignature().DoExportSignatureCertificate(certificate);
        certificates[signer] = certificate.data();
        const card::PinCopy pin = SignerPin(signer);
        if (!CDCSignature().BeginSignature(pin.bytes()))
            throw signing::SigningError(QStringLiteral("電子簽章失敗"));
        QBuffer source(&document);
        source.open(QIODevice::ReadOnly);
        QBuffer signature;
        signature.open(QIODevice::ReadWrite);
        const bool made = CDCSignature().DoMakeSignature(source, signature);
        CDCSignature().EndSignature();
        if (!made)
            throw signing::SigningError(QStringLiteral("電子簽章失敗"));
        signatures[signer] = signature.data();
    }
};

// Runs the wizard; the actor works on it while it shows and must close it. The failures the
// application's handler would show are collected in errors.
inline bool RunWizard(TestSignature& wizard, const std::function<void()>& actor, QStringList& errors)
{
    SetExceptionMessageHandler([&errors](const QString& message) { errors << message; });
    ModalAnswers::setNextAnswer([&actor](QDialog&) { actor(); });
    const bool completed = wizard.Execute();
    SetExceptionMessageHandler({});
    return completed;
}

}  // namespace casedesk::test
