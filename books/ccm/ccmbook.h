#pragma once
// The base of every inspection-report (CCM) page: the records a page may read, the three result
// row kinds, the steps every table shares and the section builders more than one table uses.
//
// A table is a straight sequence of layout calls. A caption cell is Cell(caption, width[, rows
// [, size]]); a tall cell followed by the rows to its right is Group(caption, width, rows,
// [&] { ... }), which makes the cell's right edge the line start until the group ends. The
// controller wraps a row by itself when it reaches the page width, so every row adds up to
// kPageWidth from its line start.
//
//   class TCCM20Frame : public TCCMBook {
//   public:
//       using TCCMBook::TCCMBook;
//       void CreateControls() override
//       {
//           auto& c = Controler();
//           c.nMaxWidth = kPageWidth;
//           AddPageNote();
//           Cell(u"...", 675);
//           AddResultHeader();
//           AddAppearanceBanner();
//           Group(u"...", 75, 2, [&] {
//               Cell(u"...", 85); AddResultRow(1);
//               Cell(u"...", 85); AddResultRow(1);
//           });
//           ...
//           AddRemarks(10);
//           AddInstrumentTable();
//       }
//   };
//
// Element numbers are the stored format of the pages: a builder must never change the number,
// kind or order of the elements it adds.

#include "ebook/bookrecord.h"
#include "ebook/safebook.h"

#include <QString>
#include <QStringView>

#include <array>
#include <utility>

namespace casedesk::books {

using ebook::BookRecord;

class TCCMBook : public ebook::TSafeBook {
public:
    // The case, page and attachment records; any of them may be absent (a saved page has none).
    // The book does not own them; the caller keeps them alive while the page builds. Only the
    // page record is read (by the page note).
    TCCMBook(const BookRecord* xdCCM, const BookRecord* xdCCMPage, const BookRecord* xdCCMAtts);

    // The named field of the record as text; empty text when the record is absent. A field the
    // record does not have raises the record's field-not-found error.
    static QString FieldText(const BookRecord* aDataSet, const QString& aFieldName);

    // The width every table sets as the controller's nMaxWidth.
    static constexpr int kPageWidth = 675;

protected:
    // The caption sizes of long captions in narrow cells; the font returns to 12 points after
    // the cell.
    enum CaptionSize { Pt6 = 6, Pt8 = 8, Pt9 = 9, Pt10 = 10 };

    // A bordered caption cell nWidth pixels wide and nHeight rows high.
    void Cell(QStringView caption, int nWidth, int nHeight = 1);
    void Cell(QStringView caption, int nWidth, int nHeight, CaptionSize size);
    // A heading cell and the rows to its right: body runs with the line start at the cell's
    // right edge, which is restored afterwards.
    template <typename Body>
    void Group(QStringView caption, int nWidth, int nHeight, Body&& body);
    template <typename Body>
    void Group(QStringView caption, int nWidth, int nHeight, CaptionSize size, Body&& body);
    // A caption written downwards, one character per line ("(" and ")" turned), with the text
    // below (if any) as its last line: Cell(Vert(u"..."), 25, 10).
    static QString Vert(QStringView caption, QStringView below = {});

    // --- the result row kinds, 515 pixels wide, every cell nHeight rows high --------------------
    // R: contents, judgement, defect, measure taken (edit 200, mark 45, edit 180, edit 90).
    void AddResultRow(int nHeight);
    // X: five extinguisher-kind marks and the judgement (mark 45 six times), edit 155, edit 90.
    void AddKindResultRow(int nHeight);
    // K: mark 35 eight times, edit 145, edit 90.
    void AddEightMarkRow(int nHeight);
    // The two appearance rows of an installation: "周圍狀況" and "外    形", each an R row behind
    // a caption nWidth pixels wide.
    void AddSurroundingsAndShapeRows(int nWidth);

