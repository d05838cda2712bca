#pragma once
// What an export put into its folder: every file written, and every file it could not fetch or
// write with why, in the order the export met them; and the message the user reads at its end,
// naming both.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace casedesk::signing {

class ExportReport {
public:
    struct Missing {
        QString name;
        QString reason;
        bool operator==(const Missing&) const = default;
    };

    explicit ExportReport(QString folder) : m_folder(std::move(folder)) {}

    const QString& folder() const { return m_folder; }
    const QStringList& written() const { return m_written; }
    const QList<Missing>& missing() const { return m_missing; }

    void Written(const QString& name) { m_written << name; }
    void NotWritten(const QString& name, const QString& reason) { m_missing.append({name, reason}); }

    // Writes the file of that name into the folder (into a new file renamed over the name, never
    // through a link) and notes it, or notes why it could not.
    void WriteFile(const QString& name, const QByteArray& content);

    // "匯出完成，已寫入 N 個檔案至 FOLDER:" and the files, one a line; when some are missing,
    // "匯出未完成，已寫入 N 個檔案至 FOLDER:", the files, then "下列 M 個檔案未能匯出:" and each
    // with its reason.
    QString Text() const;

private:
    QString m_folder;
    QStringList m_written;
    QList<Missing> m_missing;
};

// The reason of a tool's file the update service does not hold.
QString NotOnUpdateServiceReason();

}  // namespace casedesk::signing
