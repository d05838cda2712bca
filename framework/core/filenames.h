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
// The file name fitted into a field of `limit` CP950 bytes (counted as ansiLength counts them)
// with its extension kept: a name that fits stays as it is; a longer one keeps its last "." and
// the extension after it, and the text before them is cut to the bytes left, never half a
// character. When the extension leaves no room for a character before it (a name made only of
// an extension, or one whose extension alone takes the field), the name is cut as a whole, its
// head kept, as a name without extension is. Characters are kept as they are.
QString FitFileName(const QString& name, int limit);
// The file name part as narrow text (a character CP950 cannot represent becomes "?"), fitted
// into `limit` bytes as FitFileName does; the base of a name cut before its extension loses the
// characters SafeFileName removes.
QString ShortenFileName(const QString& name, int limit);

}  // namespace casedesk
