// Fuzzing of the picture layer's entry points: the decoders of the four formats, the header
// readers, DCT-scaled decoding, ShrinkJpegBytes, and resizing and re-encoding what decoded.
//
// Not a test: CI neither builds a run of it nor registers it. Run it for a minute after changing
// a decoder, best from a sanitizer build:
//   cmake -S . -B build-asan -G Ninja -DCASEDESK_SANITIZE=address,undefined
//   cmake --build build-asan --target fuzz_image && build-asan/tests/fuzz_image --seconds 60
// It mutates pictures it makes itself (every format and pixel kind). An input that crashes, or
// takes longer than --timeout seconds, is written to fuzz-crash-<pid>.bin in the current folder;
// `fuzz_image --replay FILE` runs one input again; `--write-seeds DIR` writes the made
// pictures as a starting corpus for libFuzzer. Built with clang's -fsanitize=fuzzer, the
// LLVMFuzzerTestOneInput below is libFuzzer's entry point and this main is left out.

#include "platform/image/imageerror.h"
#include "platform/image/jpegcodec.h"
#include "platform/image/limits.h"
#include "platform/image/pictureformat.h"
#include "platform/image/resize.h"
#include "platform/image/shrink.h"
#include "platform/image/tiffcodec.h"
#include "tests/platform/image/testpictures.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) && !defined(__SANITIZE_ADDRESS__)
#define __SANITIZE_ADDRESS__ 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

using namespace casedesk;
using namespace casedesk::image;

namespace {

void runOne(const QByteArray& bytes)
{
    for (const PictureFormat format :
         {PictureFormat::Jpeg, PictureFormat::Png, PictureFormat::Bmp, PictureFormat::Tiff}) {
        try {
            readPictureSize(bytes, format);
        } catch (const ImageError&) {
        }
        try {
            const QImage picture = decodePicture(bytes, format);
            const QImage half = resampledPicture(picture, halvedSize(picture.size()));
            encodeTiff(half);
            encodeJpeg(half);
        } catch (const ImageError&) {
        }
    }
    try {
        QList<QImage> pages = decodePages(bytes, PictureFormat::Tiff);
        for (QImage& page : pages)
            page = resampledPicture(page, halvedSize(page.size()));
        encodePages(pages, PictureFormat::Tiff);
    } catch (const ImageError&) {
    }
    try {
        decodeJpegAt(bytes, QSize(7, 5));
    } catch (const ImageError&) {
    }
    try {
        QByteArray content = bytes;
        if (content.size() <= kShrinkThresholdBytes)
            content.append(
                QByteArray(kShrinkThresholdBytes + 1 - content.size(), '\0'));  // past the threshold
        ShrinkJpegBytes(content, 16);
    } catch (const ImageError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    setMaxPixels(4 * 1024 * 1024);  // decoding huge claimed sizes only slows the search
    runOne(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}

#ifndef CASEDESK_LIBFUZZER
namespace {

// The input under test, kept where a signal handler can write it out.
std::vector<char> g_current;
volatile sig_atomic_t g_saving = 0;

void saveCurrent()
{
    if (g_saving)
        return;
    g_saving = 1;
    char name[64];
    std::snprintf(name, sizeof name, "fuzz-crash-%d.bin", int(getpid()));
    const int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        ssize_t ignored = ::write(fd, g_current.data(), g_current.size());
        (void)ignored;
        ::close(fd);
    }
    const char note[] = "fuzz_image: the failing input was written to fuzz-crash-<pid>.bin\n";
    ssize_t ignored = ::write(2, note, sizeof note - 1);
    (void)ignored;
}

void onFatalSignal(int signal)
{
    saveCurrent();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

QList<QByteArray> seeds()
{
    QList<QByteArray> list;
    const QImage pictures[] = {test::photo(40, 30), test::greyRamp(33, 17), test::palettePicture(24, 24),
                               test::drawing(70, 20)};
    for (const QImage& picture : pictures) {
        list.append(encodeJpeg(picture, 80));
        list.append(encodeTiff(picture));
        list.append(encodePicture(picture, PictureFormat::Png));
        list.append(test::bmpOf(picture));
    }
    return list;
}

class Mutator {
public:
    explicit Mutator(unsigned seed) : m_random(seed) {}

    QByteArray mutate(QByteArray data, const QList<QByteArray>& pool)
    {
        const int rounds = 1 + below(8);
        for (int i = 0; i < rounds; ++i) {
            if (data.isEmpty()) {
                data = pool[below(int(pool.size()))];
                continue;
            }
            const int at = below(int(data.size()));
            switch (below(9)) {
                case 0:  // flip a bit
                    data[at] = char(data[at] ^ (1 << below(8)));
                    break;
                case 1:  // an interesting byte
                    data[at] = char(std::array<uchar, 8>{0x00, 0x01, 0x7f, 0x80, 0xff, 0xfe, 0x10,
                                                         0x40}[size_t(below(8))]);
                    break;
                case 2:  // an interesting 16- or 32-bit value, either byte order
                {
                    const quint32 values[] = {0, 1, 0xffff, 0x8000, 0x7fffffff, 0xffffffff, 65500, 100000};
                    const quint32 v = values[below(8)];
                    const int width = below(2) ? 2 : 4;
                    const bool big = below(2);
                    for (int b = 0; b < width && at + b < data.size(); ++b)
                        data[at + b] = char(v >> (8 * (big ? width - 1 - b : b)));
                    break;
                }
                case 3:  // cut
                    data.truncate(at);
                    break;
                case 4:  // remove a run
                    data.remove(at, 1 + below(64));
                    break;
                case 5:  // repeat a run
                    data.insert(at, data.mid(at, 1 + below(256)));
                    break;
                case 6:  // random bytes
                    for (int n = below(16); n >= 0 && at + n < data.size(); --n)
                        data[at + n] = char(below(256));
                    break;
                case 7:  // splice with another seed
                {
                    const QByteArray& other = pool[below(int(pool.size()))];
                    data = data.left(at) + other.mid(below(int(other.size())));
                    break;
                }
                default:  // copy a run from elsewhere over this place
                {
                    const int from = below(int(data.size()));
                    const int n =
                        std::min(1 + below(32), int(std::min(data.size() - from, data.size() - at)));
                    std::memmove(data.data() + at, data.constData() + from, size_t(n));
                    break;
                }
            }
        }
        return data.left(1 << 20);
    }

private:
    int below(int n) { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(m_random); }
    std::mt19937 m_random;
};

}  // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    setMaxPixels(4 * 1024 * 1024);
    qputenv("QT_LOGGING_RULES", "*.warning=false");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});

