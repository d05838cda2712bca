#include "platform/report/reportlayout.h"

#include "platform/report/datasource.h"
#include "platform/report/reporterror.h"

#include <algorithm>
#include <set>

namespace casedesk::report {

namespace {

constexpr double kEpsilon = 1e-6;
// Below this much room between the page's headers and footers nothing can be printed.
constexpr double kMinimumContentHeight = 1.0;

const QString kPageVariable = QStringLiteral("[PAGE#]");
const QString kTotalPagesVariable = QStringLiteral("[TotalPages#]");

int dataLevel(BandKind kind)
{
    switch (kind) {
        case BandKind::MasterData:
            return 1;
        case BandKind::DetailData:
            return 2;
        case BandKind::SubDetailData:
            return 3;
        default:
            return 0;
    }
}

}  // namespace

// A data band with what belongs to it: the headers printed before its first row, the footers
// after its last, and the data bands printed for each of its rows.
struct ReportLayouter::DataNode {
    const Band* band = nullptr;
    std::vector<const Band*> headers;
    std::vector<const Band*> footers;
    std::vector<std::unique_ptr<DataNode>> details;
    bool hasFooter = false;
    bool hasGroupFooter = false;
    bool closed = false;
};

// What the body of a page prints, in order: a data band with its family, or a lone band.
struct ReportLayouter::Unit {
    const Band* band = nullptr;
    std::unique_ptr<DataNode> node;
};

struct ReportLayouter::PageStructure {
    std::vector<const Band*> titles;
    std::vector<const Band*> pageHeaders;
    std::vector<const Band*> columnHeaders;
    std::vector<const Band*> columnFooters;
    std::vector<const Band*> pageFooters;
    std::vector<const Band*> summaries;
    std::vector<Unit> units;
};

// A band laid out at its final height; its boxes are placed relative to the band's top-left.
struct ReportLayouter::LaidBand {
    BandKind kind = BandKind::MasterData;
    double height = 0.0;
    bool continued = false;
    std::vector<PreparedBox> boxes;
};

ReportLayouter::ReportLayouter(const Report& report, int totalPages, LaidOutTextCache& texts)
    : m_report(report), m_totalPages(totalPages), m_texts(texts)
{
}

ReportLayouter::~ReportLayouter() = default;

PreparedReport ReportLayouter::run()
{
    m_out = PreparedReport();
    m_out.name = m_report.name;
    if (m_report.pages().empty())
        throw ReportError(QStringLiteral("報表沒有任何頁面"));
    for (const auto& page : m_report.pages()) {
        const PageStructure structure = analyse(*page);
        layOutDesignPage(*page, structure);
    }
    return std::move(m_out);
}

ReportLayouter::PageStructure ReportLayouter::analyse(const ReportPage& page)
{
    PageStructure structure;
    std::set<const Band*> children;
    for (const auto& band : page.bands())
        if (band->child())
            children.insert(band->child());

    std::vector<const Band*> pendingHeaders;
    DataNode* lastByLevel[4] = {nullptr, nullptr, nullptr, nullptr};
    auto flushHeaders = [&] {
        for (const Band* header : pendingHeaders)
            structure.units.push_back(Unit{header, nullptr});
        pendingHeaders.clear();
    };

    for (const auto& owned : page.bands()) {
        const Band* band = owned.get();
        if (children.count(band))
            continue;
        switch (band->kind()) {
            case BandKind::ReportTitle:
                structure.titles.push_back(band);
                break;
            case BandKind::PageHeader:
                structure.pageHeaders.push_back(band);
                break;
            case BandKind::ColumnHeader:
                structure.columnHeaders.push_back(band);
                break;
            case BandKind::ColumnFooter:
                structure.columnFooters.push_back(band);
                break;
            case BandKind::PageFooter:
                structure.pageFooters.push_back(band);
                break;
            case BandKind::ReportSummary:
                structure.summaries.push_back(band);
                break;
            case BandKind::Header:
            case BandKind::GroupHeader:
                pendingHeaders.push_back(band);
                break;
            case BandKind::MasterData:
            case BandKind::DetailData:
            case BandKind::SubDetailData: {
                // A detail band belongs to the nearest data band one level up; without one it is a
                // band of its own level down.
                int level = dataLevel(band->kind());
                while (level > 1 && !lastByLevel[level - 1])
                    --level;
                auto node = std::make_unique<DataNode>();
                node->band = band;
                node->headers = std::move(pendingHeaders);
                pendingHeaders.clear();
                DataNode* raw = node.get();
                if (level == 1)
                    structure.units.push_back(Unit{nullptr, std::move(node)});
                else
                    lastByLevel[level - 1]->details.push_back(std::move(node));
                lastByLevel[level] = raw;
                for (int deeper = level + 1; deeper <= 3; ++deeper)
                    lastByLevel[deeper] = nullptr;
                break;
            }
            case BandKind::Footer:
            case BandKind::GroupFooter: {
                // A footer belongs to the deepest data band above it that is still open and has no
                // footer of its kind; a footer closes its data band and every deeper one.
                const bool isFooter = band->kind() == BandKind::Footer;
                DataNode* owner = nullptr;
                int ownerLevel = 0;
                for (int level = 3; level >= 1 && !owner; --level) {
                    DataNode* node = lastByLevel[level];
                    if (node && !node->closed && !(isFooter ? node->hasFooter : node->hasGroupFooter)) {
                        owner = node;
                        ownerLevel = level;
                    }
                }
                if (!owner) {
                    flushHeaders();
                    structure.units.push_back(Unit{band, nullptr});
                    break;
                }
                owner->footers.push_back(band);
                (isFooter ? owner->hasFooter : owner->hasGroupFooter) = true;
                if (isFooter)
                    for (int level = ownerLevel; level <= 3; ++level)
                        if (lastByLevel[level])
                            lastByLevel[level]->closed = true;
                break;
            }
            case BandKind::Child:
                // A child band nobody points at prints where it stands.
                flushHeaders();
                structure.units.push_back(Unit{band, nullptr});
                break;
        }
    }
    flushHeaders();
    return structure;
}

void ReportLayouter::layOutDesignPage(const ReportPage& page, const PageStructure& structure)
{
    m_page = &page;
    m_structure = &structure;
    m_pageStyle = ReportStyle();
    m_pageStyle.fontFamily = page.fontFamily;
    m_pageStyle.pointSize = page.fontSize;
    m_fonts.erase(&m_pageStyle);
    m_titleDone = false;

    openPage(true);
    if (!m_titleDone) {
        for (const Band* title : structure.titles)
            printChain(title);
        m_titleDone = true;
    }
    for (const Unit& unit : structure.units)
        printUnit(unit);
    for (const Band* summary : structure.summaries)
        printChain(summary);
    closePage();
    m_page = nullptr;
    m_structure = nullptr;
}

std::vector<ReportLayouter::LaidBand> ReportLayouter::layOutChains(
    const std::vector<const Band*>& bands) const
{
    std::vector<LaidBand> laid;
    for (const Band* band : bands)
        for (const Band* b = band; b; b = b->child())
            laid.push_back(layOutBand(*b));
    return laid;
}

namespace {

template <typename Bands>
double totalHeight(const Bands& bands)
{
    double sum = 0.0;
    for (const auto& band : bands)
        sum += band.height;
    return sum;
}

}  // namespace

void ReportLayouter::openPage(bool titleFirst)
{
    PreparedPage page;
    page.setup = m_page->setup;
    m_out.pages.push_back(std::move(page));
    m_y = 0.0;
    const double usable = m_page->setup.usableHeight();

    // Footers are laid out now, with this page's number, to know the room they take.
    std::vector<LaidBand> columnFooters = layOutChains(m_structure->columnFooters);
    std::vector<LaidBand> pageFooters = layOutChains(m_structure->pageFooters);
    const double pageFooterHeight = totalHeight(pageFooters);
    m_limit = usable - pageFooterHeight - totalHeight(columnFooters);
    m_pendingFooters = std::move(columnFooters);
    for (LaidBand& footer : pageFooters)
        m_pendingFooters.push_back(std::move(footer));

    const std::vector<LaidBand> headers = [&] {
        std::vector<LaidBand> all = layOutChains(m_structure->pageHeaders);
        for (LaidBand& band : layOutChains(m_structure->columnHeaders))
            all.push_back(std::move(band));
        return all;
    }();
    // The report title comes before the page header on the first page when it fits there whole.
    if (titleFirst && !m_structure->titles.empty()) {
        const std::vector<LaidBand> titles = layOutChains(m_structure->titles);
        if (totalHeight(titles) + totalHeight(headers) <= m_limit + kEpsilon) {
            for (const LaidBand& title : titles)
                placeBand(title);
            m_titleDone = true;
        }
    }
    for (const LaidBand& header : headers)
        placeBand(header);
    m_freshY = m_y;
    if (m_limit - m_freshY < kMinimumContentHeight)
        throw ReportError(QStringLiteral("頁首與頁尾的高度超過頁面可用的高度"));
}

void ReportLayouter::closePage()
{
    std::vector<LaidBand> footers = std::move(m_pendingFooters);
    m_pendingFooters.clear();
    m_y = m_limit;
    for (const LaidBand& footer : footers)
        placeBand(footer);
}

void ReportLayouter::printUnit(const Unit& unit)
{
    if (unit.node)
        printNode(*unit.node);
    else
        printChain(unit.band);
}

void ReportLayouter::printNode(const DataNode& node)
{
    DataSource* source = node.band->dataSource;
    bool firstRow = true;
    auto printRow = [&] {
        if (firstRow) {
            for (const Band* header : node.headers)
                printChain(header);
            firstRow = false;
        }
        printChain(node.band);
        for (const auto& detail : node.details)
            printNode(*detail);
    };
    if (source) {
        for (source->first(); !source->eof(); source->next())
            printRow();
    } else {
        printRow();
    }
    if (!firstRow)
        for (const Band* footer : node.footers)
            printChain(footer);
}

void ReportLayouter::printChain(const Band* band)
{
    for (const Band* b = band; b; b = b->child())
        printBand(*b);
}

bool ReportLayouter::pageIsFresh() const
{
    return m_y <= m_freshY + kEpsilon;
}

void ReportLayouter::printBand(const Band& band)
{
    LaidBand laid = layOutBand(band);
    for (;;) {
        if (m_y + laid.height <= m_limit + kEpsilon) {
            placeBand(laid);
            return;
        }
        const double freshRoom = m_limit - m_freshY;
        if (!pageIsFresh() && laid.height <= freshRoom + kEpsilon) {
            closePage();
            openPage(false);
            if (!laid.continued)
                laid = layOutBand(band);  // page numbers may have changed
            continue;
        }
        // Higher than a page: print what fits here, go on on the next page.
        const double available = m_limit - m_y;
        double cut = findCut(laid, available);
        if (cut <= kEpsilon) {
            if (!pageIsFresh()) {
                closePage();
                openPage(false);
                continue;
            }
            cut = available;  // not even one line fits a whole page: cut through it
        }
        auto [head, rest] = split(laid, cut);
        if (rest.height >= laid.height - kEpsilon)
            throw ReportError(QStringLiteral("報表的一行文字高過整個頁面"));
        placeBand(head);
        closePage();
        openPage(false);
        laid = std::move(rest);
    }
}

double ReportLayouter::findCut(const LaidBand& band, double available) const
{
    double cut = available;
    for (const PreparedBox& box : band.boxes) {
        const double top = box.rect.top();
        if (top >= available - kEpsilon || box.rect.bottom() <= available + kEpsilon || box.lineCount == 0)
            continue;
        const LaidOutText& text = *box.text;
        const double firstTop = top + box.textTop;
        int fitting = 0;
        while (fitting < box.lineCount &&
               firstTop + text.lineTop(fitting) + text.fontHeight() <= available + kEpsilon)
            ++fitting;
        if (fitting == box.lineCount)
            continue;
        const double boundary = fitting > 0 ? firstTop + text.lineTop(fitting - 1) + text.fontHeight() : top;
        cut = std::min(cut, std::max(boundary, 0.0));
    }
    return cut;
}

std::pair<ReportLayouter::LaidBand, ReportLayouter::LaidBand> ReportLayouter::split(const LaidBand& band,
                                                                                    double cut)
{
    LaidBand head;
    head.kind = band.kind;
    head.continued = band.continued;
    head.height = cut;
    LaidBand rest;
    rest.kind = band.kind;
    rest.continued = true;
    rest.height = band.height - cut;

    for (const PreparedBox& box : band.boxes) {
        if (box.rect.bottom() <= cut + kEpsilon) {
            head.boxes.push_back(box);
            continue;
        }
        if (box.rect.top() >= cut - kEpsilon) {
            PreparedBox moved = box;
            moved.rect.translate(0.0, -cut);
            rest.boxes.push_back(std::move(moved));
            continue;
        }
        // Across the cut: the lines that end above it stay, the others start the rest.
        int fitting = 0;
        if (box.lineCount > 0) {
            const double firstTop = box.rect.top() + box.textTop;
            while (fitting < box.lineCount &&
                   firstTop + box.text->lineTop(fitting) + box.text->fontHeight() <= cut + kEpsilon)
                ++fitting;
        }
        PreparedBox upper = box;
        upper.rect.setBottom(cut);
        upper.lineCount = fitting;
        head.boxes.push_back(std::move(upper));

        PreparedBox lower = box;
        lower.firstLine = box.firstLine + fitting;
        lower.lineCount = box.lineCount - fitting;
        const double needed =
            lower.lineCount > 0 ? box.text->linesHeight(lower.lineCount) + 2 * kTextGapY : 0.0;
        lower.rect =
            QRectF(box.rect.left(), 0.0, box.rect.width(), std::max(box.rect.bottom() - cut, needed));
        lower.textTop = kTextGapY;
        rest.height = std::max(rest.height, lower.rect.bottom());
        rest.boxes.push_back(std::move(lower));
    }
    return {std::move(head), std::move(rest)};
}

void ReportLayouter::placeBand(const LaidBand& band)
{
    const PageSetup& setup = m_page->setup;
    const QPointF origin(setup.margins().left(), setup.margins().top() + m_y);
    PreparedBand out;
    out.kind = band.kind;
    out.continued = band.continued;
    out.rect = QRectF(origin, QSizeF(setup.usableWidth(), band.height));
    out.boxes.reserve(band.boxes.size());
    for (const PreparedBox& box : band.boxes) {
        PreparedBox placed = box;
        placed.rect.translate(origin);
        out.boxes.push_back(std::move(placed));
    }
    m_out.pages.back().bands.push_back(std::move(out));
    m_y += band.height;
}

const ReportStyle& ReportLayouter::styleOf(const TextBox& box) const
{
    if (box.styleName.isEmpty())
        return m_pageStyle;
    const ReportStyle* style = m_report.style(box.styleName);
    if (!style)
        throw ReportError(QStringLiteral("報表沒有樣式 \"%1\"").arg(box.styleName));
    return *style;
}

const ReportLayouter::StyleFont& ReportLayouter::fontOf(const ReportStyle& style) const
{
    auto it = m_fonts.find(&style);
    if (it == m_fonts.end()) {
        const QFont font = style.font();
        it = m_fonts.emplace(&style, StyleFont{font, font.key(), singleLineBoxHeight(font)}).first;
    }
    return it->second;
}

QString ReportLayouter::boxText(const Band& band, const TextBox& box) const
{
    QString text;
    if (!box.fieldName.isEmpty()) {
        if (!band.dataSource)
            throw ReportError(QStringLiteral("欄位 %1 所在的區段沒有資料來源").arg(box.fieldName));
        text = band.dataSource->eof() ? QString() : band.dataSource->displayText(box.fieldName);
    } else {
        text = box.text;
    }
    if (box.allowExpressions) {
        text.replace(kPageVariable, QString::number(pageNumber()));
        text.replace(kTotalPagesVariable, QString::number(m_totalPages));
    }
    return text;
}

PreparedBox ReportLayouter::layOutBox(const Band& band, const TextBox& box) const
{
    const ReportStyle& style = styleOf(box);
    const StyleFont& font = fontOf(style);
    const double innerWidth = box.autoWidth ? -1.0 : std::max(box.width - 2 * kTextGapX, 0.0);
    auto text = m_texts.get(boxText(band, box), font.font, font.key, innerWidth, box.wordWrap, box.hAlign);

    PreparedBox out;
    out.styleName = style.name;
    out.frame = style.frame;
    out.hAlign = box.hAlign;
    out.vAlign = box.vAlign;
    out.lineCount = text->lineCount();

    const double width = box.autoWidth ? text->naturalWidth() + 2 * kTextGapX : box.width;
    const double left = box.centerInBand ? (m_page->setup.usableWidth() - width) / 2 : box.left;
    const double designHeight = box.height > 0.0 ? box.height : font.lineHeight;
    const double textHeight = text->linesHeight(text->lineCount()) + 2 * kTextGapY;
    double height = designHeight;
    switch (box.stretch) {
        case StretchMode::None:
            break;
        case StretchMode::ActualHeight:
            height = textHeight;
            break;
        case StretchMode::MaxHeight:
            height = std::max(designHeight, textHeight);
            break;
    }
    out.rect = QRectF(left, box.top, width, height);
    out.text = std::move(text);
    return out;
}

ReportLayouter::LaidBand ReportLayouter::layOutBand(const Band& band) const
{
    LaidBand laid;
    laid.kind = band.kind();
    laid.boxes.reserve(band.boxes().size());
    double height = band.height;
    for (const auto& box : band.boxes()) {
        laid.boxes.push_back(layOutBox(band, *box));
        if (band.stretches)
            height = std::max(height, laid.boxes.back().rect.bottom());
    }
    laid.height = height;

    for (size_t i = 0; i < laid.boxes.size(); ++i) {
        PreparedBox& out = laid.boxes[i];
        if (band.boxes()[i]->stretch == StretchMode::MaxHeight && height - out.rect.top() > 0.0)
            out.rect.setHeight(std::max(out.rect.height(), height - out.rect.top()));
        const double room = out.rect.height() - 2 * kTextGapY;
        const double used = out.text->linesHeight(out.lineCount);
        switch (out.vAlign) {
            case VAlign::Top:
                out.textTop = kTextGapY;
                break;
            case VAlign::Bottom:
                out.textTop = kTextGapY + room - used;
                break;
            case VAlign::Center:
                out.textTop = kTextGapY + (room - used) / 2;
                break;
        }
    }
    return laid;
}

}  // namespace casedesk::report
