/*
 * Wraps a ClientDataSet so that forms and data modules can define, open, edit and send it together
 * with its nested details. Child wrappers register with their parent, and the parent uses that
 * list to freeze their controls during larger steps, to empty them before a delete and to destroy
 * them first. Construction has two stages: the constructor creates the dataset, then
 * AfterConstruction defines the fields and links a nested dataset to its parent field. Edits go
 * through Post into the change log, and ApplyUpdates sends them on. The later parts turn search
 * conditions into parameters and create calculated, lookup and stored fields with their display
 * settings.
 */
#include "framework/data/servergencds.h"

#include "framework/data/sqlgen.h"

#include <algorithm>

namespace casedesk {

using data::Field;
using data::FieldKind;
using data::FieldType;

// Disables the data-aware controls of every nested detail for its lifetime, failure or not.
class TServerGenCDS::DetailControlsHold {
public:
    // Records exactly the datasets it disables, so the destructor undoes one DisableControls for
    // each of them, even if the child list changes in between.
    explicit DetailControlsHold(const TBaseGenCDSList& childs)
    {
        for (TServerGenCDS* child : childs) {
            child->ClientDataSet()->DisableControls();
            m_held.push_back(child->ClientDataSet());
        }
    }
    ~DetailControlsHold()
    {
        // A detail may be destroyed while the hold is active; its QPointer then reads null and the
        // entry is skipped.
        for (const QPointer<data::ClientDataSet>& ds : m_held)
            if (ds)
                ds->EnableControls();
    }
    DetailControlsHold(const DetailControlsHold&) = delete;
    DetailControlsHold& operator=(const DetailControlsHold&) = delete;

private:
    std::vector<QPointer<data::ClientDataSet>> m_held;
};

TServerGenCDS::TServerGenCDS(QObject* aOwner) : QObject(aOwner), FClientDataSet(new data::ClientDataSet(this))
{
}

// The nested-dataset field is only remembered here. Linking waits for AfterConstruction, because
// this dataset's own fields are not defined yet.
TServerGenCDS::TServerGenCDS(TServerGenCDS* aParent, data::Field* aDataSetField)
    : QObject(aParent),
      FClientDataSet(new data::ClientDataSet(this)),
      m_parentCDS(aParent),
      m_pendingDataSetField(aDataSetField)
{
    // Being in the parent's list is what makes the parent's Open, Post, Cancel, Delete and
    // ApplyUpdates freeze this detail's controls.
    if (aParent)
        aParent->FChilds.Add(this);
}

TServerGenCDS::~TServerGenCDS()
{
    // The child list goes first; then the details (which are bound to this dataset's fields),
    // then the dataset itself.
    const TBaseGenCDSList childs = FChilds;
    // The loop below runs over a copy, since the member list is emptied before the first child is
    // deleted.
    FChilds.Clear();
    for (TServerGenCDS* child : childs) {
        // Cutting the back pointer stops the child's destructor from reaching into this
        // half-destroyed parent to remove itself.
        child->m_parentCDS = nullptr;
        delete child;
    }
    // A detail deleted on its own leaves its parent's list here, so the parent keeps no dangling
    // pointer.
    if (m_parentCDS)
        m_parentCDS->FChilds.Remove(this);
    // Deleted by hand rather than left to QObject's clean-up of its children, which would run only
    // after this body and would not fix the order relative to the details.
    delete FClientDataSet;
    FClientDataSet = nullptr;
}

// Must be called once the object is constructed. The fields are defined first and only then is the
// dataset attached to its parent's field, so the link finds a complete structure.
void TServerGenCDS::AfterConstruction()
{
    DefineDataSet();
    if (m_pendingDataSetField) {
        data::Field* field = m_pendingDataSetField;
        // Cleared before linking, so the link is made at most once.
        m_pendingDataSetField = nullptr;
        FClientDataSet->setDataSetField(field);
    }
}

data::DataSource* TServerGenCDS::NewDataSource()
{
    // Created on first request and reused afterwards, so all callers share one data source.
    if (!FDataSource)
        FDataSource = new data::DataSource(FClientDataSet, this);
    return FDataSource;
}

void TServerGenCDS::setActive(bool active)
{
    if (active)
        Open();
    else
        Close();
}

// Structure -----------------------------------------------------------------------------------

void TServerGenCDS::CreateDataSet()
{
    // The provider name is blanked before the dataset is created, so the new dataset does not
    // start out tied to a provider.
    FClientDataSet->setProviderName(QString());
    FClientDataSet->CreateDataSet();
}

data::Param* TServerGenCDS::CreateIntegerParam(const QString& aName, int aValue)
{
    // The pointer refers to the parameter inside the dataset's own collection; the caller may
    // change it but must not delete it.
    return &FClientDataSet->Params().CreateParam(data::ParamType::Integer, aName, aValue);
}

data::Param* TServerGenCDS::CreateStringParam(const QString& aName, const QString& aValue)
{
    return &FClientDataSet->Params().CreateParam(data::ParamType::String, aName, aValue);
}

data::Param* TServerGenCDS::DefineIntegerParam(const QString& name)
{
    // Unlike CreateIntegerParam, this gives the parameter no value; the caller sets one through
    // the returned pointer.
    return &FClientDataSet->Params().CreateParam(data::ParamType::Integer, name);
}

data::Param* TServerGenCDS::DefineTimeStampParam(const QString& name)
{
    return &FClientDataSet->Params().CreateParam(data::ParamType::DateTime, name);
}

void TServerGenCDS::LinkToMaster(data::DataSource* aDataSource,
                                 const std::vector<data::Field*>& aMasterFields,
                                 const std::vector<data::Field*>& aFields, int aPacketRecords)
{
    FClientDataSet->LinkToMaster(aDataSource, aMasterFields, aFields, aPacketRecords);
}

// Navigation and editing ----------------------------------------------------------------------

void TServerGenCDS::Open()
{
    // Opening the master also moves its details, so their controls stay frozen until the hold
    // ends, which happens even when Open throws.
    DetailControlsHold hold(FChilds);
    FClientDataSet->Open();
}

void TServerGenCDS::Close()
{
    FClientDataSet->Close();
}
void TServerGenCDS::First()
{
    FClientDataSet->First();
}
void TServerGenCDS::Prior()
{
    FClientDataSet->Prior();
}
void TServerGenCDS::Next()
{
    FClientDataSet->Next();
}
void TServerGenCDS::Last()
{
    FClientDataSet->Last();
}

bool TServerGenCDS::Locate(const QString& KeyFields, const QVariant& KeyValues, data::LocateOptions Options)
{
    return FClientDataSet->Locate(KeyFields, KeyValues, Options);
}

void TServerGenCDS::Edit()
{
    FClientDataSet->Edit();
}
void TServerGenCDS::Append()
{
    FClientDataSet->Append();
}

void TServerGenCDS::Cancel()
{
    // Dropping the edit can change the nested rows as well; the hold keeps the details' controls
    // still until the record is restored.
    DetailControlsHold hold(FChilds);
    FClientDataSet->Cancel();
}

void TServerGenCDS::CancelUpdates()
{
    FClientDataSet->CancelUpdates();
}
void TServerGenCDS::DisableControls()
{
    FClientDataSet->DisableControls();
}
void TServerGenCDS::EnableControls()
{
    FClientDataSet->EnableControls();
}

// True while a record is being edited or inserted. Post uses it as its guard, and CheckCanApply
// uses it to notice an edit not posted yet.
bool TServerGenCDS::PostCheck() const
{
    const data::DataSetState state = FClientDataSet->State();
    return state == data::DataSetState::Edit || state == data::DataSetState::Insert;
}

void TServerGenCDS::Post()
{
    // Posting in browse state or on a closed dataset does nothing, so callers need not check the
    // state first.
    if (!PostCheck())
        return;
    DetailControlsHold hold(FChilds);
    FClientDataSet->Post();
}

// Adds or edits one record as a unit: fill sets the values, then the record is posted. If either
// step throws, the edit is cancelled, the earlier position is restored and the caller gets the
// exception.
void TServerGenCDS::PostFilled(bool append, const std::function<void()>& fill)
{
    // Taken before Append, which leaves the current record; afterwards the old position could no
    // longer be read.
    const data::Bookmark current = Bookmark();
    if (append)
        Append();
    else
        Edit();
    try {
        fill();
        // If fill has already posted the record, the state guard in Post turns this call into a
        // no-op.
        Post();
    } catch (...) {
        Cancel();
        // An empty bookmark means there was no position to return to.
        if (!current.isEmpty())
            setBookmark(current);
        // Rethrows the original exception, so its type and message reach the caller unchanged.
        throw;
    }
}

// Rolls the listed datasets back on scope exit unless the changes were marked as sent, so an early
// return or an exception leaves no pending changes behind.
UnsentChanges::~UnsentChanges()
{
    if (m_sent)
        return;
    // Datasets destroyed in the meantime read as null, and closed ones are passed over.
    for (const QPointer<TServerGenCDS>& ds : m_dataSets)
        if (ds && ds->Active()) {
            // The open edit is dropped first, then the changes already posted to the log;
            // CancelUpdates thus starts without a record in edit.
            ds->Cancel();
            ds->CancelUpdates();
        }
}

// Empties each open detail. Every child->Delete first empties that child's own details, so records
// go from the deepest level upwards. A detail with three rows takes three passes, and the loop
// ends only because each Delete removes a row.
void TServerGenCDS::deleteChildRecords()
{
    for (TServerGenCDS* child : FChilds) {
        // A closed detail is left alone, so its rows are not deleted from here.
        if (!child->Active())
            continue;
        while (!child->IsEmpty())
            child->Delete();
    }
}

void TServerGenCDS::Delete()
{
    DetailControlsHold hold(FChilds);
    // Details go before the master record, while it is still current and its nested rows can be
    // reached. An exception here leaves the master record in place.
    deleteChildRecords();
    FClientDataSet->Delete();
}

// Makes deletes issued directly on the inner dataset clear the details too, not only those made
// through Delete above. When both apply, the second pass finds the details empty. Assigning the
// handler replaces any BeforeDelete set earlier.
void TServerGenCDS::ForceDeleteChilds()
{
    // Capturing this is sound because this object owns the dataset and deletes it in its
    // destructor.
    FClientDataSet->BeforeDelete = [this](data::ClientDataSet&) { deleteChildRecords(); };
}

// There is a single slot, not a stack: a second push overwrites the first position.
data::Bookmark TServerGenCDS::PushBookmark()
{
    FBookmark = FClientDataSet->GetBookmark();
    return FBookmark;
}

// The saved position is kept after the jump, so repeated calls return to the same record until the
// next push.
void TServerGenCDS::PopBookmark()
{
    // Nothing has been saved yet, or the saved bookmark was empty; the cursor stays where it is.
    if (FBookmark.isEmpty())
        return;
    FClientDataSet->GotoBookmark(FBookmark);
}

// Counts an open edit as something to send even when the change log is still empty, since
// ApplyUpdates posts a modified record first.
bool TServerGenCDS::CheckCanApply()
{
    return PostCheck() || ChangeCount() > 0;
}

int TServerGenCDS::ApplyUpdates(int MaxErrors)
{
    // A modified record must reach the change log before sending, or it would be left out. An edit
    // in which nothing was changed is not posted. If Post throws, nothing is sent.
    if (FClientDataSet->Modified())
        Post();
    DetailControlsHold hold(FChilds);
    return FClientDataSet->ApplyUpdates(MaxErrors);
}

namespace {

QString LogValueText(const Field* field, const QVariant& value)
{
    // A null value is logged as the word 空白, so the log line does not show an empty gap.
    if (!value.isValid())
        return QStringLiteral("空白");
    return field->formatValue(value, false);
}

// Decides whether UpdateLog mentions a field. Null equals only null, so a change from null to an
// empty text counts as a change.
bool SameValue(const Field* field, const QVariant& a, const QVariant& b)
{
    if (a.isValid() != b.isValid())
        return false;
    if (!a.isValid())
        return true;
    // Memos are compared by their full text, independent of how formatValue would present them.
    if (field->DataType() == FieldType::Memo)
        return a.toString() == b.toString();
    // Other types are compared as the log would print them, so values that format alike produce no
    // line such as "5->5".
    return field->formatValue(a, false) == field->formatValue(b, false);
}

}  // namespace

// Describes the changes to the current record, one line per changed field as label:old->new. A
// field labelled 數量 going from null to 5 gives "數量:空白->5" and a line break. A closed dataset gives
// an empty text.
QString TServerGenCDS::UpdateLog() const
{
    QString log;
    if (!FClientDataSet->Active())
        return log;
    for (int i = 0; i < FClientDataSet->FieldCount(); ++i) {
        const Field* field = FClientDataSet->Fields(i);
        // Calculated and lookup fields follow from other fields, so only stored ones are logged.
        if (!field->IsData())
            continue;
        const FieldType type = field->DataType();
        // Binary contents and nested datasets have no useful one-line text. Memos are not excluded
        // and appear in full.
        if (type == FieldType::Blob || type == FieldType::Graphic || type == FieldType::DataSet)
            continue;
        const QVariant now = field->Value();
        const QVariant old = field->OldValue();
        if (SameValue(field, now, old))
            continue;
        log += field->DisplayLabel() + u':' + LogValueText(field, old) + QStringLiteral("->") +
               LogValueText(field, now) + QStringLiteral("\r\n");
    }
    return log;
}

// Query conditions -----------------------------------------------------------------------------

void TServerGenCDS::SetParamCondition(const QString& cCond)
{
    TBaseSQLGen::SetParamCondition(FClientDataSet->Params(), cCond);
}

// Sends a ready-made condition as a string parameter without a name, which sets it apart from the
// named value parameters. An empty condition adds no parameter.
void TServerGenCDS::AddSqlParam(const QString& aWhere)
{
    if (!aWhere.isEmpty())
        FClientDataSet->Params().CreateParam(data::ParamType::String, QString(), aWhere);
}

void TServerGenCDS::AddSQLWhereLike(const QString& cFld, const QString& cVal)
{
    // An empty search text means no restriction, so no condition is generated.
    if (cVal.isEmpty())
        return;
    TBaseSQLGen gen;
    gen.WhereLike(cFld, cVal);
    AddSqlParam(gen.GenWhere());
}

void TServerGenCDS::AddSQLInLike(const QString& aFieldName, const QString& aValue)
{
    TBaseSQLGen gen;
    // The value is passed on without an emptiness check; if the generator yields no condition,
    // AddSqlParam drops it.
    gen.WhereLikeAnyOf(aFieldName, aValue);
    AddSqlParam(gen.GenWhere());
}

void TServerGenCDS::QueryBetweenDate(const QString& aFieldName, const QDate& bDate, const QDate& eDate)
{
    // Each bound travels as a parameter of its own.
    TBaseSQLGen from;
    // A null QDate leaves the other side open, so this condition carries only the lower bound and
    // the one below only the upper. A call therefore adds at most two parameters.
    from.WhereBetweenDate(aFieldName, bDate, QDate());
    AddSqlParam(from.GenWhere());
    TBaseSQLGen to;
    to.WhereBetweenDate(aFieldName, QDate(), eDate);
    AddSqlParam(to.GenWhere());
}

// Field factories ------------------------------------------------------------------------------

data::Field* TServerGenCDS::newCalcField(const QString& name, FieldType type, const QString& label,
                                         data::Field* aColumn)
{
    // Places the new field right after aColumn: with aColumn at index 3 it gets index 4. Without a
    // column, -1 is passed, meaning no particular position. The column should belong to this
    // dataset, as its index is used here.
    const int index = aColumn ? aColumn->Index() + 1 : -1;
    Field* field = FClientDataSet->CreateField(name, type, FieldKind::Calculated, index);
    field->setDisplayLabel(label);
    return field;
}

data::Field* TServerGenCDS::NewStringField(const QString& aFieldName, const QString& aDisplayLabel,
                                           int aDisplayWidth, data::Field* aColumn, int aSize)
{
    Field* field = newCalcField(aFieldName, FieldType::String, aDisplayLabel, aColumn);
    // Without a size, the display width doubles as the size: width 20 alone gives size 20, while
    // width 20 with size 50 stores 50 characters and shows 20.
    if (aSize <= 0) {
        field->setSize(aDisplayWidth);
    } else {
        field->setSize(aSize);
        field->setDisplayWidth(aDisplayWidth);
    }
    return field;
}

data::Field* TServerGenCDS::NewWideStringField(const QString& aFieldName, const QString& aDisplayLabel,
                                               int aDisplayWidth, data::Field* aColumn, int aSize)
{
    Field* field = newCalcField(aFieldName, FieldType::WideString, aDisplayLabel, aColumn);
    if (aSize <= 0) {
        field->setSize(aDisplayWidth);
    } else {
        field->setSize(aSize);
        // With an explicit size, the width is doubled but never falls below 100: 20 becomes 100,
        // 60 becomes 120. Without a size, the width is used undoubled as the size.
        field->setDisplayWidth(std::max(2 * aDisplayWidth, 100));
    }
    return field;
}

data::Field* TServerGenCDS::NewIntegerField(const QString& aFieldName, const QString& aDisplayLabel,
                                            const QString& aDisplayFormat, int aDisplayWidth,
                                            data::Field* aColumn)
{
    Field* field = newCalcField(aFieldName, FieldType::Integer, aDisplayLabel, aColumn);
    field->setDisplayFormat(aDisplayFormat);
    field->setDisplayWidth(aDisplayWidth);
    return field;
}

data::Field* TServerGenCDS::NewFloatField(const QString& aFieldName, const QString& aDisplayLabel,
                                          const QString& aDisplayFormat, int aDisplayWidth,
                                          data::Field* aColumn)
{
    Field* field = newCalcField(aFieldName, FieldType::Float, aDisplayLabel, aColumn);
    field->setDisplayFormat(aDisplayFormat);
    field->setDisplayWidth(aDisplayWidth);
    return field;
}

data::Field* TServerGenCDS::NewDateField(const QString& aFieldName, const QString& aDisplayLabel,
                                         data::Field* aColumn)
{
    Field* field = newCalcField(aFieldName, FieldType::DateTime, aDisplayLabel, aColumn);
    field->setDisplayFormat(QStringLiteral("yyyy/mm/dd"));
    // Ten characters is the exact length of yyyy/mm/dd.
    field->setDisplayWidth(10);
    return field;
}

data::Field* TServerGenCDS::NewDateHHNNField(const QString& aFieldName, const QString& aDisplayLabel,
                                             data::Field* aColumn)
{
    Field* field = newCalcField(aFieldName, FieldType::DateTime, aDisplayLabel, aColumn);
    // In this format nn stands for minutes, since mm is already the month; the text is 16
    // characters long, as the width below.
    field->setDisplayFormat(QStringLiteral("yyyy/mm/dd hh:nn"));
    field->setDisplayWidth(16);
    return field;
}

data::Field* TServerGenCDS::NewBooleanField(const QString& aFieldName, const QString& aDisplayLabel,
                                            data::Field* aColumn)
{
    return newCalcField(aFieldName, FieldType::Boolean, aDisplayLabel, aColumn);
}

data::Field* TServerGenCDS::NewCalcSField(const QString& FName, const QString& FDisp, int n,
                                          data::Field* aColumn)
{
    Field* field = newCalcField(FName, FieldType::String, FDisp, aColumn);
    field->setSize(n);
    return field;
}

data::Field* TServerGenCDS::NewCalcIField(const QString& FName, const QString& FDisp, int nWid,
                                          const QString& aDispFormat, data::Field* aColumn)
{
    Field* field = newCalcField(FName, FieldType::Integer, FDisp, aColumn);
    field->setDisplayWidth(nWid);
    // An empty format leaves the field's own default untouched, whereas NewCalcFField hands the
    // format on as it is.
    if (!aDispFormat.isEmpty())
        field->setDisplayFormat(aDispFormat);
    return field;
}

data::Field* TServerGenCDS::NewCalcFField(const QString& FName, const QString& FDisp, int nWid,
                                          const QString& aDispFormat, data::Field* aColumn)
{
    Field* field = newCalcField(FName, FieldType::Float, FDisp, aColumn);
    field->setDisplayFormat(aDispFormat);
    field->setDisplayWidth(nWid);
    return field;
}

data::Field* TServerGenCDS::NewCalcBField(const QString& FName, const QString& FDisp, data::Field* aColumn)
{
    return newCalcField(FName, FieldType::Boolean, FDisp, aColumn);
}

// Lookup factories -----------------------------------------------------------------------------

data::Field* TServerGenCDS::newLookup(data::ClientDataSet* target, FieldType type, const QString& name,
                                      const QString& keyFields, data::ClientDataSet* lookupDataSet,
                                      const QString& lookupKeyFields, data::Field* result, data::Field* after)
{
    // Like newCalcField, this puts the field directly after the given one, so the looked-up text
    // appears beside its key.
    const int index = after ? after->Index() + 1 : -1;
    Field* field = target->CreateField(name, type, FieldKind::Lookup, index);
    // Label and width are copied at this moment, so the result field should have its final
    // settings before lookups are built on it.
    field->setDisplayLabel(result->DisplayLabel());
    field->setDisplayWidth(result->DisplayWidth());
    field->setLookupDataSet(lookupDataSet);
    // Both key lists are separated by semicolons and matched by position: the first key field is
    // compared with the first lookup key, and so on. The caller must list them in the same order.
    field->setKeyFields(keyFields);
    field->setLookupKeyFields(lookupKeyFields);
    // The result is referred to by name and has to exist in lookupDataSet.
    field->setLookupResultField(result->FieldName());
    return field;
}

data::Field* TServerGenCDS::NewLookupField(TServerGenCDS* ALookDataSet, data::Field* AKeyField,
                                           data::Field* ALookupKeyField, data::Field* ALookupResultField)
{
    // The new field takes the name of the result field, so code reads it in this dataset under the
    // same name as in the lookup dataset.
    Field* field =
        newLookup(FClientDataSet, FieldType::String, ALookupResultField->FieldName(), AKeyField->FieldName(),
                  ALookDataSet->ClientDataSet(), ALookupKeyField->FieldName(), ALookupResultField, AKeyField);
    field->setSize(ALookupResultField->Size());
    return field;
}

data::Field* TServerGenCDS::NewLookup2Field(TServerGenCDS* ALookDataSet, data::Field* AKeyField1,
                                            data::Field* aKeyField2, data::Field* ALookupKeyField1,
                                            data::Field* ALookupKeyField2, data::Field* ALookupResultField)
{
    // Two-part key: key fields A and B become "A;B", paired with the lookup keys in the same
    // order. The new field follows the second key.
    Field* field = newLookup(
        FClientDataSet, FieldType::String, ALookupResultField->FieldName(),
        AKeyField1->FieldName() + u';' + aKeyField2->FieldName(), ALookDataSet->ClientDataSet(),
        ALookupKeyField1->FieldName() + u';' + ALookupKeyField2->FieldName(), ALookupResultField, aKeyField2);
    field->setSize(ALookupResultField->Size());
    return field;
}

data::Field* TServerGenCDS::NewLookup3Field(TServerGenCDS* ALookDataSet, data::Field* AKeyField1,
                                            data::Field* aKeyField2, data::Field* aKeyField3,
                                            data::Field* ALookupKeyField1, data::Field* ALookupKeyField2,
                                            data::Field* AlookupKeyField3, data::Field* ALookupResultField)
{
    Field* field =
        newLookup(FClientDataSet, FieldType::String, ALookupResultField->FieldName(),
                  AKeyField1->FieldName() + u';' + aKeyField2->FieldName() + u';' + aKeyField3->FieldName(),
                  ALookDataSet->ClientDataSet(),
                  ALookupKeyField1->FieldName() + u';' + ALookupKeyField2->FieldName() + u';' +
                      AlookupKeyField3->FieldName(),
                  ALookupResultField, aKeyField3);
    // A memo result becomes a string field here, so its display width serves as the length; other
    // types pass on their size.
    field->setSize(ALookupResultField->DataType() == FieldType::Memo ? ALookupResultField->DisplayWidth()
                                                                     : ALookupResultField->Size());
    return field;
}

data::Field* TServerGenCDS::NewLookupIntegerField(TServerGenCDS* ALookDataSet, data::Field* AKeyField,
                                                  data::Field* ALookupKeyField,
                                                  data::Field* ALookupResultField)
{
    Field* field =
        newLookup(FClientDataSet, FieldType::Integer, ALookupResultField->FieldName(), AKeyField->FieldName(),
                  ALookDataSet->ClientDataSet(), ALookupKeyField->FieldName(), ALookupResultField, AKeyField);
    // Copied so that the number looks the same here as in the lookup dataset; the string lookups
    // copy the size instead.
    field->setDisplayFormat(ALookupResultField->DisplayFormat());
    return field;
}

data::Field* TServerGenCDS::NewLookupFloatField(TServerGenCDS* ALookDataSet, data::Field* AKeyField,
                                                data::Field* ALookupKeyField, data::Field* ALookupResultField)
{
    Field* field =
        newLookup(FClientDataSet, FieldType::Float, ALookupResultField->FieldName(), AKeyField->FieldName(),
                  ALookDataSet->ClientDataSet(), ALookupKeyField->FieldName(), ALookupResultField, AKeyField);
    field->setDisplayFormat(ALookupResultField->DisplayFormat());
    return field;
}

data::Field* TServerGenCDS::NewLookupFmtBCDField(TServerGenCDS* ALookDataSet, data::Field* AKeyField,
                                                 data::Field* ALookupKeyField,
                                                 data::Field* ALookupResultField)
{
    Field* field =
        newLookup(FClientDataSet, FieldType::Bcd, ALookupResultField->FieldName(), AKeyField->FieldName(),
                  ALookDataSet->ClientDataSet(), ALookupKeyField->FieldName(), ALookupResultField, AKeyField);
    field->setDisplayFormat(ALookupResultField->DisplayFormat());
    // For Bcd fields the size holds the number of decimals, as in DefineBcd, so size and precision
    // are both copied to keep the number's shape, together with its limits.
    field->setSize(ALookupResultField->Size());
    field->setPrecision(ALookupResultField->Precision());
    field->setMaxValue(ALookupResultField->MaxValue());
    field->setMinValue(ALookupResultField->MinValue());
    return field;
}

// Works in the opposite direction to the NewLookup methods: this dataset is the one searched, and
// the field is created in the dataset that owns aKeyField.
data::Field* TServerGenCDS::GenLookupField(data::Field* aKeyField, data::Field* aLookupKeyField,
                                           data::Field* aLookupResultField, const QString& aNewName)
{
    // A separate name allows the result field's name to be used for something else in the target
    // dataset, for instance when two keys look up the same column.
    const QString name = aNewName.isEmpty() ? aLookupResultField->FieldName() : aNewName;
    Field* field = newLookup(aKeyField->DataSet(), FieldType::String, name, aKeyField->FieldName(),
                             FClientDataSet, aLookupKeyField->FieldName(), aLookupResultField, aKeyField);
    field->setSize(aLookupResultField->Size());
    return field;
}

// Definition steps -----------------------------------------------------------------------------

data::Field* TServerGenCDS::DefineField(const QString& name, FieldType type, const QString& label,
                                        bool required)
{
    // Creates a stored field, unlike the calculated and lookup factories above; the other Define
    // methods for single values build on it.
    Field* field = FClientDataSet->CreateField(name, type, FieldKind::Data);
    if (required)
        field->setRequired(true);
    // Without a label the field keeps its default one instead of being given a blank heading.
    if (!label.isEmpty())
        field->setDisplayLabel(label);
    return field;
}

data::Field* TServerGenCDS::DefineString(const QString& name, int size, const QString& label, bool required)
{
    Field* field = DefineField(name, FieldType::String, label, required);
    // A size of zero or less keeps the field's default size.
    if (size > 0)
        field->setSize(size);
    return field;
}

data::Field* TServerGenCDS::DefineTimeStamp(const QString& name, const QString& label, TimeStampShow show,
                                            bool required)
{
    Field* field = DefineField(name, FieldType::TimeStamp, label, required);
    // Only the display differs between the cases; the field type stays TimeStamp, so the time part
    // is still stored when just the date is shown.
    switch (show) {
        case TimeStampShow::Date:
            field->setDisplayWidth(10);
            field->setDisplayFormat(QStringLiteral("yyyy/mm/dd"));
            break;
        case TimeStampShow::DateHourMinute:
            field->setDisplayWidth(16);
            field->setDisplayFormat(QStringLiteral("yyyy/mm/dd hh:nn"));
            break;
        case TimeStampShow::DateTime:
            // The full form sets no width, so the field's default applies.
            field->setDisplayFormat(QStringLiteral("yyyy/mm/dd hh:nn:ss"));
            break;
    }
    return field;
}

data::Field* TServerGenCDS::DefineBcd(const QString& name, int precision, int scale, const QString& label,
                                      bool required)
{
    Field* field = DefineField(name, FieldType::Bcd, label, required);
    field->setPrecision(precision);
    // The scale is stored as the field's size: precision 18 and scale 4 give Precision 18 and Size
    // 4, that is 14 digits before the decimal point and 4 after it.
    field->setSize(scale);
    return field;
}

data::Field* TServerGenCDS::DefineMemo(const QString& name, const QString& label, int displayWidth)
{
    Field* field = DefineField(name, FieldType::Memo, label);
    // Zero or a negative width leaves the default width in place.
    if (displayWidth > 0)
        field->setDisplayWidth(displayWidth);
    return field;
}

data::Field* TServerGenCDS::DefineBlob(const QString& name, const QString& label, int displayWidth)
{
    Field* field = DefineField(name, FieldType::Blob, label);
    if (displayWidth > 0)
        field->setDisplayWidth(displayWidth);
    return field;
}

data::Field* TServerGenCDS::DefineDataSetField(const QString& name)
{
    // The returned field can be handed to the constructor that takes a parent and a dataset field,
    // which binds a detail to it in AfterConstruction.
    return FClientDataSet->CreateField(name, FieldType::DataSet, FieldKind::Data);
}

}  // namespace casedesk
