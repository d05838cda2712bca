#pragma once
// The client dataset: a cursor over a table of typed rows with a change log, as every screen of
// the client uses it. A dataset is opened from a provider (ProviderConnection + ProviderName +
// Params), from a data packet (setData), or as an empty local table (CreateDataSet).
//
// - States Inactive, Browse, Edit, Insert; Edit on an empty dataset inserts; moving the cursor
//   while editing posts a modified record and cancels an untouched one.
// - Every insert, modification and deletion after opening is logged (LogChanges) until
//   MergeChangeLog or a successful ApplyUpdates; CancelUpdates backs everything out; a row
//   inserted and deleted again leaves nothing.
// - Nested details: a dataset bound to a nested field (setDataSetField) shows the detail rows of
//   the master's current row; a new detail row takes the master's key values in its fields of
//   the same names; their changes travel in the master's delta and applying a detail applies
//   its top-level master.
// - Master links (setMasterSource/MasterFields/IndexFieldNames, or LinkToMaster): the dataset
//   shows the rows whose index fields equal the master's current master fields. PacketRecords
//   -1 fetches every row at Open; 0 fetches each master row's rows on first visit through the
//   provider connection, with the link values as parameters named like the index fields. Rows
//   once fetched stay, so unsaved detail changes survive moving the master. A new row takes
//   the master's values.
// - Bookmarks name rows, so they survive deleting other rows and work across clone cursors.
// - IndexFieldNames "A;B:D" sorts (":D" descending, ":N" case-insensitive); narrow text in
//   CP950 byte order, the order of the code page (stroke order for Chinese).
// - Clone cursors share the rows and the change log, with their own position, index and filter.

#include "platform/data/bcd.h"
#include "platform/data/datasource.h"
#include "platform/data/field.h"
#include "platform/data/fieldtypes.h"
#include "platform/data/packet.h"
#include "platform/data/params.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace casedesk::data {

class DataSource;
class ProviderConnection;

namespace detail {
class Table;
struct Schema;
struct Row;
struct RowSet;
}  // namespace detail

// A bookmark names one row; it stays valid while that row exists.
using Bookmark = QByteArray;

// One refused row while ApplyUpdates reconciles it: the values of each data field of the dataset
// that holds the row. A value not sent or not reported is nullopt ("<未異動>" in the form); so is
// the current value of a field the server still holds as the row was read, which is no conflict.
class ReconcileRecord {
public:
    struct Entry {
        Field* field = nullptr;
        std::optional<QVariant> newValue;  // nullopt for a delete, or for an unchanged field
        std::optional<QVariant> oldValue;  // nullopt for an insert
        std::optional<QVariant> curValue;  // the server's current value where it differs
    };

    ClientDataSet* DataSet() const { return m_dataSet; }
    UpdateKind Kind() const { return m_kind; }
    const QString& Message() const { return m_message; }
    const QString& Context() const { return m_context; }
    int ErrorCode() const { return m_errorCode; }
    const std::vector<Entry>& Entries() const { return m_entries; }
    // True when the server reported any current value (a conflict).
    bool HasConflict() const;
    // For ReconcileAction::Correct: the value to write as the field's new value.
    void setNewValue(Field* field, const QVariant& value);

private:
    friend class ClientDataSet;
    ClientDataSet* m_dataSet = nullptr;
    UpdateKind m_kind = UpdateKind::Modify;
    QString m_message, m_context;
    int m_errorCode = 0;
    std::vector<Entry> m_entries;
    std::vector<std::pair<Field*, QVariant>> m_corrections;
};

class ClientDataSet : public QObject {
    Q_OBJECT
public:
    explicit ClientDataSet(QObject* parent = nullptr);
    ~ClientDataSet() override;

    // Runs once right after construction (NewDataSet/MakeDataSet call it): descendants define
    // their fields here.
    virtual void AfterConstruction() {}

    // Fields ----------------------------------------------------------------------------------
    // Creates a field owned by the dataset at the end (or at position `index`); only while closed.
    Field* CreateField(const QString& name, FieldType type, FieldKind kind = FieldKind::Data, int index = -1);
    // Removes and frees a field; only while closed.
    void RemoveField(Field* field);
    int FieldCount() const { return static_cast<int>(m_fields.size()); }
    Field* Fields(int index) const { return m_fields.at(static_cast<size_t>(index)).get(); }
    // Throws DataSetError "Field 'X' not found".
    Field* FieldByName(const QString& name) const;
    Field* FindField(const QString& name) const;
    // Several fields by "A;B"; throws for a missing one.
    std::vector<Field*> GetFieldList(const QString& names) const;
    // Moves a field to a position (Field::setIndex).
    void MoveField(Field* field, int index);
    // The field metadata as a packet carries it (data fields, nested details included).
    FieldMetaList FieldMetas() const;

