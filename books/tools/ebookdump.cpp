#include "books/tools/ebookdump.h"

#include "ebook/widgets/edtcontroler.h"
#include "ebook/widgets/frametrace.h"
#include "ebook/recording.h"
#include "ebook/trace.h"
#include "ebook/widgets/viecontroler.h"
#include "platform/text/cp950.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <exception>

namespace casedesk::books {

using namespace ebook;

namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

// A page-data file is read as UTF-8, or as the system's Big5 text when it is not valid UTF-8.
bool readDataFile(const QString& path, QString& text, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    text = utf8(bytes);
    if (utf8.hasError())
        text = text::fromAnsi(bytes);
    return true;
}

struct Built {
    std::vector<EBookPrimitive> primitives;
    int sheets = 0;
    QString data;
};

}  // namespace

int RunEBookDump(const QStringList& args, const std::vector<DumpBook>& books, QTextStream& out,
                 QTextStream& err)
{
    QStringList bookNames;
    for (const DumpBook& b : books)
        bookNames << b.name;

    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption bookOpt(QStringLiteral("book"), QStringLiteral("The book."),
                                     QStringLiteral("book"));
    const QCommandLineOption codeOpt(QStringLiteral("code"), QStringLiteral("Page kind code."),
                                     QStringLiteral("code"));
    const QCommandLineOption modeOpt(QStringLiteral("mode"), QStringLiteral("edit or view."),
                                     QStringLiteral("mode"), QStringLiteral("edit"));
    const QCommandLineOption dataOpt(QStringLiteral("data"), QStringLiteral("Page-data text file."),
                                     QStringLiteral("file"));
    const QCommandLineOption ctlOpt(QStringLiteral("controller"), QStringLiteral("record or real."),
                                    QStringLiteral("controller"), QStringLiteral("record"));
    const QCommandLineOption pngOpt(QStringLiteral("png"), QStringLiteral("Folder for sheet pictures."),
                                    QStringLiteral("dir"));
    parser.addOptions({bookOpt, codeOpt, modeOpt, dataOpt, ctlOpt, pngOpt});

    const QString usage =
        QStringLiteral(
            "usage: casedesk-ebook-dump --book %1 --code N [--mode edit|view] [--data FILE] "
            "[--controller record|real] [--png DIR]\n")
            .arg(bookNames.join(u'|'));
    if (!parser.parse(QStringList{QStringLiteral("casedesk-ebook-dump")} + args)) {
        err << parser.errorText() << '\n' << usage;
        return kUsage;
    }
    if (!parser.positionalArguments().isEmpty()) {
        err << "Unexpected argument: " << parser.positionalArguments().front() << '\n' << usage;
        return kUsage;
    }
    if (!parser.isSet(bookOpt) || !parser.isSet(codeOpt)) {
        err << "Both --book and --code are needed.\n" << usage;
        return kUsage;
    }

    const QString bookName = parser.value(bookOpt).toLower();
    const DumpBook* book = nullptr;
    for (const DumpBook& b : books)
        if (b.name == bookName)
            book = &b;
    if (!book) {
        err << "Unknown book \"" << parser.value(bookOpt) << "\": use "
            << bookNames.join(QStringLiteral(", ")) << ".\n";
        return kUsage;
    }
    if (!book->openPage) {
        err << "The " << book->name << " book is not available yet: its pages have not been built.\n";
        return kFailed;
    }
    bool codeOk = false;
    const int code = parser.value(codeOpt).toInt(&codeOk);
    if (!codeOk) {
        err << "--code needs a page kind code (a whole number), not \"" << parser.value(codeOpt) << "\".\n";
        return kUsage;
    }
    const QString modeName = parser.value(modeOpt).toLower();
    if (modeName != QStringLiteral("edit") && modeName != QStringLiteral("view")) {
        err << "--mode is edit or view, not \"" << parser.value(modeOpt) << "\".\n";
        return kUsage;
    }
    const EBookMode mode = modeName == QStringLiteral("edit") ? EBookMode::Edit : EBookMode::View;
    const QString ctlName = parser.value(ctlOpt).toLower();
    if (ctlName != QStringLiteral("record") && ctlName != QStringLiteral("real")) {
        err << "--controller is record or real, not \"" << parser.value(ctlOpt) << "\".\n";
        return kUsage;
    }
    const bool real = ctlName == QStringLiteral("real") || parser.isSet(pngOpt);

    QString data;
    if (parser.isSet(dataOpt)) {
        QString error;
        if (!readDataFile(parser.value(dataOpt), data, error)) {
            err << "Cannot read the page-data file " << parser.value(dataOpt) << ": " << error << '\n';
            return kFailed;
        }
    }

    std::unique_ptr<TEBook> page = book->openPage(code);
    if (!page) {
        if (book->inCatalogue && book->inCatalogue(code))
            err << "Page " << code << " of the " << book->name
                << " book is not available yet: its page class has not been built.\n";
        else
            err << "The " << book->name << " book has no page with code " << code << ".\n";
        return kFailed;
    }

    Built built;
    std::unique_ptr<TEBookWidgetControler> widgets;
    try {
        if (real) {
            if (mode == EBookMode::Edit)
                widgets = std::make_unique<TEBookEdtControler>(data);
            else
                widgets = std::make_unique<TEBookVieControler>(data);
            widgets->LoadEBook(std::move(page));
            built.primitives = CollectPrimitives(*widgets->EBookFrame());
            built.sheets = widgets->SheetCount();
            built.data = widgets->SortedData();
        } else {
            TEBookRecControler rec(mode, data);
            rec.LoadEBook(std::move(page));
            built.primitives = rec.Primitives();
            built.sheets = rec.SheetCount();
            built.data = rec.SortedData();
        }
    } catch (const std::exception& e) {
        err << "Laying out page " << code << " of the " << book->name
            << " book failed: " << QString::fromStdString(e.what()) << '\n';
        return kFailed;
    }

    out << FormatTrace(built.primitives, built.sheets);
    if (parser.isSet(dataOpt))
        out << built.data;

    if (parser.isSet(pngOpt)) {
        const QDir dir(parser.value(pngOpt));
        if (!QDir().mkpath(dir.absolutePath())) {
            err << "Cannot create the folder " << dir.absolutePath() << ".\n";
            return kFailed;
        }
        const TEBookFrame& frame = *widgets->EBookFrame();
        for (int s = 0; s < frame.SheetCount(); ++s) {
            const QString file = dir.filePath(
                QStringLiteral("%1-%2-%3-%4.png").arg(book->name).arg(code).arg(modeName).arg(s + 1));
            if (!RenderSheet(frame, s).save(file, "PNG")) {
                err << "Cannot write " << file << ".\n";
                return kFailed;
            }
        }
    }
    out.flush();
    return kDone;
}

}  // namespace casedesk::books
