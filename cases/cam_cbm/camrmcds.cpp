/*
 * Declares the fields, keys and parameters of the data sets exchanged with the CAMRM server and
 * lists their providers. Each DefineDataSet stores the fields it defines in members, so other code
 * can use a member instead of looking a field up by name. The case set carries seven nested
 * details, which name no provider and are reached through its data-set fields.
 * CAMRMProviderClasses pairs each provider name with one function that makes a set without a
 * connection and another that creates it on a TCAMRMDataSnapConnection.
 */
#include "cases/cam_cbm/camrmcds.h"

#include "cases/cam_cbm/caserules.h"
#include "framework/data/fieldsettings.h"

namespace casedesk::camrm {

using data::FieldType;
using fieldsettings::Formats;
using fieldsettings::Hidden;
using fieldsettings::Key;
using fieldsettings::NotSent;
using fieldsettings::UpdateOnly;
using fieldsettings::Width;

namespace {

using fieldsettings::kDate;
using fieldsettings::kDateMinute;
using fieldsettings::kRequired;

using cases::kAreaEdited;
using cases::kAreaShown;

}  // namespace

TCAMRMDataSnapConnection::TCAMRMDataSnapConnection(QObject* AOwner, rpc::BinMessage& aMessage,
                                                   rpc::HttpChannel& aChannel)
    : TBaseGenRODataSnapConnection(AOwner, aMessage, aChannel)
{
    // Inside a constructor this call runs the DefineServerName of this class, even when a further
    // subclass overrides it. Such a subclass has to set its own name in its own constructor.
    DefineServerName();
}

void TCAMRMDataSnapConnection::DefineServerName()
{
    setServerName(QLatin1String(kCAMRMServerName));
}

// The case and its nested details ---------------------------------------------------------------

void TCAMCDS::DefineDataSet()
{
    // The string must equal the one given for this class in CAMRMProviderClasses. The two are
    // typed separately and the compiler does not compare them, so rename both together. This holds
    // for each provider name set below.
    ClientDataSet()->setProviderName(QStringLiteral("pCAM"));
    // The parameter and the key column share the name CAMID but are separate members: ParamCAMID
    // belongs to the request, CAMID to the row that comes back.
    ParamCAMID = DefineStringParam(QStringLiteral("CAMID"));
    USERCAMID = DefineString(QStringLiteral("USERCAMID"), 10, QStringLiteral("自定編號"));
    // The key is this 38-character CAMID, not the 10-character USERCAMID above it. The marking
    // helpers take a field and hand it back, which is why they can be nested and the result
    // assigned to the member.
    CAMID = Key(DefineString(QStringLiteral("CAMID"), 38, QStringLiteral("會審編號")));
    ADATE = DefineTimeStamp(QStringLiteral("ADATE"), QStringLiteral("申請日期"), kDateMinute, kRequired);
    STATUS = DefineString(QStringLiteral("STATUS"), 6, QStringLiteral("單況"), kRequired);
    CDATE = DefineTimeStamp(QStringLiteral("CDATE"), QStringLiteral("審查日期"), kDateMinute);
    USERID = DefineString(QStringLiteral("USERID"), 10, QStringLiteral("承辦人"));
    // USERNAME is the readable partner of USERID and is marked NotSent, so a change of handler has
    // to go through USERID. Three more pairs below follow the same pattern: KaUSERID, KaSUBUSERID
    // and KaCOMPID, each with its name field.
    USERNAME = NotSent(DefineString(QStringLiteral("USERNAME"), 8, QStringLiteral("承辦人")));
    KIND = DefineString(QStringLiteral("KIND"), 8, QStringLiteral("申請類別"), kRequired);
    CAMNAME = DefineString(QStringLiteral("CAMNAME"), 50, QStringLiteral("申請人(起造人)"), kRequired);
    A02 = DefineString(QStringLiteral("A02"), 6, QStringLiteral("行政區"));
    // The 255 is the length of the column and the 50 only the width it is shown with, so longer
    // addresses are still valid data.
    ADDR = Width(DefineString(QStringLiteral("ADDR"), 255, QStringLiteral("建築物地點")), 50);
    CAMGDDR = Width(DefineString(QStringLiteral("CAMGDDR"), 60, QStringLiteral("地號")), 50);
    BUILDDATE = DefineTimeStamp(QStringLiteral("BUILDDATE"), QStringLiteral("建照日期"), kDate);
    BUILDLIC = DefineString(QStringLiteral("BUILDLIC"), 35, QStringLiteral("建照號碼"));
    USETYPE = DefineString(QStringLiteral("USETYPE"), 8, QStringLiteral("建築類別"));
    USELIC = DefineString(QStringLiteral("USELIC"), 35, QStringLiteral("使照號碼"));
    USERCOMMENT = DefineMemo(QStringLiteral("USERCOMMENT"), QStringLiteral("結案說明"), 30);
    SENDID = DefineString(QStringLiteral("SENDID"), 30, QStringLiteral("文號"));
    // The first format is for display and the second for editing: 12.5 is shown as "12.50公尺" and
    // edited as "12.50". The unit stays out of the edit text so that what the user edits is a
    // plain number.
    BHEIGHT =
        Formats(Width(DefineBcd(QStringLiteral("BHEIGHT"), 6, 2, QStringLiteral("建物高度"), kRequired), 14),
                QStringLiteral("#,##0.00公尺"), QStringLiteral("#,##0.00"));
    // Floors above ground are required and floors below ground are not, so a building without a
    // basement can leave DFLOOR null. Code that adds the two has to allow for that.
    UFLOOR = DefineBcd(QStringLiteral("UFLOOR"), 3, 0, QStringLiteral("地上樓層"), kRequired);
    DFLOOR = DefineBcd(QStringLiteral("DFLOOR"), 3, 0, QStringLiteral("地下樓層"));
    // The three area fields share one pair of formats with the case list below, so an area reads
    // the same in both places. Of the three, only ALLAREA is required.
    ALLAREA = Formats(DefineBcd(QStringLiteral("ALLAREA"), 12, 3, QStringLiteral("總樓地板面積"), kRequired),
                      kAreaShown, kAreaEdited);
    CASEAREA = Formats(DefineBcd(QStringLiteral("CASEAREA"), 12, 3, QStringLiteral("申請面積")), kAreaShown,
                       kAreaEdited);
    BASEAREA = Formats(DefineBcd(QStringLiteral("BASEAREA"), 12, 3, QStringLiteral("基地面積")), kAreaShown,
                       kAreaEdited);
    S204 = DefineString(QStringLiteral("S204"), 3, QStringLiteral("用途編號"), kRequired);
    KaUSERID = DefineString(QStringLiteral("KaUSERID"), 10, QStringLiteral("專技人員"));
    KaUSERNAME = NotSent(DefineString(QStringLiteral("KaUSERNAME"), 8, QStringLiteral("專技人員")));
    KaSUBUSERID = DefineString(QStringLiteral("KaSUBUSERID"), 10, QString());
    KaSUBUSERNAME = NotSent(DefineString(QStringLiteral("KaSUBUSERNAME"), 8, QStringLiteral("助理")));
    KaCOMPID = DefineString(QStringLiteral("KaCOMPID"), 8, QString());
    KaCOMPNAME = NotSent(DefineString(QStringLiteral("KaCOMPNAME"), 40, QStringLiteral("檢修公司")));
    CAMNUM = Hidden(DefineBcd(QStringLiteral("CAMNUM"), 6, 0, QStringLiteral("收文號")));
    USERMAN = DefineString(QStringLiteral("USERMAN"), 8, QStringLiteral("案件聯絡人"));
    USERTEL = DefineString(QStringLiteral("USERTEL"), 18, QStringLiteral("電話"));
    ISHISTORY = Hidden(DefineBcd(QStringLiteral("ISHISTORY"), 1, 0, QStringLiteral("已歸檔")));
    CAMUSERMEMO = DefineMemo(QStringLiteral("CAMUSERMEMO"), QStringLiteral("使用者說明"), 30);
    // CAMPID is as long as CAMID because it holds the number of another case, the one first
    // reviewed. It is not part of the key.
    CAMPID = Hidden(DefineString(QStringLiteral("CAMPID"), 38, QStringLiteral("原審案號")));
    EXTTEL = Hidden(DefineString(QStringLiteral("EXTTEL"), 4, QString()));
    CAMDEPNUM = Hidden(UpdateOnly(DefineString(QStringLiteral("CAMDEPNUM"), 25, QStringLiteral("收文字號"))));
    // These fields hold whole row sets inside the case row. Defining them does not give the
    // details any fields of their own; that takes a detail class bound to each one, as
    // MakeCaseWithDetails does.
    qCAMMan = DefineDataSetField(QStringLiteral("qCAMMan"));
    qCAMFloor = DefineDataSetField(QStringLiteral("qCAMFloor"));
    qCAMPage = DefineDataSetField(QStringLiteral("qCAMPage"));
    qCAMAtts = DefineDataSetField(QStringLiteral("qCAMAtts"));
    qCAMProf = DefineDataSetField(QStringLiteral("qCAMProf"));
    qCAMNum = DefineDataSetField(QStringLiteral("qCAMNum"));
    qCAMKS = DefineDataSetField(QStringLiteral("qCAMKS"));
}

// Nested detail of the case, bound through qCAMMan, hence no provider name or parameter. The key
// is CAMID, KIND and CNAME together: one case may list several people under one KIND, and one
// person under several, but not the same name twice under the same KIND.
void TCAMManCDS::DefineDataSet()
{
    CAMID = Width(
        Hidden(Key(DefineString(QStringLiteral("CAMID"), 38, QStringLiteral("會審序號"), kRequired))), 8);
    KIND = Width(Key(DefineString(QStringLiteral("KIND"), 6, QStringLiteral("關係人類別"), kRequired)), 12);
    // The identity or business number is neither required nor in the key, so it cannot be relied
    // on to tell two rows apart.
    INVOICE_NO =
        DefineString(QStringLiteral("INVOICE_NO"), 10, QStringLiteral("身分證統一號碼或營利事業統一號碼"));
    CNAME = Key(DefineString(QStringLiteral("CNAME"), 64, QStringLiteral("姓名"), kRequired));
    CAMNOTIFY = DefineBcd(QStringLiteral("CAMNOTIFY"), 1, 0, QStringLiteral(" 案件通知"));
    TEL = DefineString(QStringLiteral("TEL"), 18, QStringLiteral("連絡電話"));
    EMAIL = DefineString(QStringLiteral("EMAIL"), 40, QStringLiteral("電子信箱"));
    DIPLOMA = DefineString(QStringLiteral("DIPLOMA"), 30, QStringLiteral("證書字號"));
    ADDR = DefineString(QStringLiteral("ADDR"), 60, QStringLiteral("地址"));
}

// Nested detail bound through qCAMFloor. CAMID and BLEVEL form the key, which leaves room for one
// row per storey name in a case.
void TCAMFloorCDS::DefineDataSet()
{
    CAMID = Width(
        Hidden(Key(DefineString(QStringLiteral("CAMID"), 38, QStringLiteral("會審序號"), kRequired))), 8);
    BLEVEL = Key(DefineString(QStringLiteral("BLEVEL"), 10, QStringLiteral("樓層"), kRequired));
    HEIGHT = DefineBcd(QStringLiteral("HEIGHT"), 6, 2, QStringLiteral("樓層高度"));
    AREA_ORIGINAL = DefineBcd(QStringLiteral("AREA_ORIGINAL"), 12, 3, QStringLiteral("原有面積"));
    AREA_APPLY = DefineBcd(QStringLiteral("AREA_APPLY"), 12, 3, QStringLiteral("申請面積"));
    S204 = DefineString(QStringLiteral("S204"), 3, QStringLiteral("用途編號"));
    PURPOSE = Width(DefineString(QStringLiteral("PURPOSE"), 255, QStringLiteral("用途說明")), 40);
    PURPOSE_CHANGE =
        Width(DefineString(QStringLiteral("PURPOSE_CHANGE"), 255, QStringLiteral("變更後用途")), 40);
    // The member has a leading underscore but the column is plain "PROPERTY", so a lookup by name
    // must use the latter.
    _PROPERTY = Width(DefineString(QStringLiteral("PROPERTY"), 20, QStringLiteral("樓層屬性")), 6);
    // The sequence number is kept apart from BLEVEL because storey names are text and do not sort
    // in building order: as text, "10" comes before "2".
    CAMFSEQ = Hidden(DefineBcd(QStringLiteral("CAMFSEQ"), 4, 0, QStringLiteral("序號")));
}

// Nested detail bound through qCAMPage. Each page has its own GUID as key, so CAMID is an ordinary
// required column here, and one case can hold several pages with the same CAMCODEID.
void TCAMPageCDS::DefineDataSet()
{
    CAMPAGEGUID = Hidden(Key(DefineString(QStringLiteral("CAMPAGEGUID"), 38, QString(), kRequired)));
    CAMID =
        Width(Hidden(DefineString(QStringLiteral("CAMID"), 38, QStringLiteral("會審序號"), kRequired)), 8);
    CAMCODEID = Hidden(DefineBcd(QStringLiteral("CAMCODEID"), 2, 0, QString()));
    CAMDATA = Hidden(DefineMemo(QStringLiteral("CAMDATA"), QString(), 10));
    CAMPAGENOTE = DefineString(QStringLiteral("CAMPAGENOTE"), 30, QStringLiteral("區域-類型"));
    // Both numbers have namesakes in TCAMCodeCDS, titled there as sequence and sub-sequence. They
    // are marked NotSent here, so they are not the place to change a page's order.
    CAMDISP = Hidden(NotSent(DefineBcd(QStringLiteral("CAMDISP"), 3, 0, QString())));
    CAMSUBDISP = Hidden(NotSent(DefineBcd(QStringLiteral("CAMSUBDISP"), 1, 0, QString())));
}

// Nested detail bound through qCAMAtts. It describes attachments but has no blob field for their
// contents; those belong to TCAMFilesCDS, which has its own provider and is asked for by GUID.
void TCAMAttsCDS::DefineDataSet()
{
    CAMATTSGUID = Hidden(Key(DefineString(QStringLiteral("CAMATTSGUID"), 38, QString(), kRequired)));
    CAMID = Hidden(DefineString(QStringLiteral("CAMID"), 38, QString(), kRequired));
    CAMATTSKIND = Hidden(DefineString(QStringLiteral("CAMATTSKIND"), 4, QStringLiteral("檔案類別")));
    CAMATTSNAME = DefineString(QStringLiteral("CAMATTSNAME"), 60, QStringLiteral("檔案名稱"));
    CAMSEQ = Hidden(DefineBcd(QStringLiteral("CAMSEQ"), 4, 0, QString()));
    // The upload date and the check date below are both marked UpdateOnly, unlike the dates of the
    // case itself. Keep the mark when changing either definition.
    CAMATTSDATE =
        UpdateOnly(DefineTimeStamp(QStringLiteral("CAMATTSDATE"), QStringLiteral("上傳日期"), kDateMinute));
    CAMCHK = DefineString(QStringLiteral("CAMCHK"), 6, QStringLiteral("審核"));
    CAMCHKDATE =
        UpdateOnly(DefineTimeStamp(QStringLiteral("CAMCHKDATE"), QStringLiteral("審核日期"), kDateMinute));
    CAMATTSMEMO = DefineMemo(QStringLiteral("CAMATTSMEMO"), QStringLiteral("審核說明"), 30);
    // The two sizes are hidden and marked NotSent: they come along for the program to read and are
    // not edited with the row.
    XSIZE = Hidden(NotSent(DefineBcd(QStringLiteral("XSIZE"), 10, 0, QString())));
    YSIZE = Hidden(NotSent(DefineBcd(QStringLiteral("YSIZE"), 10, 0, QString())));
}

// Nested detail bound through qCAMProf. The GUID alone is the key. CAMID is not marked required
// here, unlike in the page and attachment details.
void TCAMProfCDS::DefineDataSet()
{
    CAMPROFGUID = Hidden(Key(DefineString(QStringLiteral("CAMPROFGUID"), 38, QString(), kRequired)));
    CAMID = Hidden(DefineString(QStringLiteral("CAMID"), 38, QString()));
    CAMPROFNAME = DefineString(QStringLiteral("CAMPROFNAME"), 60, QStringLiteral("檔名"));
    // The extension is kept in a column of its own with room for three characters, so "pdf" fits
    // and "docx" does not.
    CAMPROFEXT = DefineString(QStringLiteral("CAMPROFEXT"), 3, QStringLiteral("副檔名"));
}

// Nested detail bound through qCAMNum. CAMID and CAMNUM form the key, so one case can have several
// numbers, each with its own dates and status. The case row also has a CAMNUM and a CAMDEPNUM,
// which are single values.
void TCAMNumCDS::DefineDataSet()
{
    CAMID = Hidden(Key(DefineString(QStringLiteral("CAMID"), 38, QString(), kRequired)));
    CAMNUM = Width(Key(DefineBcd(QStringLiteral("CAMNUM"), 6, 0, QStringLiteral("案件號"), kRequired)), 5);
    CAMDEPNUM = DefineString(QStringLiteral("CAMDEPNUM"), 25, QStringLiteral("收文字號"));
    ADATE = DefineTimeStamp(QStringLiteral("ADATE"), QStringLiteral("申請日期"), kDateMinute);
    BDATE = DefineTimeStamp(QStringLiteral("BDATE"), QStringLiteral("收(退)件日期"), kDateMinute);
    CDATE = DefineTimeStamp(QStringLiteral("CDATE"), QStringLiteral("辦畢日期"), kDateMinute);
    CAMSTATUS = DefineString(QStringLiteral("CAMSTATUS"), 6, QStringLiteral("狀態"));
}

// Nested detail bound through qCAMKS, linking a case to its sub-kinds. With CAMID and CAMKDID as
// the key, a sub-kind can be chosen once per case. CAMKDNAME is marked NotSent, so the choice
// itself is CAMKDID.
void TCAMKSCDS::DefineDataSet()
{
    CAMID = Hidden(Key(DefineString(QStringLiteral("CAMID"), 38, QString(), kRequired)));
    CAMKDID = Hidden(
        Key(DefineString(QStringLiteral("CAMKDID"), 2, QStringLiteral("會審申請類別編號"), kRequired)));
    CAMKDNAME = NotSent(DefineString(QStringLiteral("CAMKDNAME"), 16, QStringLiteral("子類別")));
}

// Attachment contents, certificates and history ---------------------------------------------------

void TCAMFilesCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCAMFiles"));
    // Contents are requested one GUID at a time and not by case, so the blobs of a case's other
    // attachments need not be loaded to open one.
    ParamCAMFILESGUID = DefineStringParam(QStringLiteral("CAMFILESGUID"));
    CAMFILESGUID = Key(DefineString(QStringLiteral("CAMFILESGUID"), 38, QString(), kRequired));
    CAMFILE = DefineBlob(QStringLiteral("CAMFILE"), QString(), 10);
    CAMM1SIG = DefineBlob(QStringLiteral("CAMM1SIG"), QString(), 10);
    CAMM2SIG = DefineBlob(QStringLiteral("CAMM2SIG"), QString(), 10);
    CAMM3SIG = DefineBlob(QStringLiteral("CAMM3SIG"), QString(), 10);
}

