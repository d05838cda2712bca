#pragma once
// Qt's warnings while one of these lives, caught rather than printed: an item view's complaint
// about an editor it no longer knows, a model's about its rows, and the like.
//
//   QtWarnings warnings;
//   ... keys typed into a grid ...
//   EXPECT_TRUE(warnings.text().isEmpty()) << warnings.text().toStdString();

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace casedesk::test {

class QtWarnings {
public:
    QtWarnings() : m_previous(qInstallMessageHandler(&QtWarnings::take)) { s_caught = &m_messages; }
    ~QtWarnings()
    {
        qInstallMessageHandler(m_previous);
        s_caught = nullptr;
    }
    QtWarnings(const QtWarnings&) = delete;
    QtWarnings& operator=(const QtWarnings&) = delete;

    // Every warning, one a line.
    QString text() const { return m_messages.join(u'\n'); }
    // The warnings that name the given text, one a line.
    QString about(const QString& part) const { return m_messages.filter(part).join(u'\n'); }
    // The warnings but the offscreen platform's notes on what it cannot do (raise a window, grab
    // the keyboard for a drop-down list...), one a line.
    QString faults() const
    {
        QStringList faults = m_messages;
        faults.removeIf(
            [](const QString& m) { return m.startsWith(QLatin1String("This plugin does not support")); });
        return faults.join(u'\n');
    }

private:
    static void take(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type != QtDebugMsg && s_caught)
            *s_caught << message;
    }
    static inline QStringList* s_caught = nullptr;
    QtMessageHandler m_previous;
    QStringList m_messages;
};

}  // namespace casedesk::test
