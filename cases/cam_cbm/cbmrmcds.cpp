/*
 * Declares the fields, parameters and server provider of the datasets a site-inspection case is
 * read and saved through, and lists them by provider name. A DefineDataSet call creates the fields
 * and keeps pointers to them in the members that callers use; helpers such as Key, Hidden and
 * NotSent take a field, mark it and hand it back, so they nest. The case carries eight detail
 * datasets inside itself, which name no provider, while file contents, lists and code tables are
 * separate datasets with providers of their own. CBMRMProviderClasses ties those provider names to
 * factories.
 */
#include "cases/cam_cbm/cbmrmcds.h"

#include "cases/cam_cbm/caserules.h"
#include "framework/data/fieldsettings.h"

namespace casedesk::cbmrm {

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

TCBMRMDataSnapConnection::TCBMRMDataSnapConnection(QObject* AOwner, rpc::BinMessage& aMessage,
                                                   rpc::HttpChannel& aChannel)
    : TBaseGenRODataSnapConnection(AOwner, aMessage, aChannel)
{
    // Runs in the constructor's body, after the base is built, so it is this class's
    // DefineServerName that is called even while a subclass is being constructed.
    DefineServerName();
}

// Points the connection at the server module whose providers the datasets below name.
void TCBMRMDataSnapConnection::DefineServerName()
{
    setServerName(QLatin1String(kCBMRMServerName));
}

// The case and its nested details ---------------------------------------------------------------

void TCBMCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCBM"));
    // The parameter selects the case to load. It is separate from the CBMID field defined below,
    // although both have the same name.
    ParamCBMID = DefineStringParam(QStringLiteral("CBMID"));
    USERCBMID = DefineString(QStringLiteral("USERCBMID"), 10, QStringLiteral("自定編號"));
    // CBMID is the key that the nested details repeat to point back at their case. USERCBMID above
    // is a separate 10-character number and no key.
    CBMID = Key(DefineString(QStringLiteral("CBMID"), 38, QStringLiteral("會審編號")));
    ADATE = DefineTimeStamp(QStringLiteral("ADATE"), QStringLiteral("申請日期"), kDateMinute);
    STATUS = DefineString(QStringLiteral("STATUS"), 6, QStringLiteral("單況"));
    CDATE = DefineTimeStamp(QStringLiteral("CDATE"), QStringLiteral("審查日期"), kDateMinute);
    USERID = DefineString(QStringLiteral("USERID"), 10, QStringLiteral("承辦人"));
    // A name beside an id is marked NotSent: the id is what the case stores, and the name comes
    // along for display. KaUSERNAME, KaSUBUSERNAME and KaCOMPNAME below follow the same rule.
    USERNAME = NotSent(DefineString(QStringLiteral("USERNAME"), 8, QStringLiteral("承辦人")));
    KIND = DefineString(QStringLiteral("KIND"), 8, QStringLiteral("申請類別"));
    CBMNAME = DefineString(QStringLiteral("CBMNAME"), 50, QStringLiteral("申請人(起造人)"));
    A02 = DefineString(QStringLiteral("A02"), 6, QStringLiteral("行政區"));
    // The field holds up to 255 characters; Width sets 50 for display, so that the long size does
    // not set the width of a grid column.
    ADDR = Width(DefineString(QStringLiteral("ADDR"), 255, QStringLiteral("建築物地點")), 50);
    CBMGDDR = DefineString(QStringLiteral("CBMGDDR"), 60, QStringLiteral("地號"));
    BUILDDATE = DefineTimeStamp(QStringLiteral("BUILDDATE"), QStringLiteral("建照日期"), kDate);
    BUILDLIC = DefineString(QStringLiteral("BUILDLIC"), 35, QStringLiteral("建照號碼"));
    USETYPE = DefineString(QStringLiteral("USETYPE"), 8, QStringLiteral("建築類別"));
    USELIC = DefineString(QStringLiteral("USELIC"), 35, QStringLiteral("使照號碼"));
    USERCOMMENT = DefineMemo(QStringLiteral("USERCOMMENT"), QStringLiteral("結案說明"), 30);
    SENDID = DefineString(QStringLiteral("SENDID"), 30, QStringLiteral("文號"));
    // Shown with its unit and edited without it: 1234.5 reads 1,234.50公尺 on display and 1,234.50
    // in the editor. The unit has to stay out of the second format, or the edited text would no
    // longer be a number.
    BHEIGHT = Formats(Width(DefineBcd(QStringLiteral("BHEIGHT"), 6, 2, QStringLiteral("建物高度")), 14),
                      QStringLiteral("#,##0.00公尺"), QStringLiteral("#,##0.00"));
    // UFLOOR and S204 are the two fields of the case marked kRequired, so a new case has to fill
    // both. CopyOriginalCase supplies S204 even when its source has none.
    UFLOOR = DefineBcd(QStringLiteral("UFLOOR"), 3, 0, QStringLiteral("地上樓層"), kRequired);
    DFLOOR = DefineBcd(QStringLiteral("DFLOOR"), 3, 0, QStringLiteral("地下樓層"));
    // The three areas of the case share precision 12, scale 3 and one pair of formats, so they
    // read alike wherever they are shown.
    ALLAREA = Formats(DefineBcd(QStringLiteral("ALLAREA"), 12, 3, QStringLiteral("總樓地板面積")), kAreaShown,
                      kAreaEdited);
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
    // Hidden keeps the number out of view on screen, yet CountRegister prints it as the first
    // column, headed by this label.
    CBMNUM = Hidden(DefineBcd(QStringLiteral("CBMNUM"), 6, 0, QStringLiteral("收文號")));
    USERMAN = DefineString(QStringLiteral("USERMAN"), 8, QStringLiteral("案件聯絡人"));
    USERTEL = DefineString(QStringLiteral("USERTEL"), 18, QStringLiteral("電話"));
    ISPROOFED = DefineBcd(QStringLiteral("ISPROOFED"), 1, 0, QStringLiteral("已校對"));
    ISHISTORY = Hidden(DefineBcd(QStringLiteral("ISHISTORY"), 1, 0, QStringLiteral("已歸檔")));
    CBMUSERMEMO = DefineMemo(QStringLiteral("CBMUSERMEMO"), QStringLiteral("使用者說明"), 30);
    // Holds the key of the plan-review case that the inspection follows, written by
    // CopyOriginalCase. It has no label because it is not meant for display.
    CAMID = Hidden(DefineString(QStringLiteral("CAMID"), 38, QString()));
    CBMDEPNUM = Hidden(UpdateOnly(DefineString(QStringLiteral("CBMDEPNUM"), 25, QStringLiteral("收文字號"))));
    // These fields hold the case's details as datasets inside the case. The classes that follow
    // describe their rows, and MakeCaseWithDetails attaches one class to each field, so a new
    // detail needs a field here, a class and a line there.
    qCBMMan = DefineDataSetField(QStringLiteral("qCBMMan"));
    qCBMFloor = DefineDataSetField(QStringLiteral("qCBMFloor"));
    qCBMPage = DefineDataSetField(QStringLiteral("qCBMPage"));
    qCBMAtts = DefineDataSetField(QStringLiteral("qCBMAtts"));
    qCBMProf = DefineDataSetField(QStringLiteral("qCBMProf"));
    qCBMNum = DefineDataSetField(QStringLiteral("qCBMNum"));
    qCBMCK = DefineDataSetField(QStringLiteral("qCBMCK"));
    qCBMKS = DefineDataSetField(QStringLiteral("qCBMKS"));
}

