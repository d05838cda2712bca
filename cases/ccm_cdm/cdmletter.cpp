/*
 * Builds the text and layout of the authorization letter in two steps. ReadAuthorizationLetterData
 * collects the variable parts from the open case and, through a second query, from the applicant
 * of its plan-review case; AuthorizationLetterBlocks sets them into fixed wording and places it on
 * the page. Blocks refer to styles by name, so the style list and the blocks have to be changed
 * together.
 */
#include "cases/ccm_cdm/cdmletter.h"

#include <QStringList>

#include <memory>

namespace casedesk::cdmrm {
namespace {

// Indents and centring are made with runs of spaces inside the text, so they depend on the font
// size of the block's style.
QString Spaces(int n, QChar space = u' ')
{
    return QString(n, space);
}

}  // namespace

AuthorizationLetterData ReadAuthorizationLetterData(TCDMCDS& cds, const QString& fireDepName)
{
    AuthorizationLetterData data;
    data.KaUSERNAME = cds.KaUSERNAME->AsString();
    data.SAMNAME = cds.SAMNAME->AsString();
    data.SAMADDR = cds.SAMADDR->AsString();
    data.CAMBUILDLIC = cds.CAMBUILDLIC->AsString();
    data.FireDepName = fireDepName;
    const QString camId = cds.CAMID->AsString();
    // Without a plan-review case no query is sent, and the applicant's four fields stay empty.
    if (camId.isEmpty())
        return data;
    // The unique_ptr deletes the dataset on return, so its values are copied out first. The cast
    // is unchecked: cds must have been created on a TCDMRMDataSnapConnection.
    std::unique_ptr<TCAMMan0CDS> applicant(TBaseCDMRMCDS::CreateByConnection<TCAMMan0CDS>(
        static_cast<TCDMRMDataSnapConnection*>(cds.Connection())));
    // The parameter has to be set before Open, which runs the query with it.
    applicant->ParamCAMID->setAsString(camId);
    applicant->Open();
    // A case without an applicant row is no error; the letter then prints the labels with nothing
    // after them.
    if (!applicant->IsEmpty()) {
        data.CNAME = applicant->CNAME->AsString();
        data.INVOICE_NO = applicant->INVOICE_NO->AsString();
        data.TEL = applicant->TEL->AsString();
        data.ADDR = applicant->ADDR->AsString();
    }
    return data;
}

const std::vector<LetterStyle>& AuthorizationLetterStyles()
{
    // The values are name, size, bold, frame. Style "3" serves two blocks, authorization and
    // signatures, so changing it alters both.
    static const std::vector<LetterStyle> styles = {
        {QStringLiteral("1"), 24, true, false},  {QStringLiteral("2"), 14, true, true},
        {QStringLiteral("3"), 14, false, false}, {QStringLiteral("4"), 14, false, true},
        {QStringLiteral("5"), 10, false, true},
    };
    return styles;
}

std::vector<LetterBlock> AuthorizationLetterBlocks(const AuthorizationLetterData& d)
{
    const QString lf = QStringLiteral("\n");
    const QString greeting = QStringLiteral("親愛的起造人(申請人)您好：") + lf +
                             QStringLiteral(
                                 "監造消防設備師為消防工程品質的重要把關者，屬消防法第7條所賦予之職責，"
                                 "請於建築物放樣勘驗後確實要求消防設備監造人進場並落實監造業務。") +
                             lf +
                             QStringLiteral(
                                 "為維護公共安全，本局未來將致力於推動消防設備監造管理制度，您的配合將是本局"
                                 "最大的改革動力。謝謝您！") +
                             lf + Spaces(40) + d.FireDepName + QStringLiteral("提醒您");
    const QString authorization = QStringLiteral("茲委託 ") + d.KaUSERNAME + u' ' +
                                  QStringLiteral("消防設備師全權代表本人（公司）辦理消防安全設備") + lf +
                                  QStringLiteral("監造一切手續相關事宜，特立此委託書。");
    // The signature line is indented with 17 full-width spaces (U+3000), each as wide as a Chinese
    // character; the heading uses 25 ordinary ones.
    const QString declaration =
        Spaces(25) + QStringLiteral("監造人聲明") + u' ' + lf + QStringLiteral("本人全權代表 ") + d.SAMNAME +
        u' ' + QStringLiteral("辦理有關消防安全設備監造相關事宜，並明瞭監造者職責為：") + lf +
        QStringLiteral(
            "依據相關消防法規、設計書圖及施工規範訂定監造計畫書，"
            "並於施工前、中、後各階段，依監造計畫之規定，"
            "對工程品質及施工進度進行全面性管理之工作，"
            "以藉此要求『施工單位及裝置人』以自主品管的方式達成法規、"
            "設計書圖及施工規範之規定，"
            "並留下具體品質查核之記錄，"
            "作為工程施工品質佐證資料及缺失改善之依據。") +
        lf + QStringLiteral("本人承諾將依上開事項確實執業，若日後因此產生糾紛概由監造人負責，與 貴局無涉。") +
        lf + lf + Spaces(17, QChar(0x3000)) + QStringLiteral("監造人________________(簽章)");
    const QString signatures =
        QStringLiteral("申請地址(地號)：") + d.SAMADDR + lf + QStringLiteral("申請類別：") + lf +
        QStringLiteral("建照號碼：") + d.CAMBUILDLIC + lf + Spaces(4) + QStringLiteral("此致") + lf +
        d.FireDepName + lf + Spaces(20) + QStringLiteral("委 託 人：") + d.CNAME + lf + lf + Spaces(20) +
        QStringLiteral("身分證字號(統一編號)：") + d.INVOICE_NO + lf + lf + Spaces(20) +
        QStringLiteral("連絡電話：") + d.TEL + lf + lf + Spaces(20) + QStringLiteral("地址：") + d.ADDR + lf +
        lf + lf + Spaces(18) + QStringLiteral("中華民國     年    月    日");
    const Qt::Alignment topLeft = Qt::AlignLeft | Qt::AlignTop;
    // From the greeting to the declaration each box starts where the one before ends: 15 + 40 =
    // 55, 55 + 20 = 75. Making one higher means moving those below it.
    return {
        {QStringLiteral("1"), QRectF(10, 0, 160, 10), Qt::AlignHCenter | Qt::AlignTop,
         QStringLiteral("監造人委託書")},
        {QStringLiteral("2"), QRectF(10, 15, 160, 40), topLeft, greeting},
        {QStringLiteral("3"), QRectF(10, 55, 160, 20), topLeft, authorization},
        {QStringLiteral("4"), QRectF(10, 75, 160, 75), topLeft, declaration},
        {QStringLiteral("3"), QRectF(10, 155, 160, 100), topLeft, signatures},
        {QStringLiteral("5"), QRectF(160, 250, 15, 10), Qt::AlignCenter, QStringLiteral("10207版")},
    };
}

QString AuthorizationLetterFileName()
{
    return QStringLiteral("監造人委託書.pdf");
}

}  // namespace casedesk::cdmrm
