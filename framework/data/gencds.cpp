#include "framework/data/gencds.h"

#include "framework/core/userprompts.h"
#include "framework/data/reconcileform.h"
#include "platform/data/dataerror.h"
#include "platform/rpc/errors.h"

#include <utility>

namespace casedesk {

// The connection ------------------------------------------------------------------------------------

TBaseGenRODataSnapConnection::TBaseGenRODataSnapConnection(QObject* AOwner, rpc::BinMessage& aMessage,
                                                           rpc::HttpChannel& aChannel)
    : QObject(AOwner), m_connection(aMessage, aChannel)
{
}

namespace {

rpc::Value ParamValue(const data::Param& param)
{
    using data::ParamType;
    if (param.IsNull() && param.DataType() != ParamType::WideString)
        return rpc::Value::ansi(QString());
    switch (param.DataType()) {
        case ParamType::String:
        case ParamType::FixedChar:
            return rpc::Value::ansi(param.AsString());
        case ParamType::WideString:
            return rpc::Value::wide(param.AsString());
        case ParamType::Integer:
            return rpc::Value::integer(param.AsInteger());
        case ParamType::Float:
            return rpc::Value::real(param.Value().toDouble());
        case ParamType::DateTime:
            return rpc::Value::dateTime(param.Value().toDateTime());
        case ParamType::Boolean:
            return rpc::Value::boolean(param.Value().toBool());
    }
    return rpc::Value::ansi(param.AsString());
}

}  // namespace

QByteArray TBaseGenRODataSnapConnection::GetRecords(const QString& providerName,
                                                    const data::ParamList& params, int packetRecords)
{
    if (ServerName().isEmpty())
        throw rpc::MessageError(QStringLiteral("資料模組連線沒有指定伺服器模組名稱"));
    rpc::FieldList named;
    QStringList conditions;
    for (int i = 0; i < params.Count(); ++i) {
        const data::Param& p = params[i];
        if (p.Name().isEmpty())
            conditions.append(p.AsString());
        else
            named.append(rpc::Field{p.Name(), ParamValue(p)});
    }
    return m_connection.GetRecords(providerName, named, conditions, packetRecords);
}

data::ApplyResult TBaseGenRODataSnapConnection::ApplyUpdates(const QString& providerName,
                                                             const QByteArray& delta, int maxErrors)
{
    if (ServerName().isEmpty())
        throw rpc::MessageError(QStringLiteral("資料模組連線沒有指定伺服器模組名稱"));
    data::ApplyResult result;
    result.errorCount = m_connection.ApplyUpdates(providerName, delta, maxErrors, result.errors);
    return result;
}

// The delete question ---------------------------------------------------------------------------

namespace {

DeleteQuestion& CurrentDeleteQuestion()
{
    static DeleteQuestion question;
    return question;
}

}  // namespace

DeleteQuestion InstallDeleteQuestion(DeleteQuestion question)
{
    std::swap(CurrentDeleteQuestion(), question);
    return question;
}

bool AskDeleteQuestion()
{
    if (const DeleteQuestion& question = CurrentDeleteQuestion())
        return question();
    return Prompts().askWarningYesNo(QStringLiteral("刪除本筆資料 ?"));
}

// The connected dataset --------------------------------------------------------------------------

TBaseGenCDS::TBaseGenCDS(TBaseGenRODataSnapConnection* aCon, QObject* aOwner)
    : TServerGenCDS(aOwner ? aOwner : aCon), FConnectioin(aCon)
{
    ClientDataSet()->setRemoteServer(aCon);
}

TBaseGenCDS::TBaseGenCDS(TBaseGenCDS* aParent, data::Field* aDataSetField)
    : TServerGenCDS(aParent, aDataSetField), FConnectioin(aParent ? aParent->Connection() : nullptr)
{
}

void TBaseGenCDS::AfterConstruction()
{
    TServerGenCDS::AfterConstruction();
    if (ClientDataSet()->RemoteServer())
        ClientDataSet()->OnReconcileError = [this](data::ReconcileRecord& E) {
            return ClientReconcileError(E);
        };
}

data::ReconcileAction TBaseGenCDS::ClientReconcileError(data::ReconcileRecord& E)
{
    m_lastRefusal = E.Message();
    if (AutoCancelReconcileError)
        return data::ReconcileAction::Cancel;
    return ShowReconcileErrorDialog(E.DataSet(), E.Kind(), E);
}

int ApplyOrTakeBack(const std::function<int()>& apply, const std::function<void()>& takeBack)
{
    int refused = 0;
    try {
        refused = apply();
    } catch (...) {
        takeBack();
        throw;
    }
    if (refused != 0)
        takeBack();
    return refused;
}

void ApplyOrRaise(TServerGenCDS& dataSet, QString (*words)(const QString& serverMessage))
{
    if (dataSet.ApplyUpdates(0) == 0)
        return;
    // The reconcile hook has just taken the refused row's reason.
    const auto* withServer = qobject_cast<const TBaseGenCDS*>(&dataSet);
    throw data::DataSetError(words(withServer ? withServer->LastReconcileMessage() : QString()));
}

bool ApplyDeletion(data::ClientDataSet& dataSet, bool apply, const std::function<void()>& deleteRecord)
{
    const data::DataSetState state = dataSet.State();
    const bool onlyThisChange = state != data::DataSetState::Edit && state != data::DataSetState::Insert &&
                                dataSet.ChangeCount() == 0;
    const data::Bookmark deleted = dataSet.GetBookmark();
    const auto takeBack = [&] {
        if (!onlyThisChange || dataSet.ChangeCount() == 0)
            return;
        dataSet.CancelUpdates();
        if (!deleted.isEmpty() && dataSet.BookmarkValid(deleted))
            dataSet.GotoBookmark(deleted);
    };
    deleteRecord();
    return !apply || ApplyOrTakeBack([&] { return dataSet.ApplyUpdates(0); }, takeBack) == 0;
}

bool TBaseGenCDS::AskDeleteRecord(bool IsApply)
{
    if (!AskDeleteQuestion())
        return false;
    m_lastRefusal.clear();
    if (ApplyDeletion(*ClientDataSet(), IsApply, [this] { Delete(); }))
        return true;
    // The server refused: the record is still there; say why.
    throw data::DataSetError(DeletionRefusedMessage(m_lastRefusal));
}

namespace {

// The step not done, and why: the server's reason, or what the platform's English reason for a
// stale row means (the provider's own words for it); what was refused when the server said nothing.
QString RefusalText(const QString& step, const QString& refused, const QString& serverMessage)
{
    if (serverMessage.isEmpty())
        return step + QStringLiteral("未完成: 伺服器拒絕了") + refused;
    if (serverMessage == data::msg::RecordChanged())
        return step + QStringLiteral("未完成: 這筆資料已被異動或已不存在, 請重新讀取資料");
    return serverMessage;
}

}  // namespace

QString DeletionRefusedMessage(const QString& serverMessage)
{
    return RefusalText(QStringLiteral("刪除資料"), QStringLiteral("這筆刪除"), serverMessage);
}

QString UpdateRefusedMessage(const QString& serverMessage)
{
    return RefusalText(QStringLiteral("存檔"), QStringLiteral("這筆資料"), serverMessage);
}

void TBaseGenCDS::ApplyFilled(bool append, const std::function<void()>& fill)
{
    const data::Bookmark current = Bookmark();
    const bool othersPending = ChangeCount() > 0;
    PostFilled(append, fill);
    const data::Bookmark filled = Bookmark();
    const auto takeBack = [&] {
        data::ClientDataSet& rows = *ClientDataSet();
        if (!othersPending) {
            CancelUpdates();
        } else if (rows.BookmarkValid(filled)) {
            setBookmark(filled);
            rows.RevertRecord();
        }
        if (!current.isEmpty() && rows.BookmarkValid(current))
            setBookmark(current);
    };
    m_lastRefusal.clear();
    if (ApplyOrTakeBack([this] { return ApplyUpdates(0); }, takeBack) != 0)
        throw data::DataSetError(UpdateRefusedMessage(m_lastRefusal));
}

void TBaseGenCDS::AcDeleteExecute(QObject*)
{
    AskDeleteRecord(false);
}

void TBaseGenCDS::AcDeleteApplyExecute(QObject*)
{
    AskDeleteRecord(true);
}

void TBaseGenCDS::ExDeleteAll()
{
    First();
    while (!IsEmpty())
        Delete();
}

}  // namespace casedesk
