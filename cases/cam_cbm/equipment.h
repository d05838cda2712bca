#pragma once
// The required-equipment rules of a plan-review case: from the building's use code, areas,
// height and floors, which fire-safety equipment it must have, in the order of the rules; and the
// revision of the installation standard preselected by the building-permit date.
//
//   TEquipmentBuilding building = EquipmentBuildingOf(*cdCAM, *cdCAMFloor);
//   for (const TEquipmentRow& row : RequiredEquipment(building)) ...   // SYA01, SYA01NAME
//
// How a rule reads the floors:
//   A(kinds; code; h)  the total area of the floors whose kind is among kinds (empty: any; an
//                      empty kind counts as "一般"), whose use code begins with code ("~code": does
//                      not; empty: any) and whose height is above h (0: any);
//   CF                 the largest area of one floor;
//   CC(code)           the building's use code begins with code.
// A floor's area is its AREA_APPLY when above 0, else its AREA_ORIGINAL.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace casedesk::camrm {

class TCAMCDS;
class TCAMFloorCDS;

struct TEquipmentFloor {
    QString kind;     // PROPERTY: "一般", "地下層", "無開口", "屋突層" (empty: "一般")
    QString useCode;  // S204
    double height = 0;
    double areaApply = 0;
    double areaOriginal = 0;

    double Area() const { return areaApply > 0 ? areaApply : areaOriginal; }
};

struct TEquipmentBuilding {
    QString useCode;      // S: S204 of the case
    double area = 0;      // T: CASEAREA when above 0, else ALLAREA
    double siteArea = 0;  // B: BASEAREA
    double height = 0;    // H: BHEIGHT
    int floorsAbove = 0;  // U: UFLOOR
    QList<TEquipmentFloor> floors;
};

struct TEquipmentRow {
    QString code;  // SYA01
    QString name;  // SYA01NAME
    bool operator==(const TEquipmentRow&) const = default;
};

// The case's building as the rules read it (the case's current row and all its floors; the
// floors' position is kept).
TEquipmentBuilding EquipmentBuildingOf(TCAMCDS& cam, TCAMFloorCDS& floors);

// The equipment the building must have, in the order of the rules, each once.
QList<TEquipmentRow> RequiredEquipment(const TEquipmentBuilding& building);

// Every equipment a rule can list, in the order of the rules (the server's equipment names).
QList<TEquipmentRow> EquipmentCatalogue();

// The revisions of the installation standard, newest first ("107年設置標準法條" ... "78年...").
QStringList LawRevisions();
// The index of the revision preselected for a building-permit date: the newest not after the
// permit's year for 1996 to 2100, else the oldest (also without a date).
int DefaultLawRevision(const QDate& permitDate);

}  // namespace casedesk::camrm