// One person connected with the case. The key is case, KIND and CNAME together, so the same name
// may appear under two kinds, but twice under one kind would be a duplicate key. No provider is
// named, because the rows travel inside the case's qCBMMan field.
void TCBMManCDS::DefineDataSet()
{
    CBMID = Hidden(Key(DefineString(QStringLiteral("CBMID"), 38, QStringLiteral("會審序號"), kRequired)));
    KIND = Width(Key(DefineString(QStringLiteral("KIND"), 6, QStringLiteral("關係人類別"), kRequired)), 10);
    CNAME = Key(DefineString(QStringLiteral("CNAME"), 64, QStringLiteral("姓名"), kRequired));
    CBMNOTIFY = DefineBcd(QStringLiteral("CBMNOTIFY"), 1, 0, QStringLiteral("案件通知"));
    TEL = DefineString(QStringLiteral("TEL"), 18, QStringLiteral("連絡電話"));
    EMAIL = DefineString(QStringLiteral("EMAIL"), 40, QStringLiteral("電子信箱"));
    DIPLOMA = DefineString(QStringLiteral("DIPLOMA"), 30, QStringLiteral("證書字號"));
    INVOICE_NO =
        DefineString(QStringLiteral("INVOICE_NO"), 10, QStringLiteral("身分證統一號碼或營利事業統一號碼"));
    ADDR = DefineString(QStringLiteral("ADDR"), 60, QStringLiteral("地址"));
}

// One floor of the case, keyed by case and BLEVEL, so a floor name can occur once per case. BLEVEL
// is text, and sorting by it would put 10F before 2F; CBMFSEQ holds a sequence number.
void TCBMFloorCDS::DefineDataSet()
{
    CBMID = Hidden(Key(DefineString(QStringLiteral("CBMID"), 38, QStringLiteral("會審序號"), kRequired)));
    BLEVEL = Key(DefineString(QStringLiteral("BLEVEL"), 10, QStringLiteral("樓層"), kRequired));
    HEIGHT = DefineBcd(QStringLiteral("HEIGHT"), 6, 2, QStringLiteral("樓層高度"));
    // The four floor areas have the case's precision and scale but are given no display formats.
    // They are separate fields, and nothing in this definition derives AREA_TOTAL from the others.
    AREA_ORIGINAL = DefineBcd(QStringLiteral("AREA_ORIGINAL"), 12, 3, QStringLiteral("原有面積"));
    AREA_APPLY = DefineBcd(QStringLiteral("AREA_APPLY"), 12, 3, QStringLiteral("申請面積"));
    AREA_CHANGE = DefineBcd(QStringLiteral("AREA_CHANGE"), 12, 3, QStringLiteral("變更後面積"));
    AREA_TOTAL = DefineBcd(QStringLiteral("AREA_TOTAL"), 12, 3, QStringLiteral("每層合計面積"));
    S204 = DefineString(QStringLiteral("S204"), 3, QStringLiteral("用途編號"));
    PURPOSE = Width(DefineString(QStringLiteral("PURPOSE"), 255, QStringLiteral("樓層用途")), 40);
    PURPOSE_CHANGE =
        Width(DefineString(QStringLiteral("PURPOSE_CHANGE"), 255, QStringLiteral("變更後用途")), 40);
    // The member is called _PROPERTY while the field's own name is PROPERTY, so a lookup by name
    // needs the form without the underscore.
    _PROPERTY = Width(DefineString(QStringLiteral("PROPERTY"), 20, QStringLiteral("樓層屬性")), 6);
    CBMFSEQ = Hidden(DefineBcd(QStringLiteral("CBMFSEQ"), 4, 0, QStringLiteral("序號")));
}

