// The bulletin engine plugin: Qt WebEngine's view behind the bulletin panel, the only code that
// links Qt WebEngine. It stands on Qt alone (no library of ours is linked in), so the program
// and the plugin share no state but the seam of bulletinengine.h.

#include "framework/gui/web/bulletinengine.h"

#include <QWebEngineDownloadRequest>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineSettings>
#include <QWebEngineView>

// Qt WebEngine's own set-up of the OpenGL context it shares with the windows: loaded after the
// application object, as the plugin is, the engine has none until this makes it.
namespace QtWebEngineCore {
Q_DECL_IMPORT void initialize();
}  // namespace QtWebEngineCore

namespace casedesk {

namespace {

// A page that asks for nothing: every permission (camera, microphone, location, notifications,
// screen, …), file-system access, protocol handler and full-screen request is refused without a
// word; a new window is handed to the panel; no plug-in runs and no download starts.
class QuietPage : public QWebEnginePage {
public:
    QuietPage(BulletinPageEvents events, QObject* parent)
        : QWebEnginePage(QWebEngineProfile::defaultProfile(), parent), m_events(std::move(events))
    {
        QWebEngineSettings* s = settings();
        s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        s->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
        s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);  // a click still may
        s->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
        s->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
        s->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);  // the panel's note stands in
        s->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);

        connect(this, &QWebEnginePage::featurePermissionRequested, this,
                [this](const QUrl& origin, Feature feature) {
                    setFeaturePermission(origin, feature, PermissionDeniedByUser);
                });
        connect(this, &QWebEnginePage::fileSystemAccessRequested, this,
                [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
        connect(this, &QWebEnginePage::registerProtocolHandlerRequested, this,
                [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
        connect(this, &QWebEnginePage::fullScreenRequested, this,
                [](QWebEngineFullScreenRequest request) { request.reject(); });
        connect(this, &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest& request) {
            if (m_events.newWindowAsked)
                m_events.newWindowAsked(request.requestedUrl());
        });
        connect(this, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
            if (!m_events.finished)
                return;
            if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus)
                m_events.finished(true);
            else if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus)
                m_events.finished(false);
        });
    }

private:
    BulletinPageEvents m_events;
};

class ChromiumBulletinEngine : public QObject, public BulletinEngine {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID CASEDESK_BULLETIN_ENGINE_IID)
    Q_INTERFACES(casedesk::BulletinEngine)
public:
    // Made as the plugin is loaded, once: the engine's shared context, and downloads refused for
    // the profile every page of the panel uses.
    ChromiumBulletinEngine()
    {
        QtWebEngineCore::initialize();
        connect(QWebEngineProfile::defaultProfile(), &QWebEngineProfile::downloadRequested, this,
                [](QWebEngineDownloadRequest* download) { download->cancel(); });
    }

    QWidget* NewPageView(const QUrl& address, BulletinPageEvents events, QWidget* parent) override
    {
        auto* view = new QWebEngineView(parent);
        view->setObjectName(QStringLiteral("BulletinPageView"));
        view->setPage(new QuietPage(std::move(events), view));
        view->load(address);
        return view;
    }
};

}  // namespace

}  // namespace casedesk

#include "bulletinengineplugin.moc"
