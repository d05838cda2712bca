/*
 * Describes, field by field, the datasets of the inspection-report module and lists the providers
 * they are fetched from. Each DefineDataSet names its provider, except for the two details nested
 * in a case, and then defines parameters and fields, storing the pointers that other code uses.
 * The wrappers around a definition mark it as key, hidden, not sent back or narrower on screen.
 * CCMRMProviderClasses ties the provider names to the classes, so that a caller can make a dataset
 * from an entry without knowing its type. A provider name therefore stands in two places, the
 * class and the table, and both must agree.
 */
#include "cases/ccm_cdm/ccmrmcds.h"

#include "framework/data/fieldsettings.h"

namespace casedesk::ccmrm {

using fieldsettings::Formats;
using fieldsettings::Hidden;
using fieldsettings::Key;
using fieldsettings::NotSent;
using fieldsettings::Width;

namespace {

using fieldsettings::kDate;
using fieldsettings::kDateMinute;
using fieldsettings::kRequired;

}  // namespace

// The server name is set in this body because a call from the base constructor could not reach
// this class's DefineServerName. For the same reason a class derived from this one would have to
// set its own name again.
TCCMRMDataSnapConnection::TCCMRMDataSnapConnection(QObject* AOwner, rpc::BinMessage& aMessage,
                                                   rpc::HttpChannel& aChannel)
    : TBaseGenRODataSnapConnection(AOwner, aMessage, aChannel)
{
    DefineServerName();
}

void TCCMRMDataSnapConnection::DefineServerName()
{
    setServerName(QLatin1String(kCCMRMServerName));
}

// The case and its nested details ---------------------------------------------------------------

void TCCMCDS::DefineDataSet()
{
    // The provider name has to match the table entry for this class in CCMRMProviderClasses; the
    // compiler cannot notice a difference, as both are plain strings.
    ClientDataSet()->setProviderName(QStringLiteral("pCCM"));
    // Parameter and key field share the name CCMID but are separate objects: the parameter is set
    // before opening to say which case is wanted, the field holds the value of the fetched row.
    ParamCCMID = DefineStringParam(QStringLiteral("CCMID"));
    USERCCMID = DefineString(QStringLiteral("USERCCMID"), 10, QStringLiteral("自定編號"));
    CCMID = Hidden(Key(DefineString(QStringLiteral("CCMID"), 38, QString(), kRequired)));
    MID = DefineString(QStringLiteral("MID"), 13, QStringLiteral("證號"));
    // The length of 40 limits what the field can hold, while the 8 is only the width it is shown
    // with. Lowering the first would cut names, lowering the second would not.
    MNAME = Width(DefineString(QStringLiteral("MNAME"), 40, QStringLiteral("姓名(法人)")), 8);
    MBIRTHDAY = DefineTimeStamp(QStringLiteral("MBIRTHDAY"), QStringLiteral("出生日期"), kDate);
    MBORN = DefineString(QStringLiteral("MBORN"), 10, QStringLiteral("出 生 地"));
    MCADDR = DefineString(QStringLiteral("MCADDR"), 60, QStringLiteral("通 訊 處"));
    MHADDR = DefineString(QStringLiteral("MHADDR"), 60, QStringLiteral("戶 籍 地"));
    MTEL = DefineString(QStringLiteral("MTEL"), 20, QStringLiteral("電    話"));
    MEMAIL = DefineString(QStringLiteral("MEMAIL"), 30, QStringLiteral(" E-Mail "));
    MISMAIL = DefineString(QStringLiteral("MISMAIL"), 1, QStringLiteral("通知案件進度"));
    MMOBIL = DefineString(QStringLiteral("MMOBIL"), 12, QStringLiteral("行動電話"));
    SBMNAME = DefineString(QStringLiteral("SBMNAME"), 60, QStringLiteral("場所名稱"));
    SBMADDR = DefineString(QStringLiteral("SBMADDR"), 100, QStringLiteral("地    址"));
    // The format leaves out leading zeros but keeps the last digit, so 12 shows as 12 and 0 shows
    // as 0 rather than as an empty box.
    BUFLOOR = Formats(Width(DefineBcd(QStringLiteral("BUFLOOR"), 3, 0, QStringLiteral("樓 層 別地上")), 3),
                      QStringLiteral("##0"));
    BDFLOOR = Formats(Width(DefineBcd(QStringLiteral("BDFLOOR"), 3, 0, QStringLiteral("/地下")), 3),
                      QStringLiteral("##0"));
    CCMFLOOR = DefineString(QStringLiteral("CCMFLOOR"), 30, QStringLiteral("申報場所樓層別"));
    USELIC = DefineString(QStringLiteral("USELIC"), 25, QStringLiteral("使照字號"));
    // Ten digits in all with three behind the point leave seven in front, so the largest area is
    // 9999999.999.
    AREA = DefineBcd(QStringLiteral("AREA"), 10, 3, QStringLiteral("樓地板面積合計"));
    USENAME = DefineString(QStringLiteral("USENAME"), 60, QStringLiteral("使照用途"));
    USEREAL = DefineString(QStringLiteral("USEREAL"), 60, QStringLiteral("實際用途"));
    IDNO = DefineString(QStringLiteral("IDNO"), 30, QStringLiteral("營登、商登或公司登記證"));
    SKIND = DefineString(QStringLiteral("SKIND"), 10, QStringLiteral("構造"));
    IYEAR = Width(DefineBcd(QStringLiteral("IYEAR"), 4, 0, QStringLiteral("申報年度")), 4);
    ISEQ = DefineString(QStringLiteral("ISEQ"), 6, QStringLiteral("期別"));
    BDATE = DefineTimeStamp(QStringLiteral("BDATE"), QStringLiteral("檢修日期"), kDate);
    EDATE = DefineTimeStamp(QStringLiteral("EDATE"), QStringLiteral("至"), kDate);
    STATUS = DefineString(QStringLiteral("STATUS"), 6, QStringLiteral("檢修結果"));
    FMETHOD = DefineMemo(QStringLiteral("FMETHOD"), QStringLiteral("改善措施"), 60);
    FDATE = DefineTimeStamp(QStringLiteral("FDATE"), QStringLiteral("預定完成期限"), kDate);
    S103 = DefineString(QStringLiteral("S103"), 3, QStringLiteral("申報分隊"));
    KaSTATUS = Hidden(DefineString(QStringLiteral("KaSTATUS"), 6, QString()));
    KaUSERID = Hidden(DefineString(QStringLiteral("KaUSERID"), 10, QString()));
    KaCOMPID = Hidden(DefineString(QStringLiteral("KaCOMPID"), 8, QString()));
    KaRESULT = DefineMemo(QStringLiteral("KaRESULT"), QStringLiteral("受理結果"), 10);
    M1ED = Hidden(DefineString(QStringLiteral("M1ED"), 1, QString()));
    M2ED = Hidden(DefineString(QStringLiteral("M2ED"), 1, QString()));
    USERID = DefineString(QStringLiteral("USERID"), 10, QString());
    // The names marked NotSent each stand beside a number field that is sent: KaUSERNAME beside
    // KaUSERID, KaCOMPNAME beside KaCOMPID, USERNAME beside USERID. To change a person or company,
    // change the number; a name changed alone does not reach the server.
    KaUSERNAME = NotSent(DefineString(QStringLiteral("KaUSERNAME"), 8, QString()));
    KaCOMPNAME = NotSent(DefineString(QStringLiteral("KaCOMPNAME"), 40, QString()));
    USERNAME = NotSent(DefineString(QStringLiteral("USERNAME"), 8, QString()));
    KaSUBUSERID = DefineString(QStringLiteral("KaSUBUSERID"), 10, QString());
    KaSUBUSERNAME = NotSent(DefineString(QStringLiteral("KaSUBUSERNAME"), 8, QString()));
    CDATE = DefineTimeStamp(QStringLiteral("CDATE"), QStringLiteral("申報日期"), kDateMinute);
    ADATE = DefineTimeStamp(QStringLiteral("ADATE"), QStringLiteral("受理日期"), kDateMinute);
    USERMAN = DefineString(QStringLiteral("USERMAN"), 8, QStringLiteral("案件聯絡人"));
    USERTEL = DefineString(QStringLiteral("USERTEL"), 18, QStringLiteral("電話"));
    ISHISTORY = Hidden(DefineBcd(QStringLiteral("ISHISTORY"), 1, 0, QStringLiteral("已歸檔")));
    MCIDKIND = DefineString(QStringLiteral("MCIDKIND"), 8, QStringLiteral("證別"));
    MREPRESENTATIVE = DefineString(QStringLiteral("MREPRESENTATIVE"), 8, QStringLiteral("代表人"));
    MREJOBS = DefineString(QStringLiteral("MREJOBS"), 10, QStringLiteral("職稱"));
    MSEX = DefineString(QStringLiteral("MSEX"), 2, QStringLiteral("性別"));
    USERMEMO = DefineMemo(QStringLiteral("USERMEMO"), QStringLiteral("使用者說明"), 60);
    // These two only define the fields that carry the nested rows. The detail datasets are
    // separate objects, bound to the fields by CreateByDataSetField once this method has run, as
    // MakeCaseWithDetails does.
    qCCMPage = DefineDataSetField(QStringLiteral("qCCMPage"));
    qCCMATTS = DefineDataSetField(QStringLiteral("qCCMATTS"));
}

void TCCMPageCDS::DefineDataSet()
{
    // No provider and no parameter here: the rows arrive inside the case through its qCCMPage
    // field. The key is CCMPAGEGUID alone, so a case can hold several pages with the same
    // CCMCODEID.
    CCMID = Hidden(DefineString(QStringLiteral("CCMID"), 38, QString(), kRequired));
    CCMCODEID = Hidden(DefineBcd(QStringLiteral("CCMCODEID"), 2, 0, QString(), kRequired));
    CCMDATA = Hidden(DefineMemo(QStringLiteral("CCMDATA"), QString(), 10));
    CCMPAGEGUID =
        Hidden(Key(DefineString(QStringLiteral("CCMPAGEGUID"), 38, QStringLiteral("鍵值"), kRequired)));
    CCMPAGENOTE = DefineString(QStringLiteral("CCMPAGENOTE"), 30, QStringLiteral("區域-類型"));
    // Both come with the row but are left out of what goes back, so a value set here is not
    // stored.
    CCMDISP = Hidden(NotSent(DefineBcd(QStringLiteral("CCMDISP"), 3, 0, QString())));
    CCMSUBDISP = Hidden(NotSent(DefineBcd(QStringLiteral("CCMSUBDISP"), 1, 0, QString())));
}

void TCCMATTSCDS::DefineDataSet()
{
    // Nested in the case through qCCMATTS, hence without a provider of its own. The rows describe
    // attachments only; contents and signatures are fetched with TCCMFilesCDS, which keeps the
    // blobs out of the case's own packet.
    CCMATTSID =
        Hidden(Key(DefineString(QStringLiteral("CCMATTSID"), 38, QStringLiteral("檔號編號"), kRequired)));
    CCMID = Hidden(DefineString(QStringLiteral("CCMID"), 38, QStringLiteral("檢修案號")));
    CCMSEQ = Hidden(DefineBcd(QStringLiteral("CCMSEQ"), 4, 0, QStringLiteral("序號")));
    CCMATTSKIND = Hidden(DefineString(QStringLiteral("CCMATTSKIND"), 2, QStringLiteral("附件類別")));
    FILENAME = DefineString(QStringLiteral("FILENAME"), 40, QStringLiteral("檔名"));
    // Here the shown width is larger than the length: three characters are allowed, and the column
    // gets six.
    EXT = Width(DefineString(QStringLiteral("EXT"), 3, QStringLiteral("副檔名")), 6);
    XSIZE = Hidden(NotSent(DefineBcd(QStringLiteral("XSIZE"), 10, 0, QString())));
    YSIZE = Hidden(NotSent(DefineBcd(QStringLiteral("YSIZE"), 10, 0, QString())));
}

// Attachment contents and certificates -----------------------------------------------------------

void TCCMFilesCDS::DefineDataSet()
{
    // Fetched by CCMGUID, not by the case key, so opening it brings a file's content together with
    // its three signature blobs. The certificates are not in this row; TCCMCERCDS holds them.
    ClientDataSet()->setProviderName(QStringLiteral("pCCMFiles"));
    ParamCCMGUID = DefineStringParam(QStringLiteral("CCMGUID"));
    CCMGUID = Key(DefineString(QStringLiteral("CCMGUID"), 38, QString(), kRequired));
    CCMFILE = DefineBlob(QStringLiteral("CCMFILE"), QString(), 10);
    CCMM1SIG = DefineBlob(QStringLiteral("CCMM1SIG"), QString(), 10);
    CCMM2SIG = DefineBlob(QStringLiteral("CCMM2SIG"), QString(), 10);
    CCMM3SIG = DefineBlob(QStringLiteral("CCMM3SIG"), QString(), 10);
}

void T_CCMFilesCDS::DefineDataSet()
{
    // The inherited definition has to run first, since it sets the provider to pCCMFiles. In the
    // reverse order that name would win, and this class would read from the same provider as its
    // base. Fields added to the base appear here as well.
    TCCMFilesCDS::DefineDataSet();
    ClientDataSet()->setProviderName(QStringLiteral("p_CCMFiles"));
}

void TCCMCERCDS::DefineDataSet()
{
    // Keyed by the case, unlike the signatures: one row holds the three certificates for the whole
    // case, numbered M1 to M3 like the signature blobs of TCCMFilesCDS.
    ClientDataSet()->setProviderName(QStringLiteral("pCCMCER"));
    ParamCCMID = DefineStringParam(QStringLiteral("CCMID"));
    CCMID = Key(DefineString(QStringLiteral("CCMID"), 38, QString(), kRequired));
    CCMM1CER = DefineBlob(QStringLiteral("CCMM1CER"), QString(), 10);
    CCMM2CER = DefineBlob(QStringLiteral("CCMM2CER"), QString(), 10);
    CCMM3CER = DefineBlob(QStringLiteral("CCMM3CER"), QString(), 10);
}

void T_CCMCERCDS::DefineDataSet()
{
    // The same order as in T_CCMFilesCDS: the base names pCCMCER, and the next line replaces it.
    TCCMCERCDS::DefineDataSet();
    ClientDataSet()->setProviderName(QStringLiteral("p_CCMCER"));
}

// Lists and code tables ------------------------------------------------------------------------------

void TS103CDS::DefineDataSet()
{
    // A code table without parameters. No field is marked as key, so the class gives an update
    // nothing to find a row by.
    ClientDataSet()->setProviderName(QStringLiteral("pS103"));
    S103 = DefineString(QStringLiteral("S103"), 3, QStringLiteral("分隊編號"), kRequired);
    S103NAME = Width(DefineString(QStringLiteral("S103NAME"), 10, QStringLiteral("分隊名稱")), 11);
    TEL = Width(DefineString(QStringLiteral("TEL"), 8, QStringLiteral("聯絡電話")), 9);
    ADDR = DefineString(QStringLiteral("ADDR"), 40, QStringLiteral("分隊地址"));
}

void TCCMListCDS::DefineDataSet()
{
    // One row per case for the grid. Fields that TCCMCDS also has repeat its types and lengths, so
    // a changed length has to be changed in both, while captions and widths may differ.
    ClientDataSet()->setProviderName(QStringLiteral("pCCMList"));
    USERCCMID = DefineString(QStringLiteral("USERCCMID"), 10, QStringLiteral("自定編號"));
    CCMID = Hidden(Key(DefineString(QStringLiteral("CCMID"), 38, QStringLiteral("案件編號"), kRequired)));
    KaSTATUS = DefineString(QStringLiteral("KaSTATUS"), 6, QStringLiteral("案件狀態"));
    IYEAR = DefineBcd(QStringLiteral("IYEAR"), 4, 0, QStringLiteral("申報年度"));
    ISEQ = DefineString(QStringLiteral("ISEQ"), 6, QStringLiteral("期別"));
    MNAME = Width(DefineString(QStringLiteral("MNAME"), 40, QStringLiteral("管理權人")), 8);
    SBMNAME = DefineString(QStringLiteral("SBMNAME"), 60, QStringLiteral("場所名稱"));
    SBMADDR = DefineString(QStringLiteral("SBMADDR"), 100, QStringLiteral("場所地址"));
    // The case itself carries only the code S103; the name is added for the list and is not sent
    // back.
    S103NAME = NotSent(DefineString(QStringLiteral("S103NAME"), 10, QStringLiteral("申報分隊")));
    STATUS = DefineString(QStringLiteral("STATUS"), 6, QStringLiteral("檢修結果"));
    FMETHOD = DefineMemo(QStringLiteral("FMETHOD"), QStringLiteral("改善措施"), 60);
    BUFLOOR = Formats(Width(DefineBcd(QStringLiteral("BUFLOOR"), 3, 0, QStringLiteral("地上樓層")), 3),
                      QStringLiteral("##0"));
    BDFLOOR = Formats(Width(DefineBcd(QStringLiteral("BDFLOOR"), 3, 0, QStringLiteral("地下樓層")), 3),
                      QStringLiteral("##0"));
    CCMFLOOR = DefineString(QStringLiteral("CCMFLOOR"), 30, QStringLiteral("申報場所樓層別"));
    CDATE = DefineTimeStamp(QStringLiteral("CDATE"), QStringLiteral("申報日期"), kDateMinute);
    ADATE = DefineTimeStamp(QStringLiteral("ADATE"), QStringLiteral("受理日期"), kDateMinute);
    KaRESULT = DefineMemo(QStringLiteral("KaRESULT"), QStringLiteral("受理結果"), 40);
    // Number and name form a pair under one caption: the number is hidden and the name shown, so
    // the user sees a single column. The same holds for the professional, the company and the
    // officer below.
    KaSUBUSERID = Hidden(DefineString(QStringLiteral("KaSUBUSERID"), 10, QStringLiteral("助理")));
    KaSUBUSERNAME = NotSent(DefineString(QStringLiteral("KaSUBUSERNAME"), 8, QStringLiteral("助理")));
    KaUSERID = Hidden(DefineString(QStringLiteral("KaUSERID"), 10, QStringLiteral("專技人員")));
    KaUSERNAME = NotSent(DefineString(QStringLiteral("KaUSERNAME"), 8, QStringLiteral("專技人員")));
    KaCOMPID = Hidden(DefineString(QStringLiteral("KaCOMPID"), 8, QStringLiteral("檢修公司")));
    KaCOMPNAME = NotSent(DefineString(QStringLiteral("KaCOMPNAME"), 40, QStringLiteral("檢修公司")));
    USERNAME = NotSent(DefineString(QStringLiteral("USERNAME"), 8, QStringLiteral("承辦人員")));
    USERID = Hidden(DefineString(QStringLiteral("USERID"), 10, QStringLiteral("承辦人員")));
    M1ED = Hidden(DefineString(QStringLiteral("M1ED"), 1, QStringLiteral("承辦人員簽章")));
    M2ED = Hidden(DefineString(QStringLiteral("M2ED"), 1, QStringLiteral("專技人員簽章")));
}

void TCCMCodeCDS::DefineDataSet()
{
    // CCMCODEID has the same two digits as in TCCMPageCDS, so a page's code can be looked up here
    // to get its caption.
    ClientDataSet()->setProviderName(QStringLiteral("pCCMCode"));
    CCMCODEID = DefineBcd(QStringLiteral("CCMCODEID"), 2, 0, QString(), kRequired);
    CCMNAME = DefineString(QStringLiteral("CCMNAME"), 40, QStringLiteral("概要表"));
}

void TCCMAttsKindCDS::DefineDataSet()
{
    // The two-character CCMATTSKIND matches the field of that name in TCCMATTSCDS, which stores
    // the code without its caption.
    ClientDataSet()->setProviderName(QStringLiteral("pCCMAttsKind"));
    CCMATTSKIND = DefineString(QStringLiteral("CCMATTSKIND"), 2, QStringLiteral("類別"), kRequired);
    CCMATTSKINDNAME = DefineString(QStringLiteral("CCMATTSKINDNAME"), 10, QStringLiteral("附件類別"));
}

// The case's other records -----------------------------------------------------------------------------

void TCCMHistoryCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCCMHistory"));
    ParamCCMID = DefineStringParam(QStringLiteral("CCMID"));
    // Overrides the type DefineStringParam gave, so it must come after that call. The other CCMID
    // parameters in this module keep the type they were made with.
    ParamCCMID->setDataType(data::ParamType::FixedChar);
    CCMID = Hidden(Key(DefineString(QStringLiteral("CCMID"), 38, QString(), kRequired)));
    // Second half of the key: a case can be sent back more than once, and each return needs a
    // BACKDATE of its own.
    BACKDATE =
        Key(DefineTimeStamp(QStringLiteral("BACKDATE"), QStringLiteral("退件日期"), kDateMinute, kRequired));
    SENDDATE =
        DefineTimeStamp(QStringLiteral("SENDDATE"), QStringLiteral("申報日期"), kDateMinute, kRequired);
    BACKUSER = DefineString(QStringLiteral("BACKUSER"), 8, QStringLiteral("退件人員"));
    BACKMEMO = DefineMemo(QStringLiteral("BACKMEMO"), QStringLiteral("退件理由"), 40);
}

