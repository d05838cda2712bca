/*
 * Defines the datasets of the shared data module: people and companies, page catalogues with the
 * users' saved pages, pick lists, accounts, shared files and land sections. Each DefineDataSet
 * names its provider, then defines parameters and fields and keeps their pointers in members.
 * Large contents sit in datasets of their own, opened by the key that a lighter list supplies, as
 * with pages and attached files. PubRMProviderClasses ties each provider name to its class, for
 * use with or without a connection.
 */
#include "shell/data/pubrmcds.h"

#include "framework/data/fieldsettings.h"

namespace casedesk::pubrm {

using data::FieldType;

namespace {

using fieldsettings::kRequired;

}  // namespace

using fieldsettings::Hidden;
using fieldsettings::Key;
using fieldsettings::NotSent;
using fieldsettings::Width;

TPubRMDataSnapConnection::TPubRMDataSnapConnection(QObject* AOwner, rpc::BinMessage& aMessage,
                                                   rpc::HttpChannel& aChannel)
    : TBaseGenRODataSnapConnection(AOwner, aMessage, aChannel)
{
    // The override can be reached only once the base part is built, so the server name is set in
    // this constructor and not in the base one.
    DefineServerName();
}

void TPubRMDataSnapConnection::DefineServerName()
{
    setServerName(QLatin1String(kPubRMServerName));
}

// Professionals and companies -------------------------------------------------------------------

void TEManCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pEMan"));
    // The parameter is called KaUSER while the field is KaUSERID; the request goes by the name
    // given here, so the two must not be evened out on one side only.
    ParamKaUSER = DefineStringParam(QStringLiteral("KaUSER"));
    KaUSERID = DefineString(QStringLiteral("KaUSERID"), 10, QStringLiteral("身分證字號"), kRequired);
    CNAME = DefineString(QStringLiteral("CNAME"), 8, QStringLiteral("姓名"));
    CBIRTH = DefineTimeStamp(QStringLiteral("CBIRTH"), QStringLiteral("生日"), TimeStampShow::Date);
    CTEL = DefineString(QStringLiteral("CTEL"), 30, QStringLiteral("電話"));
    CMOBIL = DefineString(QStringLiteral("CMOBIL"), 12, QStringLiteral("手機"));
    KaHNO = DefineString(QStringLiteral("KaHNO"), 18, QStringLiteral("設備師證號"));
    KaLNO = DefineString(QStringLiteral("KaLNO"), 18, QStringLiteral("設備士證號"));
    CADDR = DefineString(QStringLiteral("CADDR"), 60, QStringLiteral("通訊處"));
    HADDR = DefineString(QStringLiteral("HADDR"), 60, QStringLiteral("戶籍地"));
    KaCOMPID = DefineString(QStringLiteral("KaCOMPID"), 8, QStringLiteral("公司統編"));
    // The person's record refers to the company by KaCOMPID; the name comes along for display and
    // is therefore marked NotSent.
    KaCOMPNAME = NotSent(DefineString(QStringLiteral("KaCOMPNAME"), 40, QStringLiteral("公司名稱")));
}

void TECompCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pEComp"));
    // Here parameter and field share the name KaCOMPID; the members ParamKaCOMPID and KaCOMPID
    // keep the value asked for and the value read apart.
    ParamKaCOMPID = DefineStringParam(QStringLiteral("KaCOMPID"));
    KaCOMPID = DefineString(QStringLiteral("KaCOMPID"), 8, QStringLiteral("統一編號"), kRequired);
    CNAME = DefineString(QStringLiteral("CNAME"), 40, QStringLiteral("公司名稱"));
    IDNO = DefineString(QStringLiteral("IDNO"), 32, QStringLiteral("證書字號"));
    CADDR = DefineString(QStringLiteral("CADDR"), 60, QStringLiteral("通 訊 處"));
    CMAN = DefineString(QStringLiteral("CMAN"), 8, QStringLiteral("負 責 人"));
    CID = DefineString(QStringLiteral("CID"), 10, QString());
    HADDR = DefineString(QStringLiteral("HADDR"), 60, QStringLiteral("戶 籍 地"));
    CBIRTH = DefineTimeStamp(QStringLiteral("CBIRTH"), QStringLiteral("出生日期"), TimeStampShow::Date);
    CTEL = DefineString(QStringLiteral("CTEL"), 20, QStringLiteral("電    話"));
    XMAN = DefineString(QStringLiteral("XMAN"), 8, QStringLiteral("聯絡人"));
    VALIDTRU = DefineTimeStamp(QStringLiteral("VALIDTRU"), QStringLiteral("有效期限"), TimeStampShow::Date);
}

