// Qt's messages of a few exact texts kept off the terminal for one step, and only those.

#include "framework/core/qtmessages.h"
#include "tests/support/qtwarnings.h"

#include <QThread>

#include <gtest/gtest.h>

#include <memory>

using namespace casedesk;

namespace {

const QString kDropped =
    QStringLiteral("Attribute Qt::AA_ShareOpenGLContexts must be set before QCoreApplication is created.");

// Only the very texts are dropped, whatever the kind of message and whichever thread says it; a
// text that merely begins or ends like one, or differs in a letter, goes on to the handler before.
TEST(DroppedQtMessages, DropsOnlyTheGivenTextsWhileItLives)
{
    test::QtWarnings before;  // the handler in place before: it catches what is passed on
    {
        const DroppedQtMessages quiet({kDropped, QStringLiteral("second text")});
        qWarning("%s", qPrintable(kDropped));
        qCritical("second text");
        qWarning("%s (again)", qPrintable(kDropped));
        qWarning("Warning: %s", qPrintable(kDropped));
        qWarning("%s", qPrintable(kDropped.chopped(1)));
        qWarning("Second text");
        std::unique_ptr<QThread> thread(QThread::create([] {
            qWarning("%s", qPrintable(kDropped));
            qWarning("from a thread");
        }));
        thread->start();
        thread->wait();
    }
    qWarning("%s", qPrintable(kDropped));  // once it has ended, the text is Qt's again
    const QStringList passed = {
        kDropped + QStringLiteral(" (again)"), QStringLiteral("Warning: ") + kDropped, kDropped.chopped(1),
        QStringLiteral("Second text"),         QStringLiteral("from a thread"),        kDropped,
    };
    EXPECT_EQ(before.text().toStdString(), passed.join(u'\n').toStdString());
}

}  // namespace
