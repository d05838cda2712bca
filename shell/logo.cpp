#include "shell/logo.h"

#include "framework/core/jpegresource.h"
#include "platform/image/imageerror.h"

#include <QEvent>
#include <QFile>
#include <QPainter>
#include <QWidget>

namespace casedesk {

void LoadPngResource(QImage& image, const QString& resourceName)
{
    QFile resource(QStringLiteral(":/rcdata/") + resourceName);
    if (resourceName.isEmpty() || !resource.open(QIODevice::ReadOnly))
        throw image::ImageError(QStringLiteral("找不到程式內的圖片資源: %1").arg(resourceName));
    if (!image.loadFromData(resource.readAll(), "PNG"))
        throw image::ImageError(QStringLiteral("程式內的圖片資源無法讀取: %1").arg(resourceName));
}

TLogo::TLogo(QObject* AForm, QWidget* area) : QObject(AForm), m_area(area)
{
    LoadJpegResource(mQRA, QStringLiteral("ID_QRA"));
    LoadJpegResource(mDov, QStringLiteral("ID_Dov"));
    LoadJpegResource(mPelo, QStringLiteral("ID_Pelo"));
    LoadJpegResource(mZun, QStringLiteral("ID_Zun"));
    LoadJpegResource(mBrix, QStringLiteral("ID_Brix"));
    LoadPngResource(mCDC, QStringLiteral("ID_CDCAWARD"));
    LoadPngResource(mUlm, QStringLiteral("ID_Ulm"));
    LoadPngResource(mTile, QStringLiteral("ID_TILE"));
    LoadPngResource(mPic, QStringLiteral("ID_MAIN"));
    LoadPngResource(mSysLogo, QStringLiteral("ID_MB1"));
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
    if (mTile.height() > 0 && mTile.width() > 0) {
        for (int y = 0; y < H; y += mTile.height())
            for (int x = 0; x < W; x += mTile.width())
                canvas.drawImage(x, y, mTile);
    }
    canvas.drawImage(W - mPic.width(), 0, mPic);
    canvas.drawImage(50, 50, mUlm);
    canvas.drawImage((W - mSysLogo.width()) / 2, (H - mSysLogo.height()) * 2 / 3, mSysLogo);
    const QImage* logos[] = {&mQRA, &mDov, &mPelo, &mZun, &mBrix};
    for (int i = 0; i < 5; ++i)
        canvas.drawImage(10 + 130 * i, H - 100, *logos[i]);
    canvas.drawImage(W - mCDC.width() - 20, H - mCDC.height() - 60, mCDC);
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
