#include "books/tools/ebookdump.h"

#include "ebook/recording.h"
#include "ebook/trace.h"
#include "ebook/widgets/edtcontroler.h"
#include "ebook/widgets/frametrace.h"
#include "ebook/widgets/viecontroler.h"
#include "platform/text/cp950.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <exception>
#include <optional>
#include <utility>

namespace casedesk::books {

using namespace ebook;

namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;
// Page kind codes are looked for up to this one when a whole book is checked.
constexpr int kHighestCode = 999;

QString usageLine(const QString& books)
{
    return QStringLiteral(
               "usage: casedesk-ebook-dump --book %1 --code N [--mode edit|view] [--data FILE]\n"
               "                           [--set N=VALUE]... [--controller record|real] [--png DIR]\n"
               "       casedesk-ebook-dump --overflow [--book %1 [--code N]] [--mode edit|view]\n")
        .arg(books);
}

QString helpText(const QString& books)
{
    return usageLine(books) +
           QStringLiteral(
               "\n"
               "Lays one form page out and prints one line per label, cell and element it\n"
               "creates, in creation order, separated by tabs:\n"
               "  element number (- for labels and cells), kind, sheet, x, y, width, height,\n"
               "  caption or list items\n"
               "then \"TOTAL <elements> sheets <sheets>\".\n"
               "\n"
               "  --book B          the book: cam (plan review), cbm (site inspection),\n"
               "                    ccm (inspection report)\n"
               "  --code N          the page kind code\n"
               "  --mode M          edit (the default) or view\n"
               "  --data FILE       loads the page-data text of FILE (UTF-8 or Big5); each\n"
               "                    line gets a ninth column, what the element shows, and the\n"
               "                    page-data text (SortedData) follows the trace\n"
               "  --set N=VALUE     types VALUE into element N through its editor before the\n"
               "                    page-data text is printed (edit mode; repeatable; \\n in\n"
               "                    VALUE starts a new line of a memo; a check box takes Y or\n"
               "                    nothing); implies the ninth column and the page-data text\n"
               "  --controller C    record (no widgets, the default) or real (the controls);\n"
               "                    --data, --set and --png use the real controls\n"
               "  --png DIR         writes each sheet as DIR/<book>-<code>-<mode>-<sheet>.png\n"
               "  --overflow        lists every caption that does not fit its cell even at the\n"
               "                    smallest font size: of the page, of the book without\n"
               "                    --code, of every book without --book; in both modes\n"
               "                    unless --mode is given; exits 1 when it lists any\n"
               "  --help            prints this text\n");
}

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

struct Entry {
    int element = 0;
    QString value;
};

// "N=VALUE", N a positive element number; VALUE with the trace's escapes.
std::optional<Entry> parseEntry(const QString& text)
{
    const qsizetype eq = text.indexOf(u'=');
    if (eq <= 0)
        return std::nullopt;
    bool ok = false;
    const int n = text.left(eq).toInt(&ok);
    if (!ok || n <= 0)
        return std::nullopt;
    return Entry{n, UnescapeTraceText(QStringView(text).mid(eq + 1))};
}

// Whether a cell placed after primitive i covers it whole: nothing of its caption shows then,
// so nothing of it can be cut.
bool coveredByALaterCell(const std::vector<EBookPrimitive>& primitives, std::size_t i)
{
    const EBookPrimitive& p = primitives[i];
    for (std::size_t j = i + 1; j < primitives.size(); ++j) {
        const EBookPrimitive& later = primitives[j];
        if (later.sheet == p.sheet &&
            (later.kind == EBookKind::Border || later.kind == EBookKind::BorderLabel) &&
            later.rect.contains(p.TraceRect()))
            return true;
    }
    return false;
}

struct Built {
    std::vector<EBookPrimitive> primitives;
    int sheets = 0;
    QString data;
};

class Dump {
public:
    Dump(const std::vector<DumpBook>& books, QTextStream& out, QTextStream& err)
        : m_books(books), m_out(out), m_err(err)
    {
        for (const DumpBook& b : books)
            m_bookNames << b.name;
    }

    int Run(const QStringList& args);

private:
    int Usage(const QString& message)
    {
        m_err << message << '\n' << usageLine(m_bookNames.join(u'|'));
        return kUsage;
    }
    const DumpBook* FindBook(const QString& name) const;
    // The page of code, or a message on err and nullptr.
    std::unique_ptr<TEBook> OpenPage(const DumpBook& book, int code) const;
    int Overflow(const DumpBook* book, std::optional<int> code, const std::vector<EBookMode>& modes);
    int Trace(const DumpBook& book, int code, EBookMode mode);

    const std::vector<DumpBook>& m_books;
    QTextStream& m_out;
    QTextStream& m_err;
    QStringList m_bookNames;

