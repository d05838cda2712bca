/*
 * Defines the datasets through which account applications are read and filed, names the server
 * module for their connection, and reads the access key from the settings. Each DefineDataSet sets
 * the provider name, then the parameters, then the fields, and keeps the returned pointers in
 * members for callers to use. AccountAccessKey only returns the key; the caller puts it into
 * ParamKEY before opening a dataset that has one. NewIDRMProviderClasses pairs each provider name
 * with a maker of its dataset class.
 */
#include "shell/data/newidrmcds.h"

#include "framework/core/guid.h"
#include "framework/core/settings.h"
#include "framework/data/fieldsettings.h"

namespace casedesk::newidrm {

using fieldsettings::Key;
using fieldsettings::NotSent;
using fieldsettings::Width;

namespace {

using fieldsettings::kRequired;

// The development value; a deployment sets its own in the settings file.
constexpr const char* kDefaultAccessKey = "{5D0C4E0B-8F1A-4C36-9B7E-2A61D3F4C8E5}";

}  // namespace

QString AccountAccessKey()
{
    // Spaces around the value are removed and letters raised before the check, so the settings
    // file may hold the GUID in lower case and callers still get one form.
    const QString key =
        SettingText(QLatin1String(kAccessKeySetting), QLatin1String(kDefaultAccessKey)).trimmed().toUpper();
    // The message gives the setting's name and the settings file's path but leaves the rejected
    // value out, since it may be a mistyped key.
    if (!IsRecordKey(key))
        throw SettingsError(QStringLiteral("設定 %1 必須是 38 個字元的 GUID (%2)")
                                .arg(QLatin1String(kAccessKeySetting), SettingsFilePath())
                                .toStdString());
    return key;
}

TNewIDRMDataSnapConnection::TNewIDRMDataSnapConnection(QObject* AOwner, rpc::BinMessage& aMessage,
                                                       rpc::HttpChannel& aChannel)
    : TBaseGenRODataSnapConnection(AOwner, aMessage, aChannel)
{
    // Called here because a virtual call made in the base constructor would not reach this class's
    // override.
    DefineServerName();
}

void TNewIDRMDataSnapConnection::DefineServerName()
{
    setServerName(QLatin1String(kNewIDRMServerName));
}

void TKaUserCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pKaUser"));
    ParamKaUSERID = DefineStringParam(QStringLiteral("KaUSERID"));
    // Set after the definition, so it replaces the type DefineStringParam gave. The name and KEY
    // parameters keep theirs.
    ParamKaUSERID->setDataType(data::ParamType::FixedChar);
    ParamKaUSERNAME = DefineStringParam(QStringLiteral("KaUSERNAME"));
    ParamKEY = DefineStringParam(QStringLiteral("KEY"));
    // KaUSERID exists twice: ParamKaUSERID carries the value asked for, this field the value in
    // the record. The field is required and the record's key.
    KaUSERID = Key(DefineString(QStringLiteral("KaUSERID"), 10, QStringLiteral("身分證字號"), kRequired));
    CNAME = DefineString(QStringLiteral("CNAME"), 8, QStringLiteral("姓名"));
    KaLNO = DefineString(QStringLiteral("KaLNO"), 18, QStringLiteral("設備士證書字號"));
    KaHNO = DefineString(QStringLiteral("KaHNO"), 18, QStringLiteral("設備師證書字號"));
    CBIRTH = DefineTimeStamp(QStringLiteral("CBIRTH"), QStringLiteral("生日"), TimeStampShow::Date);
    NOTIFY = DefineBcd(QStringLiteral("NOTIFY"), 1, 0, QStringLiteral("通知方式"));
    CTEL = DefineString(QStringLiteral("CTEL"), 30, QStringLiteral("電話"));
    CMOBIL = DefineString(QStringLiteral("CMOBIL"), 12, QStringLiteral("手機"));
    EMAIL = DefineString(QStringLiteral("EMAIL"), 30, QStringLiteral("電子郵件信箱"));
    CADDR = DefineString(QStringLiteral("CADDR"), 60, QStringLiteral("通訊處"));
    HADDR = DefineString(QStringLiteral("HADDR"), 60, QStringLiteral("戶籍地"));
    KaCOMPID = DefineString(QStringLiteral("KaCOMPID"), 8, QStringLiteral("公司統編"));
    LASTTDATE = DefineTimeStamp(QStringLiteral("LASTTDATE"), QStringLiteral("複訓日期"), TimeStampShow::Date);
    // A one-character text here, compared with "Y"; the company record has a number under the same
    // name.
    ACTIVE = DefineString(QStringLiteral("ACTIVE"), 1, QString());
    // Left empty or filled, this tells a disabled account from an open application when ACTIVE is
    // not "Y", so code that files an application must fill it with kOpenApplication.
    KaUISS = DefineBcd(QStringLiteral("KaUISS"), 1, 0, QString());
}

void TKaSubUserCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pKaSubUser"));
    ParamKaSUBUSERID = DefineStringParam(QStringLiteral("KaSUBUSERID"));
    ParamKaSUBUSERID->setDataType(data::ParamType::FixedChar);
    ParamKaSUBUSERNAME = DefineStringParam(QStringLiteral("KaSUBUSERNAME"));
    // Both search parameters are fixed-length here, whereas pKaUser fixes only the identifier.
    ParamKaSUBUSERNAME->setDataType(data::ParamType::FixedChar);
    ParamKEY = DefineStringParam(QStringLiteral("KEY"));
    KaSUBUSERID = Key(DefineString(QStringLiteral("KaSUBUSERID"), 10, QStringLiteral("身分證號"), kRequired));
    KaSUBUSERNAME = DefineString(QStringLiteral("KaSUBUSERNAME"), 8, QStringLiteral("姓名"));
    ACTIVE = DefineString(QStringLiteral("ACTIVE"), 1, QStringLiteral("帳號啟用"));
    LASTLOGIN = NotSent(DefineTimeStamp(QStringLiteral("LASTLOGIN"), QStringLiteral("最近一次登入時間"),
                                        TimeStampShow::DateHourMinute));
    // Set in addition to NotSent: the login time is there to be shown, and the read-only flag
    // keeps a form from editing it.
    LASTLOGIN->setReadOnly(true);
    KaSISS = DefineBcd(QStringLiteral("KaSISS"), 1, 0, QString());
}

void TKoUserFilesCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pKoUserFiles"));
    ParamKaUSERID = DefineStringParam(QStringLiteral("KaUSERID"));
    KaUSERID = Key(DefineString(QStringLiteral("KaUSERID"), 10, QString(), kRequired));
    // The pictures have a provider of their own, so opening pKaUser for the application record
    // does not load them. KaUSERID ties the two together.
    KaUSERIDNOFILE = DefineBlob(QStringLiteral("KaUSERIDNOFILE"), QString(), 10);
    KaUSERPASSFILE = DefineBlob(QStringLiteral("KaUSERPASSFILE"), QString(), 10);
    KaUSERPIC = DefineBlob(QStringLiteral("KaUSERPIC"), QString(), 10);
    KaUSERIDPIC = DefineBlob(QStringLiteral("KaUSERIDPIC"), QString(), 10);
}

void TKaCompCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pKaComp"));
    ParamKaCOMPID = DefineStringParam(QStringLiteral("KaCOMPID"));
    ParamKaCOMPID->setDataType(data::ParamType::FixedChar);
    ParamKaCOMPNAME = DefineStringParam(QStringLiteral("KaCOMPNAME"));
    ParamKEY = DefineStringParam(QStringLiteral("KEY"));
    // Eight characters, the same size as KaCOMPID in the professional's record, which refers to
    // this key.
    KaCOMPID = Key(DefineString(QStringLiteral("KaCOMPID"), 8, QStringLiteral("統一編號"), kRequired));
    CNAME = DefineString(QStringLiteral("CNAME"), 40, QStringLiteral("公司名稱"));
    IDNO = DefineString(QStringLiteral("IDNO"), 32, QStringLiteral("證書字號"));
    CADDR = DefineString(QStringLiteral("CADDR"), 60, QStringLiteral("通 訊 處"));
    CMAN = DefineString(QStringLiteral("CMAN"), 8, QStringLiteral("負 責 人"));
    CID = DefineString(QStringLiteral("CID"), 10, QStringLiteral("身分證號"));
    HADDR = DefineString(QStringLiteral("HADDR"), 60, QStringLiteral("戶籍地址"));
    CBIRTH = DefineTimeStamp(QStringLiteral("CBIRTH"), QStringLiteral("出生日期"), TimeStampShow::Date);
    CTEL = DefineString(QStringLiteral("CTEL"), 20, QStringLiteral("聯絡電話"));
    XMAN = DefineString(QStringLiteral("XMAN"), 8, QStringLiteral("聯絡人員"));
    VALIDTRU = DefineTimeStamp(QStringLiteral("VALIDTRU"), QStringLiteral("有效期限"), TimeStampShow::Date);
    // A number here, so an enabled company is tested against 1 and not against "Y" as a person is.
    ACTIVE = DefineBcd(QStringLiteral("ACTIVE"), 1, 0, QString());
    // Defined through DefineField, without a TimeStampShow choice, so the column width is set by
    // hand.
    LASTLOGIN = Width(DefineField(QStringLiteral("LASTLOGIN"), data::FieldType::TimeStamp, QString()), 34);
    KaCISS = DefineBcd(QStringLiteral("KaCISS"), 1, 0, QString());
}

void TKoCompFileCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pKoCompFile"));
    ParamKaCOMPID = DefineStringParam(QStringLiteral("KaCOMPID"));
    KaCOMPID = Key(DefineString(QStringLiteral("KaCOMPID"), 8, QString(), kRequired));
    // Kept apart from pKaComp for the same reason as the professional's pictures: the company
    // record opens without the two certificates.
    KaCOMPIDNOFILE = DefineBlob(QStringLiteral("KaCOMPIDNOFILE"), QString(), 10);
    KaCOMPPASSFILE = DefineBlob(QStringLiteral("KaCOMPPASSFILE"), QString(), 10);
}

namespace {

template <class T>
NewIDRMProviderClass Entry(const char* provider)
{
    // The lambda captures nothing, because T alone decides which class it makes. The null
    // connection gives a dataset without server, and each call hands a new one to the caller. The
    // provider text must equal the one set in T's DefineDataSet, as nothing here compares them.
    return {QLatin1String(provider),
            [] { return std::unique_ptr<TServerGenCDS>(data::MakeDataSet<T>(nullptr)); }};
}

}  // namespace

const std::vector<NewIDRMProviderClass>& NewIDRMProviderClasses()
{
    // Built once, on the first call, and shared by reference afterwards. A new dataset class needs
    // an entry here as well as its DefineDataSet.
    static const std::vector<NewIDRMProviderClass> classes{
        Entry<TKaUserCDS>("pKaUser"),           Entry<TKaSubUserCDS>("pKaSubUser"),
        Entry<TKoUserFilesCDS>("pKoUserFiles"), Entry<TKaCompCDS>("pKaComp"),
        Entry<TKoCompFileCDS>("pKoCompFile"),
    };
    return classes;
}

}  // namespace casedesk::newidrm