    // Nested detail: binds this dataset to a nested field of its master (null unbinds).
    void setDataSetField(Field* field);
    Field* DataSetField() const { return m_dataSetField; }
    ClientDataSet* ParentDataSet() const;
    ClientDataSet* TopLevelDataSet();

    // Opening and closing ---------------------------------------------------------------------
    void Open();
    void Close();
    bool Active() const { return m_state != DataSetState::Inactive; }
    void setActive(bool active) { active ? Open() : Close(); }
    DataSetState State() const;
    // An empty local table from the field definitions, without provider.
    void CreateDataSet();
    // The current rows as a data packet (current values; the change log is not in it).
    QByteArray Data() const;
    DataPacket DataPacketOf() const;
    // Opens the dataset on a data packet (validated completely first).
    void setData(const QByteArray& packet);
    void setDataPacket(DataPacket packet);
    // Removes every row without logging (the dataset stays open).
    void EmptyDataSet();

    // Provider --------------------------------------------------------------------------------
    ProviderConnection* RemoteServer() const { return m_remoteServer; }
    void setRemoteServer(ProviderConnection* connection) { m_remoteServer = connection; }
    const QString& ProviderName() const { return m_providerName; }
    void setProviderName(const QString& name) { m_providerName = name; }
    ParamList& Params() { return m_params; }
    const ParamList& Params() const { return m_params; }
    int PacketRecords() const { return m_packetRecords; }
    void setPacketRecords(int records) { m_packetRecords = records; }
    bool ReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