// Same fields and parameter as TCAMFilesCDS, read from a second provider. A field added to the
// base class therefore appears here too, and both providers have to supply it.
void T_CAMFilesCDS::DefineDataSet()
{
    TCAMFilesCDS::DefineDataSet();
    // This must follow the base call, which sets "pCAMFiles". In the other order the base would
    // overwrite the name and this class would read from the wrong provider.
    ClientDataSet()->setProviderName(QStringLiteral("p_CAMFiles"));
}

void TCAMCERCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCAMCER"));
    // Certificates are kept by case, not by attachment: the parameter and the key are both CAMID,
    // which gives one row of three certificate blobs for a case.
    ParamCAMID = DefineStringParam(QStringLiteral("CAMID"));
    CAMID = Key(DefineString(QStringLiteral("CAMID"), 38, QString(), kRequired));
    CAMM1CER = DefineBlob(QStringLiteral("CAMM1CER"), QString(), 10);
    CAMM2CER = DefineBlob(QStringLiteral("CAMM2CER"), QString(), 10);
    CAMM3CER = DefineBlob(QStringLiteral("CAMM3CER"), QString(), 10);
}

// Repeats TCAMCERCDS on another provider. As in T_CAMFilesCDS, the name is replaced after the base
// call because the base sets its own.
void T_CAMCERCDS::DefineDataSet()
{
    TCAMCERCDS::DefineDataSet();
    ClientDataSet()->setProviderName(QStringLiteral("p_CAMCER"));
}

void TCAMHistoryCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCAMHistory"));
    ParamCAMID = DefineStringParam(QStringLiteral("CAMID"));
    CAMID = Hidden(Key(DefineString(QStringLiteral("CAMID"), 38, QString(), kRequired)));
    // HDATE is part of the key together with CAMID, so two entries of one case need different
    // times. The format shows the time only to the minute, so entries that look alike on screen
    // can still be different rows.
    HDATE = Key(DefineTimeStamp(QStringLiteral("HDATE"), QStringLiteral("處理日期"), kDateMinute, kRequired));
    HKIND = DefineString(QStringLiteral("HKIND"), 8, QStringLiteral("類別"));
    HMEMO = DefineMemo(QStringLiteral("HMEMO"), QStringLiteral("內容"), 50);
    USERNAME = Hidden(DefineString(QStringLiteral("USERNAME"), 8, QString()));
}

// Lists and code tables ------------------------------------------------------------------------------

void TCAMListCDS::DefineDataSet()
{
    // Flat rows for browsing cases, with no nested details and no parameter defined here. Many
    // columns repeat those of TCAMCDS with the same names and lengths, so a change of length there
    // usually belongs here as well.
    ClientDataSet()->setProviderName(QStringLiteral("pCAMList"));
    USERCAMID = DefineString(QStringLiteral("USERCAMID"), 10, QStringLiteral("自定編號"));
    CAMNUM = DefineBcd(QStringLiteral("CAMNUM"), 6, 0, QStringLiteral("案件號"));
    CAMDEPNUM = DefineString(QStringLiteral("CAMDEPNUM"), 25, QStringLiteral("收文字號"));
    // The key is hidden but must stay defined: it is what identifies the selected case, for
    // instance as the value for ParamCAMID of TCAMCDS.
    CAMID = Hidden(Key(DefineString(QStringLiteral("CAMID"), 38, QStringLiteral("會審編號"))));
    ADATE = DefineTimeStamp(QStringLiteral("ADATE"), QStringLiteral("申請日期"), kDateMinute, kRequired);
    STATUS = DefineString(QStringLiteral("STATUS"), 6, QStringLiteral("單況"), kRequired);
    ISPROOFED = DefineBcd(QStringLiteral("ISPROOFED"), 1, 0, QStringLiteral("已校對"));
    USERCOMMENT = DefineMemo(QStringLiteral("USERCOMMENT"), QStringLiteral("案件說明"), 60);
    CDATE = DefineTimeStamp(QStringLiteral("CDATE"), QStringLiteral("審查日期"), kDateMinute);
    // In the list the id is hidden and the name shown, while the case itself shows both. The other
    // three id and name pairs at the end follow the same rule.
    USERID = Hidden(DefineString(QStringLiteral("USERID"), 10, QStringLiteral("承辦人")));
    USERNAME = DefineString(QStringLiteral("USERNAME"), 8, QStringLiteral("承辦人"));
    KIND = DefineString(QStringLiteral("KIND"), 8, QStringLiteral("申請類別"));
    CAMNAME = DefineString(QStringLiteral("CAMNAME"), 50, QStringLiteral("申請人(起造人)"));
    A02 = DefineString(QStringLiteral("A02"), 6, QStringLiteral("行政區"));
    ADDR = Width(DefineString(QStringLiteral("ADDR"), 255, QStringLiteral("建築物地點")), 50);
    BUILDDATE = DefineTimeStamp(QStringLiteral("BUILDDATE"), QStringLiteral("建照日期"), kDate);
    BUILDLIC = DefineString(QStringLiteral("BUILDLIC"), 35, QStringLiteral("建照號碼"));
    USETYPE = DefineString(QStringLiteral("USETYPE"), 8, QStringLiteral("建築類別"));
    USELIC = DefineString(QStringLiteral("USELIC"), 35, QStringLiteral("使照號碼"));
    SENDID = DefineString(QStringLiteral("SENDID"), 30, QStringLiteral("文號"));
    CASEAREA = Formats(DefineBcd(QStringLiteral("CASEAREA"), 12, 3, QStringLiteral("申請面積")), kAreaShown,
                       kAreaEdited);
    KaUSERID = Hidden(DefineString(QStringLiteral("KaUSERID"), 10, QStringLiteral("專技人員")));
    KaUSERNAME = NotSent(DefineString(QStringLiteral("KaUSERNAME"), 8, QStringLiteral("專技人員")));
    KaSUBUSERID = Hidden(DefineString(QStringLiteral("KaSUBUSERID"), 10, QStringLiteral("助理")));
    KaSUBUSERNAME = NotSent(DefineString(QStringLiteral("KaSUBUSERNAME"), 8, QStringLiteral("助理")));
    KaCOMPID = Hidden(DefineString(QStringLiteral("KaCOMPID"), 8, QStringLiteral("檢修公司")));
    KaCOMPNAME = NotSent(DefineString(QStringLiteral("KaCOMPNAME"), 40, QStringLiteral("檢修公司")));
}

