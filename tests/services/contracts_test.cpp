// The service contracts over loopback: every operation sends its parameters with their names,
// order and types and reads back what the contract says; the user record travels in
// alphabetical field order; the registrations come and go with ServiceContracts.

#include "services/contracts.h"
#include "services/ghostscriplibrary.h"
#include "services/qrakalibrary.h"
#include "services/updatelibrary.h"
#include "services/versionsupport.h"
#include "tests/platform/rpc/loopback.h"

#include <gtest/gtest.h>

#include <functional>

using namespace casedesk;
using rpc::Field;
using rpc::FieldList;
using rpc::Reply;
using rpc::Value;

namespace {

const QString kMainPath = QStringLiteral("/QRAKaSvrISAPI.dll/bin");
const QString kCaseKey = QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}");

TKaUserInfo sampleUser()
{
    TKaUserInfo user;
    user.setUserID(QStringLiteral("A123"));
    user.setUserName(QStringLiteral("王小明"));
    user.setUserKind(TKaUserKind_KaCOMPANY);
    user.setTester(true);
    user.setCompID(QStringLiteral("12345678"));
    return user;
}

// Records what each operation received and answers as told.
class ContractServer {
public:
    using Answer = std::function<void(Reply&)>;

    ContractServer()
    {
        const struct {
            const char* lib;
            const char* svc;
            std::initializer_list<const char*> ops;
        } contract[] = {
            {kQRAKaLibrary, IQRAKaService::kWireName, {"LogOut", "LoginByCDC"}},
            {kQRAKaLibrary, IQRAKaPrintService::kWireName, {"PrintCCM", "PreViewCCM", "PrintAcceptCCM"}},
            {kQRAKaLibrary, ICAMPrintService::kWireName, {"PreViewCAM", "GetSignedPDF"}},
            {kQRAKaLibrary, ICBMPrintService::kWireName, {"PreViewCBM", "GetSignedPDF"}},
            {kQRAKaLibrary, IKaPubService::kWireName, {"NotifyToUser", "LogKaCompStaffNotify"}},
            {kVersionSupportLibrary, IVersionSupportService::kWireName, {"SupportVersion", "SysDate"}},
            {kUpdateLibrary,
             IUpdateService::kWireName,
             {"UpdateCheck", "UpdateClient", "UpdateSize", "UpdateChunk"}},
            {kGhostScripLibrary, IGhostScripService::kWireName, {"CodeRepToPDF"}},
        };
        for (const auto& service : contract) {
            for (const char* op : service.ops) {
                const QString key =
                    QStringLiteral("%1.%2").arg(QLatin1String(service.svc), QLatin1String(op));
                dispatcher->add(QLatin1String(service.lib), QLatin1String(service.svc), QLatin1String(op),
                                [this, key](const rpc::CallContext&, rpc::FieldReader& params, Reply& reply) {
                                    ++calls[key];
                                    FieldList received;
                                    while (const Field* next = params.peek()) {
                                        received.append(*next);
                                        params.read(next->name, next->value.type());
                                    }
                                    lastParams = received;
                                    lastOperation = key;
                                    if (answers.contains(key))
                                        answers[key](reply);
                                });
            }
        }
    }

    std::shared_ptr<rpc::Dispatcher> dispatcher = std::make_shared<rpc::Dispatcher>();
    QHash<QString, Answer> answers;
    QHash<QString, int> calls;
    QString lastOperation;
    FieldList lastParams;
};

class ContractsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        loopback.mount(kMainPath, server.dispatcher, rpc::test::TestKeys());
        loopback.mount(QLatin1String(kUpdateServicePath), server.dispatcher, std::nullopt);
        main.setTargetUrl(loopback.url(kMainPath));
        main.setEncryption(rpc::test::TestKeys());
        main.setProxyMode(rpc::HttpChannel::ProxyMode::None);
        update.setTargetUrl(loopback.url(QLatin1String(kUpdateServicePath)));
        update.setProxyMode(rpc::HttpChannel::ProxyMode::None);
    }

    void answer(const QString& key, ContractServer::Answer a) { server.answers[key] = std::move(a); }
    void answerResult(const QString& key, const Value& value)
    {
        answer(key, [value](Reply& r) { r.result = value; });
    }

    ServiceContracts contracts;
    ContractServer server;
    rpc::test::LoopbackServer loopback;
    rpc::HttpChannel main;
    rpc::HttpChannel update;
    rpc::BinMessage message;
    rpc::RemoteService kaService{message, main};
};

}  // namespace

