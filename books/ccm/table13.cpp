// The inspection table of page kind 13, 標示設備檢查表.

#include "books/ccm/ccmpageclass.h"

namespace casedesk::books {

class TCCM13Frame : public TCCMBook {
public:
    using TCCMBook::TCCMBook;
    void CreateControls() override;

    // The six result cells under the exit-sign columns: three judgements, the overall one,
    // the defect and the measure taken.
    void Add6Editors();
};

void TCCM13Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = kPageWidth;
    AddPageNote();
    Cell(u"標 示 設 備 檢 查 表", 675);
    AddExitResultHeader();
    AddAppearanceBanner();
    Group(u"指示標示燈", 25, 5, [&] {  // elements 1–30
        Group(u"緊急\n電源", 50, 2, [&] {
            Cell(u"外   形", 85);
            Add6Editors();
            Cell(u"標   示", 85);
            Add6Editors();
        });
        Group(u"外箱\n標示面", 50, 2, [&] {
            Cell(u"外   形", 85);
            Add6Editors();
            Cell(u"辨識障礙", 85);
            Add6Editors();
        });
        Cell(u"光源", 135);
        Add6Editors();
    });
    Group(u"避難指標", 25, 3, Pt10, [&] {  // elements 31–48
        Cell(u"外    形", 135);
        Add6Editors();
        Cell(u"辨識障礙", 135);
        Add6Editors();
        Cell(u"採    光", 135);
        Add6Editors();
    });
    AddPerformanceBanner();
    Cell(u"光          源", 160);
    Add6Editors();  // elements 49–54
    Cell(u"檢  查  開  關", 160);
    Add6Editors();  // elements 55–60
    Cell(u"保  險  絲  類", 160);
    Add6Editors();  // elements 61–66
    Cell(u"結  線  接  續", 160);
    Add6Editors();  // elements 67–72
    Cell(u"緊  急  電  源", 160);
    Add6Editors();         // elements 73–78
    AddRemarks(10);        // element 79
    AddInstrumentTable();  // elements 80–103
}

void TCCM13Frame::Add6Editors()
{
    auto& c = Controler();
    MarkComboBox(70, 1);
    MarkComboBox(70, 1);
    MarkComboBox(60, 1);
    MarkComboBox(45, 1);
    c.FullEditText(180, 1);
    c.FullEditText(90, 1);
}

CCM_PAGE_CLASS(TCCM13Frame)

}  // namespace casedesk::books