    // Navigation ------------------------------------------------------------------------------
    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance);
    bool Bof() const;
    bool Eof() const;
    bool IsEmpty() const;
    int RecordCount() const;
    // 1-based position of the current record; 0 when there is none.
    int RecNo() const;
    void setRecNo(int recNo);

    // Editing ---------------------------------------------------------------------------------
    void Edit();
    void Insert();
    void Append();
    void Post();
    void Cancel();
    void Delete();
    bool Modified() const { return m_modified; }
    // Posts a modified record and cancels an untouched one (what moving the cursor does), once
    // the data-aware controls have written what they hold (DataSource::updateData). A control that
    // refuses what it holds throws, and nothing changes.
    void CheckBrowseMode();
    // In edit or insert state: data-aware controls write their pending text (DataSource::updateData).
    void UpdateRecord();

    // Change log ------------------------------------------------------------------------------
    bool LogChanges() const;
    void setLogChanges(bool log);
    // Rows with a pending insert, modification or deletion (nested details included for a
    // master; every master row's details for a nested detail).
    int ChangeCount() const;
    void CancelUpdates();
    void MergeChangeLog();
    // The change log as a delta (for a nested detail: its top-level master's).
    QByteArray Delta() const;
    DeltaPacket DeltaPacketOf() const;
    // Posts a modified record, sends the delta to the provider and reconciles refused rows.
    // Returns the number of refused rows. A nested detail applies its top-level master. The
    // values the provider set itself on the rows it applied (an upload time, a number) become
    // those rows' values, not changes, and no cursor moves; values that do not fit the rows
    // written are not taken: once the rest is merged, PacketError says why.
    int ApplyUpdates(int maxErrors);
    // Reads the current record again from the provider (by the dataset's parameters; the row
    // known by its key fields) and takes the server's values as the row's values as read, as an
    // apply takes those the provider set: a field left alone here shows the server's value; a
    // field changed here, posted or still being edited, keeps its change, with the server's value
    // as its old value, so that the next apply sends it against what the server holds. The
    // record's nested details, the other rows and the dataset's state and position stay as they
    // are, pending changes and all. A record inserted here and not yet applied is left alone.
    // Only for a top-level dataset with a provider; DataSetError "Record not found" when the
    // provider no longer has the record, and nothing changes.
    void RefreshRecord();
    // Backs out the current row's change.
    void RevertRecord();
    // Log status of the current row.
    UpdateKind UpdateStatus() const;

    // Bookmarks -------------------------------------------------------------------------------
    Bookmark GetBookmark() const;
    Bookmark bookmark() const { return GetBookmark(); }
    // The bookmark of the record at a view index without moving there (empty for the record
    // being inserted and past the view).
    Bookmark BookmarkAt(int index) const;
    // Throws DataSetError "Record not found" when the row no longer exists or is not in view.
    void GotoBookmark(const Bookmark& bookmark);
    void setBookmark(const Bookmark& bookmark) { GotoBookmark(bookmark); }
    bool BookmarkValid(const Bookmark& bookmark) const;
    int CompareBookmarks(const Bookmark& a, const Bookmark& b) const;

    // Searching -------------------------------------------------------------------------------
    // Moves to the first row (in view order) whose fields equal the values; a single value or
    // a QVariantList for "A;B". Returns false and stays when there is none.
    bool Locate(const QString& keyFields, const QVariant& keyValues, LocateOptions options = {});
    // The result fields' value(s) of the first matching row without moving; null when none.
    QVariant Lookup(const QString& keyFields, const QVariant& keyValues, const QString& resultFields);

    // Index, range, filter --------------------------------------------------------------------
    const QString& IndexFieldNames() const { return m_indexFieldNames; }
    void setIndexFieldNames(const QString& names);
    bool Filtered() const { return m_filtered; }
    void setFiltered(bool filtered);
    std::function<bool(ClientDataSet&)> OnFilterRecord;
    // Reads the rows again into the view (after OnFilterRecord changed its mind).
    void Refresh();

    // Master link -----------------------------------------------------------------------------
    DataSource* MasterSource() const { return m_masterSource.data(); }
    void setMasterSource(DataSource* source);
    const QString& MasterFields() const { return m_masterFields; }
    void setMasterFields(const QString& names);
    // Master fields := names of masterFields joined with ";", index field names := names of
    // fields, packet records := packetRecords, master source := source.
    void LinkToMaster(DataSource* source, const std::vector<Field*>& masterFields,
                      const std::vector<Field*>& fields, int packetRecords);

    // Clone cursors ---------------------------------------------------------------------------
    // Makes this (closed) dataset a second cursor on source's rows. reset: start on the first
    // row with no index or filter; keepSettings: take source's index, filter and master link.
    void CloneCursor(ClientDataSet& source, bool reset = false, bool keepSettings = false);

    // Controls --------------------------------------------------------------------------------
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return m_disableCount > 0; }
    // A new data source on this dataset, owned by it (a new one on every call).
    DataSource* NewDataSource();

    // Events ----------------------------------------------------------------------------------
    using Event = std::function<void(ClientDataSet&)>;
    Event BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    Event BeforeInsert, AfterInsert, OnNewRecord;
    Event BeforeEdit, AfterEdit;
    Event BeforePost, AfterPost;
    Event BeforeCancel, AfterCancel;
    Event BeforeDelete, AfterDelete;
    Event BeforeScroll, AfterScroll;
    Event OnCalcFields;
    std::function<ReconcileAction(ReconcileRecord&)> OnReconcileError;

    // Reading other rows (grids, reports) -----------------------------------------------------
    // The value of a field in row `row` of the view (0-based), calculated and lookup fields
    // included, without moving the cursor or firing scroll events.
    QVariant ValueAt(int row, const Field* field) const;
    QString DisplayTextAt(int row, const Field* field) const;
    // The field's editing text in row `row` (Field::Text).
    QString TextAt(int row, const Field* field) const;
    // View index of the current record (-1 when none).
    int CurrentIndex() const;
    // Over the rows ValueAt reads for 0 <= row < RecordCount(): how many hold a value (not null)
    // in the field, and each of their values in turn. Stored data fields are read straight from
    // the rows; calculated and lookup fields row by row through ValueAt.
    int CountValues(const Field* field) const;
    void ForEachValue(const Field* field, const std::function<void(const QVariant&)>& visit) const;

    // Engine ----------------------------------------------------------------------------------
    QVariant fieldValue(const Field* field) const;
    void setFieldValue(Field* field, const QVariant& value);
    QVariant fieldOldValue(const Field* field) const;
    std::optional<QVariant> fieldCurValue(const Field* field) const;

protected:
    // Open without provider or packet: the platform's dataset raises "Missing data provider or
    // data packet"; in-memory tables create their empty table instead.
    virtual void OpenWithoutProvider();
    virtual void DoAfterOpen();
    virtual void DoBeforeClose();
    // Values of a new record before OnNewRecord (in-memory tables number their rows here).
    virtual void InitNewRecord() {}
    // Writes a value into the record being inserted without the read-only checks.
    void SetNewRecordValue(Field* field, const QVariant& value);
    // For OpenWithoutProvider: an empty table from the field definitions.
    void OpenEmptyTable();