// Table of the summary forms. No column is marked as key, though CAMCODEID is required; it has the
// same name and size as the CAMCODEID of a page.
void TCAMCodeCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCAMCode"));
    CAMCODEID = DefineBcd(QStringLiteral("CAMCODEID"), 2, 0, QString(), kRequired);
    CAMNAME = Width(DefineString(QStringLiteral("CAMNAME"), 30, QStringLiteral("概要表")), 50);
    CAMDISP = DefineBcd(QStringLiteral("CAMDISP"), 3, 0, QStringLiteral("序號"));
    CAMSUBDISP = DefineBcd(QStringLiteral("CAMSUBDISP"), 1, 0, QStringLiteral("子序號"));
    // Two decimals are forced in both formats, so version 1.5 reads "1.50" whether shown or
    // edited.
    CAMVER = Formats(DefineBcd(QStringLiteral("CAMVER"), 3, 2, QStringLiteral("版本")),
                     QStringLiteral("0.00"), QStringLiteral("0.00"));
    CAMDATE = DefineTimeStamp(QStringLiteral("CAMDATE"), QStringLiteral("更新日期"), kDate);
    CAMMEMO = DefineMemo(QStringLiteral("CAMMEMO"), QStringLiteral("備註"), 10);
}

// Code table for attachment kinds. Its four-character CAMATTSKIND has the same size as the column
// in TCAMAttsCDS, and the two have to stay equal or a code would no longer fit.
void TCAMAttsKindCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCAMAttsKind"));
    CAMATTSKIND = DefineString(QStringLiteral("CAMATTSKIND"), 4, QStringLiteral("類別"), kRequired);
    CAMATTSKINDNAME = DefineString(QStringLiteral("CAMATTSKINDNAME"), 14, QStringLiteral("附件類別"));
}

