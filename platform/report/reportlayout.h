#pragma once
// Lays a designed report out into pages: which band prints when, how high each band and box
// grows, and where pages break. Used by Report::prepare().
//
// Pagination: a band that does not fit below what the page already holds starts a new page; a
// band higher than a whole page is split at a line boundary: the page takes every text line that
// fits completely, the rest of the band continues at the top of the next page.

#include "platform/report/prepared.h"
#include "platform/report/report.h"

#include <map>
#include <memory>
#include <vector>

namespace casedesk::report {

class ReportLayouter {
public:
    // totalPages: what "[TotalPages#]" prints in this pass. The cache may be shared by passes.
    ReportLayouter(const Report& report, int totalPages, LaidOutTextCache& texts);
    ~ReportLayouter();

    PreparedReport run();

private:
    struct DataNode;
    struct Unit;
    struct PageStructure;
    struct LaidBand;

    static PageStructure analyse(const ReportPage& page);

    void layOutDesignPage(const ReportPage& page, const PageStructure& structure);
    void openPage(bool titleFirst);
    void closePage();
    void printUnit(const Unit& unit);
    void printNode(const DataNode& node);
    void printChain(const Band* band);
    void printBand(const Band& band);

    LaidBand layOutBand(const Band& band) const;
    std::vector<LaidBand> layOutChains(const std::vector<const Band*>& bands) const;
    PreparedBox layOutBox(const Band& band, const TextBox& box) const;
    QString boxText(const Band& band, const TextBox& box) const;
    const ReportStyle& styleOf(const TextBox& box) const;
    struct StyleFont {
        QFont font;
        QString key;
        double lineHeight;  // one line with the box gaps
    };
    const StyleFont& fontOf(const ReportStyle& style) const;

    double findCut(const LaidBand& band, double available) const;
    static std::pair<LaidBand, LaidBand> split(const LaidBand& band, double cut);
    void placeBand(const LaidBand& band);
    bool pageIsFresh() const;
    int pageNumber() const { return static_cast<int>(m_out.pages.size()); }

    const Report& m_report;
    const int m_totalPages;
    LaidOutTextCache& m_texts;
    mutable std::map<const ReportStyle*, StyleFont> m_fonts;
    PreparedReport m_out;

    // The design page being laid out and the state of the output page being filled.
    const ReportPage* m_page = nullptr;
    const PageStructure* m_structure = nullptr;
    ReportStyle m_pageStyle;
    double m_y = 0.0;       // mm below the top of the printable area
    double m_limit = 0.0;   // where the column and page footers begin
    double m_freshY = 0.0;  // where content begins below the page's headers
    bool m_titleDone = false;
    std::vector<LaidBand> m_pendingFooters;
};

}  // namespace casedesk::report
