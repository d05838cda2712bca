#include "platform/image/pictureformat.h"

#include "platform/image/imageerror.h"
#include "platform/image/jpegcodec.h"
#include "platform/image/limits.h"
#include "platform/image/tiffcodec.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>

namespace casedesk::image {
namespace {

const char* qtFormat(PictureFormat format)
{
    switch (format) {
        case PictureFormat::Bmp:
            return "bmp";
        case PictureFormat::Jpeg:
            return "jpeg";
        case PictureFormat::Png:
            return "png";
        case PictureFormat::Tiff:
            return "tiff";
    }
    return "";
}

// Qt's readers refuse pictures above their own allocation limit (256 MB by default); while one
// of ours reads, that limit follows maxPixels() so there is one limit, ours.
class AllocationLimitScope {
public:
    AllocationLimitScope() : m_previous(QImageReader::allocationLimit())
    {
        const qint64 megabytes = maxPixels() * 8 / (1024 * 1024) + 1;  // room for 64-bit pixels
        QImageReader::setAllocationLimit(int(std::min<qint64>(megabytes, std::numeric_limits<int>::max())));
    }
    ~AllocationLimitScope() { QImageReader::setAllocationLimit(m_previous); }
    AllocationLimitScope(const AllocationLimitScope&) = delete;
    AllocationLimitScope& operator=(const AllocationLimitScope&) = delete;

private:
    int m_previous;
};

QString failure(PictureFormat format, const QString& why)
{
    return QStringLiteral("無法讀取 %1 圖片: %2").arg(formatName(format), why);
}

class QtReader {
public:
    QtReader(const QByteArray& bytes, PictureFormat format) : m_format(format)
    {
        m_buffer.setData(bytes);
        m_buffer.open(QIODevice::ReadOnly);
        m_reader.setDevice(&m_buffer);
        m_reader.setFormat(qtFormat(format));
        m_reader.setDecideFormatFromContent(false);
        if (!m_reader.canRead())
            throw ImageError(failure(format, m_reader.errorString()));
    }

    QSize size()
    {
        const QSize size = m_reader.size();
        if (!size.isValid())
            throw ImageError(failure(m_format, m_reader.errorString()));
        checkPictureSize(size.width(), size.height());
        return size;
    }

    QImage read()
    {
        size();
        QImage picture;
        AllocationLimitScope limit;
        if (!m_reader.read(&picture) || picture.isNull())
            throw ImageError(failure(m_format, m_reader.errorString()));
        checkPictureSize(picture.width(), picture.height());
        return picture;
    }

    // Every page, together no more pixels than one picture may have.
    QList<QImage> readAll()
    {
        const int count = std::max(1, m_reader.imageCount());
        QList<QImage> pages;
        qint64 pixels = 0;
        for (int i = 0; i < count; ++i) {
            if (i > 0 && !m_reader.jumpToImage(i))
                throw ImageError(failure(m_format, QStringLiteral("第 %1 頁無法讀取").arg(i + 1)));
            const QSize pageSize = size();
            pixels += qint64(pageSize.width()) * pageSize.height();
            if (pixels > maxPixels())
                throw ImageError(failure(m_format, QStringLiteral("圖片過大,無法處理 (%1 頁)").arg(count)));
            pages.append(read());
        }
        return pages;
    }

private:
    PictureFormat m_format;
    QBuffer m_buffer;
    QImageReader m_reader;
};

QByteArray encodeWithQt(const QImage& picture, PictureFormat format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, qtFormat(format));
    if (!writer.write(picture))
        throw ImageError(
            QStringLiteral("無法寫入 %1 圖片: %2").arg(formatName(format), writer.errorString()));
    return bytes;
}

}  // namespace

std::optional<PictureFormat> pictureFormatForExtension(const QString& extension)
{
    QString ext = extension.toLower();
    if (ext.startsWith(u'.'))
        ext.remove(0, 1);
    if (ext == u"bmp")
        return PictureFormat::Bmp;
    if (ext == u"jpg" || ext == u"jpeg")
        return PictureFormat::Jpeg;
    if (ext == u"png")
        return PictureFormat::Png;
    if (ext == u"tif" || ext == u"tiff")
        return PictureFormat::Tiff;
    return std::nullopt;
}

QString storedExtension(PictureFormat format)
{
    switch (format) {
        case PictureFormat::Bmp:
            return QStringLiteral(".bmp");
        case PictureFormat::Jpeg:
            return QStringLiteral(".jpg");
        case PictureFormat::Png:
            return QStringLiteral(".png");
        case PictureFormat::Tiff:
            return QStringLiteral(".tif");
    }
    return {};
}

QString formatName(PictureFormat format)
{
    switch (format) {
        case PictureFormat::Bmp:
            return QStringLiteral("BMP");
        case PictureFormat::Jpeg:
            return QStringLiteral("JPEG");
        case PictureFormat::Png:
            return QStringLiteral("PNG");
        case PictureFormat::Tiff:
            return QStringLiteral("TIFF");
    }
    return {};
}

QSize readPictureSize(const QByteArray& bytes, PictureFormat format)
{
    if (format == PictureFormat::Jpeg) {
        const JpegHeader header = readJpegHeader(bytes);
        checkPictureSize(header.width, header.height);
        return QSize(header.width, header.height);
    }
    return QtReader(bytes, format).size();
}

QImage decodePicture(const QByteArray& bytes, PictureFormat format)
{
    if (format == PictureFormat::Jpeg)
        return decodeJpeg(bytes);
    return QtReader(bytes, format).read();
}

QList<QImage> decodePages(const QByteArray& bytes, PictureFormat format)
{
    if (format == PictureFormat::Tiff)
        return QtReader(bytes, format).readAll();
    return {decodePicture(bytes, format)};
}

QByteArray encodePages(const QList<QImage>& pages, PictureFormat format)
{
    if (format == PictureFormat::Tiff)
        return encodeTiff(pages);
    if (pages.size() != 1)
        throw ImageError(QStringLiteral("%1 圖片只能有一頁").arg(formatName(format)));
    return encodePicture(pages.front(), format);
}

QByteArray encodePicture(const QImage& picture, PictureFormat format)
{
    switch (format) {
        case PictureFormat::Jpeg:
            return encodeJpeg(picture);
        case PictureFormat::Tiff:
            return encodeTiff(picture);
        case PictureFormat::Bmp:
        case PictureFormat::Png:
            if (picture.isNull())
                throw ImageError(QStringLiteral("沒有圖片內容,無法寫入 %1 圖片").arg(formatName(format)));
            return encodeWithQt(picture, format);
    }
    return {};
}

bool isFullColour(const QImage& picture)
{
    switch (picture.format()) {
        case QImage::Format_Invalid:
        case QImage::Format_Mono:
        case QImage::Format_MonoLSB:
        case QImage::Format_Indexed8:
        case QImage::Format_Grayscale8:
        case QImage::Format_Grayscale16:
        case QImage::Format_Alpha8:
            return false;
        default:
            return true;
    }
}

}  // namespace casedesk::image