private:
    friend class Field;
    friend class DataSource;
    class ActiveScope;
    // A text of the field in row `index`, read with that row active.
    template <typename Text>
    QString textAt(int index, Text text) const;
    struct IndexPart {
        int column = -1;
        FieldType type = FieldType::String;
        bool descending = false;
        bool caseInsensitive = false;
    };

    // structure
    void checkInactive() const;
    void checkActive() const;
    void bindFields();
    void removeDynamicFields();
    std::shared_ptr<detail::Schema> schemaFromFields() const;
    void openTable(std::shared_ptr<detail::Table> table, std::shared_ptr<detail::Schema> schema);
    void loadPacket(DataPacket packet);
    void afterOpenSteps();
    void closeQuietly();

    // rows and view
    detail::RowSet* rowSet() const;
    std::vector<detail::RowSet*> allRowSets() const;
    void ensureView() const;
    void rebuildView(bool keepPosition);
    void sortView(std::vector<detail::Row*>& view) const;
    void resolveIndex();
    bool rowPassesFilter(detail::Row& row) const;
    bool rowInRange(const detail::Row& row) const;
    int compareRows(const detail::Row& a, const detail::Row& b) const;
    detail::Row* currentRow() const;
    detail::Row* activeRow() const;
    const std::vector<QVariant>* activeValues() const;
    int indexOfId(quint64 id) const;
    int findRow(const QString& keyFields, const QVariant& keyValues, LocateOptions options) const;

    // moving
    void setPosition(int index);
    void prepareMove();
    void settleDetails();
    // DataSource::updateData to every enabled source, also while the controls are disabled.
    void settleControls();
    void moveTo(int index);
    // Everyone told of a move; a changed row shows the details their rows anew, each from its
    // first, or, with keepDetailRecords (the rows changed but nobody moved: an apply), each on the
    // record it was on while that is still among them.
    void afterMove(bool rowChanged, bool keepDetailRecords = false);

    // editing
    void beginInsert(bool append);
    void cancelInsert();
    void checkCanModify() const;
    void checkParentState();
    void validateRecord(const detail::Row* self, const std::vector<QVariant>& values) const;
    void checkKey(const detail::RowSet& set, const detail::Row* self,
                  const std::vector<QVariant>& values) const;
    void deleteRow(detail::Row& row);
    void placeRowInView(detail::Row* row);
    void checkBrowseModeTree();

    // calculated and lookup fields
    QVariant calcValue(const Field* field) const;
    void runCalc(std::vector<QVariant>& target) const;
    QVariant lookupValue(const Field* field) const;

    // master link and nested details
    bool masterLinkActive() const;
    std::vector<QVariant> masterValues() const;
    QString addLinkParams(ParamList& params) const;
    void masterChanged();
    void fetchForMaster();
    // After the master moved: the first of the rows that belong to it, or the record stayOn (a
    // record id) while it is among them, its details then kept on theirs too; and everyone told.
    void showMastersRows(quint64 stayOn = 0);
    // The master moved, or with keepRecord its rows changed under a detail that did not move: the
    // rows shown anew (showMastersRows), on the record the detail was on when keepRecord.
    void nestedMasterMoved(bool keepRecord = false);
    void attachDetail(ClientDataSet* detail);
    void detachDetail(ClientDataSet* detail);

    // apply
    // The top-level change log as a delta; the ids of the rows it names into `sent` when given.
    QByteArray writeDelta(std::vector<quint64>* sent) const;
    void reconcile(const ApplyErrors& errors, bool committed, const std::vector<quint64>& sent);
    // One value the provider set on a row it wrote.
    struct ServerValue {
        detail::Row* row = nullptr;
        size_t column = 0;
        QVariant value;
    };
    // The values the provider set itself on the rows it applied, each checked to belong to a row
    // the apply wrote (sent, not refused, where the values say) and to the row's field; into
    // `found` only when all of them are. Returns why they are not taken (empty when they are).
    QString findServerValues(const DeltaPacket& serverValues, const std::vector<quint64>& sent,
                             const std::unordered_set<quint64>& refused,
                             std::vector<ServerValue>& found) const;
    ClientDataSet* datasetForSet(const detail::RowSet& set);

    // notifications
    // Tells every enabled data source of this dataset, unless controls are disabled.
    template <typename Emit>
    void notifyControls(Emit emitTo);
    void notifyDataSetChanged();
    void notifyScrolled();
    void notifyRecordChanged(Field* field);
    void notifyStateChanged();
    void notifyActiveChanged();
    void notifyOtherCursors();
    void changed(bool structural);
    // The stored values ValueAt reads a data field of view row `index` from (null when none).
    const std::vector<QVariant>* storedValuesAt(int index, const std::vector<QVariant>* current) const;
    bool readsStoredValues(const Field* field) const;
    void prefetchStoredValue(int index, int rows, size_t column) const;
    int storedCount(size_t column) const;
    int countPass(size_t column, int rows, const std::vector<QVariant>* current) const;
    void viewChanged() const { ++m_viewSerial; }
    void setState(DataSetState state);

    std::vector<std::unique_ptr<Field>> m_fields;
    std::vector<DataSource*> m_sources;

    std::shared_ptr<detail::Table> m_table;
    std::shared_ptr<detail::Schema> m_schema;
    DataSetState m_state = DataSetState::Inactive;

    // view (rebuilt lazily when the rows change)
    mutable std::vector<detail::Row*> m_view;
    mutable const detail::RowSet* m_viewSet = nullptr;
    mutable quint64 m_viewVersion = 0;
    mutable bool m_viewDirty = true;
    mutable quint64 m_viewSerial = 0;  // changes whenever rows enter, leave or move in the view
    mutable int m_pos = -1;
    mutable quint64 m_currentId = 0;
    mutable bool m_bof = true;
    mutable bool m_eof = true;

    // editing
    std::unique_ptr<detail::Row> m_pending;  // the row being inserted
    quint64 m_insertBeforeId = 0;            // the row it goes before (0: at the end)
    std::vector<QVariant> m_editBuffer;      // the values being edited
    bool m_modified = false;
    const std::vector<QVariant>* m_scopeValues = nullptr;  // ActiveScope
    detail::Row* m_scopeRow = nullptr;

    // calculated fields
    int m_calcCount = 0;
    mutable std::vector<QVariant> m_calcValues;
    mutable bool m_calcDirty = true;
    mutable bool m_inCalc = false;
    mutable std::vector<QVariant>* m_calcTarget = nullptr;
    mutable std::unordered_map<quint64, std::pair<quint64, std::vector<QVariant>>> m_calcCache;

    // Stored values that are not null, per column, over the view's rows; kept while the view and
    // its row set stay as they were (-1: not counted yet).
    struct StoredCounts {
        const detail::RowSet* set = nullptr;
        quint64 setVersion = 0;
        quint64 viewSerial = 0;
        std::vector<int> perColumn;
    };
    mutable StoredCounts m_storedCounts;

    // provider
    ProviderConnection* m_remoteServer = nullptr;
    QString m_providerName;
    ParamList m_params;
    int m_packetRecords = -1;
    bool m_readOnly = false;
    bool m_logChangesSetting = true;

    // index, filter, master link
    QString m_indexFieldNames;
    std::vector<IndexPart> m_index;
    bool m_filtered = false;
    QPointer<DataSource> m_masterSource;
    QString m_masterFields;
    QMetaObject::Connection m_masterConnections[3];
    std::vector<QVariant> m_rangeValues;
    mutable bool m_masterEmpty = true;
    bool m_masterChanging = false;

    // nested details
    Field* m_dataSetField = nullptr;
    QPointer<ClientDataSet> m_parent;
    int m_nestedOrdinal = -1;
    std::vector<ClientDataSet*> m_details;

    int m_disableCount = 0;
    const ReconcileRecord* m_reconciling = nullptr;
};

// Holds the dataset's controls back for its lifetime (DisableControls), and lets them go again
// on every path, failure or not.
class ControlsHold {
public:
    explicit ControlsHold(ClientDataSet& ds) : m_ds(ds) { m_ds.DisableControls(); }
    ~ControlsHold() { m_ds.EnableControls(); }
    ControlsHold(const ControlsHold&) = delete;
    ControlsHold& operator=(const ControlsHold&) = delete;

private:
    ClientDataSet& m_ds;
};

// Constructs a dataset and runs its AfterConstruction (where descendants define their fields).
template <class T, class... Args>
T* NewDataSet(Args&&... args)
{
    auto* dataSet = new T(std::forward<Args>(args)...);
    dataSet->AfterConstruction();
    return dataSet;
}

template <class T, class... Args>
std::unique_ptr<T> MakeDataSet(Args&&... args)
{
    std::unique_ptr<T> dataSet(new T(std::forward<Args>(args)...));
    dataSet->AfterConstruction();
    return dataSet;
}

}  // namespace casedesk::data
