#include "localserver/commandline.h"

#include "framework/core/runtimefolder.h"
#include "localserver/accounts.h"
#include "localserver/admin.h"
#include "localserver/localserver.h"
#include "localserver/stopsignals.h"
#include "services/contracts.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>
#include <QTextStream>

#include <cstdio>
#include <memory>
#include <optional>

namespace casedesk::localserver {
namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

QString Usage()
{
    return QStringLiteral(
               "用法:\n"
               "  casedesk-localserver serve --port PORT --db FILE [--files FOLDER]\n"
               "  casedesk-localserver admin --db FILE <指令> ...\n"
               "  PORT    埠號: 0 到 65535 (0: 任一個空著的埠, 啟動時印出)\n"
               "  FILE    伺服器的資料庫檔 (SQLite; 沒有時建立並放入示範資料)\n"
               "  FOLDER  更新服務提供的程式檔所在的資料夾\n") +
           AdminUsage() + QLatin1Char('\n');
}

struct UsageError {
    QString message;
};

// Takes "--name value" or "--name=value" off the front of args when it is there.
std::optional<QString> TakeOption(QStringList& args, const QString& name)
{
    if (args.isEmpty())
        return std::nullopt;
    const QString first = args.first();
    if (first == name) {
        if (args.size() < 2)
            throw UsageError{QStringLiteral("%1 之後缺少值").arg(name)};
        args.removeFirst();
        return args.takeFirst();
    }
    if (first.startsWith(name + QLatin1Char('='))) {
        args.removeFirst();
        return first.mid(name.size() + 1);
    }
    return std::nullopt;
}

QStringList Arguments(int argc, char* argv[])
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    return args;
}

// The application object of a command that draws (print documents, form pages in the book
// fonts): a QGuiApplication (the font database), without a display. Qt Gui starts by looking in
// the session's runtime folder and, where the environment names none (a root shell, ssh, cron, a
// container), says on the terminal that it takes one of its own: such a command is given the
// program's private runtime folder, as the client is.
std::unique_ptr<QCoreApplication> NewDrawingApplication(int& argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    EnsureRuntimeFolder();
    return std::make_unique<QGuiApplication>(argc, argv);
}

int Serve(int argc, char* argv[], QStringList args)
{
    LocalServerOptions options;
    std::optional<quint16> port;
    while (!args.isEmpty()) {
        if (auto value = TakeOption(args, QStringLiteral("--port"))) {
            bool ok = false;
            const uint number = value->toUInt(&ok);
            if (!ok || number > 65535)
                throw UsageError{QStringLiteral("埠號必須是 0 到 65535: %1").arg(*value)};
            port = static_cast<quint16>(number);
        } else if (auto db = TakeOption(args, QStringLiteral("--db"))) {
            options.databasePath = *db;
        } else if (auto files = TakeOption(args, QStringLiteral("--files"))) {
            options.filesFolder = *files;
        } else {
            throw UsageError{QStringLiteral("無法辨識的參數: %1").arg(args.first())};
        }
    }
    if (!port || options.databasePath.isEmpty())
        throw UsageError{QStringLiteral("serve 需要 --port 和 --db")};

    // The server draws its print documents (and seeds a new database) but shows no window.
    const std::unique_ptr<QCoreApplication> app = NewDrawingApplication(argc, argv);
    QTextStream out(stdout);
    ServiceContracts contracts;
    StopSignals stop;
    QObject::connect(&stop, &StopSignals::stopRequested, app.get(), &QCoreApplication::quit);

    LocalServer server(options);
    const quint16 listening = server.listen(*port);
    out << QStringLiteral("casedesk-localserver listening on 127.0.0.1:%1").arg(listening) << Qt::endl;
    const int code = app->exec();
    out << QStringLiteral("casedesk-localserver stopped") << Qt::endl;
    return code;
}

int Admin(int argc, char* argv[], QStringList args)
{
    const std::optional<QString> db = TakeOption(args, QStringLiteral("--db"));
    if (!db || db->isEmpty())
        throw UsageError{QStringLiteral("admin 需要 --db FILE")};
    // A command reads and writes rows: a QCoreApplication, which asks nothing of the desktop
    // session, so that the command says only its own words. A database still to be made or
    // upgraded is seeded first, with form pages and documents laid out in the book fonts: that
    // draws.
    const std::unique_ptr<QCoreApplication> app = ServerDatabaseNeedsUpgrade(*db)
                                                      ? NewDrawingApplication(argc, argv)
                                                      : std::make_unique<QCoreApplication>(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    try {
        const std::unique_ptr<Database> database = OpenServerDatabase(*db);
        RunAdminCommand(*database, args, out);
        return 0;
    } catch (const AdminError& e) {
        err << QStringLiteral("casedesk-localserver admin: %1").arg(e.message()) << Qt::endl;
        return kExitUsage;
    } catch (const AccountError& e) {
        err << QStringLiteral("casedesk-localserver admin: %1").arg(e.message()) << Qt::endl;
        return kExitFailure;
    }
}

}  // namespace

int RunLocalServerProgram(int argc, char* argv[])
{
    QStringList args = Arguments(argc, argv);
    QTextStream err(stderr);
    try {
        if (args.isEmpty())
            throw UsageError{QStringLiteral("請指定 serve 或 admin")};
        const QString mode = args.takeFirst();
        if (mode == QLatin1String("--help") || mode == QLatin1String("-h") || mode == QLatin1String("help")) {
            QTextStream(stdout) << Usage();
            return 0;
        }
        if (mode == QLatin1String("serve"))
            return Serve(argc, argv, args);
        if (mode == QLatin1String("admin"))
            return Admin(argc, argv, args);
        throw UsageError{QStringLiteral("無法辨識的模式: %1").arg(mode)};
    } catch (const UsageError& e) {
        err << QStringLiteral("casedesk-localserver: %1\n").arg(e.message) << Usage() << Qt::flush;
        return kExitUsage;
    } catch (const std::exception& e) {
        err << QStringLiteral("casedesk-localserver: %1").arg(QString::fromUtf8(e.what())) << Qt::endl;
        return kExitFailure;
    }
}

}  // namespace casedesk::localserver