// One page of the case, with its content in CBMDATA. The key is the page's own id, so CBMID is an
// ordinary but required link, and several pages may share one CBMCODEID.
void TCBMPageCDS::DefineDataSet()
{
    // 38 characters is the length of a GUID written as text with its braces, 36 + 2. The other
    // GUID keys in these datasets have the same size.
    CBMPAGEGUID = Hidden(Key(DefineString(QStringLiteral("CBMPAGEGUID"), 38, QString(), kRequired)));
    CBMID = Hidden(DefineString(QStringLiteral("CBMID"), 38, QString(), kRequired));
    CBMCODEID = Hidden(DefineBcd(QStringLiteral("CBMCODEID"), 2, 0, QString()));
    CBMDATA = Hidden(DefineMemo(QStringLiteral("CBMDATA"), QString(), 10));
    CBMPAGENOTE = DefineString(QStringLiteral("CBMPAGENOTE"), 30, QStringLiteral("區域-類型"));
    // These two are also fields of TCBMCodeCDS, where they are not marked NotSent. A page only
    // brings them along to be read.
    CBMDISP = Hidden(NotSent(DefineBcd(QStringLiteral("CBMDISP"), 3, 0, QString())));
    CBMSUBDISP = Hidden(NotSent(DefineBcd(QStringLiteral("CBMSUBDISP"), 1, 0, QString())));
}

// One attachment's description: kind, name, dates and the outcome of its review. The content is
// not here; TCBMFilesCDS loads it by the same CBMATTSGUID.
void TCBMAttsCDS::DefineDataSet()
{
    CBMATTSGUID = Hidden(Key(DefineString(QStringLiteral("CBMATTSGUID"), 38, QString(), kRequired)));
    CBMID = Hidden(DefineString(QStringLiteral("CBMID"), 38, QString(), kRequired));
    CBMATTSKIND = Hidden(DefineString(QStringLiteral("CBMATTSKIND"), 4, QStringLiteral("檔案類別")));
    CBMATTSNAME = DefineString(QStringLiteral("CBMATTSNAME"), 60, QStringLiteral("檔案名稱"));
    CBMSEQ = Hidden(DefineBcd(QStringLiteral("CBMSEQ"), 4, 0, QString()));
    CBMATTSDATE =
        UpdateOnly(DefineTimeStamp(QStringLiteral("CBMATTSDATE"), QStringLiteral("上傳日期"), kDateMinute));
    CBMCHK = DefineString(QStringLiteral("CBMCHK"), 6, QStringLiteral("審核"));
    CBMCHKDATE =
        UpdateOnly(DefineTimeStamp(QStringLiteral("CBMCHKDATE"), QStringLiteral("審核日期"), kDateMinute));
    CBMATTSMEMO = DefineMemo(QStringLiteral("CBMATTSMEMO"), QStringLiteral("審核說明"), 30);
    // XSIZE and YSIZE arrive with the row and are NotSent, so changing them on the client saves
    // nothing.
    XSIZE = Hidden(NotSent(DefineBcd(QStringLiteral("XSIZE"), 10, 0, QString())));
    YSIZE = Hidden(NotSent(DefineBcd(QStringLiteral("YSIZE"), 10, 0, QString())));
}

// One further file of the case, again without its content, which TCBMProfFilesCDS loads by
// CBMPROFGUID. CBMPROFEXT holds three characters, so pdf fits and docx does not.
void TCBMProfCDS::DefineDataSet()
{
    CBMPROFGUID = Hidden(Key(DefineString(QStringLiteral("CBMPROFGUID"), 38, QString(), kRequired)));
    CBMID = Hidden(DefineString(QStringLiteral("CBMID"), 38, QString()));
    CBMPROFNAME = DefineString(QStringLiteral("CBMPROFNAME"), 60, QStringLiteral("檔名"));
    CBMPROFEXT = DefineString(QStringLiteral("CBMPROFEXT"), 3, QStringLiteral("副檔名"));
}

// One receipt of the case, keyed by case and number together, so a case can hold several numbers
// and a number may recur in another case. CBMDEPNUM, the dates and the status belong to that
// receipt and not to the case as a whole.
void TCBMNumCDS::DefineDataSet()
{
    CBMID = Hidden(Key(DefineString(QStringLiteral("CBMID"), 38, QString(), kRequired)));
    CBMNUM = Key(DefineBcd(QStringLiteral("CBMNUM"), 6, 0, QStringLiteral("案件號"), kRequired));
    CBMDEPNUM = DefineString(QStringLiteral("CBMDEPNUM"), 25, QStringLiteral("收文字號"));
    ADATE = DefineTimeStamp(QStringLiteral("ADATE"), QStringLiteral("申請日期"), kDateMinute);
    BDATE = Width(DefineTimeStamp(QStringLiteral("BDATE"), QStringLiteral("收(退)件日期"), kDateMinute), 14);
    CDATE = DefineTimeStamp(QStringLiteral("CDATE"), QStringLiteral("辦畢日期"), kDateMinute);
    CBMSTATUS = DefineString(QStringLiteral("CBMSTATUS"), 6, QStringLiteral("狀態"));
}