// Page catalogues ---------------------------------------------------------------------------------

void TCCMCodeCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCCMCode"));
    // The number identifies the form for code and is hidden from the user, as are the two sequence
    // numbers below. They still arrive with each row, so code can read them.
    CCMCODEID = Hidden(DefineBcd(QStringLiteral("CCMCODEID"), 2, 0, QStringLiteral("編號"), kRequired));
    // The text size is 40, but the column is 50 wide. The three catalogues use the same column
    // width although their name sizes are 40, 30 and 46.
    CCMNAME = Width(DefineString(QStringLiteral("CCMNAME"), 40, QStringLiteral("表名")), 50);
    CCMDISP = Hidden(DefineBcd(QStringLiteral("CCMDISP"), 3, 0, QStringLiteral("序號")));
    CCMSUBDISP = Hidden(DefineBcd(QStringLiteral("CCMSUBDISP"), 1, 0, QStringLiteral("子序號")));
    CCMVER = DefineBcd(QStringLiteral("CCMVER"), 3, 2, QStringLiteral("版本"));
    // Two decimals are kept even when they are zero, so version 2 reads "2.00". The edit format
    // makes the value look the same while it is being typed.
    CCMVER->setDisplayFormat(QStringLiteral("0.00"));
    CCMVER->setEditFormat(QStringLiteral("0.00"));
    CCMDATE = DefineTimeStamp(QStringLiteral("CCMDATE"), QStringLiteral("更新日期"), TimeStampShow::Date);
    CCMMEMO = DefineMemo(QStringLiteral("CCMMEMO"), QStringLiteral("備註"), 30);
}

void TCAMCodeCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCAMCode"));
    // Same layout as pCCMCode under the CAM names. The sizes are not all equal, so the definitions
    // cannot be exchanged by swapping the prefix alone.
    CAMCODEID = Hidden(DefineBcd(QStringLiteral("CAMCODEID"), 2, 0, QString(), kRequired));
    CAMNAME = Width(DefineString(QStringLiteral("CAMNAME"), 30, QStringLiteral("概要表")), 50);
    CAMDISP = Hidden(DefineBcd(QStringLiteral("CAMDISP"), 3, 0, QStringLiteral("序號")));
    CAMSUBDISP = Hidden(DefineBcd(QStringLiteral("CAMSUBDISP"), 1, 0, QStringLiteral("子序號")));
    CAMVER = DefineBcd(QStringLiteral("CAMVER"), 3, 2, QStringLiteral("版本"));
    // Only the display format is set; the edit format is given for CCMVER alone.
    CAMVER->setDisplayFormat(QStringLiteral("0.00"));
    CAMDATE = DefineTimeStamp(QStringLiteral("CAMDATE"), QStringLiteral("更新日期"), TimeStampShow::Date);
    CAMMEMO = DefineMemo(QStringLiteral("CAMMEMO"), QStringLiteral("備註"), 30);
}

void TCBMCodeCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCBMCode"));
    CBMCODEID = Hidden(DefineBcd(QStringLiteral("CBMCODEID"), 2, 0, QString(), kRequired));
    // The longest of the three catalogue names at 46 characters, which still fits the common
    // column width of 50.
    CBMNAME = Width(DefineString(QStringLiteral("CBMNAME"), 46, QStringLiteral("表名")), 50);
    CBMDISP = Hidden(DefineBcd(QStringLiteral("CBMDISP"), 3, 0, QStringLiteral("序號")));
    CBMSUBDISP = Hidden(DefineBcd(QStringLiteral("CBMSUBDISP"), 1, 0, QStringLiteral("子序號")));
    CBMVER = DefineBcd(QStringLiteral("CBMVER"), 3, 2, QStringLiteral("版本"));
    CBMVER->setDisplayFormat(QStringLiteral("0.00"));
    CBMDATE = DefineTimeStamp(QStringLiteral("CBMDATE"), QStringLiteral("更新日期"), TimeStampShow::Date);
    CBMMEMO = DefineMemo(QStringLiteral("CBMMEMO"), QStringLiteral("備註"), 30);
}

// Saved pages -----------------------------------------------------------------------------------

void TCAMCodeUserCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCAMCodeUser"));
    // Asks for the saved pages of one form. The parameter is an integer, while the field of the
    // same name is a BCD number without decimals.
    ParamCAMCODEID = DefineIntegerParam(QStringLiteral("CAMCODEID"));
    // 38 characters hold a GUID with its braces: 32 digits, 4 hyphens and 2 braces. The helpers
    // nest because each passes the field on, so one expression defines, keys and hides it.
    PAGEGUID = Hidden(Key(DefineString(QStringLiteral("PAGEGUID"), 38, QString(), kRequired)));
    CAMCODEID = Hidden(DefineBcd(QStringLiteral("CAMCODEID"), 2, 0, QString()));
    USERID = Hidden(DefineString(QStringLiteral("USERID"), 10, QString()));
    // The one visible column of the list; the key, the form number, the user and the date are
    // there for code.
    PAGENAME = DefineString(QStringLiteral("PAGENAME"), 60, QStringLiteral("自定頁面"));
    // Marked NotSent, so a date put into this field by a form is not how the stored update date
    // changes.
    UDATE = Hidden(
        NotSent(DefineTimeStamp(QStringLiteral("UDATE"), QStringLiteral("更新日期"), TimeStampShow::Date)));
}

void TCBMCodeUserCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCBMCodeUser"));
    // The form number comes from pCBMCode, so a saved page always belongs to one catalogue entry
    // and the three families stay apart.
    ParamCBMCODEID = DefineIntegerParam(QStringLiteral("CBMCODEID"));
    PAGEGUID = Hidden(Key(DefineString(QStringLiteral("PAGEGUID"), 38, QString(), kRequired)));
    CBMCODEID = Hidden(DefineBcd(QStringLiteral("CBMCODEID"), 2, 0, QString()));
    USERID = Hidden(DefineString(QStringLiteral("USERID"), 10, QString()));
    PAGENAME = DefineString(QStringLiteral("PAGENAME"), 60, QStringLiteral("自定頁面"));
    UDATE = Hidden(
        NotSent(DefineTimeStamp(QStringLiteral("UDATE"), QStringLiteral("更新日期"), TimeStampShow::Date)));
}

void TCCMCodeUserCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCCMCodeUser"));
    ParamCCMCODEID = DefineIntegerParam(QStringLiteral("CCMCODEID"));
    // The key is required, so a new page needs its GUID before it is posted. The same value then
    // opens the page's content in pCCMCodePage.
    PAGEGUID = Hidden(Key(DefineString(QStringLiteral("PAGEGUID"), 38, QString(), kRequired)));
    CCMCODEID = Hidden(DefineBcd(QStringLiteral("CCMCODEID"), 2, 0, QString()));
    USERID = Hidden(DefineString(QStringLiteral("USERID"), 10, QString()));
    PAGENAME = DefineString(QStringLiteral("PAGENAME"), 60, QStringLiteral("自定頁面"));
    UDATE = Hidden(
        NotSent(DefineTimeStamp(QStringLiteral("UDATE"), QStringLiteral("更新日期"), TimeStampShow::Date)));
}

void TCAMCodePageCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCAMCodePage"));
    // Takes the PAGEGUID of a row in pCAMCodeUser, or in one of the CAM selection lists, and opens
    // that single page.
    ParamPAGEGUID = DefineStringParam(QStringLiteral("PAGEGUID"));
    PAGEGUID = Key(DefineString(QStringLiteral("PAGEGUID"), 38, QString(), kRequired));
    // The content is held here and not in the lists, so listing pages does not load what they
    // contain.
    PAGEDATA = DefineMemo(QStringLiteral("PAGEDATA"), QString(), 10);
}

void TCBMCodePageCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCBMCodePage"));
    ParamPAGEGUID = DefineStringParam(QStringLiteral("PAGEGUID"));
    // The same key value as in pCBMCodeUser. A new page is thus two records, one with its name and
    // one with its data, which must carry the same GUID.
    PAGEGUID = Key(DefineString(QStringLiteral("PAGEGUID"), 38, QString(), kRequired));
    PAGEDATA = DefineMemo(QStringLiteral("PAGEDATA"), QString(), 10);
}

void TCCMCodePageCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCCMCodePage"));
    ParamPAGEGUID = DefineStringParam(QStringLiteral("PAGEGUID"));
    PAGEGUID = Key(DefineString(QStringLiteral("PAGEGUID"), 38, QString(), kRequired));
    // A memo and not a sized string, so no length is stated here for the page's content.
    PAGEDATA = DefineMemo(QStringLiteral("PAGEDATA"), QString(), 10);
}

// Saved pages offered for selection ------------------------------------------------------------

void TCAMUserCodeListCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCAMUserCodeList"));
    // Not marked Key, unlike PAGEGUID in pCAMCodeUser: this dataset offers pages for choosing,
    // while that one is where they are edited.
    PAGEGUID = Hidden(DefineString(QStringLiteral("PAGEGUID"), 38, QString(), kRequired));
    CAMCODEID = Hidden(DefineBcd(QStringLiteral("CAMCODEID"), 2, 0, QString()));
    // The user picks by name alone. Names are not declared unique, so code should carry the hidden
    // PAGEGUID on and not the text.
    PAGENAME = Width(DefineString(QStringLiteral("PAGENAME"), 60, QStringLiteral("自訂表名")), 50);
}

void TCBMUserCodeListCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCBMUserCodeList"));
    PAGEGUID = Hidden(DefineString(QStringLiteral("PAGEGUID"), 38, QString(), kRequired));
    // Tells which catalogue form the page was made from, so a chosen page can be matched with its
    // entry in pCBMCode.
    CBMCODEID = Hidden(DefineBcd(QStringLiteral("CBMCODEID"), 2, 0, QString()));
    PAGENAME = Width(DefineString(QStringLiteral("PAGENAME"), 60, QStringLiteral("自訂表名")), 50);
}

void TCCMUserCodeListCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCCMUserCodeList"));
    PAGEGUID = Hidden(DefineString(QStringLiteral("PAGEGUID"), 38, QStringLiteral("鍵值"), kRequired));
    CCMCODEID = Hidden(DefineBcd(QStringLiteral("CCMCODEID"), 2, 0, QStringLiteral("表號")));
    PAGENAME = Width(DefineString(QStringLiteral("PAGENAME"), 60, QStringLiteral("自訂表名")), 50);
    // The CCM lists alone carry the two sequence numbers, with the same sizes as in pCCMCode, so
    // saved pages can be placed in the catalogue's order.
    CCMDISP = Hidden(DefineBcd(QStringLiteral("CCMDISP"), 3, 0, QString()));
    CCMSUBDISP = Hidden(DefineBcd(QStringLiteral("CCMSUBDISP"), 1, 0, QString()));
}

void TCAMCompCodeListCDS::DefineDataSet()
{
    // Has the fields of pCAMUserCodeList but a provider of its own, so code that shows one list
    // can show the other without change.
    ClientDataSet()->setProviderName(QStringLiteral("pCAMCompCodeList"));
    PAGEGUID = Hidden(DefineString(QStringLiteral("PAGEGUID"), 38, QString(), kRequired));
    CAMCODEID = Hidden(DefineBcd(QStringLiteral("CAMCODEID"), 2, 0, QString()));
    PAGENAME = Width(DefineString(QStringLiteral("PAGENAME"), 60, QStringLiteral("自訂表名")), 50);
}

void TCBMCompCodeListCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCBMCompCodeList"));
    // PAGEGUID is what pCBMCodePage takes as its parameter, whichever of the two lists the page
    // was chosen from.
    PAGEGUID = Hidden(DefineString(QStringLiteral("PAGEGUID"), 38, QString(), kRequired));
    CBMCODEID = Hidden(DefineBcd(QStringLiteral("CBMCODEID"), 2, 0, QString()));
    PAGENAME = Width(DefineString(QStringLiteral("PAGENAME"), 60, QStringLiteral("自訂表名")), 50);
}

void TCCMCompCodeListCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCCMCompCodeList"));
    PAGEGUID = Hidden(DefineString(QStringLiteral("PAGEGUID"), 38, QString(), kRequired));
    CCMCODEID = Hidden(DefineBcd(QStringLiteral("CCMCODEID"), 2, 0, QString()));
    PAGENAME = Width(DefineString(QStringLiteral("PAGENAME"), 60, QStringLiteral("自訂表名")), 50);
    // Defined last, as in pCCMUserCodeList; keep the two lists alike when either changes.
    CCMDISP = Hidden(DefineBcd(QStringLiteral("CCMDISP"), 3, 0, QString()));
    CCMSUBDISP = Hidden(DefineBcd(QStringLiteral("CCMSUBDISP"), 1, 0, QString()));
}

