#include "platform/image/tiffcodec.h"

#include "platform/image/imageerror.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <tiffio.h>

namespace casedesk::image {
namespace {

// The growing memory file libtiff writes into.
struct MemoryFile {
    QByteArray data;
    qint64 pos = 0;
};

tmsize_t readProc(thandle_t handle, void* buffer, tmsize_t size)
{
    auto* f = static_cast<MemoryFile*>(handle);
    const qint64 n = std::clamp<qint64>(f->data.size() - f->pos, 0, size);
    if (n > 0)
        std::memcpy(buffer, f->data.constData() + f->pos, size_t(n));
    f->pos += n;
    return tmsize_t(n);
}

tmsize_t writeProc(thandle_t handle, void* buffer, tmsize_t size)
{
    auto* f = static_cast<MemoryFile*>(handle);
    if (size < 0 || f->pos > std::numeric_limits<qsizetype>::max() - size)
        return -1;
    if (f->pos + size > f->data.size())
        f->data.resize(qsizetype(f->pos + size));
    std::memcpy(f->data.data() + f->pos, buffer, size_t(size));
    f->pos += size;
    return size;
}

toff_t seekProc(thandle_t handle, toff_t offset, int whence)
{
    auto* f = static_cast<MemoryFile*>(handle);
    const qint64 base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? f->pos : f->data.size();
    const qint64 pos = base + static_cast<qint64>(offset);
    if (pos < 0)
        return static_cast<toff_t>(-1);
    f->pos = pos;
    return static_cast<toff_t>(pos);
}

int closeProc(thandle_t)
{
    return 0;
}

toff_t sizeProc(thandle_t handle)
{
    return static_cast<toff_t>(static_cast<MemoryFile*>(handle)->data.size());
}

int mapProc(thandle_t, void**, toff_t*)
{
    return 0;
}

void unmapProc(thandle_t, void*, toff_t) {}

__attribute__((format(printf, 4, 0))) int onError(TIFF*, void* userData, const char* module,
                                                  const char* format, va_list args)
{
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    auto* message = static_cast<QString*>(userData);
    if (message->isEmpty())
        *message = QStringLiteral("%1: %2").arg(QString::fromLocal8Bit(module ? module : "libtiff"),
                                                QString::fromLocal8Bit(text));
    return 1;
}

int onWarning(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

enum class Kind { BlackAndWhite, Grey, Palette, Colour };

bool isBlack(QRgb c)
{
    return qRed(c) == 0 && qGreen(c) == 0 && qBlue(c) == 0;
}

bool isWhite(QRgb c)
{
    return qRed(c) == 255 && qGreen(c) == 255 && qBlue(c) == 255;
}

bool allGrey(const QList<QRgb>& table)
{
    return std::all_of(table.begin(), table.end(), [](QRgb c) {
        return qRed(c) == qGreen(c) && qGreen(c) == qBlue(c) && qAlpha(c) == 255;
    });
}

class Writer {
public:
    Writer()
    {
        std::unique_ptr<TIFFOpenOptions, void (*)(TIFFOpenOptions*)> options(TIFFOpenOptionsAlloc(),
                                                                             TIFFOpenOptionsFree);
        TIFFOpenOptionsSetErrorHandlerExtR(options.get(), onError, &m_error);
        TIFFOpenOptionsSetWarningHandlerExtR(options.get(), onWarning, nullptr);
        m_tiff.reset(TIFFClientOpenExt("picture.tif", "w", &m_file, readProc, writeProc, seekProc, closeProc,
                                       sizeProc, mapProc, unmapProc, options.get()));
        if (!m_tiff)
            fail();
    }

    TIFF* tiff() { return m_tiff.get(); }

    void check(int result)
    {
        if (result != 1)
            fail();
    }

    // Row y of the picture. libtiff encodes from a buffer it may change (the horizontal predictor
    // difference-codes it in place), so it is handed a copy: the picture, and every shallow copy
    // of it, stays as it was.
    void writeRow(const QImage& picture, int y)
    {
        const auto bytes = static_cast<size_t>(TIFFScanlineSize64(m_tiff.get()));
        if (bytes == 0 || bytes > static_cast<size_t>(picture.bytesPerLine()))
            fail();
        m_row.resize(bytes);
        std::memcpy(m_row.data(), picture.constScanLine(y), bytes);
        if (TIFFWriteScanline(m_tiff.get(), m_row.data(), uint32_t(y), 0) < 0)
            fail();
    }

    void endPage()
    {
        if (!TIFFWriteDirectory(m_tiff.get()))
            fail();
    }

    QByteArray finish()
    {
        m_tiff.reset();
        if (!m_error.isEmpty())
            fail();
        return m_file.data;
    }

private:
    [[noreturn]] void fail()
    {
        throw ImageError(QStringLiteral("無法寫入 TIFF 圖片: %1")
                             .arg(m_error.isEmpty() ? QStringLiteral("libtiff") : m_error));
    }

    MemoryFile m_file;
    QString m_error;
    TiffHandle m_tiff;
    std::vector<uint8_t> m_row;  // the row being encoded
};

void setCommonFields(Writer& w, const QImage& picture, uint16_t bitsPerSample, uint16_t samples,
                     uint16_t photometric, uint16_t compression)
{
    TIFF* t = w.tiff();
    w.check(TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(picture.width())));
    w.check(TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(picture.height())));
    w.check(TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, bitsPerSample));
    w.check(TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, samples));
    w.check(TIFFSetField(t, TIFFTAG_PHOTOMETRIC, photometric));
    w.check(TIFFSetField(t, TIFFTAG_COMPRESSION, compression));
    w.check(TIFFSetField(t, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG)));
    w.check(TIFFSetField(t, TIFFTAG_ORIENTATION, uint16_t(ORIENTATION_TOPLEFT)));
    if (compression == COMPRESSION_CCITTFAX4) {
        w.check(TIFFSetField(t, TIFFTAG_FILLORDER, uint16_t(FILLORDER_MSB2LSB)));
        w.check(TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, uint32_t(picture.height())));
    } else {
        w.check(TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0)));
    }
    if (compression == COMPRESSION_LZW && photometric != PHOTOMETRIC_PALETTE)
        w.check(TIFFSetField(t, TIFFTAG_PREDICTOR, uint16_t(PREDICTOR_HORIZONTAL)));
}