// Code table of uses. The three-character S204 is also the size of the S204 columns in the case
// and in its floors, which store the code without the name or description.
void TS204CDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pS204"));
    S204 = DefineString(QStringLiteral("S204"), 3, QStringLiteral("編號"), kRequired);
    S204NAME = DefineString(QStringLiteral("S204NAME"), 22, QStringLiteral("用途"));
    S204DESC = DefineMemo(QStringLiteral("S204DESC"), QStringLiteral("說明"), 50);
}

// Returns names only, for the case given in the parameter. There is no id or key column, so a row
// cannot be traced to a user from this set.
void TCAMSubUserCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCAMSubUser"));
    ParamCAMID = DefineStringParam(QStringLiteral("CAMID"));
    USERNAME = DefineString(QStringLiteral("USERNAME"), 8, QString());
}

// The same single column as TCAMSubUserCDS, but the parameter is a user id instead of a case.
void TCAMUserLinkCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCAMUserLink"));
    ParamUSERID = DefineStringParam(QStringLiteral("USERID"));
    USERNAME = DefineString(QStringLiteral("USERNAME"), 8, QString());
}

// A shorter case list without status or handler. CAMID is hidden yet needed, since the row shown
// to the user has no other key. CDATE carries the title for closing here, while TCAMCDS titles the
// same name as the review date.
void TCAMOriListCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCAMOriList"));
    CAMNUM = Hidden(DefineBcd(QStringLiteral("CAMNUM"), 6, 0, QStringLiteral("案件號")));
    CAMID = Hidden(Key(DefineString(QStringLiteral("CAMID"), 38, QStringLiteral("會審編號"))));
    CDATE = DefineTimeStamp(QStringLiteral("CDATE"), QStringLiteral("結案"), kDateMinute);
    KIND = DefineString(QStringLiteral("KIND"), 8, QStringLiteral("申請類別"));
    CAMNAME = DefineString(QStringLiteral("CAMNAME"), 50, QStringLiteral("申請人(起造人)"));
    ADDR = Width(DefineString(QStringLiteral("ADDR"), 255, QStringLiteral("建築物地點")), 50);
    BUILDDATE = DefineTimeStamp(QStringLiteral("BUILDDATE"), QStringLiteral("建照日期"), kDate);
    BUILDLIC = DefineString(QStringLiteral("BUILDLIC"), 35, QStringLiteral("建照號碼"));
    USETYPE = DefineString(QStringLiteral("USETYPE"), 8, QStringLiteral("建築類別"));
    USELIC = DefineString(QStringLiteral("USELIC"), 35, QStringLiteral("使照號碼"));
}