// Pick lists -------------------------------------------------------------------------------------

void TKaUserListsCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pKaUserLists"));
    // The identifier is hidden but still delivered: the user sees a name, and code reads KaUSERID
    // from the chosen row.
    KaUSERID = Hidden(DefineString(QStringLiteral("KaUSERID"), 10, QStringLiteral("專技人員"), kRequired));
    KaUSERNAME = DefineString(QStringLiteral("KaUSERNAME"), 8, QStringLiteral("專技人員"));
    // The company comes along hidden, so choosing a person also yields the company's number and
    // name without a second request.
    KaCOMPID = Hidden(DefineString(QStringLiteral("KaCOMPID"), 8, QString()));
    KaCOMPNAME = Hidden(DefineString(QStringLiteral("KaCOMPNAME"), 40, QString()));
}

void TKaCompListCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pKaCompList"));
    // Eight characters, matching KaCOMPID in the people's datasets, so the chosen value fits there
    // uncut.
    KaCOMPID = Hidden(DefineString(QStringLiteral("KaCOMPID"), 8, QStringLiteral("統一統號"), kRequired));
    KaCOMPNAME = DefineString(QStringLiteral("KaCOMPNAME"), 40, QStringLiteral("公司名稱"));
}

void TKaSubUserListCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pKaSubUserList"));
    // Ten characters, the same size as KaSUBUSERID in pKaUserLink, where a chosen assistant can be
    // entered.
    KaSUBUSERID =
        Hidden(DefineString(QStringLiteral("KaSUBUSERID"), 10, QStringLiteral("助理身份證號"), kRequired));
    KaSUBUSERNAME = DefineString(QStringLiteral("KaSUBUSERNAME"), 8, QStringLiteral("助理"));
}

// Accounts ----------------------------------------------------------------------------------------

void TKaUserCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pKaUser"));
    // The key marks this as the editable account record; pEMan has much the same fields without
    // one. No parameter is defined, so the caller cannot name a person in the request.
    KaUSERID = Key(DefineString(QStringLiteral("KaUSERID"), 10, QStringLiteral("身分證字號"), kRequired));
    CNAME = DefineString(QStringLiteral("CNAME"), 8, QStringLiteral("姓名"));
    KaLNO = DefineString(QStringLiteral("KaLNO"), 18, QStringLiteral("設備士證號"));
    KaHNO = DefineString(QStringLiteral("KaHNO"), 18, QStringLiteral("設備師證號"));
    CBIRTH = DefineTimeStamp(QStringLiteral("CBIRTH"), QStringLiteral("生日"), TimeStampShow::Date);
    // One digit and allowed to be empty. TKaUserCDSEx below treats 0 as empty.
    NOTIFY = DefineBcd(QStringLiteral("NOTIFY"), 1, 0, QStringLiteral("通知方式"));
    CTEL = DefineString(QStringLiteral("CTEL"), 30, QStringLiteral("電話"));
    CMOBIL = DefineString(QStringLiteral("CMOBIL"), 12, QStringLiteral("手機"));
    EMAIL = DefineString(QStringLiteral("EMAIL"), 30, QStringLiteral("電子郵件信箱"));
    CADDR = DefineString(QStringLiteral("CADDR"), 60, QStringLiteral("通訊處"));
    HADDR = DefineString(QStringLiteral("HADDR"), 60, QStringLiteral("戶籍地"));
    KaCOMPID = DefineString(QStringLiteral("KaCOMPID"), 8, QStringLiteral("公司統編"));
    // Belongs to the company and not to this person, so an edit of the account must not try to
    // write it; KaCOMPID is the part that is stored.
    KaCOMPNAME = NotSent(DefineString(QStringLiteral("KaCOMPNAME"), 40, QStringLiteral("公司名稱")));
    LASTTDATE = DefineTimeStamp(QStringLiteral("LASTTDATE"), QStringLiteral("複訓日期"), TimeStampShow::Date);
}

