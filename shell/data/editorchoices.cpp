#include "shell/data/editorchoices.h"

namespace casedesk {

const QStringList& UseTypeChoices()
{
    static const QStringList choices{QStringLiteral("單一用途"), QStringLiteral("複合用途"),
                                     QStringLiteral("其他")};
    return choices;
}

const QStringList& ManKindChoices()
{
    static const QStringList choices{QStringLiteral("起造人"), QStringLiteral("設計人"),
                                     QStringLiteral("監造人"), QStringLiteral("聯絡人"),
                                     QStringLiteral("裝置人")};
    return choices;
}

}  // namespace casedesk