// Code table behind TCAMKSCDS, with the same two-character code and sixteen-character name. Here
// the name is an ordinary column; in the detail it is marked NotSent.
void TCAMKDCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCAMKD"));
    CAMKDID = Key(DefineString(QStringLiteral("CAMKDID"), 2, QStringLiteral("會審申請類別編號"), kRequired));
    CAMKDNAME = DefineString(QStringLiteral("CAMKDNAME"), 16, QStringLiteral("會審申請別名稱"));
}

// Review remarks and change requests -----------------------------------------------------------------

void TCAMAttfFilesCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCAMAttfFiles"));
    // One file per request, chosen by GUID. TCAMAttfCDS lists the files of a case without their
    // contents, and its CAMATTFGUID is the value to put in this parameter.
    ParamCAMATTFGUID = DefineStringParam(QStringLiteral("CAMATTFGUID"));
    CAMATTFGUID = Key(DefineString(QStringLiteral("CAMATTFGUID"), 38, QString(), kRequired));
    CAMATTFFILE = DefineBlob(QStringLiteral("CAMATTFFILE"), QString(), 10);
}

// Lists file names for a whole case, so the parameter is CAMID although the rows have no CAMID
// column.
void TCAMAttfCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCAMAttf"));
    ParamCAMID = DefineStringParam(QStringLiteral("CAMID"));
    CAMATTFGUID =
        Hidden(Key(DefineString(QStringLiteral("CAMATTFGUID"), 38, QStringLiteral("鍵值"), kRequired)));
    // Points to the parent row, whose key in TCAMAttsCDS is the column of the same name. Several
    // rows may share one parent, so this is not a key.
    CAMATTSGUID = Hidden(DefineString(QStringLiteral("CAMATTSGUID"), 38, QStringLiteral("父鍵值")));
    CAMATTFDATE =
        Hidden(DefineTimeStamp(QStringLiteral("CAMATTFDATE"), QStringLiteral("上傳時間"), kDateMinute));
    CAMATTFNAME = DefineString(QStringLiteral("CAMATTFNAME"), 60, QStringLiteral("檔名"));
}

// Remarks made on attachments, fetched for a whole case at once. CAMATTSGUID again names the
// parent attachment, so a view of one attachment has to pick out its rows by that value.
void TCAMAttzCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCAMAttz"));
    ParamCAMID = DefineStringParam(QStringLiteral("CAMID"));
    CAMATTZGUID =
        Hidden(Key(DefineString(QStringLiteral("CAMATTZGUID"), 38, QStringLiteral("鍵值"), kRequired)));
    CAMATTSGUID = Hidden(DefineString(QStringLiteral("CAMATTSGUID"), 38, QStringLiteral("父鍵值")));
    CAMATTZKIND = DefineString(QStringLiteral("CAMATTZKIND"), 4, QStringLiteral("類別"));
    CAMATTZDATE = DefineTimeStamp(QStringLiteral("CAMATTZDATE"), QStringLiteral("上傳時間"), kDateMinute);
    CAMATTZMEMO = DefineMemo(QStringLiteral("CAMATTZMEMO"), QStringLiteral("說明"), 60);
    // The three names go from general to specific: category, item or fault, then fault. All are
    // marked NotSent, so a remark is stored through CAMATTZKIND and CAMATTZMEMO and not through
    // these texts.
    CAMERR1NAME = NotSent(DefineString(QStringLiteral("CAMERR1NAME"), 30, QStringLiteral("類別")));
    CAMERR2NAME = NotSent(DefineString(QStringLiteral("CAMERR2NAME"), 50, QStringLiteral("項目或缺失")));
    CAMERR3NAME = NotSent(DefineString(QStringLiteral("CAMERR3NAME"), 60, QStringLiteral("缺失")));
}

// Change requests for attachments. Unlike the two sets above, the parent is the case: the column
// titled as parent key is CAMID, and there is no CAMATTSGUID.
void TCAMAttCCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCAMAttC"));
    ParamCAMID = DefineStringParam(QStringLiteral("CAMID"));
    CAMATTCGUID =
        Hidden(Key(DefineString(QStringLiteral("CAMATTCGUID"), 38, QStringLiteral("鍵值"), kRequired)));
    CAMATTCKIND = DefineString(QStringLiteral("CAMATTCKIND"), 4, QStringLiteral("申請類別"));
    // Name and kind of the attachment are columns of the request itself, so a request can be read
    // without finding a matching row in TCAMAttsCDS.
    CAMATTSNAME = DefineString(QStringLiteral("CAMATTSNAME"), 60, QStringLiteral("檔名"));
    CAMATTSKIND = DefineString(QStringLiteral("CAMATTSKIND"), 4, QStringLiteral("附件類別"));
    CAMATTCMEMO = DefineMemo(QStringLiteral("CAMATTCMEMO"), QStringLiteral("說明"), 40);
    CAMATTCSTATUS = DefineString(QStringLiteral("CAMATTCSTATUS"), 6, QStringLiteral("處理"));
    CAMID = Hidden(DefineString(QStringLiteral("CAMID"), 38, QStringLiteral("父鍵值")));
}

