#include "platform/report/band.h"

namespace casedesk::report {

QString bandKindName(BandKind kind)
{
    switch (kind) {
        case BandKind::ReportTitle:
            return QStringLiteral("title");
        case BandKind::PageHeader:
            return QStringLiteral("page-header");
        case BandKind::ColumnHeader:
            return QStringLiteral("column-header");
        case BandKind::Header:
            return QStringLiteral("header");
        case BandKind::GroupHeader:
            return QStringLiteral("group-header");
        case BandKind::MasterData:
            return QStringLiteral("master");
        case BandKind::DetailData:
            return QStringLiteral("detail");
        case BandKind::SubDetailData:
            return QStringLiteral("sub-detail");
        case BandKind::GroupFooter:
            return QStringLiteral("group-footer");
        case BandKind::Footer:
            return QStringLiteral("footer");
        case BandKind::ReportSummary:
            return QStringLiteral("summary");
        case BandKind::ColumnFooter:
            return QStringLiteral("column-footer");
        case BandKind::PageFooter:
            return QStringLiteral("page-footer");
        case BandKind::Child:
            return QStringLiteral("child");
    }
    return {};
}

Band::Band(BandKind kind, double height) : height(height), m_kind(kind) {}

bool Band::isData() const
{
    return m_kind == BandKind::MasterData || m_kind == BandKind::DetailData ||
           m_kind == BandKind::SubDetailData;
}

TextBox* Band::addBox()
{
    m_boxes.push_back(std::make_unique<TextBox>());
    return m_boxes.back().get();
}

}  // namespace casedesk::report