// One defect found at an inspection. Three levels classify it, each stored as a hidden id with a
// NotSent name beside it, so choosing a level has to set the id; a name set alone is not saved.
void TCBMCKCDS::DefineDataSet()
{
    CBMCKGUID = Hidden(Key(DefineString(QStringLiteral("CBMCKGUID"), 38, QStringLiteral("鍵值"), kRequired)));
    USERID = Hidden(DefineString(QStringLiteral("USERID"), 10, QString()));
    // DefectRecord prints USERNAME, CKDATE, the three CBMERR names and CBMCKMEMO, and takes the
    // column headings from their labels. A label changed here therefore changes the printed table
    // too.
    USERNAME = NotSent(DefineString(QStringLiteral("USERNAME"), 8, QStringLiteral("檢查人員")));
    CKDATE = DefineTimeStamp(QStringLiteral("CKDATE"), QStringLiteral("查驗日期"), kDateMinute, kRequired);
    CBMID = Hidden(DefineString(QStringLiteral("CBMID"), 38, QString()));
    CBMERR1ID = Hidden(DefineString(QStringLiteral("CBMERR1ID"), 1, QStringLiteral("缺失類別")));
    CBMERR1NAME = NotSent(DefineString(QStringLiteral("CBMERR1NAME"), 30, QStringLiteral("類別")));
    CBMERR2ID = Hidden(DefineString(QStringLiteral("CBMERR2ID"), 2, QStringLiteral("缺失種類")));
    CBMERR2NAME = NotSent(DefineString(QStringLiteral("CBMERR2NAME"), 50, QStringLiteral("種類")));
    CBMERR3ID = Hidden(DefineString(QStringLiteral("CBMERR3ID"), 2, QStringLiteral("缺失細項")));
    CBMERR3NAME = NotSent(DefineString(QStringLiteral("CBMERR3NAME"), 60, QStringLiteral("明細")));
    CBMCKMEMO = DefineMemo(QStringLiteral("CBMCKMEMO"), QStringLiteral("說明"), 60);
}

// One application kind of the case. Case and CBMKDID form the key, so a kind counts once per case;
// TCBMKDCDS lists the kinds under the same two-character id.
void TCBMKSCDS::DefineDataSet()
{
    CBMID = Hidden(Key(DefineString(QStringLiteral("CBMID"), 38, QString(), kRequired)));
    CBMKDID = Hidden(
        Key(DefineString(QStringLiteral("CBMKDID"), 2, QStringLiteral("會勘申請類別編號"), kRequired)));
    CBMKDNAME = NotSent(DefineString(QStringLiteral("CBMKDNAME"), 16, QStringLiteral("申請類別")));
}

// Attachment contents, certificates and history ---------------------------------------------------

void TCBMFilesCDS::DefineDataSet()
{
    // The content of one attachment and three further blobs, asked for by the attachment's id.
    // Keeping the blobs out of TCBMAttsCDS lets a case open without loading its files.
    ClientDataSet()->setProviderName(QStringLiteral("pCBMFiles"));
    ParamCBMATTSGUID = DefineStringParam(QStringLiteral("CBMATTSGUID"));
    CBMATTSGUID = Key(DefineString(QStringLiteral("CBMATTSGUID"), 38, QString(), kRequired));
    CBMFILE = DefineBlob(QStringLiteral("CBMFILE"), QString(), 10);
    CBMM1SIG = DefineBlob(QStringLiteral("CBMM1SIG"), QString(), 10);
    CBMM2SIG = DefineBlob(QStringLiteral("CBMM2SIG"), QString(), 10);
    CBMM3SIG = DefineBlob(QStringLiteral("CBMM3SIG"), QString(), 10);
}

// The same fields and parameter as TCBMFilesCDS, served by another provider.
void T_CBMFilesCDS::DefineDataSet()
{
    // The base has to run first: it sets pCBMFiles, which the next line replaces. In the other
    // order the dataset would end up on the base's provider.
    TCBMFilesCDS::DefineDataSet();
    ClientDataSet()->setProviderName(QStringLiteral("p_CBMFiles"));
}

// Three blobs kept per case rather than per attachment, so CBMID is both the parameter and the
// whole key, and a case has one row.
void TCBMCERCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCBMCER"));
    ParamCBMID = DefineStringParam(QStringLiteral("CBMID"));
    CBMID = Key(DefineString(QStringLiteral("CBMID"), 38, QString(), kRequired));
    CBMM1CER = DefineBlob(QStringLiteral("CBMM1CER"), QString(), 10);
    CBMM2CER = DefineBlob(QStringLiteral("CBMM2CER"), QString(), 10);
    CBMM3CER = DefineBlob(QStringLiteral("CBMM3CER"), QString(), 10);
}

// Takes over the field list of TCBMCERCDS and then switches the provider, in the same order as
// T_CBMFilesCDS. A blob added to the base appears in both.
void T_CBMCERCDS::DefineDataSet()
{
    TCBMCERCDS::DefineDataSet();
    ClientDataSet()->setProviderName(QStringLiteral("p_CBMCER"));
}

// The case's log, one entry per row. Case and HDATE form the key, so an entry needs a time of its
// own within its case.
void TCBMHistoryCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCBMHistory"));
    ParamCBMID = DefineStringParam(QStringLiteral("CBMID"));
    CBMID = Hidden(Key(DefineString(QStringLiteral("CBMID"), 38, QString(), kRequired)));
    HDATE = Key(DefineTimeStamp(QStringLiteral("HDATE"), QStringLiteral("處理日期"), kDateMinute, kRequired));
    HKIND = DefineString(QStringLiteral("HKIND"), 8, QStringLiteral("類別"));
    HMEMO = DefineMemo(QStringLiteral("HMEMO"), QStringLiteral("內容"), 50);
    USERNAME = Hidden(DefineString(QStringLiteral("USERNAME"), 8, QString()));
}

// The content belonging to one TCBMProfCDS row, fetched by that row's CBMPROFGUID.
void TCBMProfFilesCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCBMProfFiles"));
    ParamCBMPROFGUID = DefineStringParam(QStringLiteral("CBMPROFGUID"));
    CBMPROFGUID = Key(DefineString(QStringLiteral("CBMPROFGUID"), 38, QString(), kRequired));
    CBMPROFFILE = DefineBlob(QStringLiteral("CBMPROFFILE"), QString(), 10);
}

// Base first, provider second, or p_CBMProfFiles would be overwritten by the base's name.
void T_CBMProfFilesCDS::DefineDataSet()
{
    TCBMProfFilesCDS::DefineDataSet();
    ClientDataSet()->setProviderName(QStringLiteral("p_CBMProfFiles"));
}

