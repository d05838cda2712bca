#pragma once
// Program files from the update service, and the checks they pass before use: the whole file
// came (the size the update service announced, each chunk going on where the last one ended),
// it is a program for this machine (an ELF header of this machine's class, byte order and
// architecture), and, when the deployment configures a public key, its detached signature
// "<name>.sig" was made with the matching private key. A checked file is written beside the one
// it replaces and renamed over it, so the old file stays whole until the new one is.

#include "services/updatelibrary.h"
#include "services/updatesettings.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <stdexcept>
#include <utility>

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

// The progress window of one download.
class DownloadProgress {
public:
    virtual ~DownloadProgress() = default;
    // The bar's maximum (the file's size); shows the bar's text.
    virtual void begin(qint64 total) = 0;
    // Moves the bar on (it may pass the maximum on the last chunk) and repaints.
    virtual void advance(qint64 chunk) = 0;
    // Hides the bar's text and sets the bar back to 0.
    virtual void end() = 0;
};

// What a downloaded file is for: a program run on this machine, or a file handed on (the
// verification tool of an export), which need not be a program for this machine.
enum class DownloadUse { RunHere, HandedOn };

// Downloads and checks program files of one update service.
class ProgramDownload {
public:
    // Heard after each chunk with the number of bytes it brought.
    using ChunkEvent = std::function<void(qint64 received)>;

    ProgramDownload(IUpdateService& service, UpdateSettings settings)
        : m_service(service), m_settings(std::move(settings))
    {
    }

    // The bytes of the file of that bare name, asked for settings.chunkSize bytes at a time from
    // position 0 until the service answers position 0. Each answer must go on where the bytes
    // received so far end, and all of them together must not pass announcedSize; otherwise
    // DownloadRefusedError (a service that never moves on, or would stitch the file together
    // wrongly, or sends more than it announced).
    QByteArray Fetch(const QString& name, qint64 announcedSize, const ChunkEvent& onChunk = {}) const;

    // VerifyProgramFile (a file handed on: VerifyDownloadSize); then, when a public key is
    // configured, the detached signature "<name>.sig" fetched from the service the same way.
    // Raises DownloadRefusedError.
    void Verify(const QString& name, const QByteArray& bytes, qint64 announcedSize,
                DownloadUse use = DownloadUse::RunHere) const;

private:
    IUpdateService& m_service;
    const UpdateSettings m_settings;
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

// Writes the bytes as the program file at path: beside it under a temporary name, made
// executable (a file handed on is not), then renamed over it; path holds the old file or the
// whole new one, never a part. Raises DownloadRefusedError when the file cannot be written.
void WriteProgramFile(const QString& path, const QByteArray& bytes, DownloadUse use = DownloadUse::RunHere);

}  // namespace casedesk
