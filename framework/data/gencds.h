#pragma once
// Server datasets bound to a data-module connection.
//
// TBaseGenRODataSnapConnection: the connection to one named server data module over the remote
// call channel and message (every module has one class that names it in DefineServerName).
// It is the client datasets' provider connection: GetRecords and ApplyUpdates of the AppServer
// service, packets as opaque bytes.
//
// TBaseGenCDS: the dataset wrapper on such a connection, with the reconcile hook (the
// reconcile-error form, or a silent cancel with AutoCancelReconcileError) and the delete helpers.
// What a window adds over a dataset (lookup list items, action updates) lives with the windows
// (framework/gui).

#include "framework/data/servergencds.h"
#include "platform/data/providerconnection.h"
#include "platform/rpc/datamodule.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

namespace casedesk {

class TBaseGenRODataSnapConnection : public QObject, public data::ProviderConnection {
    Q_OBJECT
public:
    // CreateByChannel: owned by AOwner, on the message and channel (which must outlive it). No
    // request is made here. The module's class names its module in its constructor
    // (DefineServerName); CreateByChannel<T> calls it too.
    TBaseGenRODataSnapConnection(QObject* AOwner, rpc::BinMessage& aMessage, rpc::HttpChannel& aChannel);

    template <class T>
    static T* CreateByChannel(QObject* AOwner, rpc::BinMessage& aMessage, rpc::HttpChannel& aChannel)
    {
        auto* connection = new T(AOwner, aMessage, aChannel);
        connection->DefineServerName();
        return connection;
    }

    QString ServerName() const { return m_connection.serverName(); }
    void setServerName(const QString& name) { m_connection.setServerName(name); }
    rpc::BinMessage& Message() const { return m_connection.message(); }
    rpc::HttpChannel& Channel() const { return m_connection.channel(); }

    // ProviderConnection: named parameters travel by name, unnamed ones as condition texts.
    QByteArray GetRecords(const QString& providerName, const data::ParamList& params,
                          int packetRecords) override;
    data::ApplyResult ApplyUpdates(const QString& providerName, const QByteArray& delta,
                                   int maxErrors) override;

    // Names the server data module ("IPubRM", "ICAMRM", ...).
    virtual void DefineServerName() = 0;

private:
    mutable rpc::DataModuleConnection m_connection;
};

// The delete question ("刪除本筆資料 ?", cancel focused). The window layer installs its dialog;
// tests install scripted answers; without one the user prompts' warning question is asked.
using DeleteQuestion = std::function<bool()>;
DeleteQuestion InstallDeleteQuestion(DeleteQuestion question);
bool AskDeleteQuestion();

// Runs apply (a dataset's ApplyUpdates) and, when the server did not take all of it (rows
// refused, or the call failed, which goes on), takeBack first. The refused count.
int ApplyOrTakeBack(const std::function<int()>& apply, const std::function<void()>& takeBack);

// Runs deleteRecord on the dataset's current record and, with apply, sends the deletion to the
// server at once with no refusal allowed. A deletion the server refuses is never reported as
// done: the answer is false, and the record comes back, current again, when the deletion was the
// only pending change (the reconcile choice may already have put it back). A deletion that could
// not be sent (the call failed, which passes on) comes back the same way.
bool ApplyDeletion(data::ClientDataSet& dataSet, bool apply, const std::function<void()>& deleteRecord);

// What a refused deletion raises, in the system's words: the server's reason, or what the
// platform's English reason for a stale row means; a fixed text when the server gave none.
QString DeletionRefusedMessage(const QString& serverMessage);
// The same for a record the server refused to store.
QString UpdateRefusedMessage(const QString& serverMessage);
// Applies the dataset at once; a row the server refuses (the reconcile handling has shown it)
// raises its reason in the system's words, which `words` gives. A failure of the call goes on.
void ApplyOrRaise(TServerGenCDS& dataSet,
                  QString (*words)(const QString& serverMessage) = UpdateRefusedMessage);

class TBaseGenCDS : public TServerGenCDS {
    Q_OBJECT
public:
    // CreateByConnection: on aCon, owned by aOwner or, without one, by the connection. A null
    // connection makes a dataset without server (the server uses that to learn the fields).
    explicit TBaseGenCDS(TBaseGenRODataSnapConnection* aCon, QObject* aOwner = nullptr);
    // CreateByDataSetField: a nested detail on a dataset field of aParent (same connection, no
    // remote server of its own: it is applied through its master).
    TBaseGenCDS(TBaseGenCDS* aParent, data::Field* aDataSetField);

    template <class T>
    static T* CreateByConnection(TBaseGenRODataSnapConnection* aCon, QObject* aOwner = nullptr)
    {
        return data::NewDataSet<T>(aCon, aOwner);
    }
    // A second dataset on the same connection as aCDS, owned by aCDS.
    template <class T>
    static T* CreateByCDS(TBaseGenCDS* aCDS)
    {
        return data::NewDataSet<T>(aCDS->Connection(), static_cast<QObject*>(aCDS));
    }
    template <class T>
    static T* CreateByDataSetField(TBaseGenCDS* aParent, data::Field* aDataSetField)
    {
        return data::NewDataSet<T>(aParent, aDataSetField);
    }

    TBaseGenRODataSnapConnection* Connection() const { return FConnectioin.data(); }

    // true: a record the server refuses is cancelled without showing the reconcile form.
    bool AutoCancelReconcileError = false;

    // Runs the definition, then installs the reconcile hook on a dataset with a server.
    void AfterConstruction() override;

    // The reconcile hook: cancel with AutoCancelReconcileError, else the reconcile form.
    data::ReconcileAction ClientReconcileError(data::ReconcileRecord& E);
    // The message of the last record the server refused (empty when none since the last apply).
    QString LastReconcileMessage() const { return m_lastRefusal; }

    // Asks the delete question; when confirmed deletes the current record (cascading) and, with
    // IsApply, applies at once. True when the record was deleted (and, with IsApply, the
    // deletion reached the server). A deletion the server refuses is never reported as done: it
    // is backed out when it was the only pending change, and the server's message is raised.
    bool AskDeleteRecord(bool IsApply);
    // PostFilled, then the dataset applied at once. When the apply fails (the server cannot be
    // reached) or the server refuses it, the changes of the dataset are taken back (the record
    // filled alone when it held others before, which stay pending), the record current before
    // is current again and the failure goes on (a refusal raises the server's reason, after the
    // reconcile handling): nothing unsent stays behind, and a dialog that applies so from its
    // confirm step stays open with what was typed.
    void ApplyFilled(bool append, const std::function<void()>& fill);
    void AcDeleteExecute(QObject* Sender);
    void AcDeleteApplyExecute(QObject* Sender);
    // Deletes from the first record to the end (each deletion cascading).
    void ExDeleteAll();

private:
    QPointer<TBaseGenRODataSnapConnection> FConnectioin;
    QString m_lastRefusal;
};

}  // namespace casedesk
