/*
 * Turns the values of one case into three print documents. ReadLetterData (with ProfessionalTitle
 * or ReadProfessionalTitle supplying the title) copies what is needed out of the datasets into a
 * LetterData, and the three builders work from that copy alone, so they need no open dataset. A
 * builder places its texts at fixed millimetre positions and names a style by its string; the
 * small helpers give the parts the documents share. Wording and layout therefore change here,
 * while drawing is left to the code that receives the PrintDocument.
 */
#include "cases/cam_cbm/letters.h"

#include "shell/data/pubrmcds.h"

#include <QStringList>

#include <memory>

namespace casedesk::camrm {

using cases::PrintDocument;
using cases::PrintHAlign;
using cases::PrintStyle;
using cases::PrintText;
using cases::PrintVAlign;

namespace {

QString Spaces(int count)
{
    return QString(count, u' ');
}

const QString LF = QStringLiteral("\n");

// The letters' styles: title, framed bold notice, text, framed text, framed version mark.
std::vector<PrintStyle> PrintStyles()
{
    // The values are name, size in points, bold and framed. Texts refer to a style by its name, so
    // a renamed style must also be renamed in Title, Version and both letters. AttendanceChecklist
    // uses the same names "1" and "2" for a style list of its own.
    return {{QStringLiteral("1"), 24, true, false},
            {QStringLiteral("2"), 14, true, true},
            {QStringLiteral("3"), 14, false, false},
            {QStringLiteral("4"), 14, false, true},
            {QStringLiteral("5"), 10, false, true}};
}

// The text is centred within the given width, so the width has to match the column below it: 160
// in the letters, 165 in the checklist.
PrintText Title(const QString& text, double width)
{
    PrintText title{10, 0, width, 10, QStringLiteral("1"), text};
    title.hAlign = PrintHAlign::Centre;
    return title;
}

PrintText Version(const QString& text, double top)
{
    // Left 155 plus width 15 ends at 170, the right edge of the letters' texts, which start at 10
    // and are 160 wide.
    PrintText version{155, top, 15, 10, QStringLiteral("5"), text};
    version.hAlign = PrintHAlign::Centre;
    version.vAlign = PrintVAlign::Centre;
    return version;
}

QString Signature(const QString& who)
{
    // The first break ends the declaration's last line and the second leaves one blank line. The
    // 20 spaces after the label are the room for the handwritten signature.
    return LF + LF + Spaces(24) + who + Spaces(20) + QStringLiteral("(簽章)");
}

// The address block under both letters; the supervisor's letter sets the department apart.
QString AddressBlock(const LetterData& d, bool departmentApart)
{
    // Each entry becomes one printed line and an empty QString a blank one. Without
    // departmentApart there are 16 entries, with it 18, because a blank line is added before and
    // after the department.
    QStringList lines{QStringLiteral("申請地址(地號)：") + d.address, QStringLiteral("申請類別：") + d.kind,
                      QStringLiteral("建照號碼：") + d.buildLicence,
                      QStringLiteral("使照號碼：") + d.useLicence, QStringLiteral("    此致")};
    if (departmentApart)
        lines << QString();
    lines << d.fireDepName;
    if (departmentApart)
        lines << QString();
    lines << QStringLiteral("    委託人：") + d.applicantName << QString()
          << QStringLiteral("    身分證字號(統一編號)：") + d.applicantNumber << QString()
          << QStringLiteral("    連絡電話：") + d.applicantTel << QString()
          << QStringLiteral("    地址：") + d.applicantAddress << QString() << QString()
          << Spaces(18) + QStringLiteral("中華民國") + Spaces(5) + QStringLiteral("年") + Spaces(4) +
                 QStringLiteral("月") + Spaces(4) + QStringLiteral("日");
    return lines.join(LF);
}

}  // namespace

// Takes the first row of each of the two party kinds, in the dataset's present order. Values of a
// kind that isn't found stay empty, and the builders then print the label alone.
LetterData ReadLetterData(TCAMCDS& cam, TCAMManCDS& parties, const QString& fireDepName,
                          const QString& professionalTitle)
{
    LetterData d;
    d.camName = cam.CAMNAME->AsString();
    d.address = cam.ADDR->AsString();
    d.kind = cam.KIND->AsString();
    d.buildLicence = cam.BUILDLIC->AsString();
    d.useLicence = cam.USELIC->AsString();
    d.professionalName = cam.KaUSERNAME->AsString();
    d.fireDepName = fireDepName;
    d.professionalTitle = professionalTitle;
    // Posted before the walk leaves the current row, so that values just typed into it are among
    // those read.
    parties.Post();
    const data::Bookmark current = parties.Bookmark();
    bool applicantFound = false, supervisorFound = false;
    // The flags, not the names, tell whether a kind was already met: a first row with an empty
    // name still wins over a later one. The walk moves the dataset's own cursor, which is why the
    // bookmark is taken before it.
    for (parties.First(); !parties.Eof(); parties.Next()) {
        const QString kind = parties.KIND->AsString();
        if (kind == QStringLiteral("起造人") && !applicantFound) {
            applicantFound = true;
            d.applicantName = parties.CNAME->AsString();
            d.applicantNumber = parties.INVOICE_NO->AsString();
            d.applicantTel = parties.TEL->AsString();
            d.applicantAddress = parties.ADDR->AsString();
        } else if (kind == QStringLiteral("監造人") && !supervisorFound) {
            supervisorFound = true;
            d.supervisorName = parties.CNAME->AsString();
        }
    }
    // The cursor is only put back when there is a bookmark to return to.
    if (!current.isEmpty())
        parties.setBookmark(current);
    return d;
}

QString ProfessionalTitle(const QString& certificateNumber)
{
    // The character may stand anywhere in the number. An empty number doesn't hold it and so gives
    // "消防設備師", which ReadProfessionalTitle relies on when no registration is found.
    return certificateNumber.contains(u'暫') ? QStringLiteral("消防安全設備設計監造暫行人員")
                                             : QStringLiteral("消防設備師");
}

QString ReadProfessionalTitle(pubrm::TPubRMDataSnapConnection* con, const QString& kaUserId)
{
    const std::unique_ptr<pubrm::TEManCDS> card(
        pubrm::TBasePubRMCDS::CreateByConnection<pubrm::TEManCDS>(con));
    // The parameter has to be set before Open, since it selects whose registration is read.
    card->ParamKaUSER->setAsString(kaUserId);
    card->Open();
    // KaHNO is read only when a row exists; if there were several, the row current after opening
    // decides.
    return ProfessionalTitle(card->IsEmpty() ? QString() : card->KaHNO->AsString());
}

PrintDocument DesignerLetter(const LetterData& d)
{
    // Only name, styles and texts are set; the remaining members keep their defaults, so the page
    // is portrait and has no row band.
    PrintDocument doc{QStringLiteral("設計人委託書.pdf"), PrintStyles(), {}};
    // The texts are stacked by hand: the notice runs from 15 to 50, the authorization from 50 to
    // 70, the declaration from 70 to 130 and the address block from 130 to 230, where the version
    // mark starts. A changed height means moving every text below it.
    doc.texts.push_back(Title(QStringLiteral("設計人委託書"), 160));
    doc.texts.push_back(
        {10, 15, 160, 35, QStringLiteral("2"),
         QStringLiteral("親愛的申請人(起造人)您好：") + LF +
             QStringLiteral(
                 "消防設計者的職責在於依據相關規範及委託者需求，設計規劃合法、可供估價及施工之消防圖說，"
                 "為執行施工過程中設備、材料及裝置等品質管理作業，請於消防圖說審查核定前確實委託消防設備"
                 "監造人為您工程品質把關。") +
             LF + Spaces(40) + d.fireDepName + QStringLiteral("提醒您")});
    // Name and title both come from the case here, so a professional with a provisional
    // certificate is printed with that title.
    doc.texts.push_back({10, 50, 160, 20, QStringLiteral("3"),
                         QStringLiteral("茲委託 ") + d.professionalName + u' ' + d.professionalTitle +
                             QStringLiteral("全權代表本人（公司）辦理消防安全設備設計一切手續相關事宜，"
                                            "並同意其申請調閱相關圖說資料，特立此委託書。")});
    doc.texts.push_back(
        {10, 70, 160, 60, QStringLiteral("4"),
         Spaces(25) + QStringLiteral("設計人聲明 ") + LF + QStringLiteral("本人全權代表 ") + d.camName +
             QStringLiteral(
                 " 辦理有關消防安全設備設計一切手續，本申請案所附一切文件印信，確係由委託人提供，"
                 "本人並明瞭設計者之職責在於依據相關規範及委託者需求，設計規劃合法、可供估價及施工之"
                 "消防圖說，本人聲明所提送之消防圖說內容符合消防法規及相關規範，如日後因此產生糾紛概由"
                 "本人負責，與 貴局無涉。") +
             Signature(QStringLiteral("設計人："))});
    doc.texts.push_back({10, 130, 190, 100, QStringLiteral("3"), AddressBlock(d, false)});
    doc.texts.push_back(Version(QStringLiteral("10810版"), 230));
    return doc;
}

PrintDocument SupervisorLetter(const LetterData& d)
{
    PrintDocument doc{QStringLiteral("監造人委託書.pdf"), PrintStyles(), {}};
    doc.texts.push_back(Title(QStringLiteral("監造人委託書"), 160));
    // Stacked like the designer's letter but with other heights: 15 + 40 = 55, 55 + 15 = 70, 70 +
    // 70 = 140 and 140 + 100 = 240, the top of the version mark.
    doc.texts.push_back(
        {10, 15, 160, 40, QStringLiteral("2"),
         QStringLiteral("親愛的起造人(申請人)您好：") + LF +
             QStringLiteral(
                 "監造消防設備師為消防工程品質的重要把關者，屬消防法第7條所賦予之職責，請於建築物放樣勘驗"
                 "後確實要求消防設備監造人進場並落實監造業務。") +
             LF +
             QStringLiteral(
                 "為維護公共安全，本局未來將致力於推動消防設備監造管理制度，您的配合將是本局最大的改革動力。"
                 "謝謝您！") +
             LF + Spaces(40) + d.fireDepName + QStringLiteral("提醒您")});
    // The title "消防設備師" is part of the fixed wording here; LetterData's professionalTitle belongs
    // to the designer and isn't used.
    doc.texts.push_back(
        {10, 55, 160, 15, QStringLiteral("3"),
         QStringLiteral("茲委託") + d.supervisorName +
             QStringLiteral("消防設備師全權代表本人（公司）辦理消防安全設備監造一切手續相關事宜，"
                            "特立此委託書。")});
    doc.texts.push_back(
        {10, 70, 160, 70, QStringLiteral("4"),
         QStringLiteral("本人全權代表") + d.camName +
             QStringLiteral("辦理有關消防安全設備監造相關事宜，並明瞭監造者職責為：") + LF +
             QStringLiteral(
                 "依據相關消防法規、設計書圖及施工規範訂定監造計畫書，並於施工前、中、後各階段，依監造計畫"
                 "之規定，對工程品質及施工進度進行全面性管理之工作，以藉此要求『施工單位及裝置人』以自主品管"
                 "的方式達成法規、設計書圖及施工規範之規定，並留下具體品質查核之記錄，作為工程施工品質佐證資"
                 "料"
                 "及缺失改善之依據。") +
             LF +
             QStringLiteral("本人承諾將依上開事項確實執業，若日後因此產生糾紛概由監造人負責，與 貴局無涉。") +
             Signature(QStringLiteral("監造人："))});
    doc.texts.push_back({10, 140, 190, 100, QStringLiteral("3"), AddressBlock(d, true)});
    doc.texts.push_back(Version(QStringLiteral("10207版"), 240));
    return doc;
}

PrintDocument AttendanceChecklist(const LetterData& d)
{
    // This style list stands in for PrintStyles: the title is 22 points instead of 24, and style
    // "2" is plain 18 point text rather than the framed bold notice.
    PrintDocument doc{QStringLiteral("到場查核表.pdf"),
                      {{QStringLiteral("1"), 22, true, false}, {QStringLiteral("2"), 18, false, false}},
                      {}};
    doc.texts.push_back(Title(QStringLiteral("消防專技人員配合審查到場查核表"), 165));
    PrintText applicant{10, 35, 165, 10, QStringLiteral("2"), QStringLiteral("申請人(起造人)：") + d.camName};
    // The name and address lines are the ones set to stretch, as their length depends on the case;
    // the other texts are fixed wording.
    applicant.stretches = true;
    doc.texts.push_back(applicant);
    PrintText address{10, 55, 165, 10, QStringLiteral("2"), QStringLiteral("建築物地址：") + d.address};
    address.stretches = true;
    doc.texts.push_back(address);
    // The gaps between the date and time units are left to be filled in by hand.
    doc.texts.push_back({10, 75, 165, 10, QStringLiteral("2"),
                         QStringLiteral("查核日期：　 　年　 　月　   日　 　時　 　分")});
    doc.texts.push_back(
        {10, 95, 165, 30, QStringLiteral("2"),
         QStringLiteral(
             "為杜絕跑照人違法代理流弊，查本案消防專技人員於審查當日持憑□身分證□健保卡□駕照□其他") +
             LF +
             QStringLiteral(
                 "相關身分資格證明文件，向本局申請消防安全設備圖說審查，經本局承辦人員核對無誤。")});
    // The text above ends at 95 + 30 = 125, which leaves 55 mm free before the signature line.
    doc.texts.push_back(
        {10, 180, 165, 10, QStringLiteral("2"),
         Spaces(15) + QStringLiteral("消防設備師：") + Spaces(15) + QStringLiteral("（簽名）")});
    return doc;
}

}  // namespace casedesk::camrm
