#pragma once
// What the authority sets for the whole server through the admin commands: the version number
// of its services (SupportVersion) and how far its clock is put off (SysDate). Read from the
// database on every call, so a change made by the admin command is seen by the next call.

#include "localserver/database.h"

#include <QDateTime>

namespace casedesk::localserver {

class ServerState {
public:
    explicit ServerState(Database& database) : m_database(database) {}

    double serviceVersion() const;
    void setServiceVersion(double version);

    qint64 clockSkewSeconds() const;
    void setClockSkewSeconds(qint64 seconds);

    // The server's local date and time: the machine's clock plus the skew, to the millisecond.
    QDateTime now() const;

private:
    QString value(const QString& name) const;
    void setValue(const QString& name, const QString& value);

    Database& m_database;
};

}  // namespace casedesk::localserver
