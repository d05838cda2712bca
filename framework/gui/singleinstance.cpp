#include "framework/gui/singleinstance.h"

#include "framework/core/userprompts.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QStandardPaths>
#include <QWidget>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace casedesk {
namespace {

constexpr int kHandshakeMs = 3000;
const QByteArray kActivate = "activate\n";
const QByteArray kAcknowledged = "ok\n";

QString userName()
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = QString::number(::getuid());
    return user;
}

QString runtimeFolder()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir;
}

}  // namespace

SingleInstanceGuard::SingleInstanceGuard(const QString& title, QObject* parent)
    : QObject(parent), m_title(title)
{
    onActivationRequest = [] { BringApplicationToFront(); };
}

QString SingleInstanceGuard::lockFolder() const
{
    const QString folder = m_lockFolder.isEmpty() ? runtimeFolder() : m_lockFolder;
    // One folder named two ways (a link, a trailing slash) is one instance.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(folder) : canonical;
}

QString SingleInstanceGuard::socketName() const
{
    // The socket lives in the temporary folder, shared by every session of the user: the key
    // holds the lock folder, so an instance of another session or demo keeps its own socket.
    const QByteArray key = (m_title + u'\n' + userName() + u'\n' + lockFolder()).toUtf8();
    return QStringLiteral("casedesk-") +
           QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(32));
}

QString SingleInstanceGuard::handOverNote() const
{
    if (m_answered)
        return QStringLiteral("本系統已在執行中(執行資料夾 %1)，已將執行中的視窗帶到前景，本次啟動結束")
            .arg(lockFolder());
    return QStringLiteral("本系統已在執行中(執行資料夾 %1)，但執行中的程式沒有回應，本次啟動結束")
        .arg(lockFolder());
}

SingleInstanceGuard::~SingleInstanceGuard()
{
    // The file stays: removing it would let a start that opened it before the removal and one
    // that makes it anew both hold "the" lock.
    if (m_lockFile >= 0)
        ::close(m_lockFile);
}

QString SingleInstanceGuard::lockPath() const
{
    return lockFolder() + u'/' + socketName() + QStringLiteral(".lock");
}

SingleInstanceGuard::Outcome SingleInstanceGuard::check()
{
    // Not inherited by the programs this one starts (the updater): the lock ends with us.
    const QByteArray path = QFile::encodeName(lockPath());
    const int file = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (file < 0) {
        m_error = QStringLiteral("無法建立程式執行鎖定檔: %1").arg(lockPath());
        return Outcome::GuardFailed;
    }
    int locked;
    do {
        locked = ::flock(file, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int cause = errno;
        ::close(file);
        if (cause == EWOULDBLOCK) {
            m_answered = askRunningInstance();
            return Outcome::HandedOver;
        }
        m_error = QStringLiteral("無法建立程式執行鎖定檔: %1").arg(lockPath());
        return Outcome::GuardFailed;
    }
    m_lockFile = file;

    // We own the lock: any socket of that name was left by an instance that died.
    const QString name = socketName();
    QLocalServer::removeServer(name);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(name)) {
        m_error = QStringLiteral("無法建立程式執行通道: %1").arg(m_server->errorString());
        return Outcome::GuardFailed;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstanceGuard::activate);
    return Outcome::FirstInstance;
}

void SingleInstanceGuard::activate()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine())
                return;
            const QByteArray line = socket->readLine(64);
            if (line == kActivate) {
                socket->write(kAcknowledged);
                socket->flush();
                if (onActivationRequest)
                    onActivationRequest();
            }
            socket->disconnectFromServer();
        });
    }
}

bool SingleInstanceGuard::askRunningInstance()
{
    QLocalSocket socket;
    socket.connectToServer(socketName());
    if (!socket.waitForConnected(kHandshakeMs))
        return false;  // best effort: the first instance may be starting or ending
    socket.write(kActivate);
    if (!socket.waitForBytesWritten(kHandshakeMs))
        return false;
    socket.waitForReadyRead(kHandshakeMs);
    return socket.readAll().startsWith(kAcknowledged);
}

void BringApplicationToFront()
{
    QWidget* main = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(w) && w->isVisible()) {
            main = w;
            break;
        }
    }
    if (main) {
        // Only the minimised flag goes: a maximised window stays maximised.
        if (main->isMinimized())
            main->setWindowState(main->windowState() & ~Qt::WindowMinimized);
        main->show();
        main->raise();
        main->activateWindow();
    }
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != main) {
        modal->raise();
        modal->activateWindow();
    }
}

bool SingleInstanceCheck(bool* failed)
{
    auto* guard = new SingleInstanceGuard(QGuiApplication::applicationDisplayName(), qApp);
    switch (guard->check()) {
        case SingleInstanceGuard::Outcome::FirstInstance:
            return true;
        case SingleInstanceGuard::Outcome::HandedOver:
            // No window shows: whoever started this from a terminal or a script reads why.
            std::fprintf(stderr, "%s\n", guard->handOverNote().toUtf8().constData());
            std::fflush(stderr);
            delete guard;
            return false;
        case SingleInstanceGuard::Outcome::GuardFailed:
            Prompts().showError(guard->error());
            delete guard;
            if (failed)
                *failed = true;
            return false;
    }
    return false;
}

}  // namespace casedesk
