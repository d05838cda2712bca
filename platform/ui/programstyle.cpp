#include "platform/ui/programstyle.h"

#include <QApplication>
#include <QHash>
#include <QWidget>
#include <QProxyStyle>
#include <QStyleFactory>

#include <algorithm>

namespace casedesk::ui {
namespace {

int g_hintPause = 700;
QHash<const QWidget*, int> g_cellTextIndents;

class ProgramStyle : public QProxyStyle {
public:
    ProgramStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        switch (hint) {
            case SH_ComboBox_Popup:
                return 0;  // a list under the box, with its row count
            case SH_ToolTip_WakeUpDelay:
                return g_hintPause;
            default:
                return QProxyStyle::styleHint(hint, option, widget, returnData);
        }
    }

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        // An item view draws its cells' text one pixel further in than this margin (asked for
        // every cell painted or measured: one look in a small table).
        if (metric == PM_FocusFrameHMargin && widget && !g_cellTextIndents.isEmpty()) {
            const auto indent = g_cellTextIndents.constFind(widget);
            if (indent != g_cellTextIndents.constEnd())
                return std::max(0, *indent - 1);
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

}  // namespace

void installProgramStyle()
{
    if (!qApp || dynamic_cast<ProgramStyle*>(QApplication::style()))
        return;
    QApplication::setStyle(new ProgramStyle);
}

void setCellTextIndent(QWidget* itemView, int pixels)
{
    if (!itemView)
        return;
    if (!g_cellTextIndents.contains(itemView))
        QObject::connect(itemView, &QObject::destroyed, [itemView] { g_cellTextIndents.remove(itemView); });
    g_cellTextIndents.insert(itemView, pixels);
}

void setHintPause(int milliseconds)
{
    g_hintPause = milliseconds;
}

int hintPause()
{
    return g_hintPause;
}

}  // namespace casedesk::ui