TEST_F(ContractsTest, EveryOperationSendsItsParametersAndReadsItsResult)
{
    const QByteArray pdf("%PDF-1.4 ...");
    const QDateTime serverTime(QDate(2024, 2, 29), QTime(23, 59, 58, 125));
    const struct {
        QString key;
        FieldList expected;
        std::function<void()> call;
    } cases[] = {
        {QStringLiteral("QRAKaService.LogOut"), {}, [&] { kaService.As<IQRAKaService>()->LogOut(); }},
        {QStringLiteral("QRAKaService.LoginByCDC"),
         {{QStringLiteral("UserID"), Value::ansi(QStringLiteral("A123"))},
          {QStringLiteral("UserName"), Value::wide(QStringLiteral("王小明"))}},
         [&] {
             answer(QStringLiteral("QRAKaService.LoginByCDC"), [](Reply& r) {
                 r.result = Value::boolean(true);
                 r.out.append(Field{QStringLiteral("KaUserInfo"), sampleUser().toValue()});
             });
             std::unique_ptr<TKaUserInfo> info;
             EXPECT_TRUE(kaService.As<IQRAKaService>()->LoginByCDC(QStringLiteral("A123"),
                                                                   QStringLiteral("王小明"), info));
             ASSERT_TRUE(info);
             EXPECT_EQ(*info, sampleUser());
         }},
        {QStringLiteral("QRAKaPrintService.PrintCCM"),
         {{QStringLiteral("CCMID"), Value::ansi(kCaseKey)}},
         [&] { EXPECT_EQ(CoQRAKaPrintService::Create(message, main)->PrintCCM(kCaseKey), pdf); }},
        {QStringLiteral("QRAKaPrintService.PreViewCCM"),
         {{QStringLiteral("CCMID"), Value::ansi(kCaseKey)}},
         [&] { EXPECT_EQ(CoQRAKaPrintService::Create(message, main)->PreViewCCM(kCaseKey), pdf); }},
        {QStringLiteral("QRAKaPrintService.PrintAcceptCCM"),
         {{QStringLiteral("CCMID"), Value::ansi(kCaseKey)}},
         [&] { EXPECT_EQ(CoQRAKaPrintService::Create(message, main)->PrintAcceptCCM(kCaseKey), pdf); }},
        {QStringLiteral("CAMPrintService.PreViewCAM"),
         {{QStringLiteral("CAMID"), Value::ansi(kCaseKey)}},
         [&] { EXPECT_EQ(CoCAMPrintService::Create(message, main)->PreViewCAM(kCaseKey), pdf); }},
        {QStringLiteral("CAMPrintService.GetSignedPDF"),
         {{QStringLiteral("aCAMATTSGUID"), Value::wide(kCaseKey)}},
         [&] { EXPECT_EQ(CoCAMPrintService::Create(message, main)->GetSignedPDF(kCaseKey), pdf); }},
        {QStringLiteral("CBMPrintService.PreViewCBM"),
         {{QStringLiteral("CBMID"), Value::ansi(kCaseKey)}},
         [&] { EXPECT_EQ(CoCBMPrintService::Create(message, main)->PreViewCBM(kCaseKey), pdf); }},
        {QStringLiteral("CBMPrintService.GetSignedPDF"),
         {{QStringLiteral("aCBMATTSGUID"), Value::wide(kCaseKey)}},
         [&] { EXPECT_EQ(CoCBMPrintService::Create(message, main)->GetSignedPDF(kCaseKey), pdf); }},
        {QStringLiteral("KaPubService.NotifyToUser"),
         {{QStringLiteral("cUserID"), Value::ansi(QStringLiteral("A123"))},
          {QStringLiteral("cMsg"), Value::utf8(QStringLiteral("請簽章 😀"))}},
         [&] {
             CoKaPubService::Create(message, main)
                 ->NotifyToUser(QStringLiteral("A123"), QStringLiteral("請簽章 😀"));
         }},
        {QStringLiteral("KaPubService.LogKaCompStaffNotify"),
         {{QStringLiteral("cKaUserID"), Value::wide(QStringLiteral("A123"))},
          {QStringLiteral("cKaUserName"), Value::wide(QStringLiteral("王小明"))},
          {QStringLiteral("cSBMName"), Value::wide(QStringLiteral("大樓"))},
          {QStringLiteral("bUserAnswer"), Value::boolean(false)}},
         [&] {
             CoKaPubService::Create(message, main)
                 ->LogKaCompStaffNotify(QStringLiteral("A123"), QStringLiteral("王小明"),
                                        QStringLiteral("大樓"), false);
         }},
        {QStringLiteral("VersionSupportService.SupportVersion"),
         {},
         [&] {
             answerResult(QStringLiteral("VersionSupportService.SupportVersion"), Value::real(2.5));
             EXPECT_EQ(CoVersionSupportService::Create(message, main)->SupportVersion(), 2.5);
         }},
        {QStringLiteral("VersionSupportService.SysDate"),
         {},
         [&] {
             answerResult(QStringLiteral("VersionSupportService.SysDate"), Value::dateTime(serverTime));
             EXPECT_EQ(CoVersionSupportService::Create(message, main)->SysDate(), serverTime);
         }},
        {QStringLiteral("UpdateService.UpdateCheck"),
         {{QStringLiteral("FileName"), Value::ansi(QStringLiteral("casedesk"))},
          {QStringLiteral("Version"), Value::ansi(QStringLiteral("1.0.0.1"))}},
         [&] {
             answerResult(QStringLiteral("UpdateService.UpdateCheck"), Value::boolean(true));
             EXPECT_TRUE(CoUpdateService::Create(message, update)
                             ->UpdateCheck(QStringLiteral("casedesk"), QStringLiteral("1.0.0.1")));
         }},
        {QStringLiteral("UpdateService.UpdateClient"),
         {{QStringLiteral("FileName"), Value::ansi(QStringLiteral("renewer"))}},
         [&] {
             answerResult(QStringLiteral("UpdateService.UpdateClient"), Value::binary("ELF"));
             EXPECT_EQ(CoUpdateService::Create(message, update)->UpdateClient(QStringLiteral("renewer")),
                       QByteArray("ELF"));
         }},
        {QStringLiteral("UpdateService.UpdateSize"),
         {{QStringLiteral("FileName"), Value::ansi(QStringLiteral("renewer"))}},
         [&] {
             answerResult(QStringLiteral("UpdateService.UpdateSize"), Value::integer(250000));
             EXPECT_EQ(CoUpdateService::Create(message, update)->UpdateSize(QStringLiteral("renewer")),
                       250000);
         }},
        {QStringLiteral("UpdateService.UpdateChunk"),
         {{QStringLiteral("FileName"), Value::ansi(QStringLiteral("renewer"))},
          {QStringLiteral("StartPos"), Value::integer(102400)},
          {QStringLiteral("Count"), Value::integer(102400)}},
         [&] {
             answer(QStringLiteral("UpdateService.UpdateChunk"), [](Reply& r) {
                 r.result = Value::binary(QByteArray(102400, 'c'));
                 r.out.append(Field{QStringLiteral("StartPos"), Value::integer(204800)});
             });
             qint32 position = 102400;
             const QByteArray chunk = CoUpdateService::Create(message, update)
                                          ->UpdateChunk(QStringLiteral("renewer"), position, 102400);
             EXPECT_EQ(chunk.size(), 102400);
             EXPECT_EQ(position, 204800);
         }},
        {QStringLiteral("GhostScripService.CodeRepToPDF"),
         {{QStringLiteral("CodeRep"), Value::binary("report")}},
         [&] { EXPECT_EQ(kaService.As<IGhostScripService>()->CodeRepToPDF("report"), pdf); }},
    };
    for (const auto& c : cases) {
        if (!server.answers.contains(c.key))
            answerResult(c.key, Value::binary(pdf));
        if (c.key.endsWith(QLatin1String("LogOut")) || c.key.contains(QLatin1String("KaPubService")))
            server.answers.remove(c.key);  // these answer nothing
        server.lastOperation.clear();
        c.call();
        EXPECT_EQ(server.lastOperation, c.key);
        EXPECT_EQ(server.lastParams, c.expected) << c.key.toStdString();
        EXPECT_EQ(server.calls.value(c.key), 1) << c.key.toStdString();
    }
}

