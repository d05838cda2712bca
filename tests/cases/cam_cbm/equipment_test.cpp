// The required-equipment rules: the revision preselected by the permit date and the rule cases
// of small buildings.

#include "cases/cam_cbm/equipment.h"

#include <gtest/gtest.h>

using namespace casedesk::camrm;

namespace {

// The codes keep the order of the calculated rows and any repeats, which the checks on order and
// on duplicates depend on.
QStringList Codes(const TEquipmentBuilding& building)
{
    QStringList codes;
    for (const TEquipmentRow& row : RequiredEquipment(building))
        codes << row.code;
    return codes;
}

// The arguments take the area before the height, but the structure is filled with the height
// first. Swapping the two would still compile and would silently change what the rules see.
TEquipmentFloor Floor(const char16_t* kind, const char* useCode, double area, double height = 3)
{
    return {QString::fromUtf16(kind), QLatin1String(useCode), height, area, 0};
}

TEST(Equipment, RevisionByPermitYear)
{
    const QStringList revisions = LawRevisions();
    // The count is asserted, not just expected, because the loop below indexes into this list.
    ASSERT_EQ(revisions.size(), 11);
    // The revisions are named by the Republic of China year, which is the common year less 1911:
    // 1996 is year 85 and 2012 is year 101. The cases stand on both sides of two limits, the end
    // of 1995 and the end of 2100. A missing date and a date past 2100 both give the year 78
    // revision.
    struct Case {
        QDate permit;
        const char16_t* revision;
    } cases[] = {
        {QDate(2005, 6, 1), u"93年設置標準法條"},   {QDate(2012, 1, 1), u"101年設置標準法條"},
        {QDate(1995, 12, 31), u"78年設置標準法條"}, {QDate(), u"78年設置標準法條"},
        {QDate(2101, 1, 1), u"78年設置標準法條"},   {QDate(2100, 12, 31), u"107年設置標準法條"},
        {QDate(2017, 3, 3), u"106年設置標準法條"},  {QDate(1996, 1, 1), u"85年設置標準法條"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(revisions.at(DefaultLawRevision(c.permit)), QString::fromUtf16(c.revision))
            << c.permit.toString().toStdString();
}

TEST(Equipment, ExtinguishersByUseAreaAndBasements)
{
    TEquipmentBuilding shop{QStringLiteral("B31"), 40, 0, 3, 1, {Floor(u"一般", "B31", 40)}};
    EXPECT_FALSE(Codes(shop).contains(QStringLiteral("01")));
    // Only the building's area changes, while its single floor stays at 40, so the rule for this
    // use reads the building's figure. It starts somewhere above 40 and no higher than 50.
    shop.area = 50;
    EXPECT_TRUE(Codes(shop).contains(QStringLiteral("01")));

    // Two basements of 30 m² make 60 m² of basement: extinguishers whatever the use.
    TEquipmentBuilding office{
        QStringLiteral("G02"), 60, 0, 3, 1, {Floor(u"地下層", "G02", 30), Floor(u"地下層", "G02", 30)}};
    EXPECT_TRUE(Codes(office).contains(QStringLiteral("01")));
}

TEST(Equipment, TwelveFloorsAndTheRulesThatReadEarlierRows)
{
    // The areas are zero and there are no floor rows, so the codes expected here can come only
    // from the use, the height and the number of floors.
    TEquipmentBuilding tower{QStringLiteral("B31"), 0, 0, 40, 12, {}};
    const QStringList codes = Codes(tower);
    for (const char* code : {"10", "20", "24", "13", "16", "17"})
        EXPECT_TRUE(codes.contains(QLatin1String(code))) << code;
    EXPECT_FALSE(codes.contains(QStringLiteral("19")));

    // "緊急廣播設備" follows the automatic alarms of the same calculation, and comes after them.
    EXPECT_LT(codes.indexOf(QStringLiteral("10")), codes.indexOf(QStringLiteral("13")));
    // Without the automatic alarms of code "10" in mind, this is the opposite case: a low building
    // of three floors must not get the broadcast row.
    TEquipmentBuilding house{QStringLiteral("H02"), 100, 0, 9, 3, {Floor(u"一般", "H02", 100)}};
    EXPECT_FALSE(Codes(house).contains(QStringLiteral("13")));
}

TEST(Equipment, SprinklersOnlyWhereARuleAsksForThem)
{
    TEquipmentBuilding office{
        QStringLiteral("G02"), 400, 0, 9, 3, {Floor(u"一般", "G02", 200), Floor(u"", "G02", 200)}};
    EXPECT_FALSE(Codes(office).contains(QStringLiteral("04")));
    // The building's own area stays at 400. The added floor of 10 with another use is what brings
    // the sprinklers in.
    office.floors.append(Floor(u"一般", "A65", 10));
    EXPECT_TRUE(Codes(office).contains(QStringLiteral("04")));
}

TEST(Equipment, FloorFiltersByKindUseAndHeight)
{
    // A("地下層,無開口"; "~A1"; 0) >= 150: indoor hydrants; "一般" floors do not count.
    TEquipmentBuilding b{
        QStringLiteral("G02"), 0, 0, 3, 1, {Floor(u"無開口", "G02", 100), Floor(u"地下層", "G02", 49)}};
    // 100 and 49 make 149, one short of the limit.
    EXPECT_FALSE(Codes(b).contains(QStringLiteral("02")));
    b.floors.append(Floor(u"地下層", "A11", 1));  // A1 floors are left out by "~A1"
    EXPECT_FALSE(Codes(b).contains(QStringLiteral("02")));
    // This floor brings the counted sum to exactly 150, which is enough. The building's own area
    // is still zero, so the sum comes from the floors.
    b.floors.append(Floor(u"地下層", "G02", 1));
    EXPECT_TRUE(Codes(b).contains(QStringLiteral("02")));

    // A(empty; "BB"; 10) >= 700 counts only floors higher than 10 m.
    TEquipmentBuilding hall{QStringLiteral("G02"), 0, 0, 20, 2, {Floor(u"一般", "BB1", 800, 10)}};
    EXPECT_FALSE(Codes(hall).contains(QStringLiteral("04")));
    // The area of 800 was already over 700, so the height of exactly 10 was all that kept the
    // floor out.
    hall.floors.first().height = 10.5;
    EXPECT_TRUE(Codes(hall).contains(QStringLiteral("04")));
}

TEST(Equipment, EachRuleAddsItsRowOnce)
{
    TEquipmentBuilding b{QStringLiteral("A61"), 5000, 30000, 120, 20, {Floor(u"一般", "A61", 5000)}};
    const QList<TEquipmentRow> rows = RequiredEquipment(b);
    QStringList codes;
    for (const TEquipmentRow& r : rows)
        codes << r.code;
    // removeDuplicates returns how many entries it took out, so zero means that no code came
    // twice.
    EXPECT_EQ(codes.removeDuplicates(), 0);
    EXPECT_TRUE(codes.contains(QStringLiteral("39")));
    EXPECT_EQ(rows.first(), (TEquipmentRow{QStringLiteral("01"), QStringLiteral("滅火器")}));
}

}  // namespace
