#pragma once
// The seam between the bulletin panel and the engine that draws its page. The engine is a
// plugin (Qt WebEngine behind it) that the panel loads when the first panel is made; the two
// sides share nothing but this header.

#include <QUrl>
#include <QtPlugin>

#include <functional>

class QWidget;

namespace casedesk {

// What a page view tells its panel.
struct BulletinPageEvents {
    std::function<void(bool loaded)> finished;        // a load ended: shown, or it could not be loaded
    std::function<void(const QUrl&)> newWindowAsked;  // a link or the page asked for a new window
};

class BulletinEngine {
public:
    virtual ~BulletinEngine() = default;
    // A view of the page at the address, made a child of parent, loading at once. The view asks
    // for no permission, downloads nothing, runs no plug-in and opens no window of its own.
    virtual QWidget* NewPageView(const QUrl& address, BulletinPageEvents events, QWidget* parent) = 0;
};

}  // namespace casedesk

#define CASEDESK_BULLETIN_ENGINE_IID "casedesk.BulletinEngine/1"
Q_DECLARE_INTERFACE(casedesk::BulletinEngine, CASEDESK_BULLETIN_ENGINE_IID)
