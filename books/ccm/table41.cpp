// The inspection table of page kind 41, 標示設備檢查表.

#include "books/ccm/ccmpageclass.h"

namespace casedesk::books {

class TCCM41Frame : public TCCMBook {
public:
    using TCCMBook::TCCMBook;
    void CreateControls() override;

    // The six result cells under the exit-sign columns: three judgements, the overall one,
    // the defect and the measure taken (as on table 13).
    void Add6Editors();
};

void TCCM41Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = kPageWidth;
    AddPageNote();
    Cell(u"標 示 設 備 檢 查 表", 675);
    AddExitResultHeader();
    AddAppearanceBanner();
    Group(u"指示標示燈", 25, 7, [&] {  // elements 1–42
        Group(u"緊急\n電源", 50, 2, [&] {
            Cell(u"外    形", 85);
            Add6Editors();
            Cell(u"標    示", 85);
            Add6Editors();
        });
        Group(u"外箱\n標示面", 50, 2, [&] {
            Cell(u"外    形", 85);
            Add6Editors();
            Cell(u"辨識障礙", 85);
            Add6Editors();
        });
        Cell(u"光源", 135);
        Add6Editors();
        Group(u"信號\n裝置", 50, 2, [&] {
            Cell(u"外    形", 85);
            Add6Editors();
            Cell(u"結線接續", 85);
            Add6Editors();
        });
    });
    Group(u"避難指標", 25, 3, Pt10, [&] {  // elements 43–60
        Cell(u"外    形", 135);
        Add6Editors();
        Cell(u"辨識障礙", 135);
        Add6Editors();
        Cell(u"採    光", 135);
        Add6Editors();
    });
    AddPerformanceBanner();
    Cell(u"光          源", 160);
    Add6Editors();  // elements 61–66
    Cell(u"檢  查  開  關", 160);
    Add6Editors();  // elements 67–72
    Cell(u"保  險  絲  類", 160);
    Add6Editors();  // elements 73–78
    Cell(u"結  線  接  續", 160);
    Add6Editors();  // elements 79–84
    Cell(u"緊  急  電  源", 160);
    Add6Editors();  // elements 85–90
    Cell(u"信  號  裝  置", 160);
    Add6Editors();         // elements 91–96
    AddRemarks(10);        // element 97
    AddInstrumentTable();  // elements 98–121
}

void TCCM41Frame::Add6Editors()
{
    auto& c = Controler();
    MarkComboBox(70, 1);
    MarkComboBox(70, 1);
    MarkComboBox(60, 1);
    MarkComboBox(45, 1);
    c.FullEditText(180, 1);
    c.FullEditText(90, 1);
}

CCM_PAGE_CLASS(TCCM41Frame)

}  // namespace casedesk::books
