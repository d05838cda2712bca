/*
 * Decides which equipment a building needs by running a fixed table of rules over its figures.
 * EquipmentBuildingOf copies the case and its floors into a plain structure, Terms derives the
 * areas the rules ask for, and RequiredEquipment walks kRules from top to bottom, handing each
 * rule the rows already found. The order of the table therefore shapes both the output and the
 * rule that looks back at earlier rows. Separately, kRevisions supplies the revision texts and the
 * default index into them, so those two must keep the same order.
 */
#include "cases/cam_cbm/equipment.h"

#include "cases/cam_cbm/camrmcds.h"

#include <algorithm>
#include <array>

namespace casedesk::camrm {
namespace {

// Floor kinds are compared with these texts exactly, so they must match the stored PROPERTY values
// character for character.
const QString kGeneral = QStringLiteral("一般");
const QString kBasement = QStringLiteral("地下層");
const QString kWindowless = QStringLiteral("無開口");
const QString kRoof = QStringLiteral("屋突層");

// The building with the terms the rules are written in.
class Terms {
public:
    // Adds up the windowless and basement areas once and finds the largest floor. CF looks at
    // floors of every kind: with a basement of 400, a windowless floor of 100 and a roof floor of
    // 450, NB is 400, NW is 100 and CF is 450.
    explicit Terms(const TEquipmentBuilding& b) : m_b(b)
    {
        for (const TEquipmentFloor& f : b.floors) {
            if (f.kind == kWindowless)
                NW += f.Area();
            else if (f.kind == kBasement)
                NB += f.Area();
            CF = std::max(CF, f.Area());
        }
    }

    double NW = 0, NB = 0, CF = 0;
    const QString& S() const { return m_b.useCode; }
    double T() const { return m_b.area; }
    double B() const { return m_b.siteArea; }
    double H() const { return m_b.height; }
    int U() const { return m_b.floorsAbove; }

