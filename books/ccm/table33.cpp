// The inspection table of page kind 33, 消防安全設備種類及數量表.

#include "books/ccm/ccmpageclass.h"

namespace casedesk::books {

namespace {

// The equipment kinds of the table's rows, in their order.
constexpr const char16_t* kEquipmentKinds[] = {
    u"乾粉滅火器", u"消防幫浦",       u"室內消防栓", u"測試用出水口", u"室外消防栓",     u"撒水頭",
    u"蜂鳴器",     u"自動警報逆止閥", u"末端查驗閥", u"撒水送水口",   u"泡沫原液槽",     u"比例混合器",
    u"一齊開放閥", u"泡沫噴頭",       u"感知撒水頭", u"泡沫消防栓箱", u"火警受信總機",   u"手動報警機",
    u"探測器",     u"緊急廣播主機",   u"揚聲器",     u"出口標示燈",   u"避難方向指示燈", u"緊急照明燈",
    u"緩降機",     u"避難器具標示牌", u"連結送水口", u"水帶箱",       u"排煙機",         u"排煙口",
    u"啟動裝置",   u"緊急電源插座",   u"發電機",
};

}  // namespace

class TCCM33Frame : public TCCMBook {
public:
    using TCCMBook::TCCMBook;
    void CreateControls() override;
};

void TCCM33Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = kPageWidth;
    AddPageNote();
    Cell(u"消防安全設備種類及數量表", 675);
    Cell(u"設備種類(數量)樓層", 155);  // elements 1–13
    for (int i = 0; i < 13; ++i)
        c.FullEditText(40, 1);
    for (const char16_t* kind : kEquipmentKinds) {  // elements 14–442
        Cell(kind, 155);
        for (int i = 0; i < 13; ++i)
            c.FullEditText(40, 1);
    }
    for (int row = 0; row < 5; ++row) {  // elements 443–512
        c.FullEditText(155, 1);
        for (int i = 0; i < 13; ++i)
            c.FullEditText(40, 1);
    }
}

CCM_PAGE_CLASS(TCCM33Frame)

}  // namespace casedesk::books
