#pragma once
// A laid-out report: pages of bands of boxes at their final places, in mm on the paper. It owns
// everything it draws, so it outlives the report it came from.

#include "platform/report/band.h"
#include "platform/report/pagesetup.h"
#include "platform/report/textlayout.h"

#include <QRectF>
#include <QString>

#include <memory>
#include <vector>

namespace casedesk::report {

struct PreparedBox {
    QRectF rect;  // mm from the paper's top-left corner
    QString styleName;
    bool frame = false;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    std::shared_ptr<const LaidOutText> text;
    // The lines of `text` this box shows (a box split over two pages shows part of them) and
    // where the first of them starts below the box's top (mm).
    int firstLine = 0;
    int lineCount = 0;
    double textTop = 0.0;
};

struct PreparedBand {
    BandKind kind = BandKind::MasterData;
    QRectF rect;  // mm from the paper's top-left corner
    // The band went on from the page before (it was split).
    bool continued = false;
    std::vector<PreparedBox> boxes;
};

struct PreparedPage {
    PageSetup setup;
    std::vector<PreparedBand> bands;
};

class PreparedReport {
public:
    QString name;
    std::vector<PreparedPage> pages;

    int pageCount() const { return static_cast<int>(pages.size()); }

    // The layout as text, one line per page, band, box and text line, lengths in mm with two
    // decimals: what layout tests compare instead of pictures.
    QString layoutText() const;
};

}  // namespace casedesk::report