    int seconds = 60;
    int timeout = 10;
    unsigned seed = unsigned(QDateTime::currentMSecsSinceEpoch());
    QString replay;
    QString seedFolder;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == u"--seconds")
            seconds = args[i + 1].toInt();
        else if (args[i] == u"--timeout")
            timeout = args[i + 1].toInt();
        else if (args[i] == u"--seed")
            seed = args[i + 1].toUInt();
        else if (args[i] == u"--replay")
            replay = args[i + 1];
        else if (args[i] == u"--write-seeds")
            seedFolder = args[i + 1];
    }

    for (const int signal : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL, SIGALRM})
        std::signal(signal, onFatalSignal);
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback(saveCurrent);
#endif

    if (!replay.isEmpty()) {
        QFile file(replay);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "fuzz_image: cannot read %s\n", qPrintable(replay));
            return 2;
        }
        const QByteArray bytes = file.readAll();
        g_current.assign(bytes.begin(), bytes.end());
        runOne(bytes);
        std::printf("fuzz_image: %s ran through\n", qPrintable(replay));
        return 0;
    }

    const QList<QByteArray> pool = seeds();
    if (!seedFolder.isEmpty()) {
        for (int i = 0; i < pool.size(); ++i) {
            QFile file(QStringLiteral("%1/seed-%2").arg(seedFolder).arg(i));
            if (!file.open(QIODevice::WriteOnly) || file.write(pool[i]) != pool[i].size())
                return 2;
        }
        return 0;
    }
    Mutator mutator(seed);
    QElapsedTimer clock;
    clock.start();
    qint64 runs = 0;
    std::printf("fuzz_image: seed %u, %d seconds\n", seed, seconds);
    while (clock.elapsed() < qint64(seconds) * 1000) {
        const QByteArray input = mutator.mutate(pool[int(runs % pool.size())], pool);
        g_current.assign(input.begin(), input.end());
        alarm(unsigned(timeout));
        runOne(input);
        alarm(0);
        ++runs;
    }
    std::printf("fuzz_image: %lld inputs, no failure\n", static_cast<long long>(runs));
    return 0;
}
#endif
