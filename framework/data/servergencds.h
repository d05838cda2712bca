#pragma once
// The dataset wrapper every server dataset class of the program derives from: one client
// dataset, its definition (provider, parameters, fields) in one step, navigation and editing
// forwarded, nested details deleted with their master, bookmarks, the query-condition texts,
// the update log and the calculated and lookup field factories.
//
// A dataset class names its provider, creates its parameters in members named "Param" + name and
// its fields in members named like the fields, all in DefineDataSet, which runs right after
// construction: create dataset objects with data::NewDataSet<T>(…) or data::MakeDataSet<T>(…)
// (or the CreateBy… helpers of TBaseGenCDS). Nothing is opened by the definition.

#include "platform/data/clientdataset.h"
#include "platform/data/datasource.h"
#include "platform/data/field.h"
#include "platform/data/params.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

namespace casedesk {

class TServerGenCDS;

// The nested detail wrappers of a wrapper, in creation order. It does not own them: a detail
// wrapper is owned by its master wrapper.
class TBaseGenCDSList {
public:
    int Count() const { return static_cast<int>(m_items.size()); }
    TServerGenCDS* GetItem(int index) const { return m_items.at(index); }
    void SetItem(int index, TServerGenCDS* item) { m_items[index] = item; }
    TServerGenCDS* Items(int index) const { return GetItem(index); }
    void Add(TServerGenCDS* item) { m_items.append(item); }
    void Remove(TServerGenCDS* item) { m_items.removeAll(item); }
    void Clear() { m_items.clear(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    QList<TServerGenCDS*> m_items;
};

// How a time-stamp field shows itself.
enum class TimeStampShow {
    Date,            // "yyyy/mm/dd", width 10
    DateHourMinute,  // "yyyy/mm/dd hh:nn", width 16
    DateTime,        // "yyyy/mm/dd hh:nn:ss"
};

class TServerGenCDS : public QObject {
    Q_OBJECT
public:
    // Create: the wrapper with its (closed, empty) client dataset, owned by aOwner.
    explicit TServerGenCDS(QObject* aOwner = nullptr);
    // CreateByDataSetField: a nested detail on a dataset field of aParent's client dataset, owned
    // by aParent and appended to its child list.
    TServerGenCDS(TServerGenCDS* aParent, data::Field* aDataSetField);
    ~TServerGenCDS() override;

    // Runs DefineDataSet (and binds a nested detail to its dataset field).
    virtual void AfterConstruction();

    data::ClientDataSet* ClientDataSet() const { return FClientDataSet; }
    // The wrapper's one data source, made on first use.
    data::DataSource* NewDataSource();
    bool Active() const { return FClientDataSet->Active(); }
    void setActive(bool active);
    data::Bookmark Bookmark() const { return FClientDataSet->GetBookmark(); }
    void setBookmark(const data::Bookmark& bookmark) { FClientDataSet->GotoBookmark(bookmark); }
    int PacketRecords() const { return FClientDataSet->PacketRecords(); }
    void setPacketRecords(int records) { FClientDataSet->setPacketRecords(records); }
    const TBaseGenCDSList& Childs() const { return FChilds; }
    // The master wrapper of a nested detail; null for others.
    TServerGenCDS* ParentCDS() const { return m_parentCDS.data(); }

    // Structure ---------------------------------------------------------------------------------
    // A local table with the same fields and no provider.
    void CreateDataSet();
    data::Param* CreateIntegerParam(const QString& aName, int aValue);
    data::Param* CreateStringParam(const QString& aName, const QString& aValue);
    // Detail of the dataset behind aDataSource: master fields and index fields joined with ";".
    void LinkToMaster(data::DataSource* aDataSource, const std::vector<data::Field*>& aMasterFields,
                      const std::vector<data::Field*>& aFields, int aPacketRecords);

    // Navigation and editing (Open, Post, Cancel, Delete and ApplyUpdates hold the controls of
    // the nested details while they run) -----------------------------------------------------
    void Open();
    void Close();
    void First();
    void Prior();
    void Next();
    void Last();
    bool Bof() const { return FClientDataSet->Bof(); }
    bool Eof() const { return FClientDataSet->Eof(); }
    bool IsEmpty() const { return FClientDataSet->IsEmpty(); }
    int RecordCount() const { return FClientDataSet->RecordCount(); }
    bool Modified() const { return FClientDataSet->Modified(); }
    int ChangeCount() const { return FClientDataSet->ChangeCount(); }
    bool Locate(const QString& KeyFields, const QVariant& KeyValues, data::LocateOptions Options = {});
    data::ParamList& Params() { return FClientDataSet->Params(); }
    const data::ParamList& Params() const { return FClientDataSet->Params(); }
    void Edit();
    void Append();
    void Cancel();
    void CancelUpdates();
    void DisableControls();
    void EnableControls();
    // True in edit or insert state.
    bool PostCheck() const;
    // Posts in edit or insert state; does nothing otherwise.
    void Post();
    // Appends a record (else edits the current one), fills it and posts it. When filling or
    // posting fails the change is taken back, the record current before is current again and the
    // failure goes on: a dialog that posts so stays open with what was typed.
    void PostFilled(bool append, const std::function<void()>& fill);
    // Deletes every record of every nested detail (cascading), then the current record.
    void Delete();
    // A deletion started anywhere (a grid, a navigator) empties the nested details first.
    void ForceDeleteChilds();
    data::Bookmark PushBookmark();
    // Goes to the remembered bookmark; nothing without one.
    void PopBookmark();
    // True while editing or with pending changes.
    virtual bool CheckCanApply();
    // Posts a modified record, then sends the change log; the number of refused records.
    virtual int ApplyUpdates(int MaxErrors);
    // The current record as the provider now holds it, what was changed here kept
    // (data::ClientDataSet::RefreshRecord).
    void RefreshRecord() { FClientDataSet->RefreshRecord(); }
    // "label:old->new" + CR LF per changed data field of the current record ("空白" for none).
    QString UpdateLog() const;

    // Query conditions (unnamed string parameters), written by TBaseSQLGen ----------------------
    // AddSQLWhereLike: one escaped LIKE; AddSQLInLike: one parameter "(F LIKE '%a%' OR …)" per
    // comma text, each item escaped; QueryBetweenDate: one parameter per bound, the end day whole.
    void SetParamCondition(const QString& cCond);
    void AddSqlParam(const QString& aWhere);
    void AddSQLWhereLike(const QString& cFld, const QString& cVal);
    void AddSQLInLike(const QString& aFieldName, const QString& aValue);
    void QueryBetweenDate(const QString& aFieldName, const QDate& bDate, const QDate& eDate);

    // Calculated field factories (placed right after aColumn when given, else appended) -----------
    data::Field* NewStringField(const QString& aFieldName, const QString& aDisplayLabel, int aDisplayWidth,
                                data::Field* aColumn = nullptr, int aSize = 0);
    data::Field* NewWideStringField(const QString& aFieldName, const QString& aDisplayLabel,
                                    int aDisplayWidth, data::Field* aColumn = nullptr, int aSize = 0);
    data::Field* NewIntegerField(const QString& aFieldName, const QString& aDisplayLabel,
                                 const QString& aDisplayFormat, int aDisplayWidth,
                                 data::Field* aColumn = nullptr);
    data::Field* NewFloatField(const QString& aFieldName, const QString& aDisplayLabel,
                               const QString& aDisplayFormat, int aDisplayWidth,
                               data::Field* aColumn = nullptr);
    data::Field* NewDateField(const QString& aFieldName, const QString& aDisplayLabel,
                              data::Field* aColumn = nullptr);
    data::Field* NewDateHHNNField(const QString& aFieldName, const QString& aDisplayLabel,
                                  data::Field* aColumn = nullptr);
    data::Field* NewBooleanField(const QString& aFieldName, const QString& aDisplayLabel,
                                 data::Field* aColumn = nullptr);
    data::Field* NewCalcSField(const QString& FName, const QString& FDisp, int n,
                               data::Field* aColumn = nullptr);
    data::Field* NewCalcIField(const QString& FName, const QString& FDisp, int nWid,
                               const QString& aDispFormat = QString(), data::Field* aColumn = nullptr);
    data::Field* NewCalcFField(const QString& FName, const QString& FDisp, int nWid,
                               const QString& aDispFormat = QString(), data::Field* aColumn = nullptr);
    data::Field* NewCalcBField(const QString& FName, const QString& FDisp, data::Field* aColumn = nullptr);

    // Lookup field factories: named like the result field, its label and width, placed right
    // after the (last) key field -------------------------------------------------------------
    data::Field* NewLookupField(TServerGenCDS* ALookDataSet, data::Field* AKeyField,
                                data::Field* ALookupKeyField, data::Field* ALookupResultField);
    data::Field* NewLookup2Field(TServerGenCDS* ALookDataSet, data::Field* AKeyField1,
                                 data::Field* aKeyField2, data::Field* ALookupKeyField1,
                                 data::Field* ALookupKeyField2, data::Field* ALookupResultField);
    data::Field* NewLookup3Field(TServerGenCDS* ALookDataSet, data::Field* AKeyField1,
                                 data::Field* aKeyField2, data::Field* aKeyField3,
                                 data::Field* ALookupKeyField1, data::Field* ALookupKeyField2,
                                 data::Field* AlookupKeyField3, data::Field* ALookupResultField);
    data::Field* NewLookupIntegerField(TServerGenCDS* ALookDataSet, data::Field* AKeyField,
                                       data::Field* ALookupKeyField, data::Field* ALookupResultField);
    data::Field* NewLookupFloatField(TServerGenCDS* ALookDataSet, data::Field* AKeyField,
                                     data::Field* ALookupKeyField, data::Field* ALookupResultField);
    data::Field* NewLookupFmtBCDField(TServerGenCDS* ALookDataSet, data::Field* AKeyField,
                                      data::Field* ALookupKeyField, data::Field* ALookupResultField);
    // The reverse direction: a string lookup field in aKeyField's dataset that looks up in this
    // wrapper's dataset; named aNewName, or like the result field when that is empty.
    data::Field* GenLookupField(data::Field* aKeyField, data::Field* aLookupKeyField,
                                data::Field* aLookupResultField, const QString& aNewName = QString());

protected:
    // Names the provider, creates the parameters and the fields. Nothing else.
    virtual void DefineDataSet() = 0;

    // Definition steps, in the order the definition pattern sets a field: create, name, attach,
    // Required, display label, then the type's own settings. Provider flags stay at
    // [in update, in where] until the caller sets them.
    data::Field* DefineField(const QString& name, data::FieldType type, const QString& label,
                             bool required = false);
    data::Field* DefineString(const QString& name, int size, const QString& label, bool required = false);
    data::Field* DefineTimeStamp(const QString& name, const QString& label, TimeStampShow show,
                                 bool required = false);
    data::Field* DefineBcd(const QString& name, int precision, int scale, const QString& label,
                           bool required = false);
    data::Field* DefineMemo(const QString& name, const QString& label, int displayWidth = 0);
    data::Field* DefineBlob(const QString& name, const QString& label, int displayWidth = 0);
    data::Field* DefineDataSetField(const QString& name);
    data::Param* DefineStringParam(const QString& name) { return CreateStringParam(name, QString()); }
    data::Param* DefineIntegerParam(const QString& name);
    data::Param* DefineTimeStampParam(const QString& name);

private:
    class DetailControlsHold;
    void deleteChildRecords();
    data::Field* newCalcField(const QString& name, data::FieldType type, const QString& label,
                              data::Field* aColumn);
    data::Field* newLookup(data::ClientDataSet* target, data::FieldType type, const QString& name,
                           const QString& keyFields, data::ClientDataSet* lookupDataSet,
                           const QString& lookupKeyFields, data::Field* result, data::Field* after);

    data::Bookmark FBookmark;
    data::DataSource* FDataSource = nullptr;
    data::ClientDataSet* FClientDataSet = nullptr;
    TBaseGenCDSList FChilds;
    QPointer<TServerGenCDS> m_parentCDS;
    data::Field* m_pendingDataSetField = nullptr;
};

// The changes a step makes in datasets and applies at once, taken back unless the step marks
// them sent: a step that fails on the way (the server cannot be reached, a refusal raised) leaves
// none of them behind. For datasets that held no other changes when the step began.
class UnsentChanges {
public:
    UnsentChanges(std::initializer_list<TServerGenCDS*> dataSets)
        : m_dataSets(dataSets.begin(), dataSets.end())
    {
    }
    ~UnsentChanges();
    UnsentChanges(const UnsentChanges&) = delete;
    UnsentChanges& operator=(const UnsentChanges&) = delete;
    void Sent() { m_sent = true; }

private:
    std::vector<QPointer<TServerGenCDS>> m_dataSets;
    bool m_sent = false;
};

}  // namespace casedesk
