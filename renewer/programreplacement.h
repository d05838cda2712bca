#pragma once
// Puts a new program file in place of the old one and keeps the old one beside it, as
// "<name>.previous", until the new one has started. A replacement that is not confirmed as
// started is taken back when the object goes: the old file returns to its place.

#include <QByteArray>
#include <QString>

namespace casedesk {

class ProgramReplacement {
public:
    explicit ProgramReplacement(const QString& path);
    ~ProgramReplacement();
    ProgramReplacement(const ProgramReplacement&) = delete;
    ProgramReplacement& operator=(const ProgramReplacement&) = delete;

    // Keeps the old file, then writes the bytes over it (WriteProgramFile). Raises
    // DownloadRefusedError when either fails; the old file is then untouched and may be tried
    // again.
    void Replace(const QByteArray& bytes);
    // The new program runs: the old file is let go.
    void Started();

    QString PreviousPath() const { return m_previous; }

private:
    void keepPrevious();

    QString m_path;
    QString m_previous;
    bool m_replaced = false;
    bool m_started = false;
};

}  // namespace casedesk
