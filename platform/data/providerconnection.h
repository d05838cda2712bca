#pragma once
// The seam between a client dataset and the provider that serves it: fetch a data packet,
// apply a delta. The data-module connection of the remote-procedure layer implements it; tests
// use a fake.

#include "platform/data/params.h"

#include <QByteArray>
#include <QString>

namespace casedesk::data {

struct ApplyResult {
    int errorCount = 0;  // rows the provider refused
    // ApplyErrors (packet.h): the refused rows and the values the provider set itself on the
    // rows it applied; empty when none were refused and it set none.
    QByteArray errors;
};

class ProviderConnection {
public:
    virtual ~ProviderConnection() = default;

    // The provider's records for these parameters as a DataPacket (packet.h). packetRecords -1
    // asks for every row; a detail fetched per master row passes 0 (every row for the given
    // link parameters). Failures throw (the caller shows them).
    virtual QByteArray GetRecords(const QString& providerName, const ParamList& params,
                                  int packetRecords) = 0;

    // Applies a DeltaPacket; at most maxErrors refused rows before the provider stops (0: stop
    // at the first; -1: no limit).
    virtual ApplyResult ApplyUpdates(const QString& providerName, const QByteArray& delta, int maxErrors) = 0;
};

}  // namespace casedesk::data
