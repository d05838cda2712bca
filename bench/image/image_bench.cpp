// Shrinking a 4000 x 3000 JPEG photograph to at most 2048 pixels a side (ShrinkJpegBytes: one
// DCT-scaled decode at half size, one encode), beside
//  - the baseline: libjpeg-turbo's own tools on the same file, `djpeg -scale 1/2 | cjpeg`
//    (skipped when libjpeg-turbo-progs is not installed), and
//  - the plain way: a whole decode, an area-averaged halving, an encode.

#include "platform/image/jpegcodec.h"
#include "platform/image/resize.h"
#include "platform/image/shrink.h"
#include "tests/platform/image/testpictures.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const QByteArray& photoJpeg()
{
    static const QByteArray bytes = casedesk::test::jpegOf(casedesk::test::photo(4000, 3000, 16), 90);
    return bytes;
}

const QString& photoFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("photo.jpg"));
        QFile f(p);
        if (f.open(QIODevice::WriteOnly))
            f.write(photoJpeg());
        return p;
    }();
    return path;
}

void BM_ShrinkJpegBytes(benchmark::State& state)
{
    photoJpeg();  // made before the clock runs
    qint64 out = 0;
    for (auto _ : state) {
        QByteArray content = photoJpeg();
        casedesk::image::ShrinkJpegBytes(content, 2048);
        out = content.size();
        benchmark::DoNotOptimize(content.data());
    }
    state.counters["in_bytes"] = double(photoJpeg().size());
    state.counters["out_bytes"] = double(out);
}
BENCHMARK(BM_ShrinkJpegBytes)->Unit(benchmark::kMillisecond);

void BM_BaselineDjpegHalfCjpeg(benchmark::State& state)
{
    if (QStandardPaths::findExecutable(QStringLiteral("djpeg")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("cjpeg")).isEmpty()) {
        state.SkipWithError("djpeg/cjpeg not installed (package libjpeg-turbo-progs): no baseline");
        return;
    }
    const QString command = QStringLiteral("djpeg -scale 1/2 '%1' | cjpeg -quality 75").arg(photoFile());
    photoJpeg();
    qint64 out = 0;
    for (auto _ : state) {
        QProcess shell;
        shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
        if (!shell.waitForFinished(60000) || shell.exitCode() != 0) {
            state.SkipWithError("djpeg | cjpeg failed");
            return;
        }
        out = shell.readAllStandardOutput().size();
    }
    state.counters["in_bytes"] = double(photoJpeg().size());
    state.counters["out_bytes"] = double(out);
}
BENCHMARK(BM_BaselineDjpegHalfCjpeg)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WholeDecodeHalveEncode(benchmark::State& state)
{
    using namespace casedesk::image;
    photoJpeg();
    for (auto _ : state) {
        const QImage whole = decodeJpeg(photoJpeg());
        const QByteArray content = encodeJpeg(resampledPicture(whole, halvedSize(whole.size())));
        benchmark::DoNotOptimize(content.data());
    }
}
BENCHMARK(BM_WholeDecodeHalveEncode)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