    bool m_real = false;
    bool m_withData = false;
    QString m_data;
    std::vector<Entry> m_entries;
    QString m_pngDir;
};

const DumpBook* Dump::FindBook(const QString& name) const
{
    for (const DumpBook& b : m_books)
        if (b.name == name.toLower())
            return &b;
    return nullptr;
}

std::unique_ptr<TEBook> Dump::OpenPage(const DumpBook& book, int code) const
{
    std::unique_ptr<TEBook> page = book.openPage(code);
    if (!page) {
        if (book.inCatalogue && book.inCatalogue(code))
            m_err << "Page " << code << " of the " << book.name
                  << " book is not available yet: its page class has not been built.\n";
        else
            m_err << "The " << book.name << " book has no page with code " << code << ".\n";
    }
    return page;
}

int Dump::Run(const QStringList& args)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption bookOpt(QStringLiteral("book"), QString(), QStringLiteral("book"));
    const QCommandLineOption codeOpt(QStringLiteral("code"), QString(), QStringLiteral("code"));
    const QCommandLineOption modeOpt(QStringLiteral("mode"), QString(), QStringLiteral("mode"));
    const QCommandLineOption dataOpt(QStringLiteral("data"), QString(), QStringLiteral("file"));
    const QCommandLineOption setOpt(QStringLiteral("set"), QString(), QStringLiteral("N=VALUE"));
    const QCommandLineOption ctlOpt(QStringLiteral("controller"), QString(), QStringLiteral("controller"));
    const QCommandLineOption pngOpt(QStringLiteral("png"), QString(), QStringLiteral("dir"));
    const QCommandLineOption overflowOpt(QStringLiteral("overflow"));
    const QCommandLineOption helpOpt(QStringList{QStringLiteral("help"), QStringLiteral("h")});
    parser.addOptions({bookOpt, codeOpt, modeOpt, dataOpt, setOpt, ctlOpt, pngOpt, overflowOpt, helpOpt});

    if (!parser.parse(QStringList{QStringLiteral("casedesk-ebook-dump")} + args))
        return Usage(parser.errorText());
    if (parser.isSet(helpOpt)) {
        m_out << helpText(m_bookNames.join(u'|'));
        m_out.flush();
        return kDone;
    }
    if (!parser.positionalArguments().isEmpty())
        return Usage(QStringLiteral("Unexpected argument: ") + parser.positionalArguments().front());

    const DumpBook* book = nullptr;
    if (parser.isSet(bookOpt)) {
        book = FindBook(parser.value(bookOpt));
        if (!book) {
            m_err << "Unknown book \"" << parser.value(bookOpt) << "\": use "
                  << m_bookNames.join(QStringLiteral(", ")) << ".\n";
            return kUsage;
        }
    }
    std::optional<int> code;
    if (parser.isSet(codeOpt)) {
        bool ok = false;
        code = parser.value(codeOpt).toInt(&ok);
        if (!ok)
            return Usage(QStringLiteral("--code needs a page kind code (a whole number), not \"%1\".")
                             .arg(parser.value(codeOpt)));
    }
    std::vector<EBookMode> modes{EBookMode::Edit, EBookMode::View};
    if (parser.isSet(modeOpt)) {
        const QString name = parser.value(modeOpt).toLower();
        if (name != QStringLiteral("edit") && name != QStringLiteral("view"))
            return Usage(QStringLiteral("--mode is edit or view, not \"%1\".").arg(parser.value(modeOpt)));
        modes = {name == QStringLiteral("edit") ? EBookMode::Edit : EBookMode::View};
    }

    if (parser.isSet(overflowOpt)) {
        for (const QCommandLineOption& other : {dataOpt, setOpt, ctlOpt, pngOpt})
            if (parser.isSet(other))
                return Usage(QStringLiteral("--overflow takes only --book, --code and --mode."));
        if (code && !book)
            return Usage(QStringLiteral("--code needs --book."));
        return Overflow(book, code, modes);
    }

    if (!book || !code)
        return Usage(QStringLiteral("Both --book and --code are needed."));
    const QString ctlName = parser.value(ctlOpt).toLower();
    if (parser.isSet(ctlOpt) && ctlName != QStringLiteral("record") && ctlName != QStringLiteral("real"))
        return Usage(QStringLiteral("--controller is record or real, not \"%1\".").arg(parser.value(ctlOpt)));
    for (const QString& text : parser.values(setOpt)) {
        const std::optional<Entry> entry = parseEntry(text);
        if (!entry)
            return Usage(
                QStringLiteral("--set needs an element number, = and the value, not \"%1\".").arg(text));
        m_entries.push_back(*entry);
    }
    if (!m_entries.empty() && modes.front() == EBookMode::View)
        return Usage(QStringLiteral("--set types into the editors of the edit mode, not the view mode."));
    m_withData = parser.isSet(dataOpt) || !m_entries.empty();
    if (m_withData && ctlName == QStringLiteral("record"))
        return Usage(
            QStringLiteral("--data and --set read what the real controls show: "
                           "leave out --controller record."));
    m_real = ctlName == QStringLiteral("real") || parser.isSet(pngOpt) || m_withData;
    m_pngDir = parser.value(pngOpt);