TEST_F(ContractsTest, UserRecordTravelsInAlphabeticalFieldOrder)
{
    const FieldList fields = sampleUser().toFields();
    QStringList names;
    for (const Field& f : fields)
        names << f.name;
    EXPECT_EQ(names,
              (QStringList{QStringLiteral("CompID"), QStringLiteral("Tester"), QStringLiteral("UserID"),
                           QStringLiteral("UserKind"), QStringLiteral("UserName")}));
    EXPECT_EQ(fields[0].value, Value::ansi(QStringLiteral("12345678")));
    EXPECT_EQ(fields[1].value, Value::boolean(true));
    EXPECT_EQ(fields[3].value, Value::enumeration(QStringLiteral("KaCOMPANY")));
    EXPECT_EQ(fields[4].value, Value::wide(QStringLiteral("王小明")));

    // A record in declared order is refused, naming the field, the failure's class and its text.
    FieldList declared{fields[2], fields[4], fields[3], fields[1], fields[0]};
    answer(QStringLiteral("QRAKaService.LoginByCDC"), [declared](Reply& r) {
        r.result = Value::boolean(true);
        r.out.append(Field{QStringLiteral("KaUserInfo"), Value::structure(declared)});
    });
    std::unique_ptr<TKaUserInfo> info = std::make_unique<TKaUserInfo>(sampleUser());
    try {
        kaService.As<IQRAKaService>()->LoginByCDC(QStringLiteral("A123"), QStringLiteral("王小明"), info);
        FAIL() << "declared order accepted";
    } catch (const rpc::MessageError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("CompID"))) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("MessageError"))) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("TKaUserInfo"))) << e.what();
    }
    EXPECT_FALSE(info);
}