// Contents of one change request, split from TCAMAttCCDS in the same way as TCAMAttfFilesCDS is
// from TCAMAttfCDS. The CAMATTCGUID of the request is the link between them.
void TCAMAttcFilesCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCAMAttcFiles"));
    ParamCAMATTCGUID = DefineStringParam(QStringLiteral("CAMATTCGUID"));
    CAMATTCGUID = Key(DefineString(QStringLiteral("CAMATTCGUID"), 38, QString(), kRequired));
    CAMATTCFILE = DefineBlob(QStringLiteral("CAMATTCFILE"), QString(), 10);
}

// Self-check report, review record, equipment and fire-protection plan ------------------------------

void TCAMManXCDS::DefineDataSet()
{
    // CAMID is the only key, so a case has at most one such report. CNAME is marked NotSent and
    // goes with KaUSERID, which is the value that counts.
    ClientDataSet()->setProviderName(QStringLiteral("pCAMManX"));
    ParamCAMID = DefineStringParam(QStringLiteral("CAMID"));
    CAMID = Key(DefineString(QStringLiteral("CAMID"), 38, QString(), kRequired));
    KaUSERID = DefineString(QStringLiteral("KaUSERID"), 10, QString());
    CNAME = NotSent(DefineString(QStringLiteral("CNAME"), 8, QString()));
    CAMMANMEMO = DefineMemo(QStringLiteral("CAMMANMEMO"), QString(), 10);
}

void TCAMManYCDS::DefineDataSet()
{
    // The capital P is part of this name and is spelled the same way in CAMRMProviderClasses.
    // Change neither one alone.
    ClientDataSet()->setProviderName(QStringLiteral("PCAMManY"));
    ParamCAMID = DefineStringParam(QStringLiteral("CAMID"));
    CAMID = Hidden(Key(DefineString(QStringLiteral("CAMID"), 38, QString(), kRequired)));
    // CAMYDATE completes the key, which allows many remarks per case as long as their times
    // differ. It is defined through DefineField, with no display format, because the column is
    // hidden and serves only to identify the row.
    CAMYDATE = Width(
        Hidden(Key(DefineField(QStringLiteral("CAMYDATE"), FieldType::TimeStamp, QString(), kRequired))), 34);
    MEMO = DefineMemo(QStringLiteral("MEMO"), QStringLiteral("意見說明"), 30);
    GRAPH = DefineString(QStringLiteral("GRAPH"), 10, QStringLiteral("圖號"));
    ANS = DefineMemo(QStringLiteral("ANS"), QStringLiteral("回覆"), 30);
}

// File, certificates and signatures of a report, one row per case. They are apart from
// TCAMManXCDS, so the report's memo can be read without these blobs.
void TCAMManFilesCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCAMManFiles"));
    ParamCAMID = DefineStringParam(QStringLiteral("CAMID"));
    CAMID = Key(DefineString(QStringLiteral("CAMID"), 38, QString(), kRequired));
    CAMMANFILE = DefineBlob(QStringLiteral("CAMMANFILE"), QString(), 10);
    S1CER = DefineBlob(QStringLiteral("S1CER"), QString(), 10);
    S2CER = DefineBlob(QStringLiteral("S2CER"), QString(), 10);
    S1 = DefineBcd(QStringLiteral("S1"), 1, 0, QString());
    S2 = DefineBcd(QStringLiteral("S2"), 1, 0, QString());
    S1SIG = DefineBlob(QStringLiteral("S1SIG"), QString(), 10);
    S2SIG = DefineBlob(QStringLiteral("S2SIG"), QString(), 10);
}

// Looks up by KaUSERID what TCAMManFilesCDS looks up by case, so it can return rows of many cases.
// It repeats the seven columns from CAMMANFILE to S2SIG, all hidden, which leaves CAMNAME as the
// one visible column. A column changed in one of the two classes should be changed in the other.
void TLstCAMManXCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pLstCAMManX"));
    ParamKaUSERID = DefineStringParam(QStringLiteral("KaUSERID"));
    CAMNAME = NotSent(DefineString(QStringLiteral("CAMNAME"), 50, QStringLiteral("申請人(起造人)")));
    CAMID = Hidden(Key(DefineString(QStringLiteral("CAMID"), 38, QString(), kRequired)));
    CAMMANFILE = Hidden(DefineBlob(QStringLiteral("CAMMANFILE"), QString(), 10));
    S1CER = Hidden(DefineBlob(QStringLiteral("S1CER"), QString(), 10));
    S2CER = Hidden(DefineBlob(QStringLiteral("S2CER"), QString(), 10));
    S1 = Hidden(DefineBcd(QStringLiteral("S1"), 1, 0, QString()));
    S2 = Hidden(DefineBcd(QStringLiteral("S2"), 1, 0, QString()));
    S1SIG = Hidden(DefineBlob(QStringLiteral("S1SIG"), QString(), 10));
    S2SIG = Hidden(DefineBlob(QStringLiteral("S2SIG"), QString(), 10));
}

