#pragma once
// The one exception of the report engine: a report that cannot be built, laid out or written.

#include <QString>

#include <stdexcept>

namespace casedesk::report {

class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

}  // namespace casedesk::report
