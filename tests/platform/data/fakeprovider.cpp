#include "fakeprovider.h"

#include "platform/data/dataerror.h"

namespace casedesk::data::testing {

FieldMeta Meta(const QString& name, FieldType type, int size, ProviderFlags flags)
{
    FieldMeta m;
    m.name = name;
    m.type = type;
    m.size = size;
    m.flags = flags;
    return m;
}

PacketRow Row(std::vector<QVariant> values, std::vector<PacketRows> nested)
{
    PacketRow r;
    r.values = std::move(values);
    r.nested = std::move(nested);
    return r;
}

FieldMetaList EveryTypeFields()
{
    FieldMeta items = Meta("qItems", FieldType::DataSet);
    items.fields = {Meta("SEQ", FieldType::Integer), Meta("PIC", FieldType::Graphic)};
    FieldMetaList fields = {Meta("S", FieldType::String, 10, kKeyProviderFlags),
                            Meta("W", FieldType::WideString, 30),
                            Meta("I", FieldType::Integer),
                            Meta("F", FieldType::Float),
                            Meta("N", FieldType::Bcd, 3),
                            Meta("T", FieldType::TimeStamp),
                            Meta("D", FieldType::DateTime),
                            Meta("B", FieldType::Boolean),
                            Meta("M", FieldType::Memo),
                            Meta("L", FieldType::Blob, 0, ProviderFlags()),
                            items};
    fields[4].precision = 12;
    return fields;
}

QByteArray EveryByte()
{
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(static_cast<char>(i));
    return bytes;
}

DataPacket PeoplePacket()
{
    DataPacket p;
    p.fields = {Meta("ID", FieldType::String, 10, kKeyProviderFlags), Meta("NAME", FieldType::String, 8),
                Meta("AGE", FieldType::Integer)};
    p.rows = {Row({QStringLiteral("A1"), QStringLiteral("王小明"), 30}),
              Row({QStringLiteral("B2"), QStringLiteral("李大華"), 41}),
              Row({QStringLiteral("C3"), QStringLiteral("陳美"), 25})};
    return p;
}

void FakeProvider::serve(const QString& provider, DataPacket table,
                         std::function<bool(const PacketRow&, const ParamList&)> select)
{
    m_served[provider] = Served{std::move(table), std::move(select)};
}

QByteArray FakeProvider::GetRecords(const QString& providerName, const ParamList& params, int packetRecords)
{
    calls.push_back({providerName, params, packetRecords});
    const auto it = m_served.find(providerName);
    if (it == m_served.end())
        throw DataSetError(QStringLiteral("unknown provider %1").arg(providerName));
    DataPacket out;
    out.fields = it->second.table.fields;
    for (const PacketRow& r : it->second.table.rows)
        if (!it->second.select || it->second.select(r, params))
            out.rows.push_back(r);
    return out.encode();
}

ApplyResult FakeProvider::ApplyUpdates(const QString&, const QByteArray& delta, int)
{
    const DeltaPacket d = DeltaPacket::decode(delta);
    applied.push_back(d);
    ApplyResult result;
    ApplyErrors errors;
    if (refuse)
        errors = refuse(d);
    if (setValues)
        errors.serverValues = setValues(d);
    result.errorCount = static_cast<int>(errors.errors.size());
    if (!errors.errors.empty() || !errors.serverValues.rows.empty())
        result.errors = errors.encode();
    return result;
}

}  // namespace casedesk::data::testing
