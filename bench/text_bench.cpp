// CP950 byte counting and comma-text split/join over 1 MB of mixed text, each beside a plain
// pass over the same bytes (memchr / strlen), so the ratio is the figure.

#include "platform/text/commatext.h"
#include "platform/text/cp950.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

const QString& mixedText()
{
    static const QString text = [] {
        const QString pieces[] = {QStringLiteral("消防安全設備"),  QStringLiteral("abc 123"),
                                  QStringLiteral("\"引號,逗點\""), QStringLiteral("臺北市中正區"),
                                  QStringLiteral("item"),          QString(QChar(0x3000))};
        QString t;
        int i = 0;
        while (t.toUtf8().size() < 1 << 20) {
            t += pieces[i++ % 6];
            t += u',';
        }
        return t;
    }();
    return text;
}

const QByteArray& mixedUtf8()
{
    static const QByteArray bytes = mixedText().toUtf8();
    return bytes;
}

void BM_AnsiLength(benchmark::State& state)
{
    const QString& text = mixedText();
    casedesk::text::ansiLength(u"warm");
    for (auto _ : state)
        benchmark::DoNotOptimize(casedesk::text::ansiLength(text));
    state.SetBytesProcessed(state.iterations() * mixedUtf8().size());
}
BENCHMARK(BM_AnsiLength);

void BM_BaselineStrlen(benchmark::State& state)
{
    const QByteArray& bytes = mixedUtf8();
    for (auto _ : state)
        benchmark::DoNotOptimize(std::strlen(bytes.constData()));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_BaselineStrlen);

void BM_CommaSplitJoin(benchmark::State& state)
{
    const QString& text = mixedText();
    for (auto _ : state) {
        const QStringList items = casedesk::text::splitCommaText(text);
        benchmark::DoNotOptimize(casedesk::text::joinCommaText(items));
    }
    state.SetBytesProcessed(state.iterations() * mixedUtf8().size());
}
BENCHMARK(BM_CommaSplitJoin);

void BM_BaselineMemchrCommas(benchmark::State& state)
{
    const QByteArray& bytes = mixedUtf8();
    for (auto _ : state) {
        size_t count = 0;
        const char* p = bytes.constData();
        const char* end = p + bytes.size();
        while ((p = static_cast<const char*>(std::memchr(p, ',', static_cast<size_t>(end - p))))) {
            ++count;
            ++p;
        }
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_BaselineMemchrCommas);

}  // namespace

BENCHMARK_MAIN();
