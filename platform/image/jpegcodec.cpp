#include "platform/image/jpegcodec.h"

#include "platform/image/imageerror.h"
#include "platform/image/limits.h"
#include "platform/image/resize.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <climits>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

// libjpeg reports a fatal error by calling error_exit, which must not return. Every call into the
// library below is made from a small member function that first sets the jump target; the error
// handler jumps back there and the function throws. Between the jump target and the library call
// there are only C frames, so no C++ destructor is ever skipped.

namespace casedesk::image {
namespace {

// A progressive picture has a handful of scans; thousands of them only make decoding crawl.
constexpr int kMaxScans = 500;

#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr J_COLOR_SPACE kRgb32Space = JCS_EXT_BGRA;  // the byte order of QImage::Format_RGB32
#else
constexpr J_COLOR_SPACE kRgb32Space = JCS_EXT_ARGB;
#endif

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void jumpWithMessage(j_common_ptr info, const char* text)
{
    auto* err = reinterpret_cast<ErrorManager*>(info->err);
    std::snprintf(err->message, sizeof err->message, "%s", text);
    std::longjmp(err->jump, 1);
}

void onError(j_common_ptr info)
{
    auto* err = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, err->message);
    std::longjmp(err->jump, 1);
}

void onMessage(j_common_ptr info, int level)
{
    if (level < 0)
        ++info->err->num_warnings;  // corrupt data is decoded as far as it goes; nothing is printed
}

void onProgress(j_common_ptr info)
{
    if (info->is_decompressor && reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxScans)
        jumpWithMessage(info, "too many scans in a progressive picture");
}

QString detail(const char* message)
{
    return QString::fromLocal8Bit(message);
}

class Decompressor {
public:
    explicit Decompressor(const QByteArray& bytes)
    {
        std::memset(&m_info, 0, sizeof m_info);
        std::memset(&m_err, 0, sizeof m_err);
        m_info.err = jpeg_std_error(&m_err.pub);
        m_err.pub.error_exit = onError;
        m_err.pub.emit_message = onMessage;
        m_progress.progress_monitor = onProgress;
        if (bytes.isEmpty())
            throw ImageError(QStringLiteral("JPEG 圖片內容是空的"));
        create(bytes);
    }
    ~Decompressor() { jpeg_destroy_decompress(&m_info); }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;

    jpeg_decompress_struct& info() { return m_info; }

    void readHeader()
    {
        if (setjmp(m_err.jump))
            fail();
        if (jpeg_read_header(&m_info, TRUE) != JPEG_HEADER_OK)
            jumpWithMessage(reinterpret_cast<j_common_ptr>(&m_info), "no picture in the data");
    }

    void calcOutputDimensions()
    {
        if (setjmp(m_err.jump))
            fail();
        jpeg_calc_output_dimensions(&m_info);
    }

    void start()
    {
        if (setjmp(m_err.jump))
            fail();
        jpeg_start_decompress(&m_info);
    }

    // Reads the next row into `row`; false when the library produced none.
    bool readRow(JSAMPROW row)
    {
        if (setjmp(m_err.jump))
            fail();
        return jpeg_read_scanlines(&m_info, &row, 1) == 1;
    }

private:
    void create(const QByteArray& bytes)
    {
        if (setjmp(m_err.jump))
            fail();
        jpeg_create_decompress(&m_info);
        m_info.progress = &m_progress;
        jpeg_save_markers(&m_info, JPEG_APP0 + 1, 0xffff);  // Exif, for the orientation
        jpeg_mem_src(&m_info, reinterpret_cast<const unsigned char*>(bytes.constData()),
                     static_cast<unsigned long>(bytes.size()));
    }

    [[noreturn]] void fail()
    {
        throw ImageError(QStringLiteral("無法讀取 JPEG 圖片: %1").arg(detail(m_err.message)));
    }

    jpeg_decompress_struct m_info;
    ErrorManager m_err;
    jpeg_progress_mgr m_progress{};
};

class Compressor {
public:
    Compressor()
    {
        std::memset(&m_info, 0, sizeof m_info);
        std::memset(&m_err, 0, sizeof m_err);
        m_info.err = jpeg_std_error(&m_err.pub);
        m_err.pub.error_exit = onError;
        m_err.pub.emit_message = onMessage;
        create();
    }
    ~Compressor()
    {
        jpeg_destroy_compress(&m_info);
        std::free(m_out);
    }
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;

    jpeg_compress_struct& info() { return m_info; }

    void setDefaults(int quality)
    {
        if (setjmp(m_err.jump))
            fail();
        jpeg_set_defaults(&m_info);
        jpeg_set_quality(&m_info, quality, TRUE);
    }

    void start()
    {
        if (setjmp(m_err.jump))
            fail();
        jpeg_start_compress(&m_info, TRUE);
    }

    void writeRow(JSAMPROW row)
    {
        if (setjmp(m_err.jump))
            fail();
        jpeg_write_scanlines(&m_info, &row, 1);
    }

