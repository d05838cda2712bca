/*
 * Builds ready-filled example form pages from fixed sample data. Small helpers each return a flat
 * list of CellValue entries, a value with the caption texts that locate its cell. ExamplePageData
 * picks the list for a book and code and passes it to pages::FilledPageData, which makes the page
 * text. Lists are built afresh on every call, so the functions share no state. Captions repeat
 * from one table row to the next, so the order of the entries is part of the data.
 */
#include "localserver/providers/demopages.h"

#include "pages/pagefill.h"

#include <stdexcept>

namespace casedesk::localserver::seed {

namespace {

using namespace Qt::StringLiterals;
using pages::CellValue;
using pages::PageBook;

// 建築物「一般‧無開口」樓層檢討表: one floor of 2162.5 ㎡ with 86.4 ㎡ of openings, so "一般".
QList<CellValue> FloorOpenings()
{
    // The figures depend on each other: 2162.5 / 30 gives 72.08 required, and the 86.4 present
    // exceeds it, which is why 一般 is ticked. Change one and the rest must follow.
    QList<CellValue> v = {
        {u"樓地板面積(A)㎡"_s, {}, u"2162.5"_s},
        {u"必需開口面積(A/30)㎡"_s, {}, u"72.08"_s},
        {u"有效開口面積合計㎡"_s, {}, u"86.4"_s},
        {u"一般"_s, {}, u"Y"_s},  // the check box "計算結果: 一般"
    };
    // The texts stay plain UTF-16 literals, ended by a null, and become QStrings in the loop. An
    // empty cell is u"", not a null pointer.
    struct Opening {
        const char16_t* mark;
        const char16_t* height;
        const char16_t* ordinary;
        const char16_t* large;
        const char16_t* size;
    };
    const Opening openings[] = {
        {u"W1", u"1.0", u"8", u"", u"1.8×1.5"},
        {u"W2", u"1.0", u"8", u"", u"1.8×1.5"},
        {u"W3", u"1.2", u"8", u"", u"1.8×1.5"},
        {u"D1", u"0", u"", u"2", u"3.6×3.0"},
    };
    // Every opening adds the same seven captions in the same order, even where the count is blank,
    // so the rows stay aligned.
    for (const Opening& o : openings) {
        v.append({u"樓層"_s, {}, u"1F"_s});
        v.append({u"開口標示"_s, {}, QString::fromUtf16(o.mark)});
        v.append({u"距樓地板面高度(m)"_s, {}, QString::fromUtf16(o.height)});
        v.append({u"一般"_s, {}, QString::fromUtf16(o.ordinary)});
        v.append({u"大型"_s, {}, QString::fromUtf16(o.large)});
        v.append({u"寬(m)×高(m)"_s, {}, QString::fromUtf16(o.size)});
        // One subtotal fits all four rows: 8 windows of 1.8×1.5 make 21.6, and so do 2 doors of
        // 3.6×3.0. Four times 21.6 is the 86.4 above.
        v.append({u"小計(㎡)"_s, {}, u"21.6"_s});
    }
    return v;
}

// 滅火器概要表: the building's floors with their extinguishers.
QList<CellValue> ExtinguisherSummary()
{
    QList<CellValue> v;
    struct Floor {
        const char16_t* level;
        const char16_t* use;
        const char16_t* count;
        const char16_t* efficacyA;
        const char16_t* efficacyB;
    };
    // Efficacy follows the count, 3 of A and 4 of B for each extinguisher: 10 give 30 and 40, 2
    // give 6 and 8.
    const Floor floors[] = {
        {u"B1F", u"停車場", u"10", u"30", u"40"},
        {u"1F", u"店鋪", u"8", u"24", u"32"},
        {u"2F", u"辦公室", u"8", u"24", u"32"},
        {u"RF", u"機房", u"2", u"6", u"8"},
    };
    for (const Floor& f : floors) {
        v.append({u"樓層"_s, {}, QString::fromUtf16(f.level)});
        v.append({u"用途"_s, {}, QString::fromUtf16(f.use)});
        v.append({u"面積"_s, {}, u"2162.5"_s});
        // Kinds a to e, then their total.
        const QString count = QString::fromUtf16(f.count);
        // All six entries share one caption, so the blanks hold the places of kinds b to e. Only
        // kind a is used, which makes the total equal to its count.
        for (const QString& kind : {count, QString(), QString(), QString(), QString(), count})
            v.append({u"滅火器之種類及個數"_s, {}, kind});
        // Efficacies A, B, C.
        for (const QString& efficacy :
             {QString::fromUtf16(f.efficacyA), QString::fromUtf16(f.efficacyB), QString()})
            v.append({u"滅火效能值"_s, {}, efficacy});
        for (const char16_t* result : {u"適應性", u"設置處所", u"標識", u"機器"})
            v.append({QString::fromUtf16(result), {}, u"○"_s});
    }
    // A remark has no first caption; the second one alone names its cell.
    v.append({{}, u"備考"_s, u"ABC乾粉滅火器10型, 步行距離20公尺以內"_s});
    return v;
}

// 滅火器測試報告書: the extinguishers found on site, floor by floor.
QList<CellValue> ExtinguisherTest()
{
    QList<CellValue> v;
    struct Floor {
        const char16_t* level;
        const char16_t* use;
        const char16_t* count;
    };
    const Floor floors[] = {{u"B1F", u"停車場", u"10"}, {u"1F", u"店鋪", u"8"}, {u"2F", u"辦公室", u"8"}};
    for (const Floor& f : floors) {
        v.append({u"樓層"_s, {}, QString::fromUtf16(f.level)});
        v.append({u"用途"_s, {}, QString::fromUtf16(f.use)});
        v.append({u"面積"_s, {}, u"2883.42"_s});
        // Only kind a is present, so the same count serves as the total.
        v.append({u"a"_s, {}, QString::fromUtf16(f.count)});
        v.append({u"合計"_s, {}, QString::fromUtf16(f.count)});
        for (const char16_t* result : {u"適應性", u"設置場所等", u"標識", u"機器"})
            v.append({QString::fromUtf16(result), {}, u"○"_s});
    }
    v.append({{}, u"備註"_s, u"各樓層滅火器經測試均符合規定"_s});
    return v;
}

// The instruments the inspection used (the table that closes every inspection table).
void AddInstruments(QList<CellValue>& v)
{
    v.append({u"機器名稱"_s, {}, u"壓力表"_s});
    v.append({u"型式"_s, {}, u"PG-100"_s});
    v.append({u"校正年月日"_s, {}, u"113/01/15"_s});
    v.append({u"製造廠商"_s, {}, u"精準儀器"_s});
}

// 滅火器檢查表: kind A found sound but for one corroded body, exchanged.
QList<CellValue> ExtinguisherInspection()
{
    QList<CellValue> v;
    // Each of these items passes, so it needs just the mark under A and the verdict.
    for (const char16_t* item : {u"設置數量", u"設置場所", u"設置間隔", u"適用性", u"標示"}) {
        v.append({u"A"_s, QString::fromUtf16(item), u"○"_s});
        v.append({u"判定"_s, QString::fromUtf16(item), u"○"_s});
    }
    // The failed item also carries the defect and the remedy, and the remark below repeats both.
    // Its mark is the full-width Ｘ, not a Latin X.
    v.append({u"A"_s, u"本體容器"_s, u"Ｘ"_s});
    v.append({u"判定"_s, u"本體容器"_s, u"Ｘ"_s});
    v.append({u"不良狀況"_s, u"本體容器"_s, u"2F 一具本體鏽蝕"_s});
    v.append({u"處置措施"_s, u"本體容器"_s, u"已更換"_s});
    v.append({{}, u"備註"_s, u"2F 滅火器一具本體鏽蝕, 已更換合格品"_s});
    AddInstruments(v);
    return v;
}

// 室內消防栓檢查表 and 室外消防栓檢查表: the pump's name plate and the water source checked.
QList<CellValue> HydrantInspection()
{
    QList<CellValue> v = {
        {{}, u"製造廠："_s, u"大同"_s},
        {{}, u"型號："_s, u"TP-50"_s},
    };
    const struct {
        const char16_t* item;
        const char16_t* found;
    } checks[] = {
        {u"蓄水池", u"RC造, 無漏水"},
        {u"水量", u"有效水量20m3"},
        {u"水位計、壓力計", u"指示正常"},
        {u"閥類", u"開關正常"},
    };
    // The finding and its verdict are separate entries tied together by the same item caption.
    for (const auto& c : checks) {
        v.append({u"種別、內容等情形"_s, QString::fromUtf16(c.item), QString::fromUtf16(c.found)});
        v.append({u"判定"_s, QString::fromUtf16(c.item), u"○"_s});
    }
    v.append({{}, u"備註"_s, u"外觀及性能檢查均符合規定"_s});
    AddInstruments(v);
    return v;
}

}  // namespace

QString PageKindName(PageBook book, int code)
{
    return pages::PageTitle(book, code);
}

QString ExamplePageData(PageBook book, int code)
{
    // A code without an example breaks out of the switch and reaches the throw below, as does a
    // book with no case. A new example therefore needs its own branch here.
    switch (book) {
        case PageBook::PlanReview:
            if (code == 1)
                return pages::FilledPageData(book, code, FloorOpenings());
            if (code == 2)
                return pages::FilledPageData(book, code, ExtinguisherSummary());
            break;
        case PageBook::SiteInspection:
            if (code == 1)
                return pages::FilledPageData(book, code, ExtinguisherTest());
            break;
        case PageBook::InspectionReport:
            if (code == 1)
                return pages::FilledPageData(book, code, ExtinguisherInspection());
            // Both hydrant forms take the same list, so its captions have to suit the two of them.
            if (code == 2 || code == 3)
                return pages::FilledPageData(book, code, HydrantInspection());
            break;
    }
    // The message gives the book as its enum number.
    throw std::invalid_argument("no example page of book " + std::to_string(int(book)) + " code " +
                                std::to_string(code));
}

}  // namespace casedesk::localserver::seed
