#include "platform/report/pagesetup.h"

#include "platform/report/reporterror.h"

#include <QPageSize>
#include <QSizeF>

namespace casedesk::report {

namespace {

QString orientationName(PaperOrientation orientation)
{
    return orientation == PaperOrientation::Portrait ? QStringLiteral("portrait")
                                                     : QStringLiteral("landscape");
}

}  // namespace

PageSetup::PageSetup() = default;

PageSetup PageSetup::standard(int paperCode, PaperOrientation orientation, const QMarginsF& margins)
{
    const QPageSize::PageSizeId id = paperCode == kPaperCustom ? QPageSize::Custom : QPageSize::id(paperCode);
    if (id == QPageSize::Custom)
        throw ReportError(QStringLiteral("不支援的紙張大小代碼: %1").arg(paperCode));
    const QSizeF size = QPageSize::size(id, QPageSize::Millimeter);
    PageSetup setup;
    setup.m_paperCode = paperCode;
    setup.m_orientation = orientation;
    const bool landscape = orientation == PaperOrientation::Landscape;
    setup.m_paperWidth = landscape ? size.height() : size.width();
    setup.m_paperHeight = landscape ? size.width() : size.height();
    setup.m_margins = margins;
    return setup;
}

PageSetup PageSetup::custom(double width, double height, PaperOrientation orientation,
                            const QMarginsF& margins)
{
    if (!(width > 0.0) || !(height > 0.0))
        throw ReportError(QStringLiteral("自訂紙張的寬度與高度必須大於0: %1 x %2").arg(width).arg(height));
    PageSetup setup;
    setup.m_paperCode = kPaperCustom;
    setup.m_orientation = orientation;
    setup.m_paperWidth = width;
    setup.m_paperHeight = height;
    setup.m_margins = margins;
    return setup;
}

QPageLayout PageSetup::pageLayout() const
{
    // Given by the page as printed: the portrait form of the sheet turned when wider than high,
    // so the device produces exactly paperWidth x paperHeight.
    const bool wide = m_paperWidth > m_paperHeight;
    const QSizeF portrait = wide ? QSizeF(m_paperHeight, m_paperWidth) : QSizeF(m_paperWidth, m_paperHeight);
    const QPageSize size(portrait, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, wide ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(),
                       QPageLayout::Millimeter);
}

QString PageSetup::describe() const
{
    QString paper;
    switch (m_paperCode) {
        case kPaperA4:
            paper = QStringLiteral("A4");
            break;
        case kPaperA3:
            paper = QStringLiteral("A3");
            break;
        case kPaperLetter:
            paper = QStringLiteral("Letter");
            break;
        case kPaperCustom:
            paper = QStringLiteral("custom");
            break;
        default:
            paper = QStringLiteral("paper %1").arg(m_paperCode);
            break;
    }
    return QStringLiteral("%1 %2").arg(paper, orientationName(m_orientation));
}

}  // namespace casedesk::report
