#pragma once
// A report as it is designed: named styles and pages, each page a stack of bands. prepare()
// lays it out into printable pages.

#include "platform/report/band.h"
#include "platform/report/pagesetup.h"
#include "platform/report/reportstyle.h"

#include <QString>

#include <map>
#include <memory>
#include <vector>

namespace casedesk::report {

class PreparedReport;

// How the preview window opens.
struct PreviewOptions {
    bool maximized = true;
    enum class Zoom { PageWidth, WholePage } zoom = Zoom::PageWidth;
};

// One design page: its paper and its bands in the order they were added (which decides which
// header, footer and detail band belongs to which data band).
class ReportPage {
public:
    virtual ~ReportPage();

    QString name;
    PageSetup setup;
    QString fontFamily = kReportFontFamily;
    double fontSize = kDefaultFontSize;

    Band* addBand(BandKind kind, double height);
    const std::vector<std::unique_ptr<Band>>& bands() const { return m_bands; }

private:
    std::vector<std::unique_ptr<Band>> m_bands;
};

class Report {
public:
    Report();
    virtual ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    QString name;
    PreviewOptions previewOptions;

    ReportPage* addPage(std::unique_ptr<ReportPage> page);
    const std::vector<std::unique_ptr<ReportPage>>& pages() const { return m_pages; }

    // Adds or replaces the style of that name.
    void addStyle(const ReportStyle& style);
    const ReportStyle* style(const QString& name) const;
    const std::map<QString, ReportStyle>& styles() const { return m_styles; }

    // Lays the report out, walking every data source. A report that prints "[TotalPages#]" is
    // laid out twice, the second time with the page count of the first. Throws ReportError.
    PreparedReport prepare() const;

private:
    std::vector<std::unique_ptr<ReportPage>> m_pages;
    std::map<QString, ReportStyle> m_styles;
};

}  // namespace casedesk::report
