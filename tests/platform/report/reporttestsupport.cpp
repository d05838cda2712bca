/*
 * Gives the report tests their shared tools: a font substitution set before the first test, a
 * check for text that overflows its box, readers for PDF files and a comparison with stored text.
 * The PDF readers all go through runTool, which records a test failure and returns an empty string
 * when a program fails. The parsers built on it then find no match and return their own fallback,
 * such as -1 pages or an empty word list, so a test sees both the tool's failure and a wrong
 * value.
 */
#include "tests/platform/report/reporttestsupport.h"

#include "platform/report/prepared.h"

#include <QCoreApplication>
#include <QFile>
#include <QFont>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <cmath>

#include <gtest/gtest.h>

namespace casedesk::test {

void installReportFonts()
{
    QFont::insertSubstitution(QStringLiteral("標楷體"), QStringLiteral("AR PL UKai TW"));
}

QStringList boxesCutShort(const report::PreparedReport& prepared)
{
    // Absorbs rounding in the sum of text heights, so a box filled exactly to its edge does not
    // count as cut short.
    constexpr double kEpsilon = 0.01;  // mm
    QStringList cut;
    for (const report::PreparedPage& page : prepared.pages)
        for (const report::PreparedBand& band : page.bands)
            for (const report::PreparedBox& box : band.boxes) {
                // A box showing no lines here must be skipped, because the index of its last line,
                // firstLine + lineCount - 1, would fall before its first.
                if (!box.text || box.lineCount == 0)
                    continue;
                const double bottom = box.textTop + box.text->linesHeight(box.lineCount) + report::kTextGapY;
                if (bottom > box.rect.height() + kEpsilon)
                    cut << box.text->lineText(box.firstLine + box.lineCount - 1);
            }
    return cut;
}

QString runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // The exit code means something only after a normal exit, so it is tested last. ADD_FAILURE is
    // used because the fatal ASSERT macros cannot return a value from this function.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString pdfText(const QString& path, int first, int last)
{
    QStringList args{QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    if (first > 0)
        args << QStringLiteral("-f") << QString::number(first);
    if (last > 0)
        args << QStringLiteral("-l") << QString::number(last);
    // The lone dash sends the text to standard output, where runTool collects it, instead of to a
    // file beside the PDF.
    args << path << QStringLiteral("-");
    return runTool(QStringLiteral("pdftotext"), args);
}

QString pdfTextOf(const QByteArray& pdf)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("document.pdf")));
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size()) {
        ADD_FAILURE() << "cannot write " << file.fileName().toStdString();
        return {};
    }
    // Closing flushes the buffered bytes before another process reads the file. The directory is
    // deleted on return, by which time pdftotext has finished.
    file.close();
    return pdfText(file.fileName());
}

QString pdfFonts(const QString& path)
{
    return runTool(QStringLiteral("pdffonts"), {path});
}

QString pdfInfo(const QString& path)
{
    return runTool(QStringLiteral("pdfinfo"), {path});
}

int pdfPageCount(const QString& path)
{
    // With the multiline option ^ matches at each line start; without it only the very beginning
    // of the output would be tried.
    const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption);
    const auto match = pages.match(pdfInfo(path));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QSizeF pdfPageSize(const QString& path, int page)
{
    const QString info = runTool(
        QStringLiteral("pdfinfo"),
        {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), path});
    const QRegularExpression size(QStringLiteral("^Page\\s+%1 size:\\s+([0-9.]+) x ([0-9.]+) pts").arg(page),
                                  QRegularExpression::MultilineOption);
    const auto match = size.match(info);
    // Without a match the result is a default QSizeF, whose sides are -1, so isPageSizeMm rejects
    // it for any real paper size.
    return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()) : QSizeF();
}

bool isPageSizeMm(const QSizeF& points, double width, double height)
{
    // For a width of 210 mm the target is 210 * 72 / 25.4 = 595.28 points, so 595 passes and 594
    // does not.
    return std::abs(points.width() - mmToPt(width)) <= 1.0 &&
           std::abs(points.height() - mmToPt(height)) <= 1.0;
}

QList<PdfWord> pdfWords(const QString& path, int page)
{
    const QString html = runTool(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                  QStringLiteral("-l"), QString::number(page), path, QStringLiteral("-")});
    QList<PdfWord> words;
    QXmlStreamReader xml(html);
    // atEnd() also becomes true on a parse error, so malformed output ends the loop with the words
    // read so far.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QStringLiteral("word")) {
            // The attributes are copied first, because readElementText() moves the reader on to
            // the end tag.
            const auto attributes = xml.attributes();
            PdfWord word{attributes.value(QStringLiteral("xMin")).toDouble(),
                         attributes.value(QStringLiteral("yMin")).toDouble(),
                         attributes.value(QStringLiteral("xMax")).toDouble(),
                         attributes.value(QStringLiteral("yMax")).toDouble(), xml.readElementText()};
            words.append(word);
        }
    }
    return words;
}

void expectGolden(const QString& name, const QString& actual)
{
    const QString goldenPath = QStringLiteral(CASEDESK_REPORT_GOLDEN_DIR "/") + name;
    // Written before any comparison, so the file is there to look at when the golden file is
    // missing or differs.
    QFile actualFile(QCoreApplication::applicationDirPath() + QStringLiteral("/") + name +
                     QStringLiteral(".actual"));
    if (actualFile.open(QIODevice::WriteOnly))
        actualFile.write(actual.toUtf8());
    if (qEnvironmentVariableIsSet("CASEDESK_UPDATE_GOLDEN")) {
        QFile golden(goldenPath);
        // A failed ASSERT leaves only this function; the calling test carries on.
        ASSERT_TRUE(golden.open(QIODevice::WriteOnly)) << goldenPath.toStdString();
        golden.write(actual.toUtf8());
        return;
    }
    QFile golden(goldenPath);
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << "missing golden file " << goldenPath.toStdString();
    const QString expected = QString::fromUtf8(golden.readAll());
    EXPECT_EQ(expected.toStdString(), actual.toStdString())
        << "layout differs from " << goldenPath.toStdString() << "; actual written to "
        << actualFile.fileName().toStdString();
}

namespace {

class ReportFontsEnvironment : public ::testing::Environment {
public:
    void SetUp() override { installReportFonts(); }
};

// Registered during static initialisation, while SetUp runs later, when the tests start.
// GoogleTest takes ownership of the object and deletes it.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ReportFontsEnvironment);

}  // namespace

}  // namespace casedesk::test