void TCCMKaCDS::DefineDataSet()
{
    // The key is the pair of case and person, so the same person can stand only once in a case,
    // while a case can have several people.
    ClientDataSet()->setProviderName(QStringLiteral("pCCMKa"));
    ParamCCMID = DefineStringParam(QStringLiteral("CCMID"));
    CCMID = Hidden(Key(DefineString(QStringLiteral("CCMID"), 38, QString(), kRequired)));
    KaUSERID =
        Hidden(Key(DefineString(QStringLiteral("KaUSERID"), 10, QStringLiteral("身分證號"), kRequired)));
    CNAME = NotSent(DefineString(QStringLiteral("CNAME"), 8, QStringLiteral("姓名")));
}

void TKaUserFindCDS::DefineDataSet()
{
    // Takes two parameters and gives neither a starting value, so the caller sets both before
    // opening. KaUSERID and CNAME have the lengths they have in TCCMKaCDS, so a person found here
    // fits a row there.
    ClientDataSet()->setProviderName(QStringLiteral("pKaUserFind"));
    ParamUSERID4 = DefineStringParam(QStringLiteral("USERID4"));
    ParamUSERNAME = DefineStringParam(QStringLiteral("USERNAME"));
    KaUSERID = Key(DefineString(QStringLiteral("KaUSERID"), 10, QString(), kRequired));
    CNAME = DefineString(QStringLiteral("CNAME"), 8, QString());
}

