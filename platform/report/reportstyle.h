#pragma once
// A named text style of a report: font family, size and style, and whether the boxes that use it
// get a frame line on all four sides.

#include <QFont>
#include <QString>

namespace casedesk::report {

// The family every report text is set in; the program maps it to an installed font.
inline const QString kReportFontFamily = QStringLiteral("標楷體");
// Size of a text box that names no style.
inline constexpr double kDefaultFontSize = 10.0;
// Width of a frame line in mm (one screen pixel at 96 dpi).
inline constexpr double kFrameLineWidth = 25.4 / 96.0;

struct ReportStyle {
    QString name;
    QString fontFamily = kReportFontFamily;
    double pointSize = kDefaultFontSize;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool frame = false;

    // The font for layout and drawing: outlines without hinting, so a text measures the same on
    // every device.
    QFont font() const;
};

}  // namespace casedesk::report