// Lists and code tables ------------------------------------------------------------------------------

void TCBMListCDS::DefineDataSet()
{
    // The list of cases repeats many fields of TCBMCDS, but has no nested details and no parameter
    // for a single case. The two classes define their fields separately, so a change of size or
    // label in one has to be made in the other by hand.
    ClientDataSet()->setProviderName(QStringLiteral("pCBMList"));
    USERCBMID = DefineString(QStringLiteral("USERCBMID"), 10, QStringLiteral("自定編號"));
    // Visible here and narrowed to 5, whereas the case hides its CBMNUM. The labels differ as
    // well: 案件號 in the list, 收文號 in the case.
    CBMNUM = Width(DefineBcd(QStringLiteral("CBMNUM"), 6, 0, QStringLiteral("案件號")), 5);
    CBMDEPNUM = DefineString(QStringLiteral("CBMDEPNUM"), 25, QStringLiteral("收文字號"));
    CBMID = Hidden(Key(DefineString(QStringLiteral("CBMID"), 38, QStringLiteral("會審編號"))));
    ADATE = DefineTimeStamp(QStringLiteral("ADATE"), QStringLiteral("申請日期"), kDateMinute);
    STATUS = DefineString(QStringLiteral("STATUS"), 6, QStringLiteral("單況"));
    ISPROOFED = DefineBcd(QStringLiteral("ISPROOFED"), 1, 0, QStringLiteral("已校對"));
    USERCOMMENT = DefineMemo(QStringLiteral("USERCOMMENT"), QStringLiteral("案件說明"), 30);
    CDATE = DefineTimeStamp(QStringLiteral("CDATE"), QStringLiteral("審查日期"), kDateMinute);
    // The ids of the handler, the professional, the assistant and the company stay in the row but
    // out of sight; the names next to them are what the list shows.
    USERID = Hidden(DefineString(QStringLiteral("USERID"), 10, QStringLiteral("承辦人")));
    USERNAME = NotSent(DefineString(QStringLiteral("USERNAME"), 8, QStringLiteral("承辦人")));
    KIND = DefineString(QStringLiteral("KIND"), 8, QStringLiteral("申請類別"));
    CBMNAME = DefineString(QStringLiteral("CBMNAME"), 50, QStringLiteral("申請人(起造人)"));
    A02 = DefineString(QStringLiteral("A02"), 6, QStringLiteral("行政區"));
    ADDR = Width(DefineString(QStringLiteral("ADDR"), 255, QStringLiteral("建築物地點")), 50);
    BUILDDATE = DefineTimeStamp(QStringLiteral("BUILDDATE"), QStringLiteral("建照日期"), kDate);
    BUILDLIC = DefineString(QStringLiteral("BUILDLIC"), 35, QStringLiteral("建照號碼"));
    CASEAREA = Formats(DefineBcd(QStringLiteral("CASEAREA"), 12, 3, QStringLiteral("申請面積")), kAreaShown,
                       kAreaEdited);
    USETYPE = DefineString(QStringLiteral("USETYPE"), 8, QStringLiteral("建築類別"));
    USELIC = DefineString(QStringLiteral("USELIC"), 35, QStringLiteral("使照號碼"));
    SENDID = DefineString(QStringLiteral("SENDID"), 30, QStringLiteral("文號"));
    KaUSERID = Hidden(DefineString(QStringLiteral("KaUSERID"), 10, QStringLiteral("專技人員")));
    KaUSERNAME = NotSent(DefineString(QStringLiteral("KaUSERNAME"), 8, QStringLiteral("專技人員")));
    KaSUBUSERID = Hidden(DefineString(QStringLiteral("KaSUBUSERID"), 10, QString()));
    KaSUBUSERNAME = NotSent(DefineString(QStringLiteral("KaSUBUSERNAME"), 8, QStringLiteral("助理")));
    KaCOMPID = Hidden(DefineString(QStringLiteral("KaCOMPID"), 8, QString()));
    KaCOMPNAME = NotSent(DefineString(QStringLiteral("KaCOMPNAME"), 40, QStringLiteral("檢修公司")));
}

// The catalogue of forms that a page's CBMCODEID refers to. CBMDISP and CBMSUBDISP give a form its
// place in the order and a place below that, such as 3 and 1.
void TCBMCodeCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCBMCode"));
    CBMCODEID = DefineBcd(QStringLiteral("CBMCODEID"), 2, 0, QString(), kRequired);
    CBMNAME = DefineString(QStringLiteral("CBMNAME"), 46, QStringLiteral("概要表"));
    CBMDISP = DefineBcd(QStringLiteral("CBMDISP"), 3, 0, QStringLiteral("序號"));
    CBMSUBDISP = DefineBcd(QStringLiteral("CBMSUBDISP"), 1, 0, QStringLiteral("子序號"));
    // Precision 3 with scale 2 leaves one digit before the point, so 9.99 is the highest version
    // that fits.
    CBMVER = DefineBcd(QStringLiteral("CBMVER"), 3, 2, QStringLiteral("版本"));
    CBMDATE = DefineTimeStamp(QStringLiteral("CBMDATE"), QStringLiteral("更新日期"), kDate);
    CBMMEMO = DefineMemo(QStringLiteral("CBMMEMO"), QStringLiteral("備註"), 10);
}

// Code table of the attachment kinds. CBMATTSKIND has four characters here, in TCBMAttsCDS and in
// TCBMAttCCDS, so the three sizes have to change together.
void TCBMAttsKindCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCBMAttsKind"));
    CBMATTSKIND = DefineString(QStringLiteral("CBMATTSKIND"), 4, QStringLiteral("類別"), kRequired);
    CBMATTSKINDNAME = DefineString(QStringLiteral("CBMATTSKINDNAME"), 30, QStringLiteral("附件類別"));
}

