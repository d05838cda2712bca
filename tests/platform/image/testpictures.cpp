#include "tests/platform/image/testpictures.h"

#include "platform/image/jpegcodec.h"

#include <QBuffer>
#include <QImageWriter>

#include <algorithm>
#include <random>

namespace casedesk::test {

QImage photo(int width, int height, int grain, unsigned seed)
{
    QImage picture(width, height, QImage::Format_RGB32);
    std::minstd_rand random(seed);
    std::uniform_int_distribution<int> noise(-grain, grain);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int n = grain ? noise(random) : 0;
            line[x] = qRgb(std::clamp(x * 255 / width + n, 0, 255), std::clamp(y * 255 / height + n, 0, 255),
                           std::clamp(128 + ((x / 37 + y / 23) % 2) * 60 - n, 0, 255));
        }
    }
    return picture;
}

QImage drawing(int width, int height)
{
    QImage picture(width, height, QImage::Format_Mono);
    picture.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    picture.fill(0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (x % 16 == 5 || y % 12 == 3 || x == y)
                picture.setPixel(x, y, 1);
    return picture;
}

QImage greyRamp(int width, int height)
{
    QImage picture(width, height, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < 256; ++i)
        table.append(qRgb(i, i, i));
    picture.setColorTable(table);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.scanLine(y)[x] = uchar((x + y) % 256);
    return picture;
}

QImage palettePicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < 16; ++i)
        table.append(qRgb(i * 16, 255 - i * 16, (i * 97) % 256));
    picture.setColorTable(table);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.scanLine(y)[x] = uchar((x / 8 + y / 8) % 16);
    return picture;
}

QByteArray jpegOf(const QImage& picture, int quality)
{
    return image::encodeJpeg(picture, quality);
}

QByteArray bmpOf(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    writer.write(picture);
    return bytes;
}

}  // namespace casedesk::test
