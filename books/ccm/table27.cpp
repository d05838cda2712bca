// The inspection table of page kind 27, 火警自動警報設備(附表二).
// AddCircuitDetectorHeader is shared with table 31. AddCircuitDetectorRows is shared with table 31.

#include "books/ccm/ccmpageclass.h"

namespace casedesk::books {

class TCCM27Frame : public TCCMBook {
public:
    using TCCMBook::TCCMBook;
    void CreateControls() override;
};

void TCCMBook::AddCircuitDetectorHeader(int nHeight)
{
    auto& c = Controler();
    Cell(u"警戒區域", 75);
    c.OffSet(-75, 1);
    Cell(Vert(u"回路編號"), 25, nHeight - 1);
    Cell(Vert(u"名    稱"), 50, nHeight - 1);
    c.OffSet(0, -1);
    Cell(Vert(u"類別"), 50, nHeight);
    Cell(Vert(u"製造號碼"), 50, nHeight);
    Cell(u"差動式分布型", 250);
    c.OffSet(-250, 1);
    Cell(u"空氣管式", 150, nHeight - 6);
    Cell(Vert(u"熱電偶式"), 50, nHeight - 6);
    Cell(Vert(u"熱半導體式"), 50, nHeight - 6);
    c.OffSet(0, -1);
    Cell(Vert(u"定溫式感知線型"), 55, nHeight - 5);
    Cell(u"煙感知器", 30, nHeight - 5);
    Cell(u"音響裝置", 25, nHeight - 5);
    c.OffSet(-360, nHeight - 5);
    Cell(u"空氣長管", 25, 4);
    Cell(u"送　　氣", 25, 4);
    Cell(u"動　　作", 25, 4);
    Cell(u"繼　　續", 25, 4);
    Cell(Vert(u"水高H/2"), 25, 4);
    Cell(u"流　　通", 25, 4);
    Cell(u"動　　作", 25, 4);
    Cell(u"回路電阻", 25, 4);
    Cell(u"動　　作", 25, 4);
    Cell(u"回路電阻", 25, 4);
    Cell(u"回路電阻", 25, 4);
    Cell(u"絕緣電阻", 30, 4);
    c.OffSet(-305, 4);
    Cell(u"m", 25);
    Cell(u"cc", 25);
    Cell(u"秒", 25);
    Cell(u"秒", 25);
    Cell(u"mm", 25);
    Cell(u"秒", 25);
    Cell(u"mV", 25);
    Cell(u"Ω", 25);
    Cell(u"mV", 25);
    Cell(u"Ω", 25);
    Cell(u"Ω", 25);
    Cell(u"MΩ", 30);
    c.OffSet(0, -4);
    Cell(u"感度", 30, 2);
    c.OffSet(-30, 2);
    Cell(Vert(u"濃度", u"ΔV"), 30, 3);
    c.OffSet(0, -2);
    Cell(u"音壓", 25, 4);
    c.OffSet(-25, 4);
    Cell(u"dB", 25);
    c.OffSet(0, -(nHeight - 1));
    Cell(Vert(u"處置措施"), 140, nHeight);
}

void TCCMBook::AddCircuitDetectorRows(int nRows)
{
    auto& c = Controler();
    for (int row = 0; row < nRows; ++row) {
        c.FullEditText(25, 1);
        c.FullEditText(50, 1);
        c.FullEditText(50, 1);
        c.FullEditText(50, 1);
        for (int i = 0; i < 11; ++i)
            c.FullEditText(25, 1);
        c.FullEditText(30, 1);
        c.FullEditText(30, 1);
        c.FullEditText(25, 1);
        c.FullEditText(140, 1);
    }
}

void TCCM27Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = kPageWidth;
    AddPageNote();
    Cell(u"火 警 自 動 警 報 設 備 (附表二)", 675);
    AddCircuitDetectorHeader(11);
    AddCircuitDetectorRows(12);  // elements 1–228
    AddRemarks(5);               // element 229
}

CCM_PAGE_CLASS(TCCM27Frame)

}  // namespace casedesk::books