// Code table of the use codes. The three characters match S204 in the case, in its floors and in
// TCAMOriListCDS, and fit the code A11 that CopyOriginalCase falls back on.
void TS204CDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pS204"));
    S204 = DefineString(QStringLiteral("S204"), 3, QStringLiteral("編號"), kRequired);
    S204NAME = DefineString(QStringLiteral("S204NAME"), 22, QStringLiteral("用途"));
    S204DESC = DefineMemo(QStringLiteral("S204DESC"), QStringLiteral("說明"), 50);
}

// Names only, for the case given by the parameter. There is no key field, so the rows serve for
// reading.
void TCBMSubUserCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCBMSubUser"));
    ParamCBMID = DefineStringParam(QStringLiteral("CBMID"));
    USERNAME = DefineString(QStringLiteral("USERNAME"), 8, QString());
}

// The same single name field as TCBMSubUserCDS, but selected by a user's id instead of a case's.
void TCBMUserLinkCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCBMUserLink"));
    ParamUSERID = DefineStringParam(QStringLiteral("USERID"));
    USERNAME = DefineString(QStringLiteral("USERNAME"), 8, QString());
}

// The plan-review cases a new inspection can be linked to. USETYPE, BHEIGHT, UFLOOR, DFLOOR,
// ALLAREA and S204 are hidden but needed: CopyOriginalCase reads them from the chosen row, so
// dropping one here would break the copy.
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
    USETYPE = Hidden(DefineString(QStringLiteral("USETYPE"), 8, QStringLiteral("建築類別")));
    USELIC = DefineString(QStringLiteral("USELIC"), 35, QStringLiteral("使照號碼"));
    BHEIGHT = Hidden(DefineBcd(QStringLiteral("BHEIGHT"), 6, 2, QString()));
    UFLOOR = Hidden(DefineBcd(QStringLiteral("UFLOOR"), 3, 0, QString()));
    DFLOOR = Hidden(DefineBcd(QStringLiteral("DFLOOR"), 3, 0, QString()));
    // The scale is 2 here and 3 in the case, so an area of 123.45 is held there as 123.450 after
    // the copy and loses nothing.
    ALLAREA = Hidden(DefineBcd(QStringLiteral("ALLAREA"), 11, 2, QString()));
    S204 = Hidden(DefineString(QStringLiteral("S204"), 3, QString()));
}

// Code table of the kinds that TCBMKSCDS records for a case, matched on the two-character CBMKDID.
void TCBMKDCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCBMKD"));
    CBMKDID = Key(DefineString(QStringLiteral("CBMKDID"), 2, QStringLiteral("會勘申請類別編號"), kRequired));
    CBMKDNAME = DefineString(QStringLiteral("CBMKDNAME"), 16, QStringLiteral("會勘申請別名稱"));
}

// Review remarks and change requests -----------------------------------------------------------------

void TCBMAttfFilesCDS::DefineDataSet()
{
    // The file that goes with one TCBMAttfCDS row, found by its CBMATTFGUID.
    ClientDataSet()->setProviderName(QStringLiteral("pCBMAttfFiles"));
    ParamCBMATTFGUID = DefineStringParam(QStringLiteral("CBMATTFGUID"));
    CBMATTFGUID = Key(DefineString(QStringLiteral("CBMATTFGUID"), 38, QString(), kRequired));
    CBMATTFFILE = DefineBlob(QStringLiteral("CBMATTFFILE"), QString(), 10);
}

// Files that hang on an attachment rather than on the case. They are asked for by case, and
// CBMATTSGUID then tells which attachment a row belongs to.
void TCBMAttfCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCBMAttf"));
    ParamCBMID = DefineStringParam(QStringLiteral("CBMID"));
    CBMATTFGUID =
        Hidden(Key(DefineString(QStringLiteral("CBMATTFGUID"), 38, QStringLiteral("鍵值"), kRequired)));
    CBMATTSGUID = Hidden(DefineString(QStringLiteral("CBMATTSGUID"), 38, QStringLiteral("父鍵值")));
    CBMATTFDATE =
        Hidden(DefineTimeStamp(QStringLiteral("CBMATTFDATE"), QStringLiteral("上傳時間"), kDateMinute));
    CBMATTFNAME = DefineString(QStringLiteral("CBMATTFNAME"), 60, QStringLiteral("檔名"));
}

// Remarks on attachments, fetched per case and matched to their attachment by CBMATTSGUID, as in
// TCBMAttfCDS.
void TCBMAttzCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCBMAttz"));
    ParamCBMID = DefineStringParam(QStringLiteral("CBMID"));
    CBMATTZGUID =
        Hidden(Key(DefineString(QStringLiteral("CBMATTZGUID"), 38, QStringLiteral("鍵值"), kRequired)));
    CBMATTSGUID = Hidden(DefineString(QStringLiteral("CBMATTSGUID"), 38, QStringLiteral("父鍵值")));
    CBMATTZKIND = DefineString(QStringLiteral("CBMATTZKIND"), 4, QStringLiteral("類別"));
    CBMATTZDATE = DefineTimeStamp(QStringLiteral("CBMATTZDATE"), QStringLiteral("上傳時間"), kDateMinute);
    CBMATTZMEMO = DefineMemo(QStringLiteral("CBMATTZMEMO"), QStringLiteral("說明"), 60);
    // Unlike in TCBMCKCDS, no ids stand beside these three NotSent names, so a remark's
    // classification can be read through this dataset but not changed.
    CBMERR1NAME = NotSent(DefineString(QStringLiteral("CBMERR1NAME"), 30, QStringLiteral("類別")));
    CBMERR2NAME = NotSent(DefineString(QStringLiteral("CBMERR2NAME"), 50, QStringLiteral("項目或缺失")));
    CBMERR3NAME = NotSent(DefineString(QStringLiteral("CBMERR3NAME"), 60, QStringLiteral("缺失")));
}

