#include "tests/support/programfiles.h"

#include <QFile>

#include <elf.h>

#include <cstring>
#include <stdexcept>

namespace casedesk::test {

QByteArray ProgramFileWithVersion(const QByteArray& version, qsizetype minimumSize)
{
    static constexpr char kNames[] = "\0.shstrtab\0.casedesk_version";
    const QByteArray names(kNames, sizeof kNames);
    const QByteArray note = QByteArrayLiteral("CDVER1:") + version + '\0';

    const quint64 namesOffset = sizeof(Elf64_Ehdr);
    const quint64 noteOffset = namesOffset + quint64(names.size());
    quint64 headersOffset = (noteOffset + quint64(note.size()) + 7) & ~quint64(7);
    if (quint64(minimumSize) > headersOffset + 3 * sizeof(Elf64_Shdr))
        headersOffset = (quint64(minimumSize) - 3 * sizeof(Elf64_Shdr) + 7) & ~quint64(7);

    Elf64_Ehdr eh{};
    std::memcpy(eh.e_ident, ELFMAG, SELFMAG);
    eh.e_ident[EI_CLASS] = ELFCLASS64;
    eh.e_ident[EI_DATA] = ELFDATA2LSB;
    eh.e_ident[EI_VERSION] = EV_CURRENT;
    eh.e_type = ET_DYN;
#if defined(__aarch64__)
    eh.e_machine = EM_AARCH64;
#else
    eh.e_machine = EM_X86_64;
#endif
    eh.e_version = EV_CURRENT;
    eh.e_ehsize = sizeof(Elf64_Ehdr);
    eh.e_shoff = headersOffset;
    eh.e_shentsize = sizeof(Elf64_Shdr);
    eh.e_shnum = 3;
    eh.e_shstrndx = 1;

    Elf64_Shdr sections[3]{};
    sections[1].sh_name = 1;
    sections[1].sh_type = SHT_STRTAB;
    sections[1].sh_offset = namesOffset;
    sections[1].sh_size = quint64(names.size());
    sections[2].sh_name = 11;
    sections[2].sh_type = SHT_PROGBITS;
    sections[2].sh_offset = noteOffset;
    sections[2].sh_size = quint64(note.size());

    QByteArray file(reinterpret_cast<const char*>(&eh), sizeof eh);
    file += names;
    file += note;
    while (quint64(file.size()) < headersOffset)
        file.append(char((file.size() * 7 + file.size() / 251) & 0xff));
    file.append(reinterpret_cast<const char*>(sections), sizeof sections);
    return file;
}

void WriteTestFile(const QString& path, const QByteArray& bytes, bool executable)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write the test file");
    file.close();
    if (executable)
        file.setPermissions(file.permissions() | QFile::ExeOwner);
}

QByteArray ReadTestFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace casedesk::test
