/*
 * Describes two sister case modules by data, so that shared code can serve both. Each module is
 * one constant TwinCase holding its code, texts, setting names and feature flags. Name puts the
 * code into a pattern, and TwinField and TwinParam use that to find the module's own field or
 * parameter in a dataset. The two ApplicationForm functions cover the one step that calls a
 * different service for each module.
 */
#include "cases/cam_cbm/twincase.h"

#include "services/qrakalibrary.h"

namespace casedesk::cases {

QString TwinCase::Name(QStringView pattern) const
{
    QString name = pattern.toString();
    // Every "@" is replaced: with the code "CAM", "@ID" becomes "CAMID". A pattern without one
    // comes back unchanged.
    return name.replace(u'@', code);
}

const TwinCase& PlanReview()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // Flags not mentioned keep the defaults of TwinCase.
    static const TwinCase module = [] {
        TwinCase m;
        m.code = QStringLiteral("CAM");
        // The texts are assigned by position, so their order must be the same here and in
        // SiteInspection.
        m.texts = {QStringLiteral("審查案件"),
                   QStringLiteral("審查案件申請書.pdf"),
                   QStringLiteral("案件開啟中...請先上傳及關閉視窗後再複製"),
                   QStringLiteral("複製本案件到新案件編輯 ?"),
                   QStringLiteral("申請人(起造人)"),
                   QStringLiteral("審查簽章測試案件(請勿收件，承辦人請勿處理)")};
        m.bulletinSetting = QStringLiteral("Cases/CAMBulletinUrl");
        m.filesKey = QStringLiteral("CAMFILESGUID");
        m.registration.contactPerson = true;
        m.registration.designChangeSelfCheck = true;
        m.registration.defectiveAttachments = true;
        m.registration.zeroSizeNamesFile = true;
        m.registration.historyNamesUser = true;
        m.registration.equipmentCalculator = true;
        m.closingHistoryNamesUser = true;
        return m;
    }();
    return module;
}

const TwinCase& SiteInspection()
{
    static const TwinCase module = [] {
        TwinCase m;
        m.code = QStringLiteral("CBM");
        m.texts = {QStringLiteral("勘查案件"),
                   QStringLiteral("勘查案件申請書.pdf"),
                   QStringLiteral("案件開啟中...請先上傳及關閉視窗後再複製"),
                   QStringLiteral("複製本案件到新案件編輯 ?"),
                   QStringLiteral("建物名稱"),
                   QString()};
        m.bulletinSetting = QStringLiteral("Cases/CBMBulletinUrl");
        m.proofreadColumnAlways = true;
        m.copiesChangedAreas = true;
        m.filesKey = QStringLiteral("CBMATTSGUID");
        m.registration.returnedDocuments = true;
        m.registration.approvalDocument = true;
        m.registration.constructionPlanReceipt = true;
        return m;
    }();
    return module;
}

data::Field* TwinField(const TServerGenCDS& dataSet, const TwinCase& module, QStringView pattern)
{
    return dataSet.ClientDataSet()->FieldByName(module.Name(pattern));
}

// Returns a reference to the dataset's own parameter: a value set through it is set in the
// dataset.
data::Param& TwinParam(TServerGenCDS& dataSet, const TwinCase& module, QStringView pattern)
{
    return dataSet.Params().ParamByName(module.Name(pattern));
}

// Takes the same arguments as its counterpart below, so a caller can use either type without
// further changes.
QByteArray PlanReviewTypes::ApplicationForm(rpc::BinMessage& message, rpc::HttpChannel& channel,
                                            const QString& camId)
{
    return CoCAMPrintService::Create(message, channel)->PreViewCAM(camId);
}

QByteArray SiteInspectionTypes::ApplicationForm(rpc::BinMessage& message, rpc::HttpChannel& channel,
                                                const QString& cbmId)
{
    return CoCBMPrintService::Create(message, channel)->PreViewCBM(cbmId);
}

}  // namespace casedesk::cases
