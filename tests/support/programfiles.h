#pragma once
// Program files for the update tests of the client and the server: an ELF file of this machine carrying a
// version note (only the sections the version reader looks at), and the helpers around them.

#include <QByteArray>
#include <QString>

namespace casedesk::test {

// An ELF program file of this machine whose version note says version, padded with bytes that
// differ from their neighbours to at least minimumSize bytes.
QByteArray ProgramFileWithVersion(const QByteArray& version, qsizetype minimumSize = 0);
void WriteTestFile(const QString& path, const QByteArray& bytes, bool executable = false);
QByteArray ReadTestFile(const QString& path);

}  // namespace casedesk::test
