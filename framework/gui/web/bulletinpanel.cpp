#include "framework/gui/web/bulletinpanel.h"

#include "framework/core/programfiles.h"
#include "framework/core/qtmessages.h"
#include "framework/gui/web/bulletinengine.h"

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

// What Qt says of an engine loaded after the application object, as this one is: Qt WebEngine,
// as its library is loaded, that the OpenGL context it shares with the windows was not asked for
// with that object; then Qt, as the engine asks for that context itself and makes it. The engine
// draws all the same, and the start of a program that shows no bulletin makes no such context.
const QStringList kEngineLoadWords = {
    QStringLiteral("Qt WebEngine seems to be initialized from a plugin. Please set "
                   "Qt::AA_ShareOpenGLContexts using QCoreApplication::setAttribute and "
                   "QSGRendererInterface::OpenGLRhi using QQuickWindow::setGraphicsApi before "
                   "constructing QGuiApplication."),
    QStringLiteral("Attribute Qt::AA_ShareOpenGLContexts must be set before QCoreApplication is created."),
};

// The engine, loaded at the first call and kept until the program ends (Chromium is never
// unloaded); null when it cannot be loaded, and then for good. The plugin makes its shared
// context as it is loaded.
BulletinEngine* LoadedEngine()
{
    static BulletinEngine* const engine = [] {
        static QPluginLoader loader(kEngineModule);
        const DroppedQtMessages quiet(kEngineLoadWords);
        return qobject_cast<BulletinEngine*>(loader.instance());
    }();
    return engine;
}

}  // namespace

void PrepareBulletinEngine()
{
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