void TCCMODCDS::DefineDataSet()
{
    // Brings back nothing but the case key, which is neither hidden nor marked as a key field.
    ClientDataSet()->setProviderName(QStringLiteral("pCCMOD"));
    ParamCCMID = DefineStringParam(QStringLiteral("CCMID"));
    CCMID = DefineString(QStringLiteral("CCMID"), 38, QString(), kRequired);
}

// The module's providers ----------------------------------------------------------------------------

namespace {

// Makes one table row for the class T. The first function builds a dataset without owner or
// connection, for which the returned unique_ptr is responsible; the second makes one on a live
// connection. Neither captures anything, so entries can be copied freely and nothing is created
// until a function is called.
template <class T>
CCMRMProviderClass Entry(const char* provider)
{
    return {QLatin1String(provider),
            [] { return std::unique_ptr<TServerGenCDS>(data::MakeDataSet<T>(nullptr)); },
            [](TCCMRMDataSnapConnection* oCon) -> TBaseCCMRMCDS* {
                return TBaseCCMRMCDS::CreateByConnection<T>(oCon);
            }};
}

// The case with its two nested details made, so that its nested fields carry their own fields.
std::unique_ptr<TServerGenCDS> MakeCaseWithDetails()
{
    std::unique_ptr<TCCMCDS> ccm(data::MakeDataSet<TCCMCDS>(nullptr));
    // Needs the field pointer that DefineDataSet sets, so the case has to be made before its
    // details. If a detail fails with an exception, the unique_ptr frees the case.
    TBaseGenCDS::CreateByDataSetField<TCCMPageCDS>(ccm.get(), ccm->qCCMPage);
    TBaseGenCDS::CreateByDataSetField<TCCMATTSCDS>(ccm.get(), ccm->qCCMATTS);
    // The pointer changes to the base type on return, so the case is later deleted through
    // TServerGenCDS, which therefore needs a virtual destructor.
    return ccm;
}

}  // namespace

