#pragma once
// Paper, orientation and margins of a report page, all in millimetres. The paper is held as it is
// printed: width and height are those of the page the way up it comes out.

#include <QMarginsF>
#include <QPageLayout>
#include <QString>

namespace casedesk::report {

enum class PaperOrientation { Portrait, Landscape };

// Paper size codes (the Windows printer paper numbers); 256 is a custom size.
inline constexpr int kPaperLetter = 1;
inline constexpr int kPaperA3 = 8;
inline constexpr int kPaperA4 = 9;
inline constexpr int kPaperCustom = 256;

class PageSetup {
public:
    // A4 portrait without margins.
    PageSetup();

    // A paper of a known size code in the given orientation. Throws ReportError for a code
    // without a known size (256 included: a custom page needs its size).
    static PageSetup standard(int paperCode, PaperOrientation orientation, const QMarginsF& margins);
    // A custom paper exactly width x height mm as printed, whatever the orientation says.
    static PageSetup custom(double width, double height, PaperOrientation orientation,
                            const QMarginsF& margins);

    int paperCode() const { return m_paperCode; }
    PaperOrientation orientation() const { return m_orientation; }
    double paperWidth() const { return m_paperWidth; }
    double paperHeight() const { return m_paperHeight; }
    // left, top, right, bottom
    const QMarginsF& margins() const { return m_margins; }
    double usableWidth() const { return m_paperWidth - m_margins.left() - m_margins.right(); }
    double usableHeight() const { return m_paperHeight - m_margins.top() - m_margins.bottom(); }

    // The page for QPdfWriter and QPrinter: the paper with no margins (the engine places
    // everything relative to the paper's corner itself).
    QPageLayout pageLayout() const;
    // "A4 portrait", "custom 100.00x50.00 landscape", ...
    QString describe() const;

private:
    int m_paperCode = kPaperA4;
    PaperOrientation m_orientation = PaperOrientation::Portrait;
    double m_paperWidth = 210.0;
    double m_paperHeight = 297.0;
    QMarginsF m_margins;
};

}  // namespace casedesk::report
