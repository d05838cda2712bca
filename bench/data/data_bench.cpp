// The dataset engine against plain vectors doing the same work in the same run:
//   open a 100,000-row, 12-field packet   vs  decode the same CBOR into vector<vector<QVariant>>
//   post 10,000 edits and build the delta  vs  copy, change the rows, write the changed rows
//   sort by two fields                     vs  std::sort of row indices
// The ratio of each pair is the engine's overhead.

#include "platform/data/bcd.h"
#include "platform/data/clientdataset.h"
#include "platform/data/packet.h"

#include <QCborStreamReader>
#include <QCborStreamWriter>
#include <QDateTime>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <vector>

using namespace casedesk::data;

namespace {

// The edits are spread evenly: kRows / kEdits is 10, so every tenth row is changed. Keep kEdits at
// or below kRows; above it the quotient is 0 and every edit lands on the first row.
constexpr int kRows = 100000;
constexpr int kEdits = 10000;
using Table = std::vector<std::vector<QVariant>>;

FieldMeta meta(const char* name, FieldType type, int size = 0)
{
    FieldMeta m;
    m.name = QLatin1String(name);
    m.type = type;
    m.size = size;
    return m;
}

// Built on the first call and then shared, so the engine and baseline arms work on the same rows.
// The values depend only on the row number, which makes each run repeat the same data.
const DataPacket& packet()
{
    static const DataPacket p = [] {
        DataPacket p;
        // The order is a contract: the row values below follow it, and the baselines address NAME,
        // AGE and CODE by position as columns 1, 3 and 10. Moving a field means changing those
        // numbers too.
        p.fields = {meta("ID", FieldType::String, 10),       meta("NAME", FieldType::String, 20),
                    meta("ADDR", FieldType::WideString, 60), meta("AGE", FieldType::Integer),
                    meta("SCORE", FieldType::Float),         meta("AMOUNT", FieldType::Bcd, 3),
                    meta("CDATE", FieldType::TimeStamp),     meta("UDATE", FieldType::DateTime),
                    meta("FLAG", FieldType::Boolean),        meta("NOTE", FieldType::Memo),
                    meta("CODE", FieldType::String, 4),      meta("SEQ", FieldType::Integer)};
        p.fields[0].flags |= pfInKey;
        p.fields[5].precision = 12;
        const QString names[] = {QStringLiteral("王小明"), QStringLiteral("李大華"), QStringLiteral("陳美"),
                                 QStringLiteral("林志"), QStringLiteral("張三")};
        // A fixed offset from UTC keeps the time stamps independent of the machine's own time
        // zone.
        const QDateTime base(QDate(2024, 1, 1), QTime(8, 0), Qt::OffsetFromUTC, 8 * 3600);
        p.rows.reserve(kRows);
        for (int i = 0; i < kRows; ++i) {
            PacketRow r;
            // CODE and AGE both follow from i % 100, so there are 100 distinct pairs of 1,000 rows
            // each, and the sort meets many ties. Row 3 gets code "3" and age 23757 % 100 = 57;
            // row 53 has the same code but age 7. The product for AGE stays within int up to about
            // 271,000 rows.
            r.values = {QString::number(1000000 + i),
                        names[i % 5] + QString::number(i % 97),
                        QStringLiteral("臺北市中正區%1號").arg(i),
                        (i * 7919) % 100,
                        i * 0.25,
                        QVariant::fromValue(Bcd(i * 1001LL, 3)),
                        base.addSecs(i * 61),
                        base.addDays(i % 400),
                        i % 3 == 0,
                        QStringLiteral("備註 %1").arg(i),
                        QString::number(i % 50),
                        (i * 31) % 1000};
            p.rows.push_back(std::move(r));
        }
        return p;
    }();
    return p;
}

// Encoded once and kept. The benchmarks call this before their timed loops, so neither building
// nor encoding the packet is measured.
const QByteArray& packetBytes()
{
    static const QByteArray bytes = packet().encode();
    return bytes;
}

// The baseline decoder: the same CBOR, read straight into rows of QVariants, no checks.
Table decodePlain(const QByteArray& bytes)
{
    // Relies on the packet being an array of magic, version, fields and rows, in that order. Each
    // next() skips one whole element, nested containers included, so the field descriptions are
    // passed over in a single step.
    QCborStreamReader r(bytes);
    r.enterContainer();  // packet
    r.next();            // magic
    r.next();            // version
    r.next();            // fields
    Table table;
    table.reserve(kRows);
    r.enterContainer();  // rows
    const auto readText = [&r] {
        QString s;
        auto c = r.readString();
        // A CBOR string may come in several chunks. Reading until the status is no longer Ok also
        // moves the reader past the string, which is why the text branch below has no next() of
        // its own while the scalar branches need one.
        while (c.status == QCborStreamReader::Ok) {
            s += c.data;
            c = r.readString();
        }
        return s;
    };
    while (r.hasNext()) {
        std::vector<QVariant> row;
        row.reserve(12);
        r.enterContainer();
        while (r.hasNext()) {
            if (r.isString()) {
                row.emplace_back(readText());
            } else if (r.isInteger()) {
                row.emplace_back(static_cast<int>(r.toInteger()));
                r.next();
            } else if (r.isDouble()) {
                row.emplace_back(r.toDouble());
                r.next();
            } else if (r.isBool()) {
                row.emplace_back(r.toBool());
                r.next();
            } else if (r.isTag()) {
                // Any tag is taken for a decimal: an array of exponent and mantissa. The exponent
                // is the negated scale, so -3 and 2002 give Bcd(2002, 3). Another kind of tagged
                // value in the packet would need its own branch.
                r.next();
                r.enterContainer();
                const int scale = static_cast<int>(-r.toInteger());
                r.next();
                const qint64 mantissa = r.toInteger();
                r.next();
                r.leaveContainer();
                row.emplace_back(QVariant::fromValue(Bcd(mantissa, scale)));
            } else {
                // Any other element becomes an empty QVariant rather than being dropped, so that
                // later columns keep their positions.
                row.emplace_back();
                r.next();
            }
        }
        r.leaveContainer();
        table.push_back(std::move(row));
    }
    return table;
}

void BM_OpenPacket(benchmark::State& state)
{
    const QByteArray& bytes = packetBytes();
    {
        ClientDataSet warm;  // the first run pays for growing the heap
        warm.setData(bytes);
    }
    for (auto _ : state) {
        // The dataset is made and destroyed inside the loop, so its release is timed as well, as
        // is that of the table in BM_BaselineDecodeVectors.
        ClientDataSet ds;
        ds.setData(bytes);
        benchmark::DoNotOptimize(ds.RecordCount());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_OpenPacket)->Unit(benchmark::kMillisecond)->MinTime(2);

// Times the packet decoding by itself on the bytes that BM_OpenPacket uses, to show how much of
// the opening it can account for.
void BM_DecodePacketOnly(benchmark::State& state)
{
    const QByteArray& bytes = packetBytes();
    for (auto _ : state) {
        DataPacket p = DataPacket::decode(bytes);
        benchmark::DoNotOptimize(p.rows.size());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_DecodePacketOnly)->Unit(benchmark::kMillisecond);

void BM_BaselineDecodeVectors(benchmark::State& state)
{
    const QByteArray& bytes = packetBytes();
    // One untimed decode first, matching the warm-up in BM_OpenPacket, so that both arms start
    // with a grown heap.
    benchmark::DoNotOptimize(decodePlain(bytes).size());
    for (auto _ : state) {
        Table t = decodePlain(bytes);
        benchmark::DoNotOptimize(t.size());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_BaselineDecodeVectors)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_PostEditsAndDelta(benchmark::State& state)
{
    const QByteArray& bytes = packetBytes();
    for (auto _ : state) {
        state.PauseTiming();
        // Every pass needs a fresh dataset, or the edits of earlier passes would pile up in the
        // delta. The field pointers belong to that dataset and are therefore looked up again each
        // time, also off the clock.
        ClientDataSet ds;
        ds.setData(bytes);
        Field* name = ds.FieldByName("NAME");
        Field* age = ds.FieldByName("AGE");
        state.ResumeTiming();
        for (int i = 0; i < kEdits; ++i) {
            // Record numbers start at 1 while the baseline's rows start at 0: for i = 3 this is
            // record 31, the same row as t[30] there.
            ds.setRecNo(i * (kRows / kEdits) + 1);
            ds.Edit();
            name->setAsString(QStringLiteral("改%1").arg(i));
            age->setAsInteger(i % 90);
            ds.Post();
        }
        const QByteArray delta = ds.Delta();
        benchmark::DoNotOptimize(delta.size());
    }
    state.SetItemsProcessed(state.iterations() * kEdits);
}
BENCHMARK(BM_PostEditsAndDelta)->Unit(benchmark::kMillisecond);

void BM_BaselineEditVectorsAndWrite(benchmark::State& state)
{
    const Table source = decodePlain(packetBytes());
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass edits its own copy, made off the clock, so the source keeps the original
        // values for the next pass.
        Table t = source;
        state.ResumeTiming();
        std::vector<std::pair<std::vector<QVariant>, size_t>> log;  // old values, row
        log.reserve(kEdits);
        for (int i = 0; i < kEdits; ++i) {
            const size_t r = static_cast<size_t>(i) * (kRows / kEdits);
            // The whole old row must be copied before the two assignments; afterwards the old name
            // would be lost and the written pairs would hold the new one twice.
            log.emplace_back(t[r], r);
            t[r][1] = QStringLiteral("改%1").arg(i);
            t[r][3] = i % 90;
        }
        QByteArray out;
        QCborStreamWriter w(&out);
        // The lengths are declared up front, so exactly log.size() pairs must follow, each holding
        // the old and the new name.
        w.startArray(log.size());
        for (const auto& [old, r] : log) {
            w.startArray(2);
            w.append(old[1].toString());
            w.append(t[r][1].toString());
            w.endArray();
        }
        w.endArray();
        benchmark::DoNotOptimize(out.size());
    }
    state.SetItemsProcessed(state.iterations() * kEdits);
}
BENCHMARK(BM_BaselineEditVectorsAndWrite)->Unit(benchmark::kMillisecond);

void BM_SortTwoFields(benchmark::State& state)
{
    ClientDataSet ds;
    ds.setData(packetBytes());
    for (auto _ : state) {
        ds.setIndexFieldNames("CODE;AGE");
        benchmark::DoNotOptimize(ds.RecNo());
        state.PauseTiming();
        // Dropping the index off the clock makes each pass set the two fields anew instead of
        // repeating names already in force.
        ds.setIndexFieldNames("");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_SortTwoFields)->Unit(benchmark::kMillisecond);

void BM_BaselineStdSortTwoFields(benchmark::State& state)
{
    const Table t = decodePlain(packetBytes());
    std::vector<size_t> order(t.size());
    for (auto _ : state) {
        // Refilled on every pass, since sorting an already sorted order would be a different
        // amount of work.
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&t](size_t a, size_t b) {
            // CODE is compared as text, so "10" comes before "9"; AGE decides only between equal
            // codes, as a number. Rows equal in both keep their row order because the sort is
            // stable.
            const int c = t[a][10].toString().compare(t[b][10].toString());
            if (c != 0)
                return c < 0;
            return t[a][3].toInt() < t[b][3].toInt();
        });
        benchmark::DoNotOptimize(order.front());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_BaselineStdSortTwoFields)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
