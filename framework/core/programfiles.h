#pragma once
// Program versions, starting programs, and opening documents and web addresses.

#include <QString>
#include <QUrl>

#include <functional>
#include <stdexcept>

namespace casedesk {

class VersionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// True when newVersion is newer than oldVersion (dotted, four integer parts).
// Throws VersionError when a part the comparison reaches is missing or not an integer.
bool IsNewerVersion(const QString& newVersion, const QString& oldVersion);

// The version note embedded in a program file ("1.0.0.1"), read without running it;
// empty when the file has none or does not exist.
QString GetFileVersionText(const QString& fileName);

// Starts a program with blank-separated parameters, detached; true when it started.
bool ShellRun(const QString& program, const QString& parameters);

// True for files the client never opens with a default program: programs, scripts, links.
bool IsExecutableFileType(const QString& path);

// Hands a document or a web address to the desktop's services, where the desktop has a way to open
// it: xdg-open, for a web address also the browser DEFAULT_BROWSER or else BROWSER names, or inside
// a Flatpak or Snap sandbox the desktop portal. False, with nothing said, where it has none.
// Desktop access goes through the opener below, so tests can stand in for it.
using UrlOpener = std::function<bool(const QUrl&)>;
void SetUrlOpener(UrlOpener opener);  // empty: the desktop's default
bool OpenUrlWithDesktop(const QUrl& url);

// Opens the file with its default program (never an executable type). Only when that fails asks, once,
// "無法執行預設程式, 是否存檔 ?"; on yes proposes the file's name in the save chooser and moves the
// file there (a move that fails is reported: "無法寫入檔案: <name>"). True when the file was
// opened, or the user answered yes and then cancelled the save or the move failed; false on no or
// after the move.
bool OpenWithDefaultProgram(const QString& fileName);

// The text as a web address the client opens or shows: http or https with a host, read
// strictly; an empty address for anything else.
QUrl WebAddress(const QString& address);

// Opens a web address in the system browser; only http and https addresses are opened.
bool OpenURL(const QString& address);

}  // namespace casedesk
