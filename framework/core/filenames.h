#pragma once
// File names from outside (attachment names from the server, names the user typed) made safe
// to use as the last part of a path.

#include <QString>

#include <stdexcept>

namespace casedesk {

class UnsafeFileNameError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// True for a plain file name that names a file in a folder and nowhere else: not empty, not "."
// or "..", no "/" or "\\", no "..", no drive or absolute path, no control character.
bool IsBareFileName(const QString& name);

// Removes \ / : * " < > | ? and every character CP950 cannot represent. A result that is
// empty, "." or ".." cannot name a file and is refused with UnsafeFileNameError.
QString SafeFileName(const QString& name);

// The file name after the last folder separator ("/", "\" or ":"), up to its last ".".
QString FileNameWithoutExt(const QString& name);
// The text after the last "." of the file name; empty when it has none.
QString FileExtWithoutDot(const QString& name);
// The file name cut to `limit` CP950 bytes, keeping its extension.
QString ShortenFileName(const QString& name, int limit);

}  // namespace casedesk