    QByteArray finish()
    {
        if (setjmp(m_err.jump))
            fail();
        jpeg_finish_compress(&m_info);
        return QByteArray(reinterpret_cast<const char*>(m_out), static_cast<qsizetype>(m_outSize));
    }

private:
    void create()
    {
        if (setjmp(m_err.jump))
            fail();
        jpeg_create_compress(&m_info);
        jpeg_mem_dest(&m_info, &m_out, &m_outSize);
    }

    [[noreturn]] void fail()
    {
        throw ImageError(QStringLiteral("無法寫入 JPEG 圖片: %1").arg(detail(m_err.message)));
    }

    jpeg_compress_struct m_info;
    ErrorManager m_err;
    unsigned char* m_out = nullptr;
    unsigned long m_outSize = 0;
};

// Resolution of the JFIF header in dots per metre; 0 when the picture names none.
int dotsPerMeter(const jpeg_decompress_struct& info, UINT16 density, JDIMENSION scaled, JDIMENSION full)
{
    double perMeter = 0;
    if (info.density_unit == 1)
        perMeter = density / 0.0254;
    else if (info.density_unit == 2)
        perMeter = density * 100.0;
    if (perMeter <= 0 || full == 0)
        return 0;
    return int(std::lround(perMeter * scaled / full));
}

QRgb cmykToRgb(const JSAMPLE* p, bool inverted)
{
    int c = p[0], m = p[1], y = p[2], k = p[3];
    if (!inverted) {
        c = 255 - c;
        m = 255 - m;
        y = 255 - y;
        k = 255 - k;
    }
    // Adobe writes CMYK inverted: the stored value is the amount of paper left.
    return qRgb(c * k / 255, m * k / 255, y * k / 255);
}

// The Exif orientation (1 to 8) of the picture; 1 when it names none.
int exifOrientation(const jpeg_decompress_struct& info)
{
    for (jpeg_saved_marker_ptr m = info.marker_list; m; m = m->next) {
        if (m->marker != JPEG_APP0 + 1 || m->data_length < 6 + 8 || std::memcmp(m->data, "Exif\0\0", 6) != 0)
            continue;
        const JOCTET* tiff = m->data + 6;
        const size_t size = m->data_length - 6;
        const bool little = tiff[0] == 'I' && tiff[1] == 'I';
        if (!little && !(tiff[0] == 'M' && tiff[1] == 'M'))
            continue;
        const auto u16 = [&](size_t at) -> quint32 {
            if (at > size || size - at < 2)
                return 0;
            return little ? quint32(tiff[at] | tiff[at + 1] << 8) : quint32(tiff[at] << 8 | tiff[at + 1]);
        };
        const auto u32 = [&](size_t at) -> quint32 {
            return little ? u16(at) | u16(at + 2) << 16 : u16(at) << 16 | u16(at + 2);
        };
        if (u16(2) != 42)
            continue;
        const size_t directory = u32(4);
        const quint32 count = u16(directory);
        for (quint32 i = 0; i < count; ++i) {
            const size_t entry = directory + 2 + 12 * size_t(i);
            if (entry > size || size - entry < 12)
                break;
            if (u16(entry) == 0x0112 && u16(entry + 2) == 3) {  // Orientation, SHORT
                const quint32 value = u16(entry + 8);
                return value >= 1 && value <= 8 ? int(value) : 1;
            }
        }
    }
    return 1;
}

// The picture as it is meant to be seen. A re-encoded picture carries no Exif, so the
// orientation is applied to the pixels.
QImage upright(const QImage& picture, int orientation)
{
    const QTransform quarter = QTransform().rotate(90);
    switch (orientation) {
        case 2:
            return picture.mirrored(true, false);
        case 3:
            return picture.mirrored(true, true);
        case 4:
            return picture.mirrored(false, true);
        case 5:
            return picture.transformed(quarter).mirrored(true, false);
        case 6:
            return picture.transformed(quarter);
        case 7:
            return picture.transformed(quarter).mirrored(false, true);
        case 8:
            return picture.transformed(QTransform().rotate(270));
        default:
            return picture;
    }
}

struct Decoded {
    QImage picture;
    int orientation = 1;
};

Decoded decodeScaled(const QByteArray& bytes, int scaleNum)
{
    Decompressor d(bytes);
    d.readHeader();
    jpeg_decompress_struct& info = d.info();
    checkPictureSize(info.image_width, info.image_height);

    QImage::Format format = QImage::Format_RGB32;
    if (info.jpeg_color_space == JCS_GRAYSCALE) {
        info.out_color_space = JCS_GRAYSCALE;
        format = QImage::Format_Grayscale8;
    } else if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) {
        info.out_color_space = JCS_CMYK;
    } else {
        info.out_color_space = kRgb32Space;
    }
    info.scale_num = static_cast<unsigned int>(std::clamp(scaleNum, 1, 8));
    info.scale_denom = 8;
    d.calcOutputDimensions();
    checkPictureSize(info.output_width, info.output_height);
    d.start();

