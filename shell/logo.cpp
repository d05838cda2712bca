#include "shell/logo.h"

#include "framework/core/jpegresource.h"
#include "platform/image/imageerror.h"

#include <QBuffer>
#include <QEvent>
#include <QImageReader>
#include <QPainter>
#include <QResource>
#include <QWidget>

namespace casedesk {

namespace {

// The bytes of a compiled-in picture, without a copy where the resource is stored uncompressed.
QByteArray resourceBytes(const QString& resourceName)
{
    const QResource resource(QStringLiteral(":/rcdata/") + resourceName);
    if (resourceName.isEmpty() || !resource.isValid())
        throw image::ImageError(QStringLiteral("找不到程式內的圖片資源: %1").arg(resourceName));
    return resource.uncompressedData();
}

[[noreturn]] void throwUnreadable(const QString& resourceName)
{
    throw image::ImageError(QStringLiteral("程式內的圖片資源無法讀取: %1").arg(resourceName));
}

// Reads the bytes as PNG and nothing else: without the format guess, Qt does not load every
// picture plug-in to ask whether it knows the bytes better.
class PngReader {
public:
    explicit PngReader(const QByteArray& bytes)
    {
        m_buffer.setData(bytes);
        m_buffer.open(QIODevice::ReadOnly);
        m_reader.setDevice(&m_buffer);
        m_reader.setFormat("PNG");
        m_reader.setAutoDetectImageFormat(false);
    }
    // The picture's size from its header; invalid when the bytes are no PNG.
    QSize size() { return m_reader.canRead() ? m_reader.size() : QSize(); }
    QImage read() { return m_reader.read(); }

private:
    QBuffer m_buffer;
    QImageReader m_reader;
};

}  // namespace

void LoadPngResource(QImage& image, const QString& resourceName)
{
    image = PngReader(resourceBytes(resourceName)).read();
    if (image.isNull())
        throwUnreadable(resourceName);
}

DeferredPngResource::DeferredPngResource(const QString& resourceName) : m_bytes(resourceBytes(resourceName))
{
    const QSize size = PngReader(m_bytes).size();
    if (!size.isValid() || size.isEmpty())
        throwUnreadable(resourceName);
}

const QImage& DeferredPngResource::image() const
{
    if (!m_decoded) {
        m_decoded = true;
        m_image = PngReader(m_bytes).read();
    }
    return m_image;
}

TLogo::TLogo(QObject* AForm, QWidget* area)
    : QObject(AForm),
      m_area(area),
      mTile(QStringLiteral("ID_TILE")),
      mPic(QStringLiteral("ID_MAIN")),
      mUlm(QStringLiteral("ID_Ulm")),
      mSysLogo(QStringLiteral("ID_MB1")),
      mCDC(QStringLiteral("ID_CDCAWARD"))
{
    LoadJpegResource(mQRA, QStringLiteral("ID_QRA"));
    LoadJpegResource(mDov, QStringLiteral("ID_Dov"));
    LoadJpegResource(mPelo, QStringLiteral("ID_Pelo"));
    LoadJpegResource(mZun, QStringLiteral("ID_Zun"));
    LoadJpegResource(mBrix, QStringLiteral("ID_Brix"));
    ImageIndex = 0;
    if (m_area) {
        m_area->installEventFilter(this);
        m_area->update();
    }
}

TLogo::~TLogo()
{
    if (m_area)
        m_area->removeEventFilter(this);
}

QImage TLogo::AuthorityLogo(int index) const
{
    switch (index) {
        case 0:
            return mQRA;
        case 1:
            return mDov;
        case 2:
            return mPelo;
        case 3:
            return mZun;
        case 4:
            return mBrix;
        default:
            return QImage();
    }
}

void TLogo::Paint(QPainter& canvas, const QSize& size) const
{
    const int W = size.width();
    const int H = size.height();
    const QImage& tile = mTile.image();
    if (tile.height() > 0 && tile.width() > 0) {
        for (int y = 0; y < H; y += tile.height())
            for (int x = 0; x < W; x += tile.width())
                canvas.drawImage(x, y, tile);
    }
    const QImage& pic = mPic.image();
    canvas.drawImage(W - pic.width(), 0, pic);
    canvas.drawImage(50, 50, mUlm.image());
    const QImage& sysLogo = mSysLogo.image();
    canvas.drawImage((W - sysLogo.width()) / 2, (H - sysLogo.height()) * 2 / 3, sysLogo);
    const QImage* logos[] = {&mQRA, &mDov, &mPelo, &mZun, &mBrix};
    for (int i = 0; i < 5; ++i)
        canvas.drawImage(10 + 130 * i, H - 100, *logos[i]);
    const QImage& cdc = mCDC.image();
    canvas.drawImage(W - cdc.width() - 20, H - cdc.height() - 60, cdc);
}

bool TLogo::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_area && event->type() == QEvent::Paint) {
        QPainter canvas(m_area);
        Paint(canvas, m_area->size());
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace casedesk
