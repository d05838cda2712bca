// 避難器具概要表 (page kind 14).

#include "books/cam/summary/summarybook.h"
#include "books/campageclass.h"

namespace casedesk::books {

class TCAM14Frame : public TCAMSummaryBook {
public:
    using TCAMSummaryBook::TCAMSummaryBook;
    void CreateControls() override;

private:
    // The eight floor columns of one row, nHeight rows high.
    void AddEditors(int nHeight);
    // The four columns of a placing row, nHeight rows high.
    void AddEditor2(int nHeight);
};

void TCAM14Frame::CreateControls()
{
    BeginPage(800, u"避難器具概要表");
    AddItemHeader();
    Group(u"對象物概要", 30, 5, Pt10, [&] {  // E1-E32
        Cell(u"樓層", 170);
        AddEditors(1);  // E1-E8
        Cell(u"用途", 170, 2);
        AddEditors(2);  // E9-E16
        Cell(u"收容人員數", 170);
        AddEditors(1);  // E17-E24
        Cell(u"樓梯數", 170);
        AddEditors(1);  // E25-E32
    });
    Group(u"避難器具之設置", 30, 11, [&] {  // E33-E120
        Cell(u"減免數量", 170);
        AddEditors(1);  // E33-E40
        Cell(u"設置數量", 170);
        AddEditors(1);                                 // E41-E48
        Group(u"避難器具之樓層別設置數", 30, 9, [&] {  // E49-E120
            Cell(u"避難梯", 140);
            AddEditors(1);  // E49-E56
            Cell(u"緩降機", 140);
            AddEditors(1);  // E57-E64
            Cell(u"滑臺", 140);
            AddEditors(1);  // E65-E72
            Cell(u"避難繩索", 140);
            AddEditors(1);  // E73-E80
            Cell(u"滑杆", 140);
            AddEditors(1);  // E81-E88
            Cell(u"避難橋", 140);
            AddEditors(1);  // E89-E96
            Cell(u"直降式救助袋", 140);
            AddEditors(1);  // E97-E104
            Cell(u"斜降式救助袋", 140);
            AddEditors(1);  // E105-E112
            Cell(u"合計", 140);
            AddEditors(1);  // E113-E120
        });
    });
    Group(u"設置位置", 30, 4, [&] {  // E121-E132
        Cell(u"避難器具之種類", 170);
        AddEditor2(1);  // E121-E124
        Cell(u"開口部大小", 170, 2);
        AddEditor2(2);  // E125-E128
        Cell(u"操作面積", 170);
        AddEditor2(1);  // E129-E132
    });
    Group(u"支固器具", 30, 4, [&] {  // E133-E148
        Cell(u"固定方法", 170);
        AddEditor2(1);  // E133-E136
        Cell(u"固定位置", 170);
        AddEditor2(1);  // E137-E140
        Cell(u"設計荷重", 170);
        AddEditor2(1);  // E141-E144
        Cell(u"容許應力", 170);
        AddEditor2(1);  // E145-E148
    });
    AddRemarks(200, 600, 4);  // E149
}

void TCAM14Frame::AddEditors(int nHeight)
{
    Fulls(8, 75, nHeight);
}

void TCAM14Frame::AddEditor2(int nHeight)
{
    Fulls(4, 150, nHeight);
}

CAM_PAGE_CLASS(TCAM14Frame)

}  // namespace casedesk::books
