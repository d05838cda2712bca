#include "renewer/programreplacement.h"

#include "services/programdownload.h"

#include <QFile>

#include <cstdio>
#include <unistd.h>

namespace casedesk {

ProgramReplacement::ProgramReplacement(const QString& path)
    : m_path(path), m_previous(path + QStringLiteral(".previous"))
{
}

ProgramReplacement::~ProgramReplacement()
{
    if (m_replaced && !m_started &&
        std::rename(QFile::encodeName(m_previous).constData(), QFile::encodeName(m_path).constData()) != 0)
        qWarning("renewer: cannot put the previous program back at %s", qPrintable(m_path));
}

void ProgramReplacement::keepPrevious()
{
    QFile::remove(m_previous);
    // A second name for the same file costs nothing; where the file system has none, a copy.
    if (::link(QFile::encodeName(m_path).constData(), QFile::encodeName(m_previous).constData()) == 0 ||
        QFile::copy(m_path, m_previous))
        return;
    throw DownloadRefusedError(QStringLiteral("無法保留原有的程式 %1").arg(m_path));
}

void ProgramReplacement::Replace(const QByteArray& bytes)
{
    keepPrevious();
    try {
        WriteProgramFile(m_path, bytes);
    } catch (...) {
        QFile::remove(m_previous);
        throw;
    }
    m_replaced = true;
}

void ProgramReplacement::Started()
{
    m_started = true;
    QFile::remove(m_previous);
}

}  // namespace casedesk