// A request about the case's attachments. Its parent is the case, and it carries the file's name
// and kind itself instead of a CBMATTSGUID, so it can describe a file that has no attachment row.
void TCBMAttCCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCBMAttC"));
    ParamCBMID = DefineStringParam(QStringLiteral("CBMID"));
    CBMATTCGUID =
        Hidden(Key(DefineString(QStringLiteral("CBMATTCGUID"), 38, QStringLiteral("鍵值"), kRequired)));
    CBMATTCKIND = DefineString(QStringLiteral("CBMATTCKIND"), 4, QStringLiteral("申請類別"));
    CBMATTSNAME = DefineString(QStringLiteral("CBMATTSNAME"), 60, QStringLiteral("檔名"));
    CBMATTSKIND = DefineString(QStringLiteral("CBMATTSKIND"), 4, QStringLiteral("附件類別"));
    CBMATTCMEMO = DefineMemo(QStringLiteral("CBMATTCMEMO"), QStringLiteral("說明"), 40);
    CBMATTCSTATUS = DefineString(QStringLiteral("CBMATTCSTATUS"), 6, QStringLiteral("處理"));
    CBMID = Hidden(DefineString(QStringLiteral("CBMID"), 38, QStringLiteral("父鍵值")));
}

// The file of one request. The request's CBMATTCGUID is the whole key, so a request holds at most
// one file.
void TCBMAttcFilesCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCBMAttcFiles"));
    ParamCBMATTCGUID = DefineStringParam(QStringLiteral("CBMATTCGUID"));
    CBMATTCGUID = Key(DefineString(QStringLiteral("CBMATTCGUID"), 38, QString(), kRequired));
    CBMATTCFILE = DefineBlob(QStringLiteral("CBMATTCFILE"), QString(), 10);
}

// Inspection records, detector counts and fire-protection plan ------------------------------

void TMCBCACDS::DefineDataSet()
{
    // Inspection records of a case with the name and upload time of their file. The file itself is
    // in TMCBMCHECKATTSFILESCDS under the same CBMCKATTSGUID.
    ClientDataSet()->setProviderName(QStringLiteral("pMCBCA"));
    ParamCBMID = DefineStringParam(QStringLiteral("CBMID"));
    // Changes the string parameter to a fixed-length character one, which needs the parameter to
    // exist already. The two count lists below do the same, whereas the other CBMID parameters
    // keep the type that DefineStringParam gave them.
    ParamCBMID->setDataType(data::ParamType::FixedChar);
    CBMCKATTSGUID = Hidden(Key(DefineString(QStringLiteral("CBMCKATTSGUID"), 38, QString(), kRequired)));
    CBMID = Hidden(DefineString(QStringLiteral("CBMID"), 38, QString()));
    CDATE = DefineTimeStamp(QStringLiteral("CDATE"), QStringLiteral("檢查日期"), kDateMinute);
    // An integer, made through the general DefineField because the other helpers used here make
    // strings, BCD numbers, times, memos and blobs.
    CBSYA01 = Width(Hidden(DefineField(QStringLiteral("CBSYA01"), FieldType::Integer, QString())), 10);
    CBMCKATTSDATE = DefineTimeStamp(QStringLiteral("CBMCKATTSDATE"), QStringLiteral("上傳時間"), kDateMinute);
    CBMCKATTSNAME = DefineString(QStringLiteral("CBMCKATTSNAME"), 60, QStringLiteral("檔案名稱"));
}

// Loads the file of one inspection record by the id that TMCBCACDS lists.
void TMCBMCHECKATTSFILESCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pMCBMCHECKATTSFILES"));
    ParamCBMCKATTSGUID = DefineStringParam(QStringLiteral("CBMCKATTSGUID"));
    CBMCKATTSGUID = Key(DefineString(QStringLiteral("CBMCKATTSGUID"), 38, QString(), kRequired));
    CBMCKATTSFILE = DefineBlob(QStringLiteral("CBMCKATTSFILE"), QString(), 10);
}

// One floor's detector count. The key is an id of its own and not the floor, so a floor may appear
// in several rows. OpenCountList links the rows to the case through CBMID.
void TCBMZ1CDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCBMZ1"));
    ParamCBMID = DefineStringParam(QStringLiteral("CBMID"));
    ParamCBMID->setDataType(data::ParamType::FixedChar);
    CBMZ1GUID = Hidden(Key(DefineString(QStringLiteral("CBMZ1GUID"), 38, QString(), kRequired)));
    CBMID = Hidden(DefineString(QStringLiteral("CBMID"), 38, QString()));
    // CountRegister takes both the headings and the field names of its two list columns from here.
    // Z1QTY has three digits and no decimals, so a row counts up to 999.
    Z1FLOOR = DefineString(QStringLiteral("Z1FLOOR"), 6, QStringLiteral("樓層"));
    Z1QTY = DefineBcd(QStringLiteral("Z1QTY"), 3, 0, QStringLiteral("數量"));
}

// The same shape as TCBMZ1CDS under other field names. CBMCountList covers the difference, so both
// lists print through one CountRegister.
void TCBMZ2CDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCBMZ2"));
    ParamCBMID = DefineStringParam(QStringLiteral("CBMID"));
    ParamCBMID->setDataType(data::ParamType::FixedChar);
    CBMZ2GUID = Hidden(Key(DefineString(QStringLiteral("CBMZ2GUID"), 38, QString(), kRequired)));
    CBMID = Hidden(DefineString(QStringLiteral("CBMID"), 38, QString()));
    Z2FLOOR = DefineString(QStringLiteral("Z2FLOOR"), 6, QStringLiteral("樓層"));
    Z2QTY = DefineBcd(QStringLiteral("Z2QTY"), 3, 0, QStringLiteral("數量"));
}