void TKaUserCDSEx::DefineDataSet()
{
    // The base call comes first and sets up the provider and all fields. This class adds a rule
    // only and uses the same provider "pKaUser", which is why it has no entry of its own in
    // PubRMProviderClasses.
    TKaUserCDS::DefineDataSet();
    // Runs before the record is posted, so the cleared value goes into the same post. The handler
    // captures this object and must not be called after it is gone; assigning BeforePost again
    // would drop the rule.
    ClientDataSet()->BeforePost = [this](data::ClientDataSet&) {
        // A 0 is posted as empty, a 1 stays 1, and a field that is already empty is left alone
        // because the null test comes first.
        if (!NOTIFY->IsNull() && NOTIFY->AsInteger() == 0)
            NOTIFY->Clear();
    };
}

void TKoUserFilesCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pKoUserFiles"));
    ParamKaUSERID = DefineStringParam(QStringLiteral("KaUSERID"));
    // One row per person, keyed by the same identifier as pKaUser. The pictures are separate so
    // that browsing accounts does not load them.
    KaUSERID = Key(DefineString(QStringLiteral("KaUSERID"), 10, QString(), kRequired));
    KaUSERIDNOFILE = DefineBlob(QStringLiteral("KaUSERIDNOFILE"), QString(), 10);
    KaUSERPASSFILE = DefineBlob(QStringLiteral("KaUSERPASSFILE"), QString(), 10);
    KaUSERPIC = DefineBlob(QStringLiteral("KaUSERPIC"), QString(), 10);
    KaUSERIDPIC = DefineBlob(QStringLiteral("KaUSERIDPIC"), QString(), 10);
}

void TKaSubUserCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pKaSubUser"));
    // Unlike the professional's record, this one has no parameter and no company: an assistant is
    // tied to professionals through pKaUserLink.
    KaSUBUSERID = Key(DefineString(QStringLiteral("KaSUBUSERID"), 10, QStringLiteral("身分證號"), kRequired));
    KaSUBUSERNAME = DefineString(QStringLiteral("KaSUBUSERNAME"), 8, QStringLiteral("姓名"));
    ACTIVE = DefineString(QStringLiteral("ACTIVE"), 1, QStringLiteral("帳號啟用"));
    LASTLOGIN = NotSent(DefineTimeStamp(QStringLiteral("LASTLOGIN"), QStringLiteral("最近一次登入時間"),
                                        TimeStampShow::DateHourMinute));
    // Keeps the login time from being edited in a form, in addition to the NotSent mark.
    LASTLOGIN->setReadOnly(true);
}

void TKaUserLinkCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pKaUserLink"));
    // Selects the links of one professional, so the rows that come back are that person's
    // assistants.
    ParamKaUSERID = DefineStringParam(QStringLiteral("KaUSERID"));
    // Together with KaUSERID below this forms a key of two parts: one assistant may be linked to
    // several professionals and one professional to several assistants, but a pair identifies one
    // link.
    KaSUBUSERID = Hidden(Key(DefineString(QStringLiteral("KaSUBUSERID"), 10, QString(), kRequired)));
    // Comes from the assistant's own record for display. A new link is stored by its two
    // identifiers, not by this name.
    KaSUBUSERNAME = NotSent(DefineString(QStringLiteral("KaSUBUSERNAME"), 8, QStringLiteral("助理姓名")));
    // Required as well as part of the key, so a new link must have its professional filled in;
    // ParamKaUSERID selects rows and does not fill the field.
    KaUSERID = Hidden(
        Key(DefineString(QStringLiteral("KaUSERID"), 10, QStringLiteral("專技人員身分證號"), kRequired)));
}

// Shared files ------------------------------------------------------------------------------------

void TCMAttsCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCMAtts"));
    // Names the attachment for code; pass this value to ParamCMATTSGUID of pCMFiles to get the
    // file itself.
    CMATTSGUID =
        Hidden(Key(DefineString(QStringLiteral("CMATTSGUID"), 38, QStringLiteral("建值"), kRequired)));
    // Shown to the minute, and not marked NotSent as the saved pages' UDATE is.
    UDATE =
        DefineTimeStamp(QStringLiteral("UDATE"), QStringLiteral("上傳日期"), TimeStampShow::DateHourMinute);
    UKIND = DefineString(QStringLiteral("UKIND"), 20, QStringLiteral("類別"));
    FILENAME = DefineString(QStringLiteral("FILENAME"), 60, QStringLiteral("檔名"));
}

void TCMFilesCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCMFiles"));
    // Set it before opening: the file is fetched for one attachment at a time, after the user has
    // chosen it from pCMAtts.
    ParamCMATTSGUID = DefineStringParam(QStringLiteral("CMATTSGUID"));
    CMATTSGUID = Key(DefineString(QStringLiteral("CMATTSGUID"), 38, QString(), kRequired));
    // The bytes alone; the file's name and kind are in the pCMAtts row with the same CMATTSGUID.
    CMFILE = DefineBlob(QStringLiteral("CMFILE"), QString(), 10);
}

// Districts and land sections ---------------------------------------------------------------------

void TSRegionCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pSRegion"));
    // Hidden, but needed to find the district's sections in pSGddr, whose REGIONID has the same
    // size of 3.
    REGIONID = Hidden(DefineString(QStringLiteral("REGIONID"), 3, QString(), kRequired));
    REGIONNAME = DefineString(QStringLiteral("REGIONNAME"), 6, QStringLiteral("行政區"));
}

void TSGddrCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pSGddr"));
    // No parameter is defined, so a caller narrows the sections to a district by comparing this
    // field with the chosen row of pSRegion.
    REGIONID = Hidden(DefineString(QStringLiteral("REGIONID"), 3, QString(), kRequired));
    // Required like REGIONID, so a row has both a district and a section name. No separate section
    // number is defined; the name is the value to use.
    GDDRNAME = DefineString(QStringLiteral("GDDRNAME"), 20, QStringLiteral("地段"), kRequired);
}

// The module's providers ----------------------------------------------------------------------------

namespace {

template <class T>
PubRMProviderClass Entry(const char* provider)
{
    // Neither lambda captures anything; T fixes the class in both. The first makes a dataset with
    // no connection and hands it to the caller, who owns it through the unique_ptr. The provider
    // text must equal the one set in T's DefineDataSet, as nothing here checks it.
    return {QLatin1String(provider),
            [] { return std::unique_ptr<TServerGenCDS>(data::MakeDataSet<T>(nullptr)); },
            [](TPubRMDataSnapConnection* oCon) -> TBasePubRMCDS* {
                // Makes the same class on a live connection. The stated return type turns the T
                // pointer into the common base, so entries of different classes can share one
                // vector.
                return TBasePubRMCDS::CreateByConnection<T>(oCon);
            }};
}

}  // namespace

const std::vector<PubRMProviderClass>& PubRMProviderClasses()
{
    // Built on the first call and shared afterwards. A class left out here keeps working when
    // created directly, but code that goes through this list does not find its provider.
    static const std::vector<PubRMProviderClass> classes{
        Entry<TEManCDS>("pEMan"),
        Entry<TECompCDS>("pEComp"),
        Entry<TCCMCodeCDS>("pCCMCode"),
        Entry<TCAMCodeCDS>("pCAMCode"),
        Entry<TCBMCodeCDS>("pCBMCode"),
        Entry<TCAMCodeUserCDS>("pCAMCodeUser"),
        Entry<TCBMCodeUserCDS>("pCBMCodeUser"),
        Entry<TCCMCodeUserCDS>("pCCMCodeUser"),
        Entry<TCAMCodePageCDS>("pCAMCodePage"),
        Entry<TCBMCodePageCDS>("pCBMCodePage"),
        Entry<TCCMCodePageCDS>("pCCMCodePage"),
        Entry<TCAMUserCodeListCDS>("pCAMUserCodeList"),
        Entry<TCBMUserCodeListCDS>("pCBMUserCodeList"),
        Entry<TCCMUserCodeListCDS>("pCCMUserCodeList"),
        Entry<TCAMCompCodeListCDS>("pCAMCompCodeList"),
        Entry<TCBMCompCodeListCDS>("pCBMCompCodeList"),
        Entry<TCCMCompCodeListCDS>("pCCMCompCodeList"),
        Entry<TKaUserListsCDS>("pKaUserLists"),
        Entry<TKaCompListCDS>("pKaCompList"),
        Entry<TKaSubUserListCDS>("pKaSubUserList"),
        Entry<TKaUserCDS>("pKaUser"),
        Entry<TKoUserFilesCDS>("pKoUserFiles"),
        Entry<TKaSubUserCDS>("pKaSubUser"),
        Entry<TKaUserLinkCDS>("pKaUserLink"),
        Entry<TCMAttsCDS>("pCMAtts"),
        Entry<TCMFilesCDS>("pCMFiles"),
        Entry<TSRegionCDS>("pSRegion"),
        Entry<TSGddrCDS>("pSGddr"),
    };
    return classes;
}

}  // namespace casedesk::pubrm
