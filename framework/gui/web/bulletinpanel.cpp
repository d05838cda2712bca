#include "framework/gui/web/bulletinpanel.h"

#include "framework/core/programfiles.h"
#include "framework/gui/web/bulletinengine.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLoggingCategory>
#include <QPluginLoader>
#include <QVBoxLayout>

#include <unistd.h>

namespace casedesk {

namespace {

// The plugin's file name without its "lib" and ".so"; it is looked for in the library paths:
// beside the program first.
const QString kEngineModule = QStringLiteral("casedesk_bulletin_engine");

// The engine, loaded at the first call and kept until the program ends (Chromium is never
// unloaded); null when it cannot be loaded, and then for good.
BulletinEngine* LoadedEngine()
{
    static BulletinEngine* const engine = [] {
        static QPluginLoader loader(kEngineModule);
        return qobject_cast<BulletinEngine*>(loader.instance());
    }();
    return engine;
}

}  // namespace

void PrepareBulletinEngine()
{
    // Qt WebEngine draws through an OpenGL context shared with the windows. Asked for before the
    // application object, Qt makes it with that object; the engine, loaded later from its plugin,
    // then finds it and starts without a word (asked for later, Qt refuses it aloud).
    if (!QCoreApplication::instance())
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Chromium's own switches, which Qt passes on to every engine process. The page is drawn
    // without the graphics card: a bulletin is a page of text, and where OpenGL is drawn in
    // software (a virtual display) Chromium's channel to its graphics thread now and then fails to
    // open, and says so. For root, no sandbox (Qt's variable for it would have Qt announce it).
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    flags += flags.isEmpty() ? "--disable-gpu" : " --disable-gpu";
    if (::geteuid() == 0)
        flags += " --no-sandbox";
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    // The engine lists its OpenGL set-up and switches at its start, as information that Qt shows
    // unless told otherwise; QT_LOGGING_RULES still shows it.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
}

BulletinPanel::BulletinPanel(const QString& address, QWidget* parent)
    : QWidget(parent), m_address(address.trimmed())
{
    setObjectName(QStringLiteral("BulletinPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const QString note = QStringLiteral("無法載入公告頁面");
    m_note = new QLabel(m_address.isEmpty() ? note : note + QStringLiteral(": ") + m_address, this);
    m_note->setObjectName(QStringLiteral("BulletinNote"));
    m_note->setTextFormat(Qt::PlainText);
    m_note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_note->hide();
    layout->addWidget(m_note);

    const QUrl url = WebAddress(m_address);
    BulletinEngine* engine = url.isEmpty() ? nullptr : LoadedEngine();
    if (!engine) {
        ShowNote();
        return;
    }
    BulletinPageEvents events;
    events.finished = [this](bool loaded) { loaded ? ShowPage() : ShowNote(); };
    events.newWindowAsked = [](const QUrl& link) { OpenURL(link.toString()); };
    m_view = engine->NewPageView(url, std::move(events), this);
    layout->addWidget(m_view);
}

BulletinPanel::~BulletinPanel()
{
    // The view goes first, while the panel its events reach is whole.
    QWidget* view = m_view;
    m_view = nullptr;
    delete view;
}

QString BulletinPanel::Note() const
{
    return m_note->isHidden() ? QString() : m_note->text();
}

void BulletinPanel::ShowNote()
{
    if (m_view)
        m_view->hide();
    m_note->show();
}

void BulletinPanel::ShowPage()
{
    m_note->hide();
    if (m_view)
        m_view->show();
}

}  // namespace casedesk