// Equipment of a case, keyed by CAMID and SYA01, so each equipment code occurs once per case. The
// visible SYA01NAME is marked NotSent; the code is what is stored.
void TCAMEQPCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCAMEQP"));
    ParamCAMID = DefineStringParam(QStringLiteral("CAMID"));
    CAMID = Hidden(Key(DefineString(QStringLiteral("CAMID"), 38, QString(), kRequired)));
    SYA01 = Hidden(Key(DefineString(QStringLiteral("SYA01"), 2, QString(), kRequired)));
    SYA01NAME = NotSent(DefineString(QStringLiteral("SYA01NAME"), 30, QStringLiteral("設備名稱")));
    // The exemption flag and its reason are separate columns and neither is required, so nothing
    // here stops a row from having one without the other.
    FREESETTING = DefineBcd(QStringLiteral("FREESETTING"), 1, 0, QStringLiteral("免設"));
    FREEMEMO = DefineMemo(QStringLiteral("FREEMEMO"), QStringLiteral("免設理由"), 10);
}

// A single one-character value for a case, with CAMID as parameter and as key.
void TCAMFiCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCAMFi"));
    ParamCAMID = DefineStringParam(QStringLiteral("CAMID"));
    CAMID = Key(DefineString(QStringLiteral("CAMID"), 38, QString(), kRequired));
    CAMFI = DefineString(QStringLiteral("CAMFI"), 1, QString());
}

// The module's providers ----------------------------------------------------------------------------

namespace {

// Builds one list entry for T. QLatin1String points at the characters without owning them, so the
// argument should be a string literal, which lasts as long as the program. T cannot be deduced
// from the argument and has to be written out at each call.
template <class T>
CAMRMProviderClass Entry(const char* provider)
{
    // The set is made with a null parent so that the unique_ptr is its one owner; a parent would
    // delete it a second time. Neither lambda captures anything, so an entry holds no state of its
    // own.
    return {QLatin1String(provider),
            [] { return std::unique_ptr<TServerGenCDS>(data::MakeDataSet<T>(nullptr)); },
            [](TCAMRMDataSnapConnection* oCon) -> TBaseCAMRMCDS* {
                return TBaseCAMRMCDS::CreateByConnection<T>(oCon);
            }};
}

// The case with every nested detail made, so that its nested fields carry their own fields.
std::unique_ptr<TServerGenCDS> MakeCaseWithDetails()
{
    // The case must be built first: the qCAM members read below are filled in by DefineDataSet,
    // and each detail needs its field to exist.
    std::unique_ptr<TCAMCDS> cam(data::MakeDataSet<TCAMCDS>(nullptr));
    // Each line pairs a detail class with its field. The fields all come from the same
    // DefineDataSetField, so the compiler would not notice two of them swapped, and the details
    // would then carry each other's columns.
    TBaseGenCDS::CreateByDataSetField<TCAMManCDS>(cam.get(), cam->qCAMMan);
    TBaseGenCDS::CreateByDataSetField<TCAMFloorCDS>(cam.get(), cam->qCAMFloor);
    TBaseGenCDS::CreateByDataSetField<TCAMPageCDS>(cam.get(), cam->qCAMPage);
    TBaseGenCDS::CreateByDataSetField<TCAMAttsCDS>(cam.get(), cam->qCAMAtts);
    TBaseGenCDS::CreateByDataSetField<TCAMProfCDS>(cam.get(), cam->qCAMProf);
    TBaseGenCDS::CreateByDataSetField<TCAMNumCDS>(cam.get(), cam->qCAMNum);
    TBaseGenCDS::CreateByDataSetField<TCAMKSCDS>(cam.get(), cam->qCAMKS);
    // Returning the local moves it into the wider pointer type, so ownership passes to the caller
    // without a copy.
    return cam;
}

}  // namespace

// The seven nested classes are left out because they have no provider. A new class with a provider
// needs an entry here, under the name its DefineDataSet sets.
const std::vector<CAMRMProviderClass>& CAMRMProviderClasses()
{
    // Built on the first call and kept for the rest of the run. The language makes this
    // initialization run once even if threads call together, and the returned reference stays
    // valid.
    static const std::vector<CAMRMProviderClass> classes = [] {
        std::vector<CAMRMProviderClass> list{
            Entry<TCAMCDS>("pCAM"),
            Entry<TCAMCodeCDS>("pCAMCode"),
            Entry<TCAMFilesCDS>("pCAMFiles"),
            Entry<TCAMListCDS>("pCAMList"),
            Entry<TCAMCERCDS>("pCAMCER"),
            Entry<TCAMHistoryCDS>("pCAMHistory"),
            Entry<TCAMAttsKindCDS>("pCAMAttsKind"),
            Entry<TS204CDS>("pS204"),
            Entry<TCAMSubUserCDS>("pCAMSubUser"),
            Entry<TCAMUserLinkCDS>("pCAMUserLink"),
            Entry<T_CAMFilesCDS>("p_CAMFiles"),
            Entry<T_CAMCERCDS>("p_CAMCER"),
            Entry<TCAMOriListCDS>("pCAMOriList"),
            Entry<TCAMAttfFilesCDS>("pCAMAttfFiles"),
            Entry<TCAMAttfCDS>("pCAMAttf"),
            Entry<TCAMAttzCDS>("pCAMAttz"),
            Entry<TCAMAttCCDS>("pCAMAttC"),
            Entry<TCAMAttcFilesCDS>("pCAMAttcFiles"),
            Entry<TCAMManXCDS>("pCAMManX"),
            Entry<TCAMManYCDS>("PCAMManY"),
            Entry<TCAMManFilesCDS>("pCAMManFiles"),
            Entry<TLstCAMManXCDS>("pLstCAMManX"),
            Entry<TCAMKDCDS>("pCAMKD"),
            Entry<TCAMEQPCDS>("pCAMEQP"),
            Entry<TCAMFiCDS>("pCAMFi"),
        };
        // Relies on the TCAMCDS entry being first; reordering the list would give another provider
        // the case's maker. Only make is replaced, so the function that creates the set on a
        // connection is still the one from Entry and does not build the details here.
        list.front().make = MakeCaseWithDetails;
        return list;
    }();
    return classes;
}

}  // namespace casedesk::camrm
