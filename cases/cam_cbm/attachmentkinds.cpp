#include "cases/cam_cbm/attachmentkinds.h"

#include "cases/cam_cbm/cannyatts.h"

#include <QFileInfo>

#include <algorithm>

namespace casedesk::cases {
namespace {

struct SharedKind {
    const char16_t* kind;
    const char16_t* name;
};

// The kinds of a document table that several of its documents carry: what those documents are.
// The default kind (02, 99) is every other document's.
constexpr SharedKind kPlanReviewShared[] = {{u"02", u"書件"}, {u"81", u"建造執照"}, {u"82", u"使用執照"}};
constexpr SharedKind kSiteInspectionShared[] = {{u"99", u"書件"}, {u"81", u"建造執照"}, {u"82", u"使用執照"}};

bool IsPlanReview(const TwinCase& module)
{
    return module.code == PlanReview().code;
}

template <std::size_t N>
QString SharedName(const SharedKind (&names)[N], const QString& kind)
{
    for (const SharedKind& shared : names)
        if (kind == QStringView(shared.kind))
            return QString::fromUtf16(shared.name);
    return QString();
}

// The name of a kind of the table: its one document's name, or the name its documents share.
QString TableKindName(const TwinCase& module, const camrm::TCannyAtts& table, const QString& kind)
{
    const QString shared =
        IsPlanReview(module) ? SharedName(kPlanReviewShared, kind) : SharedName(kSiteInspectionShared, kind);
    if (!shared.isEmpty())
        return shared;
    QStringList documents;
    for (const camrm::TCannyRow& row : table.Rows())
        if (row.Kind == kind)
            documents << row.Name;
    // A kind of several documents without a name of its own is left unnamed (and so unlisted).
    return documents.size() == 1 ? documents.first() : QString();
}

void Add(QList<TAttachmentKind>& kinds, const TAttachmentKind& kind)
{
    if (kind.Name.isEmpty())
        return;
    const bool listed = std::any_of(kinds.begin(), kinds.end(),
                                    [&](const TAttachmentKind& k) { return k.Kind == kind.Kind; });
    if (!listed)
        kinds.append(kind);
}

}  // namespace

TAttachmentKind ApplicationFormKind(const TwinCase& module)
{
    return {QStringLiteral("00"), QFileInfo(module.texts.applicationFormName).completeBaseName()};
}

TAttachmentKind ApprovalDocumentKind()
{
    return {QStringLiteral("65"), QStringLiteral("圖說審查核准公文")};
}

TAttachmentKind ConstructionPlanReceiptKind()
{
    return {QStringLiteral("A1"), QStringLiteral("施工中防護計畫受理單")};
}

QList<TAttachmentKind> AttachmentKinds(const TwinCase& module)
{
    QList<TAttachmentKind> kinds;
    Add(kinds, ApplicationFormKind(module));
    const camrm::TCannyAtts table =
        IsPlanReview(module) ? camrm::TCannyAtts::WholeCAMTable() : camrm::TCannyAtts::WholeCBMTable();
    for (const camrm::TCannyRow& row : table.Rows())
        Add(kinds, {row.Kind, TableKindName(module, table, row.Kind)});
    Add(kinds, {table.DefaultKind(), TableKindName(module, table, table.DefaultKind())});
    if (module.registration.approvalDocument)
        Add(kinds, ApprovalDocumentKind());
    if (module.registration.constructionPlanReceipt)
        Add(kinds, ConstructionPlanReceiptKind());
    std::sort(kinds.begin(), kinds.end(),
              [](const TAttachmentKind& a, const TAttachmentKind& b) { return a.Kind < b.Kind; });
    return kinds;
}

}  // namespace casedesk::cases