TEST_F(ContractsTest, UserKindsTravelByTheirWireNames)
{
    for (const auto& [kind, wire] :
         {std::pair{TKaUserKind_KaUSER, "KaUSER"}, std::pair{TKaUserKind_KaSUBUSER, "KaSUBUSER"},
          std::pair{TKaUserKind_KaCOMPANY, "KaCOMPANY"}}) {
        TKaUserInfo user = sampleUser();
        user.setUserKind(kind);
        const FieldList fields = user.toFields();
        EXPECT_EQ(fields[3].value.text(), QLatin1String(wire));
        TKaUserInfo back;
        back.fromFields(fields);
        EXPECT_EQ(back.UserKind(), kind);
    }
    FieldList unknown = sampleUser().toFields();
    unknown[3].value = Value::enumeration(QStringLiteral("KaBOSS"));
    TKaUserInfo back;
    try {
        back.fromFields(unknown);
        FAIL() << "unknown kind accepted";
    } catch (const rpc::MessageError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("UserKind"))) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("KaBOSS"))) << e.what();
    }
}

TEST_F(ContractsTest, LoginOutParameterIsEmptyUnlessTheReplyIsRead)
{
    auto login = [&](std::unique_ptr<TKaUserInfo>& info) {
        return kaService.As<IQRAKaService>()->LoginByCDC(QStringLiteral("A123"), QStringLiteral("王小明"),
                                                         info);
    };
    // Refused: False, and no record.
    answerResult(QStringLiteral("QRAKaService.LoginByCDC"), Value::boolean(false));
    std::unique_ptr<TKaUserInfo> info = std::make_unique<TKaUserInfo>(sampleUser());
    EXPECT_FALSE(login(info));
    EXPECT_FALSE(info);

    // The server raises: the caller's reference is left empty.
    answer(QStringLiteral("QRAKaService.LoginByCDC"),
           [](Reply&) { throw ERRNOTLOGIN(QStringLiteral("使用者未登入")); });
    info = std::make_unique<TKaUserInfo>(sampleUser());
    EXPECT_THROW(login(info), ERRNOTLOGIN);
    EXPECT_FALSE(info);

    // The transport fails before any reply is read.
    main.setTargetUrl(rpc::test::ClosedPortUrl());
    info = std::make_unique<TKaUserInfo>(sampleUser());
    EXPECT_THROW(login(info), rpc::TransportError);
    EXPECT_FALSE(info);
}