    QImage picture(int(info.output_width), int(info.output_height), format);
    if (picture.isNull())
        throw ImageError(QStringLiteral("記憶體不足,無法讀取 JPEG 圖片"));
    const bool cmyk = info.out_color_space == JCS_CMYK;
    QByteArray cmykRow(cmyk ? qsizetype(info.output_width) * 4 : 0, Qt::Uninitialized);
    while (info.output_scanline < info.output_height) {
        const int y = int(info.output_scanline);
        JSAMPROW row = cmyk ? reinterpret_cast<JSAMPROW>(cmykRow.data()) : picture.scanLine(y);
        if (!d.readRow(row))
            throw ImageError(QStringLiteral("無法讀取 JPEG 圖片: 資料不完整"));
        if (cmyk) {
            auto* out = reinterpret_cast<QRgb*>(picture.scanLine(y));
            const auto* in = reinterpret_cast<const JSAMPLE*>(cmykRow.constData());
            for (JDIMENSION x = 0; x < info.output_width; ++x)
                out[x] = cmykToRgb(in + 4 * x, info.saw_Adobe_marker);
        }
    }
    if (const int dpm = dotsPerMeter(info, info.X_density, info.output_width, info.image_width))
        picture.setDotsPerMeterX(dpm);
    if (const int dpm = dotsPerMeter(info, info.Y_density, info.output_height, info.image_height))
        picture.setDotsPerMeterY(dpm);
    return Decoded{picture, exifOrientation(info)};
}

}  // namespace

JpegHeader readJpegHeader(const QByteArray& bytes)
{
    Decompressor d(bytes);
    d.readHeader();
    const jpeg_decompress_struct& info = d.info();
    return JpegHeader{int(std::min<JDIMENSION>(info.image_width, INT_MAX)),
                      int(std::min<JDIMENSION>(info.image_height, INT_MAX)), info.num_components};
}

QImage decodeJpeg(const QByteArray& bytes)
{
    const Decoded decoded = decodeScaled(bytes, 8);
    return upright(decoded.picture, decoded.orientation);
}

QImage decodeJpegAt(const QByteArray& bytes, QSize size)
{
    const JpegHeader header = readJpegHeader(bytes);
    checkPictureSize(header.width, header.height);
    size = size.expandedTo(QSize(1, 1));
    // The smallest n/8 whose output (rounded up, as the library does) still covers `size`.
    int scaleNum = 8;
    for (int n = 1; n < 8; ++n) {
        const qint64 w = (qint64(header.width) * n + 7) / 8;
        const qint64 h = (qint64(header.height) * n + 7) / 8;
        if (w >= size.width() && h >= size.height()) {
            scaleNum = n;
            break;
        }
    }
    const Decoded decoded = decodeScaled(bytes, scaleNum);
    return upright(resampledPicture(decoded.picture, size), decoded.orientation);
}

QByteArray encodeJpeg(const QImage& picture, int quality)
{
    if (picture.isNull())
        throw ImageError(QStringLiteral("沒有圖片內容,無法寫入 JPEG 圖片"));
    if (picture.width() > JPEG_MAX_DIMENSION || picture.height() > JPEG_MAX_DIMENSION)
        throw ImageError(QStringLiteral("圖片過大,無法寫入 JPEG 圖片 (%1 x %2)")
                             .arg(picture.width())
                             .arg(picture.height()));

    const bool grey =
        picture.format() == QImage::Format_Grayscale8 || picture.format() == QImage::Format_Grayscale16 ||
        ((picture.format() == QImage::Format_Mono || picture.format() == QImage::Format_MonoLSB ||
          picture.format() == QImage::Format_Indexed8) &&
         picture.isGrayscale());
    QImage source;
    if (grey) {
        source = picture.convertToFormat(QImage::Format_Grayscale8);
    } else if (picture.hasAlphaChannel()) {
        source = QImage(picture.size(), QImage::Format_RGB32);
        if (!source.isNull()) {
            source.fill(Qt::white);
            QPainter painter(&source);
            painter.drawImage(0, 0, picture);
        }
    } else {
        source = picture.convertToFormat(QImage::Format_RGB32);
    }
    if (source.isNull())
        throw ImageError(QStringLiteral("記憶體不足,無法寫入 JPEG 圖片"));

    Compressor c;
    jpeg_compress_struct& info = c.info();
    info.image_width = JDIMENSION(source.width());
    info.image_height = JDIMENSION(source.height());
    info.input_components = grey ? 1 : 4;
    info.in_color_space = grey ? JCS_GRAYSCALE : kRgb32Space;
    c.setDefaults(std::clamp(quality, 1, 100));
    c.start();
    for (int y = 0; y < source.height(); ++y)
        c.writeRow(const_cast<JSAMPROW>(source.constScanLine(y)));
    return c.finish();
}

}  // namespace casedesk::image
