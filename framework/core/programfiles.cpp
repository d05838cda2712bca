#include "framework/core/programfiles.h"

#include "framework/core/userprompts.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

#include <elf.h>

#include <cstdio>
#include <cstring>
#include <optional>

namespace casedesk {
namespace {

int versionPart(const QStringList& parts, int index, const QString& text)
{
    if (index >= parts.size())
        throw VersionError(QStringLiteral("版本格式錯誤: %1").arg(text).toStdString());
    bool ok = false;
    const int value = parts[index].trimmed().toInt(&ok);
    if (!ok)
        throw VersionError(QStringLiteral("版本格式錯誤: %1").arg(text).toStdString());
    return value;
}

// Reads the ".casedesk_version" section of an ELF file; nothing when there is none.
template <typename Ehdr, typename Shdr>
std::optional<QByteArray> readVersionSection(const QByteArray& file)
{
    auto fits = [&](quint64 offset, quint64 size) {
        return offset <= static_cast<quint64>(file.size()) &&
               size <= static_cast<quint64>(file.size()) - offset;
    };
    if (!fits(0, sizeof(Ehdr)))
        return std::nullopt;
    Ehdr eh;
    std::memcpy(&eh, file.constData(), sizeof eh);
    if (eh.e_shentsize != sizeof(Shdr) || eh.e_shnum == 0 || eh.e_shstrndx >= eh.e_shnum)
        return std::nullopt;
    if (!fits(eh.e_shoff, static_cast<quint64>(eh.e_shnum) * sizeof(Shdr)))
        return std::nullopt;
    auto section = [&](int i) {
        Shdr sh;
        std::memcpy(&sh, file.constData() + eh.e_shoff + static_cast<quint64>(i) * sizeof(Shdr), sizeof sh);
        return sh;
    };
    const Shdr names = section(eh.e_shstrndx);
    if (!fits(names.sh_offset, names.sh_size))
        return std::nullopt;
    static constexpr char kName[] = ".casedesk_version";
    for (int i = 0; i < eh.e_shnum; ++i) {
        const Shdr sh = section(i);
        if (sh.sh_name + sizeof kName > names.sh_size)
            continue;
        if (std::memcmp(file.constData() + names.sh_offset + sh.sh_name, kName, sizeof kName) != 0)
            continue;
        if (sh.sh_type == SHT_NOBITS || !fits(sh.sh_offset, sh.sh_size))
            return std::nullopt;
        return file.mid(static_cast<qsizetype>(sh.sh_offset), static_cast<qsizetype>(sh.sh_size));
    }
    return std::nullopt;
}

// Moves a file to a name the user chose, over a file of that name: the old file stays whole
// until the new one replaces it, across file systems too. False when nothing was moved.
bool MoveFileReplacing(const QString& from, const QString& to)
{
    const QFileInfo source(from);
    if (source.canonicalFilePath() == QFileInfo(to).canonicalFilePath())
        return true;
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(to);
    if (!out.open(QIODevice::WriteOnly) || out.write(in.readAll()) != in.size() || !out.commit())
        return false;
    in.close();
    QFile::remove(from);
    return true;
}

UrlOpener& urlOpener()
{
    static UrlOpener opener;
    return opener;
}

// Inside a Flatpak or Snap sandbox the desktop opens documents and addresses through its portal,
// which Qt's desktop services reach over the session bus.
bool runsInSandbox()
{
    return QFileInfo::exists(QStringLiteral("/.flatpak-info")) || qEnvironmentVariableIsSet("SNAP");
}

// The program the desktop opens the document or address with, as a Linux desktop names it:
// xdg-open on the search path; for a web address also the browser named by DEFAULT_BROWSER, or
// else BROWSER. Empty when the desktop has none.
QString desktopLauncher(const QUrl& url)
{
    QString launcher = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!launcher.isEmpty() || url.isLocalFile())
        return launcher;
    QString browser = qEnvironmentVariable("DEFAULT_BROWSER");
    if (browser.isEmpty())
        browser = qEnvironmentVariable("BROWSER");
    return browser.isEmpty() ? QString() : QStandardPaths::findExecutable(browser);
}

}  // namespace

