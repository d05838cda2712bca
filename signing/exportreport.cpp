#include "signing/exportreport.h"

#include "framework/core/tempfiles.h"

#include <QDir>

namespace casedesk::signing {

void ExportReport::WriteFile(const QString& name, const QByteArray& content)
{
    try {
        WriteFileReplacing(QDir(m_folder).filePath(name), content);
        Written(name);
    } catch (const TempFileError&) {
        NotWritten(name, QStringLiteral("無法寫入檔案"));
    }
}

QString ExportReport::Text() const
{
    QStringList lines;
    lines << (m_missing.isEmpty() ? QStringLiteral("匯出完成，已寫入 %1 個檔案至 %2:")
                                  : QStringLiteral("匯出未完成，已寫入 %1 個檔案至 %2:"))
                 .arg(m_written.size())
                 .arg(QDir::toNativeSeparators(m_folder));
    for (const QString& name : m_written)
        lines << QStringLiteral("    ") + name;
    if (!m_missing.isEmpty()) {
        lines << QStringLiteral("下列 %1 個檔案未能匯出:").arg(m_missing.size());
        for (const Missing& m : m_missing)
            lines << QStringLiteral("    %1: %2").arg(m.name, m.reason);
    }
    return lines.join(QStringLiteral("\r\n"));
}

QString NotOnUpdateServiceReason()
{
    return QStringLiteral("更新服務沒有此檔案");
}

}  // namespace casedesk::signing
