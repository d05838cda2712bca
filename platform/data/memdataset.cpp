#include "platform/data/memdataset.h"

#include "platform/data/binarytable.h"
#include "platform/data/dataerror.h"

#include <QFile>
#include <QSaveFile>

namespace casedesk::data {

TMemDataSet::TMemDataSet(QObject* parent) : ClientDataSet(parent)
{
    m_recId = CreateField(QStringLiteral("RecId"), FieldType::Integer);
    m_recId->setReadOnly(true);
    m_recId->setProviderFlags(ProviderFlags());
    if (m_recId->FieldName().toUpper() == QLatin1String("RECID"))
        m_recId->setDisplayLabel(QStringLiteral("資料序號"));
    setLogChanges(false);
}

Field* TMemDataSet::add(const QString& name, const QString& label, FieldType type, FieldKind kind)
{
    Field* f = CreateField(name, type, kind);
    f->setDisplayLabel(label);
    return f;
}

Field* TMemDataSet::AddSField(const QString& FName, const QString& FDisp, int n)
{
    Field* f = add(FName, FDisp, FieldType::String);
    f->setSize(n);
    return f;
}

Field* TMemDataSet::AddWField(const QString& FName, const QString& FDisp, int nSize, int nDisp)
{
    Field* f = add(FName, FDisp, FieldType::WideString);
    f->setSize(nSize);
    f->setDisplayWidth(nDisp);
    return f;
}

Field* TMemDataSet::AddIField(const QString& FName, const QString& FDisp, int nWid,
                              const QString& aDispFormat)
{
    Field* f = add(FName, FDisp, FieldType::Integer);
    f->setDisplayWidth(nWid);
    if (!aDispFormat.isEmpty())
        f->setDisplayFormat(aDispFormat);
    return f;
}

Field* TMemDataSet::AddFField(const QString& FName, const QString& FDisp, int nWid,
                              const QString& aDispFormat)
{
    Field* f = add(FName, FDisp, FieldType::Float);
    f->setDisplayWidth(nWid);
    if (!aDispFormat.isEmpty())
        f->setDisplayFormat(aDispFormat);
    return f;
}

Field* TMemDataSet::AddDField(const QString& FName, const QString& FDisp)
{
    Field* f = add(FName, FDisp, FieldType::DateTime);
    f->setDisplayWidth(10);
    f->setDisplayFormat(QStringLiteral("yyyy/mm/dd"));
    return f;
}

Field* TMemDataSet::AddQField(const QString& FName, const QString& FDisp)
{
    Field* f = add(FName, FDisp, FieldType::TimeStamp);
    f->setDisplayWidth(10);
    f->setDisplayFormat(QStringLiteral("yyyy/mm/dd"));
    return f;
}

Field* TMemDataSet::AddMField(const QString& FName, const QString& FDisp, int n)
{
    Field* f = add(FName, FDisp, FieldType::Memo);
    f->setDisplayWidth(n);
    return f;
}

Field* TMemDataSet::AddBField(const QString& FName, const QString& FDisp)
{
    return add(FName, FDisp, FieldType::Boolean);
}

Field* TMemDataSet::AddGField(const QString& FName, const QString& FDisp)
{
    return add(FName, FDisp, FieldType::Graphic);
}

Field* TMemDataSet::AddLField(const QString& FName, const QString& FDisp)
{
    return add(FName, FDisp, FieldType::Blob);
}

Field* TMemDataSet::CalIField(const QString& FName, const QString& FDisp, int nWid,
                              const QString& aDispFormat)
{
    Field* f = add(FName, FDisp, FieldType::Integer, FieldKind::Calculated);
    f->setDisplayWidth(nWid);
    if (!aDispFormat.isEmpty())
        f->setDisplayFormat(aDispFormat);
    return f;
}

void TMemDataSet::ClearColumns()
{
    if (Active())
        Close();
    while (FieldCount() > 1)
        RemoveField(Fields(FieldCount() - 1));
}

QString TMemDataSet::ParamValue(const QString& AName) const
{
    const Param* p = Params().FindParam(AName);
    return p ? p->AsString() : QString();
}

void TMemDataSet::PSSetParams(const ParamList& params)
{
    if (params.isEmpty())
        return;
    Params() = params;
    Close();
}

void TMemDataSet::PSReset()
{
    if (Active() && !Bof())
        First();
}

void TMemDataSet::OpenWithoutProvider()
{
    OpenEmptyTable();
}

void TMemDataSet::DoAfterOpen()
{
    m_lastRecId = 0;
    for (int i = 0; i < RecordCount(); ++i)
        m_lastRecId = std::max(m_lastRecId, ValueAt(i, m_recId).toInt());
}

void TMemDataSet::InitNewRecord()
{
    SetNewRecordValue(m_recId, ++m_lastRecId);
}

QByteArray TMemDataSet::SaveToBinary() const
{
    // The file holds the data fields without the record number, rows in view order.
    DataPacket packet;
    std::vector<const Field*> fields;
    for (int i = 0; i < FieldCount(); ++i) {
        const Field* f = Fields(i);
        if (f == m_recId || f->Kind() != FieldKind::Data || f->DataType() == FieldType::DataSet)
            continue;
        fields.push_back(f);
        FieldMeta m;
        m.name = f->FieldName();
        m.type = f->DataType();
        m.size = f->Size();
        m.precision = f->Precision();
        m.flags = f->providerFlags();
        m.required = f->Required();
        packet.fields.push_back(m);
    }
    if (Active()) {
        const int rows = RecordCount() + (State() == DataSetState::Insert ? 1 : 0);
        for (int r = 0; r < rows; ++r) {
            PacketRow row;
            for (const Field* f : fields)
                row.values.push_back(ValueAt(r, f));
            packet.rows.push_back(std::move(row));
        }
    }
    return EncodeBinaryTable(packet);
}

void TMemDataSet::SaveToBinaryFile(const QString& fileName) const
{
    const QByteArray bytes = SaveToBinary();
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw DataSetError(msg::CannotWriteFile(fileName, file.errorString()));
}

void TMemDataSet::LoadFromBinary(const QByteArray& bytes)
{
    DataPacket file = DecodeBinaryTable(bytes);
    for (const FieldMeta& m : file.fields)
        if (m.type == FieldType::DataSet)
            throw PacketError(msg::InvalidTableFile(msg::TableFileNested()));
    const bool ownFields = FieldCount() > 1;
    // Every field of the file must be a field of the table, of a type that holds its values.
    for (const FieldMeta& m : file.fields) {
        if (m.name.compare(m_recId->FieldName(), Qt::CaseInsensitive) == 0)
            throw PacketError(msg::InvalidTableFile(msg::TableFileFieldReserved(m.name)));
        if (!ownFields)
            continue;
        const Field* f = FindField(m.name);
        if (!f || f->Kind() != FieldKind::Data)
            throw PacketError(msg::InvalidTableFile(msg::TableFileFieldMissing(m.name)));
        if (f->DataType() != m.type && !(IsTextType(f->DataType()) && IsTextType(m.type)))
            throw PacketError(msg::InvalidTableFile(msg::TableFileFieldType(m.name)));
    }
    if (!ownFields) {
        if (Active())
            Close();
        for (const FieldMeta& m : file.fields) {
            Field* f = CreateField(m.name, m.type);
            f->setSize(m.size);
            f->setPrecision(m.precision);
        }
    }
    // The table's own layout, the record numbers filled in, the values converted by its fields.
    DataPacket packet;
    std::vector<int> source;
    std::vector<Field*> targets;
    for (int i = 0; i < FieldCount(); ++i) {
        Field* f = Fields(i);
        if (f->Kind() != FieldKind::Data)
            continue;
        FieldMeta m;
        m.name = f->FieldName();
        m.type = f->DataType();
        m.size = f->Size();
        m.precision = f->Precision();
        m.flags = f->providerFlags();
        packet.fields.push_back(m);
        targets.push_back(f);
        int from = -1;
        for (size_t j = 0; j < file.fields.size(); ++j)
            if (file.fields[j].name.compare(m.name, Qt::CaseInsensitive) == 0)
                from = static_cast<int>(j);
        source.push_back(from);
    }
    int recId = 0;
    for (PacketRow& in : file.rows) {
        PacketRow row;
        for (size_t c = 0; c < targets.size(); ++c) {
            if (targets[c] == m_recId)
                row.values.emplace_back(++recId);
            else if (source[c] >= 0)
                row.values.push_back(targets[c]->convert(in.values[static_cast<size_t>(source[c])]));
            else
                row.values.emplace_back();
        }
        packet.rows.push_back(std::move(row));
    }
    setDataPacket(std::move(packet));
    setLogChanges(false);
}

void TMemDataSet::LoadFromBinaryFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw DataSetError(msg::CannotOpenFile(fileName, file.errorString()));
    if (file.size() > kMaxBinaryTableSize)
        throw PacketError(msg::InvalidTableFile(msg::TableFileTooLarge()));
    LoadFromBinary(file.readAll());
}

}  // namespace casedesk::data
