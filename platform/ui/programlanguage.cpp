#include "platform/ui/programlanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace casedesk::ui {

bool installProgramLanguage()
{
    const QLocale taiwan(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan);
    QLocale::setDefault(taiwan);
    if (!qApp)
        return false;
    if (qApp->findChild<QTranslator*>(QStringLiteral("qtTranslations"), Qt::FindDirectChildrenOnly))
        return true;
    auto* translator = new QTranslator(qApp);
    translator->setObjectName(QStringLiteral("qtTranslations"));
    // "qt" names the catalogue of every Qt module, qtbase (widgets, print support) among them.
    if (!translator->load(taiwan, QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

}  // namespace casedesk::ui
