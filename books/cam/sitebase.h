#pragma once
// The base of the site tables (pages 51 to 73): check-lists of the regulation for one kind of
// hazardous-materials or high-pressure-gas site, in three columns: item 140 | check-list 510 |
// article 90 (740 pixels). The item column may split into a side cell of 20 (or 40) and a sub-item
// of 120 (or 100); the check-list column into smaller cells that add up to 510.
//
// A page is a straight sequence of cells, row builders and shared sections:
//
//   void TCAM53Frame::CreateControls()
//   {
//       PageNote();
//       Controler().nMaxWidth = 740;
//       PageTitle(u"..."_s);
//       ExpectNext(1);
//       AddItemRow(2, u"樓層限制"_s, u"#設於建築物地面層。"_s, u"..."_s);
//       BeginSide(8, u"..."_s, WithoutCheckBox);
//       ...
//       ExpectTotal(24);
//   }
//
// ExpectNext / ExpectTotal check the element numbering where the page states it: a cell that
// yields a different number of elements is reported at the next check, with the page's class.

#include "books/cam/sitehead.h"
#include "books/cambook.h"

namespace casedesk::books {

class TCAM5Base : public TCAMEBook {
public:
    // A page of the plan-review book, under its head.
    TCAM5Base(const BookRecord* xdCAM, const BookRecord* xdCAMPage);
    // The same page under another book's head; xdPage is that book's page record.
    TCAM5Base(const BookRecord* xdCase, const BookRecord* xdPage, const SitePageHead& head);

    enum Exemption { WithoutExemption, WithExemption };
    enum SideBox { WithoutCheckBox, WithCheckBox };

protected:
    // --- the page head, by the book's rule --------------------------------------------------
    // Report mode only: the page record's note at the cursor; the cursor stays.
    void PageNote();
    // The title line: 30 pixels high, bold, centred across the page, in the book's size.
    void PageTitle(const QString& aTitle);

    // --- numbering checks (raise EBookLayoutError) --------------------------------------------
    // The next element created is number n.
    void ExpectNext(int n) const;
    // The page has created exactly n elements.
    void ExpectTotal(int n) const;

    // --- row builders (rows are numbers of rows) ---------------------------------------------
    // item 140 | script 510 | article 90.
    void AddItemRow(int rows, const QString& item, const QString& script, const QString& article);
    // As AddItemRow, the item a check box.
    void AddCheckItemRow(int rows, const QString& item, const QString& script, const QString& article);
    // item 140, then the rows beside it (AddScriptRow ..., EndItem).
    void BeginItem(int rows, const QString& item);
    // script 510 | article 90.
    void AddScriptRow(int rows, const QString& script, const QString& article);
    // The item's last row, then back to the item's line start.
    void EndItem(int rows, const QString& script, const QString& article);
    void BeginItem2(int rows, const QString& item);
    void AddScriptRow2(int rows, const QString& script, const QString& article);
    // Back to the item's line start; draws nothing.
    void EndItem2();
    // sub-item 120 | script 510 | article 90.
    void AddSubItemRow(int rows, const QString& subItem, const QString& script, const QString& article);
    // A group of sub-item rows sharing one article cell: BeginSubRows, AddSubRow ..., EndSubRows.
    void BeginSubRows(int rows, const QString& subItem, const QString& script);
    void AddSubRow(int rows, const QString& subItem, const QString& script);
    void EndSubRows(int rows, const QString& subItem, const QString& script, const QString& article);
    // A side cell 20 wide grouping the rows after it (EndSide closes it); with a check box the
    // caption stands one character per row under an empty check box.
    void BeginSide(int rows, const QString& caption, SideBox box);
    void EndSide();

    // --- rows of the open-space sections (cells only, no line feed) -----------------------------
    // How the width is measured (120 | 510).
    void AddRowC();
    // Sites side by side (120 | 510), check boxes; 3 rows.
    void AddRowA1();
    // Land ownership (120 | 510); L1 with "□", L2 with "#"; 2 rows.
    void AddRowL1();
    void AddRowL2();
    // The ground and what stands on it (120 | 510); G1 with "□", G2 with "#"; 5 rows.
    void AddRowG1();
    void AddRowG2();

    // --- shared sections (rows / elements) -----------------------------------------------------
    void AddSafetyDistance(const QString& ART, Exemption exemption);  // 20 / 28, with: 21 / 30
    void AddOutdoorOpenSpace(const QString& ART);                     // 17 / 12
    void AddLowRiseOpenSpace(const QString& ART);                     // 19 / 13
    void AddHighFlashOpenSpace(const QString& ART);                   // 24 / 19
    // Groups first..last of 8 (heights 4, 2, 4, 4, 6, 2, 2, 5; elements 0, 6, 6, 7, 3, 2, 1, 3).
    void AddIndoorOpenSpace(int first, int last, const QString& ART);
    // Groups first..last of 7 (heights 4, 4, 5, 4, 3, 2, 5; elements 0, 0, 10, 10, 2, 1, 3).
    void AddPeroxideOpenSpace(int first, int last, const QString& ART);
    void AddTankDrainRow(const QString& ART);     // 3 / 2
    void AddTankValveRow(const QString& ART);     // 2 / 1
    void AddBuildingUseRow();                     // 2 / 1
    void AddExhaustSection(const QString& ART);   // 4 / 3
    void AddExhaustSection23();                   // 7 / 5
    void AddLightingRow(const QString& ART);      // 2 / 2
    void AddRackSection(const QString& ART);      // 4 / 4
    void AddHighRackSection(const QString& ART);  // 5 / 6
    void AddSignBoardRow();                       // 7 / 4
    void AddSignBoardSection();                   // 9 / 5
    void AddVentDeviceRow(const QString& ART);    // 3 / 2
    void AddVentilationRow(const QString& ART);   // 2 / 1
    void AddVentilationRow3(const QString& ART);  // 3 / 2
    void AddVentilationRow21();                   // 3 / 2
    void AddVentilationRow23();                   // 8 / 3
    void AddLightningRow(const QString& ART);     // 4 / 3
    void AddLightningRow5(const QString& ART);    // 5 / 3
    void AddPipingSection(const QString& ART);    // 10 / 10

    // Rows of the sub-row group being built: the height of its article cell.
    int FCode42Line = 0;

private:
    // The fixed-height open-space frame: side label, row C, the section's own rows, article.
    template <class Rows>
    void OpenSpaceFrame(const QString& side, int rows, const QString& ART, Rows ownRows);
    // One group of the grouped open-space sections; the first group drawn saves the article
    // corner at the right end of its first row.
    void IndoorGroup(int group, bool saveCorner);
    void PeroxideGroup(int group, bool saveCorner);
    void SaveCornerIf(bool saveCorner);
    [[noreturn]] void LayoutFault(const QString& what) const;

    SitePageHead FHead;
};

}  // namespace casedesk::books