    // kinds: comma list of floor kinds (empty: any); code: use-code prefix, "~" negates.
    double A(const QString& kinds, const QString& code, double h = 0) const
    {
        // SkipEmptyParts turns an empty argument into an empty list, which the loop takes as any
        // kind.
        const QStringList kindList = kinds.split(u',', Qt::SkipEmptyParts);
        const bool negated = code.startsWith(u'~');
        const QString prefix = negated ? code.mid(1) : code;
        double total = 0;
        for (const TEquipmentFloor& f : m_b.floors) {
            // A floor without a kind counts as a general one, so it is found under kGeneral and
            // left out of the basement and windowless sums.
            const QString kind = f.kind.isEmpty() ? kGeneral : f.kind;
            if (!kindList.isEmpty() && !kindList.contains(kind))
                continue;
            // One comparison covers both forms. For "A1" a floor coded B1 gives false == false and
            // is skipped; for "~A1" a floor coded A11 gives true == true and is skipped. A floor
            // with no use code passes every "~" test.
            if (!code.isEmpty() && f.useCode.startsWith(prefix) == negated)
                continue;
            // The limit itself does not count: with h = 10 a floor 10 high is left out and one of
            // 10.5 is added.
            if (h > 0 && !(f.height > h))
                continue;
            total += f.Area();
        }
        return total;
    }
    // The sum of A(kinds; code) over the codes.
    double Sum(const QString& kinds, std::initializer_list<const char*> codes) const
    {
        // The areas are added per code without checking for overlap, so no code in the list may be
        // a prefix of another, or the floors they share would count twice.
        double total = 0;
        for (const char* code : codes)
            total += A(kinds, QLatin1String(code));
        return total;
    }
    bool CC(const QString& code) const { return S().startsWith(code.startsWith(u'~') ? code.mid(1) : code); }
    bool SBegins(const char* prefix) const { return S().startsWith(QLatin1String(prefix)); }

private:
    // Only a reference is kept, so the building must outlive the Terms object.
    const TEquipmentBuilding& m_b;
};

// Passed as the kinds argument of A, which splits it at the comma: basement and windowless floors
// are added together.
const QString kBW = QStringLiteral("地下層,無開口");

bool WaterSpray(const Terms& t)
{
    // The limit depends on where the C21 and C3 floors lie: 500 anywhere in a one-storey building,
    // 200 in the basement from two storeys up, 300 on the roof. The two codes are added before
    // comparing, so 120 of C21 and 80 of C3 in the basement of a two-storey building reach 200.
    return (t.U() == 1 && t.A({}, QStringLiteral("C21")) + t.A({}, QStringLiteral("C3")) >= 500) ||
           (t.U() >= 2 &&
            t.A(kBasement, QStringLiteral("C21")) + t.A(kBasement, QStringLiteral("C3")) >= 200) ||
           t.A(kRoof, QStringLiteral("C21")) + t.A(kRoof, QStringLiteral("C3")) >= 300;
}

bool Foam(const Terms& t)
{
    // WaterSpray is included, so a building that gets the water-spray row also gets the rows
    // tested by Foam, whatever its C22 and C23 areas are.
    return t.A({}, QStringLiteral("C22")) + t.A({}, QStringLiteral("C23")) >= 200 || WaterSpray(t);
}

bool ExitSigns(const Terms& t)
{
    // The BC test stands apart from B because it holds at any number of storeys, while the other B
    // codes count only from 11. Any basement or windowless area above 0 is enough by itself.
    return t.CC(QStringLiteral("A")) || t.CC(QStringLiteral("BC")) || t.CC(QStringLiteral("F1")) ||
           t.CC(QStringLiteral("F3")) || t.A(kBW, {}) > 0 ||
           (t.U() >= 11 && (t.CC(QStringLiteral("B")) || t.CC(QStringLiteral("C")) ||
                            t.CC(QStringLiteral("D")) || t.CC(QStringLiteral("F2"))));
}

bool AnyA6x(const Terms& t)
{
    // Only general floors with one of these five codes count, and any area above 0 is enough.
    // Rules 04 and 10 both end with this test.
    return t.Sum(kGeneral, {"A63", "A64", "A65", "A67", "A68"}) > 0;
}

// The holds function receives the rows added so far, so a rule can depend on earlier ones. It is a
// plain function pointer, so the lambdas in the table must not capture anything.
struct Rule {
    const char16_t* code;
    const char16_t* name;
    bool (*holds)(const Terms&, const QList<TEquipmentRow>& rowsSoFar);
};

// The rules in their order.
const std::array<Rule, 23> kRules{{
    {u"01", u"滅火器",
     [](const Terms& t, const auto&) {
         // B and C buildings need an area of at least 50, but a BC code is accepted before that
         // without a minimum. Basement and windowless areas are added: 30 and 20 reach the limit
         // of 50 together.
         return t.SBegins("A") || t.S() == QLatin1String("F3") || t.SBegins("BC") ||
                ((t.SBegins("B") || t.SBegins("C")) && t.T() >= 50) || t.NB + t.NW >= 50;
     }},
    {u"02", u"室內消防栓設備",
     [](const Terms& t, const auto&) {
         return t.A(kBW, QStringLiteral("A1")) >= 100 || t.A(kBW, QStringLiteral("~A1")) >= 150 ||
                (t.U() <= 5 && t.A(kGeneral, QStringLiteral("A1")) >= 300) ||
                (t.U() <= 5 && t.A(kGeneral, QStringLiteral("~A1")) >= 500) ||
                (t.U() <= 5 && t.A(kGeneral, QStringLiteral("B31")) >= 1400) ||
                (t.U() >= 6 && t.A(kGeneral, {}) >= 150);
     }},
    {u"03", u"室外消防栓設備",
     [](const Terms& t, const auto&) {
         // The limit rises from D1 to D3 and is measured against the case's area, not its floors:
         // 4000 is enough for D1 but not for D2.
         return (t.SBegins("D1") && t.T() >= 3000) || (t.SBegins("D2") && t.T() >= 5000) ||
                (t.SBegins("D3") && t.T() >= 10000);
     }},
    {u"04", u"自動撒水設備",
     [](const Terms& t, const auto&) {
         // The area of all floors coded A or F1, whatever their kind. It is used twice below:
         // against 3000 in general, and against 0 from 11 storeys up, where any such floor is
         // enough.
         const double aF1 = t.A({}, QStringLiteral("A")) + t.A({}, QStringLiteral("F1"));
         return aF1 >= 3000 || t.A(kBW, QStringLiteral("A1")) >= 1000 ||
                (t.U() <= 10 && t.A(kGeneral, QStringLiteral("A1")) >= 300) ||
                (t.U() <= 10 && t.A(kGeneral, QStringLiteral("B1")) >= 1500) ||
                (t.U() >= 11 && t.CF >= 100) || (t.U() >= 11 && aF1 > 0) ||
                t.A({}, QStringLiteral("BB"), 10) >= 700 || t.U() >= 16 || t.H() >= 50 || AnyA6x(t);
     }},
    {u"05", u"水霧滅火設備", [](const Terms& t, const auto&) { return WaterSpray(t); }},
    {u"06", u"泡沫滅火設備", [](const Terms& t, const auto&) { return Foam(t); }},
    {u"07", u"乾粉滅火設備", [](const Terms& t, const auto&) { return Foam(t); }},
    {u"09", u"二氧化碳滅火設備", [](const Terms& t, const auto&) { return WaterSpray(t); }},
    {u"10", u"火警自動警報設備",
     [](const Terms& t, const auto&) {
         return (t.CC(QStringLiteral("F1")) && t.CF >= 500) || t.A({}, QStringLiteral("A")) >= 300 ||
                t.U() >= 11 || t.A(kBW, QStringLiteral("A1")) + t.A(kBW, QStringLiteral("A5")) >= 100 ||
                t.Sum(kBW, {"A2", "A3", "A4", "A6", "A7", "B", "C", "D"}) >= 300 ||
                (t.U() <= 5 &&
                 t.A(kGeneral, QStringLiteral("A")) + t.A(kGeneral, QStringLiteral("BC1")) >= 300) ||
                (t.U() <= 5 && t.A(kGeneral, QStringLiteral("B")) - t.A(kGeneral, QStringLiteral("~BC")) +
                                       t.A(kGeneral, QStringLiteral("C")) +
                                       t.A(kGeneral, QStringLiteral("D")) >=
                                   500) ||
                (t.U() >= 6 && t.U() <= 10 && t.A(kGeneral, {}) >= 300) || AnyA6x(t);
     }},
    {u"11", u"火警手動警報設備",
     [](const Terms& t, const auto&) { return t.CC(QStringLiteral("A3")) || (t.U() >= 3 && t.CF >= 200); }},
    {u"12", u"瓦斯漏氣火警自動警報設備",
     [](const Terms& t, const auto&) {
         return t.A(kBasement, QStringLiteral("A")) >= 1000 || t.CC(QStringLiteral("F1")) ||
                t.A(kBasement, {}) > 1000 || t.A({}, QStringLiteral("A")) > 500 ||
                t.CC(QStringLiteral("F3")) || t.CF > 1000;
     }},
    {u"13", u"緊急廣播設備",
     [](const Terms&, const QList<TEquipmentRow>& rows) {
         // Holds when row 10 or 12 has already been added, so both of those rules must stay ahead
         // of this one in the table.
         return std::any_of(rows.begin(), rows.end(), [](const TEquipmentRow& r) {
             return r.code == QLatin1String("10") || r.code == QLatin1String("12");
         });
     }},
    {u"16", u"出口標示燈", [](const Terms& t, const auto&) { return ExitSigns(t); }},
    {u"17", u"避難方向指示燈（標）", [](const Terms& t, const auto&) { return ExitSigns(t); }},
    {u"18", u"緊急照明設備",
     [](const Terms& t, const auto&) {
         // These prefixes need no area. B31 matches none of them and is also excluded below, so a
         // B31 building never gets this row, however large. A B32 building gets it at once, and a
         // D1 building once its largest floor reaches 1000.
         for (const char* code : {"A", "C", "F", "B1", "B2", "B4", "B6", "B73", "B8", "B9", "BC"})
             if (t.CC(QLatin1String(code)))
                 return true;
         const bool b31 = t.CC(QStringLiteral("B31"));
         return (t.CC(QStringLiteral("B3")) && !b31) || (!b31 && t.CF >= 1000);
     }},
    {u"19", u"避難器具", [](const Terms& t, const auto&) { return t.U() >= 2 && t.U() <= 10; }},
    {u"20", u"連結送水管",
     [](const Terms& t, const auto&) {
         // At 5 or 6 storeys the largest single floor decides, not the total; from 7 storeys the
         // row is added without looking at areas.
         return ((t.U() == 5 || t.U() == 6) && t.CF >= 6000) || t.U() >= 7 ||
                (t.CC(QStringLiteral("F3")) && t.CF >= 1000);
     }},
    {u"21", u"消防專用蓄水池",
     [](const Terms& t, const auto&) {
         return t.B() >= 20000 || t.CF > 1500 || (t.H() >= 31 && t.CF > 25000);
     }},
    {u"22", u"梯間排煙設備",
     [](const Terms& t, const auto&) {
         return t.CC(QStringLiteral("F3")) || t.A({}, QStringLiteral("A")) >= 500 ||
                t.A(kWindowless, {}) >= 1000;
     }},
    {u"23", u"室內排煙設備",
     [](const Terms& t, const auto&) {
         return t.CC(QStringLiteral("A1")) || t.CC(QStringLiteral("A2")) || t.CC(QStringLiteral("F3")) ||
                t.A({}, QStringLiteral("A")) >= 500 || t.A(kWindowless, {}) > 1000 ||
                (t.U() >= 11 && t.CF >= 500);
     }},
    {u"24", u"緊急電源插座",
     [](const Terms& t, const auto&) { return t.U() >= 11 || t.A({}, QStringLiteral("F3")) >= 1000; }},
    {u"25", u"無線電通信輔助設備",
     [](const Terms& t, const auto&) { return t.H() >= 100 || t.A({}, QStringLiteral("F3")) >= 1000; }},
    {u"39", u"119火災通報裝置", [](const Terms& t, const auto&) { return t.CC(QStringLiteral("A6")); }},
}};

// Entries must run from the newest firstYear to the oldest, because DefaultLawRevision takes the
// first one that is not after the permit's year.
struct Revision {
    int firstYear;  // common era
    const char16_t* text;
};

// Newest first; the last one also covers every year outside the table.
constexpr std::array<Revision, 11> kRevisions{{
    {2018, u"107年設置標準法條"},
    {2017, u"106年設置標準法條"},
    {2013, u"102年設置標準法條"},
    {2012, u"101年設置標準法條"},
    {2008, u"97年設置標準法條"},
    {2007, u"96年設置標準法條"},
    {2006, u"95年設置標準法條"},
    {2004, u"93年設置標準法條"},
    {1999, u"88年設置標準法條"},
    {1996, u"85年設置標準法條"},
    {0, u"78年設置標準法條"},
}};

}  // namespace

TEquipmentBuilding EquipmentBuildingOf(TCAMCDS& cam, TCAMFloorCDS& floors)
{
    TEquipmentBuilding b;
    b.useCode = cam.S204->AsString();
    b.area = cam.CASEAREA->AsFloat() > 0 ? cam.CASEAREA->AsFloat() : cam.ALLAREA->AsFloat();
    b.siteArea = cam.BASEAREA->AsFloat();
    b.height = cam.BHEIGHT->AsFloat();
    // The fraction is cut off, not rounded: 5.5 storeys count as 5 in every storey limit.
    b.floorsAbove = int(cam.UFLOOR->AsFloat());
    const data::Bookmark at = floors.Bookmark();
    // Controls bound to the floors are held still during the walk, so they do not follow the
    // cursor through the records.
    floors.DisableControls();
    for (floors.First(); !floors.Eof(); floors.Next())
        b.floors.append({floors._PROPERTY->AsString(), floors.S204->AsString(), floors.HEIGHT->AsFloat(),
                         floors.AREA_APPLY->AsFloat(), floors.AREA_ORIGINAL->AsFloat()});
    // With no floors there is no position to return to.
    if (!floors.IsEmpty())
        floors.setBookmark(at);
    floors.EnableControls();
    return b;
}

QList<TEquipmentRow> RequiredEquipment(const TEquipmentBuilding& building)
{
    const Terms terms(building);
    QList<TEquipmentRow> rows;
    // The rows are passed while they grow, so each rule sees just the results of those above it.
    for (const Rule& rule : kRules)
        if (rule.holds(terms, rows))
            rows.append({QString::fromUtf16(rule.code), QString::fromUtf16(rule.name)});
    return rows;
}

QList<TEquipmentRow> EquipmentCatalogue()
{
    QList<TEquipmentRow> rows;
    // Reads the same table as RequiredEquipment, so a code carries the same name in both lists.
    for (const Rule& rule : kRules)
        rows.append({QString::fromUtf16(rule.code), QString::fromUtf16(rule.name)});
    return rows;
}

QStringList LawRevisions()
{
    QStringList texts;
    // The position of a text in this list is the index DefaultLawRevision returns.
    for (const Revision& r : kRevisions)
        texts << QString::fromUtf16(r.text);
    return texts;
}

// A permit of 2010 passes over 2018, 2017, 2013 and 2012 and stops at 2008, which is index 4. A
// permit of 1996 gives index 9.
int DefaultLawRevision(const QDate& permitDate)
{
    const int year = permitDate.isValid() ? permitDate.year() : 0;
    // An invalid date becomes year 0 and ends here with the oldest revision. A year after 2100
    // does too, instead of getting the newest.
    if (year < 1996 || year > 2100)
        return int(kRevisions.size()) - 1;
    for (int i = 0; i < int(kRevisions.size()); ++i)
        if (year >= kRevisions[i].firstYear)
            return i;
    return int(kRevisions.size()) - 1;
}

}  // namespace casedesk::camrm
