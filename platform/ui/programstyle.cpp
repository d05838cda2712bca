#include "platform/ui/programstyle.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>

namespace casedesk::ui {
namespace {

int g_hintPause = 700;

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
};

}  // namespace

void installProgramStyle()
{
    if (!qApp || dynamic_cast<ProgramStyle*>(QApplication::style()))
        return;
    QApplication::setStyle(new ProgramStyle);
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
