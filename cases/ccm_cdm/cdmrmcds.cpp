/*
 * Describes the supervision module's data to the client: each dataset class names its server
 * provider and defines its parameters and fields, and the connection names the server. The Define
 * calls return the field, and the settings around them pass it on, so settings nest freely and the
 * result is kept in the member of that name. Nested details have no provider of their own and are
 * built from a field of the plan-review case. The list at the end ties each provider name to ways
 * of creating its dataset, with or without a connection.
 */
#include "cases/ccm_cdm/cdmrmcds.h"

#include "cases/cam_cbm/caserules.h"
#include "framework/data/fieldsettings.h"

namespace casedesk::cdmrm {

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

TCDMRMDataSnapConnection::TCDMRMDataSnapConnection(QObject* AOwner, rpc::BinMessage& aMessage,
                                                   rpc::HttpChannel& aChannel)
    : TBaseGenRODataSnapConnection(AOwner, aMessage, aChannel)
{
    // Called in this body because a base constructor can't reach a derived class's version, not
    // even through a virtual call.
    DefineServerName();
}

void TCDMRMDataSnapConnection::DefineServerName()
{
    setServerName(QLatin1String(kCDMRMServerName));
}

// The supervision case ----------------------------------------------------------------------------

void TCDMCDS::DefineDataSet()
{
    // The provider name must equal the one given for this class in CDMRMProviderClasses; the same
    // holds for the other datasets that set one.
    ClientDataSet()->setProviderName(QStringLiteral("pCDM"));
    // The parameter and the key field share the name CDMID but are separate objects: the parameter
    // says which case to fetch, the field holds the key of the row that came back.
    ParamCDMID = DefineStringParam(QStringLiteral("CDMID"));
    USERCDMID = DefineString(QStringLiteral("USERCDMID"), 10, QStringLiteral("自定編號"));
    CDMID = Key(DefineString(QStringLiteral("CDMID"), 38, QStringLiteral("案件編號"), kRequired));
    CDMSTATUS = DefineString(QStringLiteral("CDMSTATUS"), 6, QStringLiteral("單況"));
    // LHDATE and LHKIND carry the same UpdateOnly setting in the case and in the list, so a change
    // to one definition belongs in the other too.
    LHDATE =
        UpdateOnly(DefineTimeStamp(QStringLiteral("LHDATE"), QStringLiteral("最新處理日期"), kDateMinute));
    LHKIND = UpdateOnly(DefineString(QStringLiteral("LHKIND"), 8, QStringLiteral("最新處理類別")));
    KaSUBUSERID = DefineString(QStringLiteral("KaSUBUSERID"), 10, QString());
    KaUSERID = DefineString(QStringLiteral("KaUSERID"), 10, QString());
    KaCOMPID = DefineString(QStringLiteral("KaCOMPID"), 8, QString());
    SAMNAME = DefineString(QStringLiteral("SAMNAME"), 60, QStringLiteral("申請人(起造人)"));
    SAMADDR = DefineString(QStringLiteral("SAMADDR"), 60, QStringLiteral("建物地址"));
    // The two permit numbers have the same sizes, 20 and 32, as USELIC and BUILDLIC in the
    // plan-review datasets, so a number taken over from there fits.
    CAMUSELIC = DefineString(QStringLiteral("CAMUSELIC"), 20, QStringLiteral("使照號碼"));
    CAMBUILDLIC = DefineString(QStringLiteral("CAMBUILDLIC"), 32, QStringLiteral("建照號碼"));
    SAMKIND = DefineString(QStringLiteral("SAMKIND"), 10, QStringLiteral("工程構造種類"));
    BDATE = DefineTimeStamp(QStringLiteral("BDATE"), QStringLiteral("預計開工日期"), kDate);
    EDATE = DefineTimeStamp(QStringLiteral("EDATE"), QStringLiteral("預計完工日期"), kDate);
    USERID = DefineString(QStringLiteral("USERID"), 10, QString());
    // Links to the plan-review case and may be empty. ReadAuthorizationLetterData passes it to
    // TCAMMan0CDS to find the applicant, so its size matches the 38 of CAMID there.
    CAMID = DefineString(QStringLiteral("CAMID"), 38, QString());
    // The four names are marked NotSent, while the IDs they belong to, such as KaUSERID and
    // USERID, are not: changing who is assigned means changing the ID, not the name.
    KaUSERNAME = NotSent(DefineString(QStringLiteral("KaUSERNAME"), 8, QStringLiteral("專技人員")));
    KaCOMPNAME = NotSent(DefineString(QStringLiteral("KaCOMPNAME"), 40, QStringLiteral("專技公司")));
    KaSUBUSERNAME = NotSent(DefineString(QStringLiteral("KaSUBUSERNAME"), 8, QStringLiteral("助理人員")));
    USERNAME = NotSent(DefineString(QStringLiteral("USERNAME"), 8, QStringLiteral("承辦人")));
    USERTEL = DefineString(QStringLiteral("USERTEL"), 18, QStringLiteral("電話"));
    USERMAN = DefineString(QStringLiteral("USERMAN"), 8, QStringLiteral("案件聯絡人"));
    USERMEMO = DefineMemo(QStringLiteral("USERMEMO"), QStringLiteral("使用者說明"), 60);
}

void TCDMListCDS::DefineDataSet()
{
    // Unlike pCDM, the list defines no parameter.
    ClientDataSet()->setProviderName(QStringLiteral("pCDMList"));
    USERCDMID = DefineString(QStringLiteral("USERCDMID"), 10, QStringLiteral("自訂編號"));
    CDMNUM = DefineBcd(QStringLiteral("CDMNUM"), 6, 0, QStringLiteral("案件號"));
    // Hidden from the user but still the key: CDMNUM and USERCDMID are what the user sees, CDMID
    // is what identifies the row and fits the parameter of the case's other datasets.
    CDMID = Hidden(Key(DefineString(QStringLiteral("CDMID"), 38, QStringLiteral("案件編號"), kRequired)));
    CDMSTATUS = DefineString(QStringLiteral("CDMSTATUS"), 6, QStringLiteral("單況"));
    LHDATE =
        UpdateOnly(DefineTimeStamp(QStringLiteral("LHDATE"), QStringLiteral("最新處理日期"), kDateMinute));
    LHKIND = UpdateOnly(DefineString(QStringLiteral("LHKIND"), 8, QStringLiteral("最新處理類別")));
    SAMNAME = DefineString(QStringLiteral("SAMNAME"), 60, QStringLiteral("申請人(起造人)"));
    SAMADDR = DefineString(QStringLiteral("SAMADDR"), 60, QStringLiteral("建物地址"));
    SAMKIND = DefineString(QStringLiteral("SAMKIND"), 10, QStringLiteral("工程構造種類"));
    BDATE = DefineTimeStamp(QStringLiteral("BDATE"), QStringLiteral("預計開工日期"), kDate);
    EDATE = DefineTimeStamp(QStringLiteral("EDATE"), QStringLiteral("預計完工日期"), kDate);
    // Here the IDs are hidden and their names stand beside them as visible columns; in TCDMCDS the
    // same IDs are not marked Hidden.
    KaSUBUSERID = Hidden(DefineString(QStringLiteral("KaSUBUSERID"), 10, QString()));
    KaSUBUSERNAME = NotSent(DefineString(QStringLiteral("KaSUBUSERNAME"), 8, QStringLiteral("助理人員")));
    KaUSERID = Hidden(DefineString(QStringLiteral("KaUSERID"), 10, QString()));
    KaUSERNAME = NotSent(DefineString(QStringLiteral("KaUSERNAME"), 8, QStringLiteral("專技人員")));
    KaCOMPID = Hidden(DefineString(QStringLiteral("KaCOMPID"), 8, QString()));
    KaCOMPNAME = NotSent(DefineString(QStringLiteral("KaCOMPNAME"), 40, QStringLiteral("專技公司")));
    USERID = Hidden(DefineString(QStringLiteral("USERID"), 10, QString()));
    USERNAME = NotSent(DefineString(QStringLiteral("USERNAME"), 8, QStringLiteral("承辦人")));
    ADATE = DefineTimeStamp(QStringLiteral("ADATE"), QStringLiteral("申請日期"), kDateMinute);
    CDATE = DefineTimeStamp(QStringLiteral("CDATE"), QStringLiteral("處理日期"), kDateMinute);
    USERCOMMENT = DefineMemo(QStringLiteral("USERCOMMENT"), QStringLiteral("案件說明"), 30);
}

void TCDMATTSCDS::DefineDataSet()
{
    // Holds only the description of each attachment. The content is in TCDMFilesCDS, so listing
    // the attachments doesn't bring their blobs along.
    ClientDataSet()->setProviderName(QStringLiteral("pCDMATTS"));
    CDMATTSID =
        Hidden(Key(DefineString(QStringLiteral("CDMATTSID"), 38, QStringLiteral("檔號編號"), kRequired)));
    CDMID = Hidden(DefineString(QStringLiteral("CDMID"), 38, QStringLiteral("監造案號")));
    // The 4 is the size of the stored code, the 40 the width for showing it; widening the column
    // doesn't allow longer codes.
    CDMATTSKIND = Width(DefineString(QStringLiteral("CDMATTSKIND"), 4, QStringLiteral("檔案類別")), 40);
    CDMATTSNAME = DefineString(QStringLiteral("CDMATTSNAME"), 60, QStringLiteral("檔案名稱"));
    CDMATTSUDATE = DefineTimeStamp(QStringLiteral("CDMATTSUDATE"), QStringLiteral("上傳時間"), kDateMinute);
    MEMOUSERNAME = DefineString(QStringLiteral("MEMOUSERNAME"), 8, QStringLiteral("承辦人"));
    CDMATTSMEMO = DefineMemo(QStringLiteral("CDMATTSMEMO"), QStringLiteral("承辦人註記"), 60);
    MEMODATE = DefineTimeStamp(QStringLiteral("MEMODATE"), QStringLiteral("承辦人註記時間"), kDateMinute);
}

void TCDMFilesCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCDMFiles"));
    // Content is fetched for one attachment at a time by its GUID, which is also the row's key.
    ParamCDMATTSGUID = DefineStringParam(QStringLiteral("CDMATTSGUID"));
    CDMATTSGUID = Key(DefineString(QStringLiteral("CDMATTSGUID"), 38, QString(), kRequired));
    CDMFILE = DefineBlob(QStringLiteral("CDMFILE"), QString(), 10);
    // The three signatures lie in the same row as the content they belong to, each in its own
    // blob, so one can be present while the others are still empty.
    CDMM1SIG = DefineBlob(QStringLiteral("CDMM1SIG"), QString(), 10);
    CDMM2SIG = DefineBlob(QStringLiteral("CDMM2SIG"), QString(), 10);
    CDMM3SIG = DefineBlob(QStringLiteral("CDMM3SIG"), QString(), 10);
}

void TCDMCERCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCDMCER"));
    ParamCDMID = DefineStringParam(QStringLiteral("CDMID"));
    // The case number alone is the key, so a case has at most one row of certificates, whereas
    // signatures are kept per attachment.
    CDMID = Key(DefineString(QStringLiteral("CDMID"), 38, QString(), kRequired));
    CDMM1CER = DefineBlob(QStringLiteral("CDMM1CER"), QString(), 10);
    CDMM2CER = DefineBlob(QStringLiteral("CDMM2CER"), QString(), 10);
    CDMM3CER = DefineBlob(QStringLiteral("CDMM3CER"), QString(), 10);
}

void TCDMHistoryCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCDMHistory"));
    ParamCDMID = DefineStringParam(QStringLiteral("CDMID"));
    CDMID = Hidden(Key(DefineString(QStringLiteral("CDMID"), 38, QString(), kRequired)));
    // The time completes the key: a case has many entries, but no two of them may carry the same
    // HDATE.
    HDATE = Key(DefineTimeStamp(QStringLiteral("HDATE"), QStringLiteral("處理日期"), kDateMinute, kRequired));
    HKIND = DefineString(QStringLiteral("HKIND"), 8, QStringLiteral("類別"));
    HMEMO = DefineMemo(QStringLiteral("HMEMO"), QStringLiteral("內容"), 50);
    USERNAME = DefineString(QStringLiteral("USERNAME"), 8, QStringLiteral("異動人員"));
}

void TCDMWorkCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCDMWork"));
    ParamCDMID = DefineStringParam(QStringLiteral("CDMID"));
    CDMID = Hidden(Key(DefineString(QStringLiteral("CDMID"), 38, QStringLiteral("鍵值"), kRequired)));
    // As in the history, the case number and a time form the key together, here the time of
    // editing. The filing date CDMUDATE is separate and not required, so an entry can exist before
    // it is filed.
    CDMEDATE =
        Key(DefineTimeStamp(QStringLiteral("CDMEDATE"), QStringLiteral("編輯日期"), kDateMinute, kRequired));
    CDMUDATE = DefineTimeStamp(QStringLiteral("CDMUDATE"), QStringLiteral("申報日期"), kDate);
    CDMUMEMO = DefineMemo(QStringLiteral("CDMUMEMO"), QStringLiteral("施工說明"), 60);
    CDMUNAME = DefineString(QStringLiteral("CDMUNAME"), 8, QStringLiteral("專技端申報人"));
    CDEMSMEMO = DefineMemo(QStringLiteral("CDEMSMEMO"), QStringLiteral("承辦人註記"), 60);
    CDMSDATE = DefineTimeStamp(QStringLiteral("CDMSDATE"), QStringLiteral("承辦人註記時間"), kDateMinute);
    CDMSNAME = DefineString(QStringLiteral("CDMSNAME"), 8, QStringLiteral("承辦人"));
}

