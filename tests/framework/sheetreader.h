#pragma once
// Reads back the first sheet of a workbook the export wrote: the cells of every row as texts
// (shared strings resolved, numbers as written, Booleans as "b0"/"b1"), through the system's unzip.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <vector>

namespace casedesk::testing {

inline QByteArray unzipWorkbookEntry(const QString& zip, const QString& entry)
{
    QProcess p;
    p.start("unzip", {"-p", zip, entry});
    p.waitForFinished(30000);
    return p.readAllStandardOutput();
}

// Column letters of a cell reference ("AB12") as a 0-based index.
inline int workbookColumn(const QString& ref)
{
    int column = 0;
    for (const QChar c : ref) {
        if (!c.isLetter())
            break;
        column = column * 26 + (c.unicode() - 'A' + 1);
    }
    return column - 1;
}

inline std::vector<QStringList> readWorkbookSheet(const QString& file)
{
    QStringList shared;
    QXmlStreamReader ss(unzipWorkbookEntry(file, "xl/sharedStrings.xml"));
    while (!ss.atEnd())
        if (ss.readNext() == QXmlStreamReader::StartElement && ss.name() == u"t")
            shared << ss.readElementText();
    std::vector<QStringList> rows;
    QXmlStreamReader x(unzipWorkbookEntry(file, "xl/worksheets/sheet1.xml"));
    QString type;
    int column = 0;
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (x.name() == u"row") {
            rows.emplace_back();
        } else if (x.name() == u"c") {
            type = x.attributes().value("t").toString();
            column = workbookColumn(x.attributes().value("r").toString());
        } else if (x.name() == u"v") {
            const QString v = x.readElementText();
            QStringList& row = rows.back();
            while (row.size() < column)
                row << QString();
            row << (type == "s" ? shared.value(v.toInt()) : type == "b" ? "b" + v : v);
        }
    }
    return rows;
}

}  // namespace casedesk::testing
