#pragma once
// Checks of a downloaded program file before it is used: the whole file came (the size the
// update service announced), it is a program for this machine (an ELF header of this machine's
// class, byte order and architecture), and, when the deployment configures a public key, its
// detached signature was made with the matching private key.

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace casedesk {

// A download that must not be used; the text says why, in the system's words.
class DownloadRefusedError : public std::runtime_error {
public:
    explicit DownloadRefusedError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};

// True when the bytes start with an ELF header of an executable or shared object for the machine
// this program runs on.
bool IsProgramForThisMachine(const QByteArray& bytes);

// Raises DownloadRefusedError unless the whole file came (the announced size). name: the file's
// bare name, for the message.
void VerifyDownloadSize(const QString& name, const QByteArray& bytes, qint64 announcedSize);
// Raises DownloadRefusedError unless the file has the announced size and is a program for this
// machine.
void VerifyProgramFile(const QString& name, const QByteArray& bytes, qint64 announcedSize);

// Raises DownloadRefusedError unless signature is a SHA-256 signature of bytes by the private key
// of publicKeyPem (RSA, EC or Ed25519). An empty signature is refused as missing; a key that
// cannot be read raises DownloadRefusedError naming keySource.
void VerifyDetachedSignature(const QString& name, const QByteArray& bytes, const QByteArray& signature,
                             const QByteArray& publicKeyPem, const QString& keySource);

}  // namespace casedesk