bool IsNewerVersion(const QString& newVersion, const QString& oldVersion)
{
    if (newVersion == oldVersion)
        return false;
    if (oldVersion.isEmpty())
        return true;
    const QStringList a = newVersion.split(u'.');
    const QStringList b = oldVersion.split(u'.');
    for (int i = 0; i < 4; ++i) {
        const int x = versionPart(a, i, newVersion);
        const int y = versionPart(b, i, oldVersion);
        if (x != y)
            return x > y;
    }
    return true;  // the texts differ only in how they are written
}

QString GetFileVersionText(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 0)
        return {};
    // Mapped, not read: of a program of many megabytes only the header, the section table and
    // the note's own pages are read (the update step asks at every start).
    uchar* mapped = file.map(0, file.size());
    if (!mapped)
        return {};
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), file.size());
    if (bytes.size() < EI_NIDENT || std::memcmp(bytes.constData(), ELFMAG, SELFMAG) != 0)
        return {};
    std::optional<QByteArray> note;
    if (bytes[EI_CLASS] == ELFCLASS64)
        note = readVersionSection<Elf64_Ehdr, Elf64_Shdr>(bytes);
    else if (bytes[EI_CLASS] == ELFCLASS32)
        note = readVersionSection<Elf32_Ehdr, Elf32_Shdr>(bytes);
    static const QByteArray kPrefix("CDVER1:");
    if (!note || !note->startsWith(kPrefix))
        return {};
    QByteArray text = note->mid(kPrefix.size());
    const qsizetype nul = text.indexOf('\0');
    if (nul >= 0)
        text.truncate(nul);
    return QString::fromLatin1(text);
}

bool ShellRun(const QString& program, const QString& parameters)
{
    return QProcess::startDetached(program, QProcess::splitCommand(parameters));
}

bool IsExecutableFileType(const QString& path)
{
    static const QStringList kExecutableSuffixes = {
        "exe",      "com",     "bat", "cmd", "scr", "pif",  "msi", "lnk", "vbs", "vbe", "js",
        "jse",      "wsf",     "wsh", "ps1", "sh",  "bash", "csh", "ksh", "zsh", "run", "bin",
        "appimage", "desktop", "jar", "py",  "pl",  "rb",   "so",  "dll", "elf", "deb", "rpm"};
    const QFileInfo info(path);
    if (kExecutableSuffixes.contains(info.suffix().toLower()))
        return true;
    if (info.isFile() && info.isExecutable())
        return true;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray head = file.read(4);
        if (head.startsWith("#!") || head == QByteArray(ELFMAG, SELFMAG))
            return true;
    }
    return false;
}

void SetUrlOpener(UrlOpener opener)
{
    urlOpener() = std::move(opener);
}

bool OpenUrlWithDesktop(const QUrl& url)
{
    if (urlOpener())
        return urlOpener()(url);
    // Qt's desktop services start that program; a desktop without one they would report on the
    // terminal, so such a desktop is told apart here, and the caller says it in its own words.
    if (!runsInSandbox() && desktopLauncher(url).isEmpty())
        return false;
    return QDesktopServices::openUrl(url);
}

bool OpenWithDefaultProgram(const QString& fileName)
{
    if (!IsExecutableFileType(fileName) && OpenUrlWithDesktop(QUrl::fromLocalFile(fileName)))
        return true;
    if (!Prompts().askWarningYesNo(QStringLiteral("無法執行預設程式, 是否存檔 ?")))
        return false;
    const QFileInfo info(fileName);
    const QString target = Prompts().askSaveFileName(info.fileName(), info.suffix());
    if (target.isEmpty())
        return true;
    if (!MoveFileReplacing(fileName, target)) {
        Prompts().showError(QStringLiteral("無法寫入檔案: %1").arg(target));
        return true;  // the file stays where it was
    }
    return false;
}

QUrl WebAddress(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty())
        return {};
    return url;
}

bool OpenURL(const QString& address)
{
    const QUrl url = WebAddress(address);
    return !url.isEmpty() && OpenUrlWithDesktop(url);
}

}  // namespace casedesk
