#include "platform/ui/lookandfeel.h"

#include "platform/fonts/fonts.h"

#include <QGuiApplication>
#include <QPalette>

#include <memory>

namespace casedesk::ui {
namespace {

LookAndFeel makeLayout(double groupPoints, double itemPoints)
{
    LookAndFeel laf;
    laf.kind = LookAndFeel::Kind::Web;
    laf.groupCaptionFont = kaiFont(groupPoints, true);
    laf.groupCaptionColor = tColor(kGroupCaptionColor);
    laf.groupBackground = tColor(kGroupBackgroundColor);
    laf.groupFrameColor = QColor(128, 160, 128);
    laf.offsetItems = false;
    laf.itemCaptionFont = kaiFont(itemPoints);
    laf.controlBorderColor = tColor(kControlBorderColor);
    laf.offsets.controlHorz = 1;
    laf.offsets.controlVert = 1;
    laf.offsets.items = 1;
    laf.offsets.rootItemsAreaHorz = 2;
    laf.offsets.rootItemsAreaVert = 1;
    return laf;
}

LookAndFeel makeItem(double groupPoints, double itemPoints)
{
    LookAndFeel laf = makeLayout(groupPoints, itemPoints);
    laf.kind = LookAndFeel::Kind::Editor;
    laf.offsets.itemsAreaHorz = 0;
    laf.offsets.itemsAreaVert = 0;
    return laf;
}

std::unique_ptr<LookAndFeel>& dialog16()
{
    static std::unique_ptr<LookAndFeel> laf;
    return laf;
}

}  // namespace

QColor tColor(unsigned value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

const LookAndFeel* StandardLayoutLookAndFeel()
{
    static const LookAndFeel laf = makeLayout(12, 12);
    return &laf;
}

const LookAndFeel* Dialog16LookAndFeel()
{
    auto& laf = dialog16();
    if (!laf)
        laf = std::make_unique<LookAndFeel>(makeLayout(14, 16));
    return laf.get();
}

bool Dialog16LookAndFeelExists()
{
    return dialog16() != nullptr;
}

const LookAndFeel* StandardItemLookAndFeel()
{
    static const LookAndFeel laf = makeItem(12, 12);
    return &laf;
}

QColor ReadOnlyColumnColor()
{
    return QGuiApplication::palette().color(QPalette::ToolTipBase);
}

const LookAndFeel* Dialog16ItemLookAndFeel()
{
    static const LookAndFeel laf = makeItem(14, 16);
    return &laf;
}

}  // namespace casedesk::ui