// The plan-review side ----------------------------------------------------------------------------

void TCAMOriListCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCAMOriList"));
    CAMNUM = DefineBcd(QStringLiteral("CAMNUM"), 6, 0, QStringLiteral("案件號"));
    // The key is hidden; its value is what the CAMID parameters of TCAMCDS and TCAMMan0CDS take to
    // fetch the chosen case or its applicant.
    CAMID = Hidden(Key(DefineString(QStringLiteral("CAMID"), 38, QStringLiteral("會審編號"))));
    ADATE = DefineTimeStamp(QStringLiteral("ADATE"), QStringLiteral("申請日期"), kDateMinute, kRequired);
    CDATE = DefineTimeStamp(QStringLiteral("CDATE"), QStringLiteral("結案"), kDateMinute);
    KIND = DefineString(QStringLiteral("KIND"), 8, QStringLiteral("申請類別"));
    CAMNAME = DefineString(QStringLiteral("CAMNAME"), 50, QStringLiteral("申請人(起造人)"));
    // Up to 255 characters are kept, but the column is only 50 wide, so a long address doesn't
    // push the other columns away.
    ADDR = Width(DefineString(QStringLiteral("ADDR"), 255, QStringLiteral("建築物地點")), 50);
    BUILDDATE = DefineTimeStamp(QStringLiteral("BUILDDATE"), QStringLiteral("建照日期"), kDate);
    BUILDLIC = DefineString(QStringLiteral("BUILDLIC"), 32, QStringLiteral("建照號碼"));
    USETYPE = DefineString(QStringLiteral("USETYPE"), 8, QStringLiteral("建築類別"));
    USELIC = DefineString(QStringLiteral("USELIC"), 20, QStringLiteral("使照號碼"));
    // This and the fields below are hidden, yet they have to be defined so that code reading the
    // current row can get at their values.
    BHEIGHT = Hidden(DefineBcd(QStringLiteral("BHEIGHT"), 6, 2, QString()));
    UFLOOR = Hidden(DefineBcd(QStringLiteral("UFLOOR"), 3, 0, QString()));
    DFLOOR = Hidden(DefineBcd(QStringLiteral("DFLOOR"), 3, 0, QString()));
    S204 = Hidden(DefineString(QStringLiteral("S204"), 3, QString()));
    ALLAREA =
        Hidden(Formats(DefineBcd(QStringLiteral("ALLAREA"), 12, 3, QString()), kAreaShown, kAreaEdited));
}

void TCAMMan0CDS::DefineDataSet()
{
    // No field is marked as key and none has a caption: ReadAuthorizationLetterData only opens
    // this dataset and copies the values out.
    ClientDataSet()->setProviderName(QStringLiteral("pCAMMan0"));
    ParamCAMID = DefineStringParam(QStringLiteral("CAMID"));
    CNAME = DefineString(QStringLiteral("CNAME"), 64, QString(), kRequired);
    TEL = DefineString(QStringLiteral("TEL"), 18, QString());
    // Ten characters hold either number the letter prints here, a national ID of 10 characters or
    // a company's uniform number of 8 digits.
    INVOICE_NO = DefineString(QStringLiteral("INVOICE_NO"), 10, QString());
    ADDR = DefineString(QStringLiteral("ADDR"), 60, QString());
}

void TCAMCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCAM"));
    ParamCAMID = DefineStringParam(QStringLiteral("CAMID"));
    CAMID = Hidden(Key(DefineString(QStringLiteral("CAMID"), 38, QStringLiteral("會審編號"))));
    ADATE = DefineTimeStamp(QStringLiteral("ADATE"), QStringLiteral("申請日期"), kDateMinute, kRequired);
    KIND = DefineString(QStringLiteral("KIND"), 8, QStringLiteral("申請類別"), kRequired);
    USERNAME = NotSent(DefineString(QStringLiteral("USERNAME"), 8, QStringLiteral("承辦人")));
    CDATE = DefineTimeStamp(QStringLiteral("CDATE"), QStringLiteral("審查日期"), kDateMinute);
    KaUSERNAME = NotSent(DefineString(QStringLiteral("KaUSERNAME"), 8, QStringLiteral("專技人員")));
    USERMAN = DefineString(QStringLiteral("USERMAN"), 8, QStringLiteral("案件聯絡人"));
    USERTEL = DefineString(QStringLiteral("USERTEL"), 18, QStringLiteral("電話"));
    CAMNAME = DefineString(QStringLiteral("CAMNAME"), 50, QStringLiteral("申請人(起造人)"), kRequired);
    ADDR = Width(DefineString(QStringLiteral("ADDR"), 255, QStringLiteral("建築物地點"), kRequired), 50);
    BUILDLIC = DefineString(QStringLiteral("BUILDLIC"), 32, QStringLiteral("建照號碼"));
    USELIC = DefineString(QStringLiteral("USELIC"), 20, QStringLiteral("使照號碼"));
    // The first format is for showing, the second for editing. A height of 12.5 shows as "12.50公尺"
    // but is edited as "12.50", so the unit never gets into the number being typed.
    BHEIGHT = Formats(Width(DefineBcd(QStringLiteral("BHEIGHT"), 6, 2, QStringLiteral("建物高度")), 14),
                      QStringLiteral("#,##0.00公尺"), QStringLiteral("#,##0.00"));
    // Floors above ground are required, floors below are not, so code reading DFLOOR has to expect
    // a null.
    UFLOOR = DefineBcd(QStringLiteral("UFLOOR"), 3, 0, QStringLiteral("地上樓層"), kRequired);
    DFLOOR = DefineBcd(QStringLiteral("DFLOOR"), 3, 0, QStringLiteral("地下樓層"));
    ALLAREA = Formats(DefineBcd(QStringLiteral("ALLAREA"), 12, 3, QStringLiteral("總樓地板面積")), kAreaShown,
                      kAreaEdited);
    CASEAREA = Formats(DefineBcd(QStringLiteral("CASEAREA"), 12, 3, QStringLiteral("申請面積")), kAreaShown,
                       kAreaEdited);
    S204NAME = DefineString(QStringLiteral("S204NAME"), 22, QStringLiteral("用途"));
    // These define only the nested fields. The datasets over them are made separately with
    // CreateByDataSetField, as MakeCaseWithDetails does, and this dataset must exist first because
    // they take these fields as argument.
    qCAMMan = DefineDataSetField(QStringLiteral("qCAMMan"));
    qCAMFloor = DefineDataSetField(QStringLiteral("qCAMFloor"));
    qCAMHistory = DefineDataSetField(QStringLiteral("qCAMHistory"));
}

void TCAMManCDS::DefineDataSet()
{
    // No provider and no parameter are set here or in the two classes below: their rows arrive
    // inside the case, through qCAMMan, qCAMFloor and qCAMHistory.
    CAMID = Width(
        Hidden(Key(DefineString(QStringLiteral("CAMID"), 38, QStringLiteral("會審序號"), kRequired))), 8);
    // Kind and name are both in the key, so one person can appear under several kinds and one kind
    // can have several persons, but the same pair can't occur twice in a case.
    KIND = Width(Key(DefineString(QStringLiteral("KIND"), 6, QStringLiteral("關係人類別"), kRequired)), 12);
    CNAME = Key(DefineString(QStringLiteral("CNAME"), 64, QStringLiteral("姓名"), kRequired));
}