    // --- the common steps ------------------------------------------------------------------------
    // Report mode only: the page record's CCMPAGENOTE behind six blanks, then one row down.
    void AddPageNote();
    // The two header rows over the result columns (no elements).
    void AddResultHeader();
    // The same over the exit-sign, corridor and passage columns (no elements).
    void AddExitResultHeader();
    // One full-width banner row each (no elements).
    void AddAppearanceBanner();
    void AddPerformanceBanner();
    void AddOverallBanner();
    // Pump maker and model, motor maker and model (two rows, 4 elements).
    void AddEquipmentNameRows();
    // The remarks caption and memo across the page, nHeight rows (1 element: the remarks memo).
    void AddRemarks(int nHeight);
    // The testing instruments: three rows of two, each name, model, calibration date, maker
    // (four rows, 24 elements). Every table ends with it, so its remarks memo is total - 24.
    void AddInstrumentTable();

    // --- the shared section builders --------------------------------------------------------------
    void AddWaterTankSection();         // 16 elements; tables 2, 3, 4, 5, 6, 22, 48, 49, 52
    void AddMotorPanelSection();        // 24 elements; tables 2, 3, 4, 5, 6, 22, 48, 49, 52
    void AddPressureSwitchSection();    // 8 elements; tables 2, 48
    void AddPumpUnitRow();              // 4 elements; tables 2, 3, 4, 5, 6, 16, 22, 48, 49, 50, 52
    void AddPrimingSection();           // 8 elements; tables 2, 3, 4, 5, 6, 22, 48, 49, 52
    void AddPipingRow();                // 4 elements; tables 2, 3, 6, 7, 8, 9, 16, 22, 24, 48, 49, 50, 52
    void AddHydrantBoxSection();        // 28 elements; tables 2, 48
    void AddWaterQualitySection();      // 16 elements; tables 2, 3, 4, 5, 6, 22, 48, 49, 52
    void AddMotorControlSection();      // 24 elements; tables 2, 3, 4, 5, 6, 16, 18, 22, 48, 49, 50, 52
    void AddStarterSection();           // 8 elements; tables 2, 3, 48, 49
    void AddPumpUnitSection();          // 48 elements; tables 2, 3, 4, 6, 48, 49
    void AddPrimingTankSection();       // 16 elements; tables 2, 3, 4, 5, 6, 17, 22, 48, 49, 52
    void AddPipingSection();            // 12 elements; tables 2, 3, 6, 22, 48, 49, 52
    void AddSeismicRow();               // 4 elements; tables 2, 3, 4, 5, 6, 7, 8, 9, 17, 22, 24, 48, 49, 52
    void AddPumpPerformanceSection();   // 24 elements; tables 2, 3, 48, 49
    void AddGravityTankSection();       // 8 elements; tables 2, 3, 48, 49
    void AddHoseBoxSection();           // 24 elements; tables 3, 49
    void AddSprinklerStarterSection();  // 24 elements; tables 4, 5, 6, 22, 52
    void AddPipingMarkSection();        // 8 elements; tables 4, 5
    void AddInletSection();             // 8 elements; tables 4, 5
    void AddInletSection2();            // 8 elements; tables 16, 50
    void AddAlarmValveSection();        // 12 elements; tables 4, 5, 6, 22, 52
    void AddCircuitRows();              // 16 elements; tables 45, 58
    void AddDelugeValveRow();           // 4 elements; tables 4, 5, 6, 22, 52
    void AddStarterSection2();          // 12 elements; tables 4, 5, 6
    void AddInletRow();                 // 4 elements; tables 4, 5, 16, 50
    // The same cells as AddDelugeValveRow.
    void AddDelugeValveRow2() { AddDelugeValveRow(); }
    void AddFoamTankSection();           // 16 elements; tables 6, 22, 52
    void AddFoamMixerRow();              // 4 elements; tables 6, 22, 52
    void AddFoamOutletSection();         // 12 elements; tables 6, 22, 52
    void AddFoamHydrantSection();        // 24 elements; tables 6, 22, 52
    void AddHighExpansionZoneSection();  // 8 elements; tables 6, 22, 52
    void AddWiringRow();                 // 4 elements; tables 15, 19
    void AddLampRow();                   // 4 elements; tables 12, 20
    void AddMotorPanelSection2();        // 24 elements; tables 16, 18, 50
    void AddCurrentRow();                // 4 elements; tables 16, 18, 50
    void AddRunningRow();                // 4 elements; tables 16, 18, 50
    void AddFoamTankSection2();          // 12 elements; tables 6, 22, 52
    void AddFoamMixerSection();          // 8 elements; tables 6, 22, 52
    void AddFoamHydrantBoxSection();     // 8 elements; tables 6, 22
    void AddAlarmValveSection2();        // 16 elements; tables 6, 22, 52
    void AddInsulationSection();         // 16 elements; tables 45, 58
    void AddZoneMethodRow();             // 4 elements; tables 6, 22, 52
    void AddEmergencyStopRow();          // 4 elements; tables 6, 22, 52
    void AddFixedSystemSection();        // 36 elements; tables 6, 22, 52
    void AddMobileSystemSection();       // 28 elements; tables 6, 22, 52
    void AddSelectorValveSection();      // 12 elements; tables 7, 8, 9, 24
    void AddPilotPipeRow();              // 4 elements; tables 7, 8, 9, 24
    void AddAlarmRow();                  // 4 elements; tables 7, 8, 9, 24
    void AddControlUnitSection();        // 24 elements; tables 7, 8, 9, 24
    void AddDischargeLampRow();          // 4 elements; tables 7, 8, 9, 24
    void AddEmergencyPowerSection();     // 8 elements; tables 7, 8, 9, 24
    void AddHoseSection();               // 8 elements; tables 7, 8, 9, 24
    void AddEnclosureSection();          // 8 elements; tables 7, 8, 9, 24
    void AddNozzleSection();             // 8 elements; tables 7, 8, 9, 24
    void AddSignLampRow();               // 4 elements; tables 7, 8, 9, 24
    void AddStartGasSection();           // 8 elements; tables 7, 8, 9, 24
    void AddSelectorValveSection2();     // 12 elements; tables 7, 8, 9, 24
    void AddPilotPipeRow2();             // 4 elements; tables 7, 8, 9, 24
    void AddGasStarterSection();         // 28 elements; tables 7, 8, 9, 24
    void AddAlarmSection();              // 8 elements; tables 7, 8, 9, 24
    void AddControlUnitSection2();       // 28 elements; tables 7, 8, 9, 24
    // The same cells as AddDischargeLampRow.
    void AddDischargeLampRow2() { AddDischargeLampRow(); }
    void AddEmergencyPowerSection2();   // 16 elements; tables 7, 8, 9, 24
    void AddHoseReelSection();          // 16 elements; tables 7, 8, 9, 24
    void AddEnclosureRow();             // 4 elements; tables 7, 8, 9, 24
    void AddStartGasSection2();         // 16 elements; tables 8, 9, 24
    void AddMobileRow();                // 4 elements; tables 8, 9, 24
    void AddTotalFloodingSection();     // 24 elements; tables 9, 24
    void AddLocalApplicationSection();  // 12 elements; tables 8, 9, 24
    void AddStoredPressureSection();    // 24 elements; tables 9, 24
    void AddPressurizedSection();       // 52 elements; tables 9, 24
    void AddStoredAgentSection();       // 12 elements; tables 9, 24
    void AddPressurizedAgentSection();  // 32 elements; tables 9, 24
    void AddReservePowerSection();      // 8 elements; tables 10, 11
    void AddDetectorSection();          // 20 elements; tables 10, 11
    void AddSimultaneousRow();          // 4 elements; tables 10, 11
    void AddCombinedRow();              // 4 elements; tables 10, 11, 12
    void AddSurroundingsSection();      // 20 elements; tables 14, 46
    void AddMarkingRow();               // 4 elements; tables 14, 46
    void AddDeviceBodyRow();            // 4 elements; tables 14, 46
    void AddFixtureRow();               // 4 elements; tables 14, 46
    void AddStorageRow();               // 4 elements; tables 14, 46
    void AddRelayTankSection();         // 12 elements; tables 16, 50
    void AddHoseBoxSection2();          // 20 elements; tables 16, 50
    void AddStarterRow();               // 4 elements; tables 16, 50
    // The same cells as AddPrimingSection.
    void AddPrimingSection2() { AddPrimingSection(); }
    void AddRelayTankQualitySection();  // 16 elements; tables 16, 50
    // The same cells as AddStarterRow.
    void AddStarterRow2() { AddStarterRow(); }
    void AddPumpUnitSection2();     // 36 elements; tables 16, 50
    void AddPrimingTankSection2();  // 12 elements; tables 16, 50
    void AddPipingRow2();           // 4 elements; tables 16, 50
    // The same cells as AddPumpUnitRow.
    void AddPumpUnitRow2() { AddPumpUnitRow(); }
    void AddShutoffPressureRow();  // 4 elements; tables 16, 50