// Two colours that are black and white: group 4, with the photometric that matches the table.
void writeBlackAndWhite(Writer& w, const QImage& mono)
{
    const bool blackIsZero = isBlack(mono.color(0));
    setCommonFields(w, mono, 1, 1, blackIsZero ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_MINISWHITE,
                    COMPRESSION_CCITTFAX4);
    for (int y = 0; y < mono.height(); ++y)
        w.writeRow(mono, y);
    w.endPage();
}

void writeGrey(Writer& w, const QImage& grey)
{
    setCommonFields(w, grey, 8, 1, PHOTOMETRIC_MINISBLACK, COMPRESSION_LZW);
    for (int y = 0; y < grey.height(); ++y)
        w.writeRow(grey, y);
    w.endPage();
}

void writePalette(Writer& w, const QImage& indexed)
{
    const QList<QRgb> table = indexed.colorTable();
    // Eight bits whatever the number of colours: that is what Qt's reader gives back as a palette.
    constexpr uint16_t bits = 8;
    const int entries = 1 << bits;
    std::vector<uint16_t> red(entries), green(entries), blue(entries);
    for (int i = 0; i < table.size() && i < entries; ++i) {
        red[i] = uint16_t(qRed(table[i]) * 257);
        green[i] = uint16_t(qGreen(table[i]) * 257);
        blue[i] = uint16_t(qBlue(table[i]) * 257);
    }
    setCommonFields(w, indexed, bits, 1, PHOTOMETRIC_PALETTE, COMPRESSION_LZW);
    w.check(TIFFSetField(w.tiff(), TIFFTAG_COLORMAP, red.data(), green.data(), blue.data()));
    for (int y = 0; y < indexed.height(); ++y)
        w.writeRow(indexed, y);
    w.endPage();
}

void writeColour(Writer& w, const QImage& picture)
{
    const bool alpha = picture.hasAlphaChannel();
    const QImage rgb = picture.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    if (rgb.isNull())
        throw ImageError(QStringLiteral("記憶體不足,無法寫入 TIFF 圖片"));
    setCommonFields(w, rgb, 8, alpha ? 4 : 3, PHOTOMETRIC_RGB, COMPRESSION_LZW);
    if (alpha) {
        const uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
        w.check(TIFFSetField(w.tiff(), TIFFTAG_EXTRASAMPLES, uint16_t(1), extra));
    }
    for (int y = 0; y < rgb.height(); ++y)
        w.writeRow(rgb, y);
    w.endPage();
}

void writePage(Writer& w, const QImage& picture)
{
    if (picture.isNull())
        throw ImageError(QStringLiteral("沒有圖片內容,無法寫入 TIFF 圖片"));
    switch (picture.format()) {
        case QImage::Format_Mono:
        case QImage::Format_MonoLSB: {
            const QImage mono = picture.convertToFormat(QImage::Format_Mono);
            const QList<QRgb> table = mono.colorTable();
            if (table.size() == 2 &&
                ((isBlack(table[0]) && isWhite(table[1])) || (isWhite(table[0]) && isBlack(table[1]))))
                return writeBlackAndWhite(w, mono);
            return writePalette(w, mono.convertToFormat(QImage::Format_Indexed8));
        }
        case QImage::Format_Indexed8:
            if (allGrey(picture.colorTable()))
                return writeGrey(w, picture.convertToFormat(QImage::Format_Grayscale8));
            if (!picture.hasAlphaChannel())
                return writePalette(w, picture);
            return writeColour(w, picture);
        case QImage::Format_Grayscale8:
        case QImage::Format_Grayscale16:
            return writeGrey(w, picture.convertToFormat(QImage::Format_Grayscale8));
        default:
            return writeColour(w, picture);
    }
}

}  // namespace

QByteArray encodeTiff(const QImage& picture)
{
    return encodeTiff(QList<QImage>{picture});
}

QByteArray encodeTiff(const QList<QImage>& pages)
{
    if (pages.isEmpty())
        throw ImageError(QStringLiteral("沒有圖片內容,無法寫入 TIFF 圖片"));
    Writer w;
    for (const QImage& page : pages)
        writePage(w, page);
    return w.finish();
}

}  // namespace casedesk::image
