#pragma once
// Test helpers: packets built in a line, and a provider that serves fixed tables and records
// what it was asked.

#include "platform/data/clientdataset.h"
#include "platform/data/packet.h"
#include "platform/data/providerconnection.h"

#include <QString>

#include <functional>
#include <map>
#include <ostream>
#include <vector>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace casedesk::data::testing {

FieldMeta Meta(const QString& name, FieldType type, int size = 0,
               ProviderFlags flags = kDefaultProviderFlags);
PacketRow Row(std::vector<QVariant> values, std::vector<PacketRows> nested = {});

// One field of every value type (S is the key; N a decimal of precision 12 and scale 3), ending
// with qItems, a dataset column of SEQ (integer) and PIC (graphic).
FieldMetaList EveryTypeFields();
// The 256 byte values in order.
QByteArray EveryByte();

// People: ID (string 10, key), NAME (string 8), AGE (integer).
DataPacket PeoplePacket();

class FakeProvider : public ProviderConnection {
public:
    struct Call {
        QString provider;
        ParamList params;
        int packetRecords = 0;
    };

    // Every GetRecords of this provider answers with the rows of `table` that pass `select`.
    void serve(const QString& provider, DataPacket table,
               std::function<bool(const PacketRow&, const ParamList&)> select = {});

    QByteArray GetRecords(const QString& providerName, const ParamList& params, int packetRecords) override;
    ApplyResult ApplyUpdates(const QString& providerName, const QByteArray& delta, int maxErrors) override;

    std::vector<Call> calls;
    std::vector<DeltaPacket> applied;
    // Set to answer the next apply with these refused rows.
    std::function<ApplyErrors(const DeltaPacket&)> refuse;
    // Set to answer the next apply with the values the provider set on the rows it applied.
    std::function<DeltaPacket(const DeltaPacket&)> setValues;

private:
    struct Served {
        DataPacket table;
        std::function<bool(const PacketRow&, const ParamList&)> select;
    };
    std::map<QString, Served> m_served;
};

}  // namespace casedesk::data::testing