void TCAMFloorCDS::DefineDataSet()
{
    CAMID = Width(
        Hidden(Key(DefineString(QStringLiteral("CAMID"), 38, QStringLiteral("會審序號"), kRequired))), 8);
    // The floor's name is the second part of the key, so a case has one row for each floor.
    BLEVEL = Key(DefineString(QStringLiteral("BLEVEL"), 10, QStringLiteral("樓層"), kRequired));
    HEIGHT = DefineBcd(QStringLiteral("HEIGHT"), 6, 2, QStringLiteral("樓層高度"));
    AREA_ORIGINAL = DefineBcd(QStringLiteral("AREA_ORIGINAL"), 12, 3, QStringLiteral("原有面積"));
    AREA_APPLY = DefineBcd(QStringLiteral("AREA_APPLY"), 12, 3, QStringLiteral("申請面積"));
    S204NAME = DefineString(QStringLiteral("S204NAME"), 22, QStringLiteral("用途"));
    PURPOSE = Width(DefineString(QStringLiteral("PURPOSE"), 255, QStringLiteral("用途說明")), 40);
    PURPOSE_CHANGE =
        Width(DefineString(QStringLiteral("PURPOSE_CHANGE"), 255, QStringLiteral("變更後用途")), 40);
    // The member has a leading underscore but the column is plain "PROPERTY"; the string is the
    // column's name and must stay without it.
    _PROPERTY = Width(DefineString(QStringLiteral("PROPERTY"), 20, QStringLiteral("樓層屬性")), 6);
}

void TCAMHistoryCDS::DefineDataSet()
{
    CAMID = Hidden(Key(DefineString(QStringLiteral("CAMID"), 38, QString(), kRequired)));
    HDATE = Key(DefineTimeStamp(QStringLiteral("HDATE"), QStringLiteral("處理日期"), kDateMinute, kRequired));
    HKIND = DefineString(QStringLiteral("HKIND"), 8, QStringLiteral("類別"));
    HMEMO = DefineMemo(QStringLiteral("HMEMO"), QStringLiteral("內容"), 50);
    // Defined but hidden, unlike USERNAME in TCDMHistoryCDS, which is shown.
    USERNAME = Hidden(DefineString(QStringLiteral("USERNAME"), 8, QString()));
}

// The module's providers ------------------------------------------------------------------------------

namespace {

template <class T>
CDMRMProviderClass Entry(const char* provider)
{
    // The first function makes a dataset with no owner and no connection, which the caller owns
    // through the unique_ptr. The second creates it on the given connection and returns a plain
    // pointer. Neither captures anything, so the entry can be kept for the whole run.
    return {QLatin1String(provider),
            [] { return std::unique_ptr<TServerGenCDS>(data::MakeDataSet<T>(nullptr)); },
            [](TCDMRMDataSnapConnection* oCon) -> TBaseCDMRMCDS* {
                return TBaseCDMRMCDS::CreateByConnection<T>(oCon);
            }};
}

// The plan-review case with its nested details made, so that its nested fields carry their fields.
std::unique_ptr<TServerGenCDS> MakeCaseWithDetails()
{
    // The case comes first: its qCAMMan, qCAMFloor and qCAMHistory must be defined before the
    // details can be built on them.
    std::unique_ptr<TCAMCDS> cam(data::MakeDataSet<TCAMCDS>(nullptr));
    TBaseGenCDS::CreateByDataSetField<TCAMManCDS>(cam.get(), cam->qCAMMan);
    TBaseGenCDS::CreateByDataSetField<TCAMFloorCDS>(cam.get(), cam->qCAMFloor);
    TBaseGenCDS::CreateByDataSetField<TCAMHistoryCDS>(cam.get(), cam->qCAMHistory);
    // Returning the local hands over ownership and converts the pointer to the base type in one
    // step.
    return cam;
}

}  // namespace

const std::vector<CDMRMProviderClass>& CDMRMProviderClasses()
{
    // Built once, on the first call, and kept until the program ends, so callers may hold on to
    // the reference.
    static const std::vector<CDMRMProviderClass> classes = [] {
        std::vector<CDMRMProviderClass> list{
            Entry<TCDMCDS>("pCDM"),
            Entry<TCDMListCDS>("pCDMList"),
            Entry<TCDMFilesCDS>("pCDMFiles"),
            Entry<TCDMCERCDS>("pCDMCER"),
            Entry<TCAMOriListCDS>("pCAMOriList"),
            Entry<TCAMMan0CDS>("pCAMMan0"),
            Entry<TCDMATTSCDS>("pCDMATTS"),
            Entry<TCDMHistoryCDS>("pCDMHistory"),
            Entry<TCDMWorkCDS>("pCDMWork"),
            Entry<TCAMCDS>("pCAM"),
        };
        // This replaces the maker of the last entry, which must therefore stay pCAM: an entry
        // added after it would get the plan-review case's maker instead of its own. Only the maker
        // without a connection changes; on a connection the case is still created without its
        // details.
        list.back().make = MakeCaseWithDetails;
        return list;
    }();
    return classes;
}

}  // namespace casedesk::cdmrm
