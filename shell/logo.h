#pragma once
// The main window's decorated background: a tiled pattern, a large picture at the top right, an
// emblem at the top left, the system's banner in the middle, the five authorities' logos along
// the bottom and an award badge at the bottom right. The pictures are loaded from the program's
// own pictures once; a missing one fails the creation (and the start). The five authority logos
// are public: the login window shows the chosen authority's logo. The background pictures are
// checked at creation and decoded when the background is first painted, which is after the
// login: their decoding does not hold up the login window.

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QPointer>

class QPainter;
class QSize;
class QWidget;

namespace casedesk {

// Loads the PNG picture compiled in under resourceName; throws image::ImageError when there is
// no such picture or it cannot be read.
void LoadPngResource(QImage& image, const QString& resourceName);

// A PNG picture compiled into the program, checked when made (present, a PNG of a valid size:
// throws image::ImageError as LoadPngResource does) and decoded on first use.
class DeferredPngResource {
public:
    explicit DeferredPngResource(const QString& resourceName);
    // The decoded picture; a null image when the body of the picture cannot be decoded.
    const QImage& image() const;

private:
    QByteArray m_bytes;
    mutable QImage m_image;
    mutable bool m_decoded = false;
};

class TLogo : public QObject {
    Q_OBJECT
public:
    // Owned by AForm; paints on the area (the empty client area of the main window).
    TLogo(QObject* AForm, QWidget* area);
    ~TLogo() override;

    QImage mQRA;
    QImage mDov;
    QImage mPelo;
    QImage mZun;
    QImage mBrix;
    int ImageIndex = 0;

    // The logo of the authority at that position of the server list (null image outside 0-4).
    QImage AuthorityLogo(int index) const;

    // Paints everything on a canvas of that size, in order; nothing is clipped or scaled.
    void Paint(QPainter& canvas, const QSize& size) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_area;
    DeferredPngResource mTile;
    DeferredPngResource mPic;
    DeferredPngResource mUlm;
    DeferredPngResource mSysLogo;
    DeferredPngResource mCDC;
};

}  // namespace casedesk