TEST_F(ContractsTest, OperationsWithoutResultReadNothingBack)
{
    // Even a reply that carries more than the contract reads completes the round trip.
    answer(QStringLiteral("QRAKaService.LogOut"), [](Reply& r) { r.result = Value::boolean(true); });
    kaService.As<IQRAKaService>()->LogOut();
    CoKaPubService::Create(message, main)->NotifyToUser(QStringLiteral("A123"), QStringLiteral("x"));
    EXPECT_EQ(server.calls.value(QStringLiteral("QRAKaService.LogOut")), 1);
    EXPECT_EQ(server.calls.value(QStringLiteral("KaPubService.NotifyToUser")), 1);

    // A missing or mistyped result is a clear error where one is expected.
    answer(QStringLiteral("CAMPrintService.PreViewCAM"), [](Reply&) {});
    EXPECT_THROW(CoCAMPrintService::Create(message, main)->PreViewCAM(kCaseKey), rpc::MessageError);
    answerResult(QStringLiteral("CAMPrintService.PreViewCAM"), Value::wide(QStringLiteral("pdf")));
    EXPECT_THROW(CoCAMPrintService::Create(message, main)->PreViewCAM(kCaseKey), rpc::MessageError);
}

TEST_F(ContractsTest, ChunkedDownloadEndsWhenThePositionComesBackZero)
{
    QByteArray file(250000, Qt::Uninitialized);
    for (qsizetype i = 0; i < file.size(); ++i)
        file[i] = static_cast<char>(i * 31 % 251);
    answer(QStringLiteral("UpdateService.UpdateChunk"), [this, file](Reply& r) {
        const qint32 start = server.lastParams[1].value.toInt();
        const qint32 count = server.lastParams[2].value.toInt();
        const QByteArray chunk = file.mid(start, count);
        const qint32 next =
            start + chunk.size() >= file.size() ? 0 : start + static_cast<qint32>(chunk.size());
        r.result = Value::binary(chunk);
        r.out.append(Field{QStringLiteral("StartPos"), Value::integer(next)});
    });
    auto service = CoUpdateService::Create(message, update);
    QByteArray assembled;
    qint32 position = 0;
    do
        assembled += service->UpdateChunk(QStringLiteral("casedesk"), position, 102400);
    while (position != 0);
    EXPECT_EQ(assembled, file);
    EXPECT_EQ(server.calls.value(QStringLiteral("UpdateService.UpdateChunk")), 3);
}

TEST_F(ContractsTest, NotLoggedInIsRepeatedOnceAfterARelogin)
{
    bool loggedIn = false;
    answer(QStringLiteral("CAMPrintService.PreViewCAM"), [&](Reply& r) {
        if (!loggedIn)
            throw ERRNOTLOGIN(QStringLiteral("使用者未登入"));
        r.result = Value::binary("pdf");
    });
    main.OnFailure = [&](rpc::HttpChannel&, const rpc::RpcError& error, bool& retry) {
        if (dynamic_cast<const ERRNOTLOGIN*>(&error)) {
            loggedIn = true;
            retry = true;
        }
    };
    EXPECT_EQ(CoCAMPrintService::Create(message, main)->PreViewCAM(kCaseKey), QByteArray("pdf"));
    EXPECT_EQ(server.calls.value(QStringLiteral("CAMPrintService.PreViewCAM")), 2);
}