// A new dataset class with a provider needs an entry here. The nested page and attachment classes
// have none, because their rows come with the case.
const std::vector<CCMRMProviderClass>& CCMRMProviderClasses()
{
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid. The inner function lets the list be adjusted before it becomes const.
    static const std::vector<CCMRMProviderClass> classes = [] {
        std::vector<CCMRMProviderClass> list{
            Entry<TCCMCDS>("pCCM"),
            Entry<TS103CDS>("pS103"),
            Entry<TCCMListCDS>("pCCMList"),
            Entry<TCCMFilesCDS>("pCCMFiles"),
            Entry<TCCMCodeCDS>("pCCMCode"),
            Entry<TCCMCERCDS>("pCCMCER"),
            Entry<TCCMAttsKindCDS>("pCCMAttsKind"),
            Entry<T_CCMFilesCDS>("p_CCMFiles"),
            Entry<T_CCMCERCDS>("p_CCMCER"),
            Entry<TCCMHistoryCDS>("pCCMHistory"),
            Entry<TCCMKaCDS>("pCCMKa"),
            Entry<TKaUserFindCDS>("pKaUserFind"),
            Entry<TCCMODCDS>("pCCMOD"),
        };
        // Relies on pCCM being the first entry; with another one in front, that provider would
        // produce a case dataset. Only the maker without a connection is exchanged, and the one
        // that takes a connection stays as Entry made it.
        list.front().make = MakeCaseWithDetails;
        return list;
    }();
    return classes;
}

}  // namespace casedesk::ccmrm