    // --- parts of one table that another table repeats (defined with the first table) ------------
    // The blocks of the foam table from its equipment-mode line to the mixer section (elements
    // 1–310), which tables 22 and 52 share.
    void AddFoamBlocks();
    // The blocks of the water-cannon table from its title to the performance piping (elements
    // 1–232), which tables 37 and 51 share.
    void AddWaterCannonBlocks();
    // The blocks of the extinguisher table from its title to the performance hose row (elements
    // 1–200), with the five kind captions of its header; tables 1 and 21 share them.
    void AddExtinguisherBlocks(const std::array<QStringView, 5>& kinds);
    // The blocks of the indoor-hydrant table from its title to the performance piping (elements
    // 1–236), which tables 2 and 48 share.
    void AddIndoorHydrantBlocks();
    // The blocks of the outdoor-hydrant table from its title to the performance piping (elements
    // 1–224), which tables 3 and 49 share.
    void AddOutdoorHydrantBlocks();
    // The blocks of the standpipe table from its title to the performance inlet row (elements
    // 1–92), which tables 16 and 50 share.
    void AddStandpipeBlocks();
    // The starters, alarms, control panel and discharge lamp of the halogenated and inert gas
    // tables (76 elements), which tables 34, 35 and 54 share.
    void AddGasReleaseControlBlocks();
    // The header and the 30 rows of the inert-gas container table (370 elements), which tables 39
    // and 55 share.
    void AddInertGasWeightTable();
    // Back on the title's row, 500 pixels from the left: the total-flooding check box of tables 34
    // and 35 (1 element); the next block starts below the title.
    void AddFloodingModeLine();
    // The title, the header and nRows measurement rows of the illumination table (6 elements a
    // row), which tables 29 and 32 share.
    void AddIlluminationTable(int nRows);
    // The header of the per-circuit detector table, nHeight rows high (tables 27 and 31).
    void AddCircuitDetectorHeader(int nHeight);
    // nRows rows of the per-circuit detector table, 19 elements a row (tables 27 and 31).
    void AddCircuitDetectorRows(int nRows);

    const BookRecord* cdCCM;
    const BookRecord* cdCCMPage;
    const BookRecord* cdCCMAtts;
};

template <typename Body>
void TCCMBook::Group(QStringView caption, int nWidth, int nHeight, Body&& body)
{
    Cell(caption, nWidth, nHeight);
    Controler().Push();
    std::forward<Body>(body)();
    Controler().Pop();
}

template <typename Body>
void TCCMBook::Group(QStringView caption, int nWidth, int nHeight, CaptionSize size, Body&& body)
{
    Cell(caption, nWidth, nHeight, size);
    Controler().Push();
    std::forward<Body>(body)();
    Controler().Pop();
}

}  // namespace casedesk::books