TEST(ServiceContracts, RegistrationsComeAndGo)
{
    const QUuid iids[] = {IQRAKaService::IID,    IQRAKaPrintService::IID, ICAMPrintService::IID,
                          ICBMPrintService::IID, IKaPubService::IID,      IVersionSupportService::IID,
                          IUpdateService::IID,   IGhostScripService::IID};
    auto& proxies = rpc::ProxyRegistry::instance();
    {
        ServiceContracts contracts;
        for (const QUuid& iid : iids)
            EXPECT_TRUE(proxies.contains(iid)) << iid.toString().toStdString();
        EXPECT_TRUE(rpc::ExceptionRegistry::instance().contains(QStringLiteral("ERRNOTLOGIN")));
        EXPECT_TRUE(rpc::ComplexTypeRegistry::instance().contains(QStringLiteral("TKaUserInfo")));
        EXPECT_EQ(rpc::EnumRegistry::instance().valueNames(QStringLiteral("TKaUserKind")),
                  (QStringList{QStringLiteral("KaUSER"), QStringLiteral("KaSUBUSER"),
                               QStringLiteral("KaCOMPANY")}));
        EXPECT_EQ(rpc::ComplexTypeRegistry::instance().create(QStringLiteral("TKaUserInfo"))->typeName(),
                  QStringLiteral("TKaUserInfo"));

        rpc::HttpChannel channel;
        rpc::BinMessage message;
        const rpc::RemoteService service(message, channel);
        EXPECT_EQ(dynamic_cast<rpc::Proxy&>(*service.As<IQRAKaService>()).interfaceName(),
                  QStringLiteral("QRAKaService"));
        EXPECT_EQ(dynamic_cast<rpc::Proxy&>(*service.As<IKaPubService>()).libraryName(),
                  QStringLiteral("QRAKaLibrary"));
        EXPECT_EQ(dynamic_cast<rpc::Proxy&>(*service.As<IVersionSupportService>()).libraryName(),
                  QStringLiteral("VersionSupport"));
        EXPECT_EQ(dynamic_cast<rpc::Proxy&>(*service.As<IUpdateService>()).libraryName(),
                  QStringLiteral("UpdateLibrary"));
        EXPECT_EQ(dynamic_cast<rpc::Proxy&>(*service.As<IGhostScripService>()).interfaceName(),
                  QStringLiteral("GhostScripService"));
        EXPECT_EQ(IQRAKaService::IID.toString(QUuid::WithBraces).toUpper(),
                  QStringLiteral("{061617A1-B667-4B38-B4B3-81B1C4D543F0}"));
        EXPECT_EQ(IGhostScripService::IID.toString(QUuid::WithBraces).toUpper(),
                  QStringLiteral("{2D1B2063-4B5D-4789-9AB1-F8BD81BCFFA5}"));

        try {
            rpc::ExceptionRegistry::instance().raise(QStringLiteral("ERRNOTLOGIN"),
                                                     QStringLiteral("使用者未登入"));
        } catch (const ERRNOTLOGIN& e) {
            EXPECT_EQ(e.message(), QStringLiteral("使用者未登入"));
        }
    }
    for (const QUuid& iid : iids)
        EXPECT_FALSE(proxies.contains(iid));
    EXPECT_FALSE(rpc::ExceptionRegistry::instance().contains(QStringLiteral("ERRNOTLOGIN")));
    EXPECT_FALSE(rpc::EnumRegistry::instance().contains(QStringLiteral("TKaUserKind")));
    EXPECT_FALSE(rpc::ComplexTypeRegistry::instance().contains(QStringLiteral("TKaUserInfo")));
    try {
        rpc::ExceptionRegistry::instance().raise(QStringLiteral("ERRNOTLOGIN"),
                                                 QStringLiteral("使用者未登入"));
    } catch (const ERRNOTLOGIN&) {
        ADD_FAILURE() << "still registered";
    } catch (const rpc::ServerException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("An exception was raised on the server: 使用者未登入"));
    }
    rpc::HttpChannel channel;
    rpc::BinMessage message;
    EXPECT_THROW(rpc::RemoteService(message, channel).As<IQRAKaService>(), rpc::RpcError);
}

TEST(TKaUserInfo, AssignCopiesTheFiveProperties)
{
    TKaUserInfo target;
    target.Assign(sampleUser());
    EXPECT_EQ(target, sampleUser());

    class Other : public rpc::ComplexType {
    public:
        QString typeName() const override { return QStringLiteral("Other"); }
        FieldList toFields() const override { return {}; }
        void fromFields(const FieldList&) override {}
    };
    target.Assign(Other());
    EXPECT_EQ(target, sampleUser());
}