    if (!book->openPage) {
        m_err << "The " << book->name << " book is not available yet: its pages have not been built.\n";
        return kFailed;
    }
    if (parser.isSet(dataOpt)) {
        QString error;
        if (!readDataFile(parser.value(dataOpt), m_data, error)) {
            m_err << "Cannot read the page-data file " << parser.value(dataOpt) << ": " << error << '\n';
            return kFailed;
        }
    }
    return Trace(*book, *code, modes.front());
}

int Dump::Trace(const DumpBook& book, int code, EBookMode mode)
{
    std::unique_ptr<TEBook> page = OpenPage(book, code);
    if (!page)
        return kFailed;

    Built built;
    std::unique_ptr<TEBookWidgetControler> widgets;
    try {
        if (m_real) {
            if (mode == EBookMode::Edit)
                widgets = std::make_unique<TEBookEdtControler>(m_data);
            else
                widgets = std::make_unique<TEBookVieControler>(m_data);
            widgets->LoadEBook(std::move(page));
        } else {
            TEBookRecControler rec(mode, m_data);
            rec.LoadEBook(std::move(page));
            built.primitives = rec.Primitives();
            built.sheets = rec.SheetCount();
        }
    } catch (const std::exception& e) {
        m_err << "Laying out page " << code << " of the " << book.name
              << " book failed: " << QString::fromStdString(e.what()) << '\n';
        return kFailed;
    }
    if (widgets) {
        for (const Entry& entry : m_entries) {
            try {
                EnterValue(*widgets->EBookFrame(), entry.element, entry.value);
            } catch (const EBookEntryError& e) {
                m_err << "Page " << code << " of the " << book.name
                      << " book: " << QString::fromStdString(e.what()) << '\n';
                return kFailed;
            }
        }
        built.primitives = CollectPrimitives(*widgets->EBookFrame());
        built.sheets = widgets->SheetCount();
        built.data = widgets->SortedData();
    }

    m_out << FormatTrace(built.primitives, built.sheets, m_withData);
    if (m_withData)
        m_out << built.data;

    if (!m_pngDir.isEmpty()) {
        const QDir dir(m_pngDir);
        if (!QDir().mkpath(dir.absolutePath())) {
            m_err << "Cannot create the folder " << dir.absolutePath() << ".\n";
            return kFailed;
        }
        const TEBookFrame& frame = *widgets->EBookFrame();
        const QString modeName = mode == EBookMode::Edit ? QStringLiteral("edit") : QStringLiteral("view");
        for (int s = 0; s < frame.SheetCount(); ++s) {
            const QString file = dir.filePath(
                QStringLiteral("%1-%2-%3-%4.png").arg(book.name).arg(code).arg(modeName).arg(s + 1));
            if (!RenderSheet(frame, s).save(file, "PNG")) {
                m_err << "Cannot write " << file << ".\n";
                return kFailed;
            }
        }
    }
    m_out.flush();
    return kDone;
}

int Dump::Overflow(const DumpBook* only, std::optional<int> code, const std::vector<EBookMode>& modes)
{
    int captions = 0;
    int pages = 0;
    for (const DumpBook& book : m_books) {
        if ((only && &book != only) || !book.openPage)
            continue;
        std::vector<int> codes;
        if (code) {
            codes.push_back(*code);
        } else {
            for (int c = 1; c <= kHighestCode; ++c)
                if (book.inCatalogue && book.inCatalogue(c))
                    codes.push_back(c);
        }
        for (int c : codes) {
            for (EBookMode mode : modes) {
                std::unique_ptr<TEBook> page = code ? OpenPage(book, c) : book.openPage(c);
                if (!page) {
                    if (code)
                        return kFailed;
                    continue;  // a catalogue code whose page is not built
                }
                TEBookRecControler rec(mode);
                try {
                    rec.LoadEBook(std::move(page));
                } catch (const std::exception& e) {
                    m_err << "Laying out page " << c << " of the " << book.name
                          << " book failed: " << QString::fromStdString(e.what()) << '\n';
                    return kFailed;
                }
                ++pages;
                const QString where =
                    QStringLiteral("%1\t%2\t%3\t")
                        .arg(book.name)
                        .arg(c)
                        .arg(mode == EBookMode::Edit ? QStringLiteral("edit") : QStringLiteral("view"));
                const std::vector<EBookPrimitive>& primitives = rec.Primitives();
                for (std::size_t i = 0; i < primitives.size(); ++i) {
                    if (!primitives[i].captionClipped || coveredByALaterCell(primitives, i))
                        continue;
                    m_out << where << FormatTraceLine(primitives[i]) << '\n';
                    ++captions;
                }
            }
        }
    }
    m_out << "OVERFLOW\t" << captions << "\tpages\t" << pages << '\n';
    m_out.flush();
    return captions == 0 ? kDone : kFailed;
}

}  // namespace

int RunEBookDump(const QStringList& args, const std::vector<DumpBook>& books, QTextStream& out,
                 QTextStream& err)
{
    return Dump(books, out, err).Run(args);
}

}  // namespace casedesk::books