// Carries nothing but the key, so what it can tell is whether the provider returns a row for the
// case.
void TCBMLimitCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCBMLimit"));
    ParamCBMID = DefineStringParam(QStringLiteral("CBMID"));
    CBMID = Key(DefineString(QStringLiteral("CBMID"), 38, QString(), kRequired));
}

// A single character per case, held in a row of its own that is keyed by CBMID.
void TCBMFiCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCBMFi"));
    ParamCBMID = DefineStringParam(QStringLiteral("CBMID"));
    CBMID = Key(DefineString(QStringLiteral("CBMID"), 38, QString(), kRequired));
    CBMFI = DefineString(QStringLiteral("CBMFI"), 1, QString());
}

// The module's providers ----------------------------------------------------------------------------

namespace {

// Builds the table row for one dataset class. The first factory makes the dataset without owner or
// connection and hands it over in a unique_ptr; the second makes it on a connection and returns a
// plain pointer. The lambdas capture nothing, since T alone decides what they create.
template <class T>
CBMRMProviderClass Entry(const char* provider)
{
    return {QLatin1String(provider),
            [] { return std::unique_ptr<TServerGenCDS>(data::MakeDataSet<T>(nullptr)); },
            [](TCBMRMDataSnapConnection* oCon) -> TBaseCBMRMCDS* {
                return TBaseCBMRMCDS::CreateByConnection<T>(oCon);
            }};
}

// The case with every nested detail made, so that its nested fields carry their own fields.
std::unique_ptr<TServerGenCDS> MakeCaseWithDetails()
{
    // The case comes first because its DefineDataSet assigns the q fields that are passed to the
    // details below. The pointers to the new details are not kept here.
    std::unique_ptr<TCBMCDS> cbm(data::MakeDataSet<TCBMCDS>(nullptr));
    TBaseGenCDS::CreateByDataSetField<TCBMManCDS>(cbm.get(), cbm->qCBMMan);
    TBaseGenCDS::CreateByDataSetField<TCBMFloorCDS>(cbm.get(), cbm->qCBMFloor);
    TBaseGenCDS::CreateByDataSetField<TCBMPageCDS>(cbm.get(), cbm->qCBMPage);
    TBaseGenCDS::CreateByDataSetField<TCBMAttsCDS>(cbm.get(), cbm->qCBMAtts);
    TBaseGenCDS::CreateByDataSetField<TCBMProfCDS>(cbm.get(), cbm->qCBMProf);
    TBaseGenCDS::CreateByDataSetField<TCBMNumCDS>(cbm.get(), cbm->qCBMNum);
    TBaseGenCDS::CreateByDataSetField<TCBMCKCDS>(cbm.get(), cbm->qCBMCK);
    TBaseGenCDS::CreateByDataSetField<TCBMKSCDS>(cbm.get(), cbm->qCBMKS);
    // The pointer converts to the base class on return and moves ownership to the caller.
    return cbm;
}

}  // namespace

// The table is built on the first call and shared from then on, so the returned reference stays
// valid; the language makes the initialisation of a static local thread-safe. The eight nested
// details are absent because they have no provider.
const std::vector<CBMRMProviderClass>& CBMRMProviderClasses()
{
    static const std::vector<CBMRMProviderClass> classes = [] {
        // The names repeat those set in the DefineDataSet methods, so a renamed provider has to be
        // changed in both places.
        std::vector<CBMRMProviderClass> list{
            Entry<TCBMCDS>("pCBM"),
            Entry<TCBMCodeCDS>("pCBMCode"),
            Entry<TCBMFilesCDS>("pCBMFiles"),
            Entry<TCBMListCDS>("pCBMList"),
            Entry<TCBMCERCDS>("pCBMCER"),
            Entry<TCBMHistoryCDS>("pCBMHistory"),
            Entry<TCBMAttsKindCDS>("pCBMAttsKind"),
            Entry<TS204CDS>("pS204"),
            Entry<TCBMSubUserCDS>("pCBMSubUser"),
            Entry<TCBMUserLinkCDS>("pCBMUserLink"),
            Entry<T_CBMFilesCDS>("p_CBMFiles"),
            Entry<T_CBMCERCDS>("p_CBMCER"),
            Entry<TCBMProfFilesCDS>("pCBMProfFiles"),
            Entry<T_CBMProfFilesCDS>("p_CBMProfFiles"),
            Entry<TCBMLimitCDS>("pCBMLimit"),
            Entry<TCAMOriListCDS>("pCAMOriList"),
            Entry<TCBMAttfCDS>("pCBMAttf"),
            Entry<TCBMAttzCDS>("pCBMAttz"),
            Entry<TCBMAttCCDS>("pCBMAttC"),
            Entry<TCBMAttfFilesCDS>("pCBMAttfFiles"),
            Entry<TCBMAttcFilesCDS>("pCBMAttcFiles"),
            Entry<TCBMKDCDS>("pCBMKD"),
            Entry<TMCBMCHECKATTSFILESCDS>("pMCBMCHECKATTSFILES"),
            Entry<TMCBCACDS>("pMCBCA"),
            Entry<TCBMZ1CDS>("pCBMZ1"),
            Entry<TCBMZ2CDS>("pCBMZ2"),
            Entry<TCBMFiCDS>("pCBMFi"),
        };
        // pCBM has to stay the first entry, since front() picks the row to change. Entry gave it a
        // factory for a bare case, and this puts the one with details in its place; the factory
        // that works on a connection is left as it was.
        list.front().make = MakeCaseWithDetails;
        return list;
    }();
    return classes;
}

}  // namespace casedesk::cbmrm
