// The form pages a new database starts with (the seeded cases' pages and the saved pages) open
// the form their catalogue names, and each value sits in a cell that can hold it: a number under
// an area or a height, an item of a list, "Y" in a check box, and no case's name anywhere.

#include "ebook/pagedata.h"
#include "ebook/recording.h"
#include "pages/bookdatasets.h"
#include "pages/pagedocument.h"
#include "platform/data/clientdataset.h"
#include "platform/text/commatext.h"
#include "tests/localserver/providers/providerserver.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

using namespace casedesk;
using namespace casedesk::pages;
using ebook::EBookKind;
using ebook::EBookPrimitive;

namespace {

// One stored page to check, from either source: a case's own page or a saved page. The data is the
// page's raw text, one "number=value" line for each filled cell, and the catalogue name is empty
// when the code has no catalogue row.
struct StoredPage {
    PageBook book;
    int code;
    QString catalogueName;
    QString data;
    QString where;  // for the failure's message
};

// A title is often spaced out on the form, so "申 請 書" must compare equal to "申請書"; QChar::isSpace
// also covers the full-width blank. The catalogue's name is compared as stored, without this step.
QString WithoutBlanks(const QString& text)
{
    QString out;
    for (const QChar c : text)
        if (!c.isSpace())
            out.append(c);
    return out;
}

// The caption nearest above the cell in its column (same sheet); null when none.
const EBookPrimitive* CaptionAbove(const ebook::TEBookRecControler& page, const EBookPrimitive& cell)
{
    const EBookPrimitive* nearest = nullptr;
    // Just the cell's centre has to lie within the caption's width, edges included, so a caption
    // wider than the cell or set a little to one side still counts.
    const int centre = cell.rect.center().x();
    for (const EBookPrimitive& p : page.Primitives()) {
        // Height is judged by the caption's centre against the cell's top, so a caption whose
        // lower edge dips into the cell is still above it.
        if ((p.kind != EBookKind::Label && p.kind != EBookKind::BorderLabel) || p.text.trimmed().isEmpty() ||
            p.sheet != cell.sheet || p.rect.center().y() >= cell.rect.top() || centre < p.rect.left() ||
            centre > p.rect.right())
            continue;
        // The lowest bottom edge wins: over a cell whose top is 100, a caption ending at 80 beats
        // one ending at 40. On a tie the earlier primitive stays.
        if (!nearest || p.rect.bottom() > nearest->rect.bottom())
            nearest = &p;
    }
    return nearest;
}

// One of the words or unit marks anywhere in the caption is enough, as in "樓地板面積(㎡)".
bool HoldsAMeasure(const QString& caption)
{
    for (const char16_t* word : {u"面積", u"高度", u"㎡", u"(m)"})
        if (caption.contains(QString::fromUtf16(word)))
            return true;
    return false;
}

// Reads the server's database file over a second connection, so the pages are checked as they are
// stored and not as a provider would deliver them.
class SeededPages : public ::testing::Test {
protected:
    SeededPages()
    {
        // The connection has a name of its own so that Qt's default connection is left alone; the
        // destructor must remove the same name.
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("seededpages"));
        m_db.setDatabaseName(server.databasePath());
        EXPECT_TRUE(m_db.open());
    }
    ~SeededPages() override
    {
        m_db.close();
        // Qt wants no handle left on a connection when it is removed, so the member is emptied
        // first; otherwise removeDatabase warns that the connection is still in use.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("seededpages"));
    }

    // Values come back as text, with NULL as an empty string. A failed query is reported with its
    // SQL and gives the rows read so far, that is none.
    QList<QStringList> rows(const QString& sql)
    {
        QList<QStringList> out;
        QSqlQuery q(m_db);
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < q.record().count(); ++i)
                row << q.value(i).toString();
            out << row;
        }
        return out;
    }

    std::vector<StoredPage> storedPages()
    {
        std::vector<StoredPage> pages;
        for (PageBook book : kPageBooks) {
            const QString b = BookPrefix(book);
            // The left join keeps a page whose code the catalogue lacks; it arrives with an empty
            // name and fails the test instead of dropping out of it. The one argument fills each
            // %1 with the book's prefix.
            for (const QStringList& r :
                 rows(QStringLiteral("SELECT P.%1CODEID, K.%1NAME, P.%1DATA, P.%1ID FROM %1PAGE P"
                                     " LEFT JOIN %1CODE K ON K.%1CODEID = P.%1CODEID")
                          .arg(b)))
                pages.push_back({book, r[0].toInt(), r[1], r[2], b + QStringLiteral(" case ") + r[3]});
            // Same column order as the query above, so both fill a StoredPage alike; here the last
            // column is the saved page's name.
            for (const QStringList& r :
                 rows(QStringLiteral("SELECT H.%1CODEID, K.%1NAME, P.PAGEDATA, H.PAGENAME FROM %1CODEUSER H"
                                     " JOIN %1CODEPAGE P ON P.PAGEGUID = H.PAGEGUID"
                                     " LEFT JOIN %1CODE K ON K.%1CODEID = H.%1CODEID")
                          .arg(b)))
                pages.push_back({book, r[0].toInt(), r[1], r[2], b + QStringLiteral(" saved page ") + r[3]});
        }
        return pages;
    }

    QStringList caseNames()
    {
        QStringList names;
        for (const char* sql :
             {"SELECT CAMNAME FROM CAM", "SELECT CBMNAME FROM CBM", "SELECT SBMNAME FROM CCM"})
            for (const QStringList& r : rows(QString::fromLatin1(sql)))
                names << r[0];
        return names;
    }

    // Declared before the connection: the file exists when the constructor opens it, and the
    // connection is gone before the server is.
    test::ProviderServer server;

private:
    QSqlDatabase m_db;
};

}  // namespace

TEST_F(SeededPages, EachOpensTheFormItsCatalogueNamesWithValuesThatFitTheirCells)
{
    const std::vector<StoredPage> pages = storedPages();
    // This bound and the check on the names below keep the test from passing with nothing to
    // compare.
    ASSERT_GE(pages.size(), 20u);  // two pages for most seeded cases, and the saved pages
    const QStringList names = caseNames();
    ASSERT_FALSE(names.isEmpty());
    // A plain number or two joined by "×": "12.5" and "3.6×4.2" match, while "12㎡", "-3" and an
    // empty value do not.
    static const QRegularExpression measure(QStringLiteral("^[0-9]+(\\.[0-9]+)?(×[0-9]+(\\.[0-9]+)?)?$"));

    for (const StoredPage& stored : pages) {
        SCOPED_TRACE(stored.where.toStdString() + " code " + std::to_string(stored.code));
        // The document is opened from a data field, so the text is put into a one-record data set
        // in memory. It is declared before the document and so outlives it.
        data::ClientDataSet rows;
        rows.CreateField(QStringLiteral("PAGEDATA"), data::FieldType::Memo);
        rows.CreateDataSet();
        rows.Append();
        rows.FieldByName(QStringLiteral("PAGEDATA"))->setAsString(stored.data);
        rows.Post();
        PageDocument document(stored.book, stored.code, *rows.FieldByName(QStringLiteral("PAGEDATA")));
        const auto& page = document.Open<ebook::TEBookRecControler>(ebook::EBookMode::View);

        // The catalogue's name is the form's own title.
        ASSERT_FALSE(stored.catalogueName.isEmpty()) << "the code is not in the catalogue";
        // Cells are left out, since a value that happens to equal the name is no title. The
        // label's whole text must match, not a part of it.
        bool titled = false;
        for (const EBookPrimitive& p : page.Primitives())
            titled = titled || (!ebook::IsElement(p.kind) && WithoutBlanks(p.text) == stored.catalogueName);
        EXPECT_TRUE(titled) << "the form opened does not show \"" << stored.catalogueName.toStdString()
                            << "\"";

        const ebook::EBookPageData values(stored.data);
        EXPECT_GE(values.Count(), 5) << "a filled-in example";
        for (const QString& line : values.Lines()) {
            bool numbered = false;
            // The line is cut at its first "=", so "3=a=b" is cell 3 with the value "a=b".
            const int n = line.section(u'=', 0, 0).toInt(&numbered);
            const QString value = line.section(u'=', 1);
            // Cells count from 1. The check is fatal because the number is used to fetch the cell
            // right after.
            ASSERT_TRUE(numbered && n >= 1 && n <= page.ElementCount()) << line.toStdString();
            const EBookPrimitive& cell = page.Element(n);
            const std::string where = "E" + std::to_string(n) + " = " + value.toStdString();
            // Compares the whole value; a name inside a longer text is not noticed.
            EXPECT_FALSE(names.contains(value)) << where << ": a case's name";
            if (cell.kind == EBookKind::CheckBox) {
                EXPECT_EQ(value, QStringLiteral("Y")) << where;
            }
            // A list cell keeps its items in its own text, as comma text.
            if (cell.kind == EBookKind::ComboBox || cell.kind == EBookKind::StringComboBox) {
                EXPECT_TRUE(text::splitCommaText(cell.text).contains(value))
                    << where << " not in " << cell.text.toStdString();
            }
            // Applies to a cell of whatever kind, list cells included; one without a caption above
            // it is not held to a number.
            if (const EBookPrimitive* caption = CaptionAbove(page, cell);
                caption && HoldsAMeasure(caption->text)) {
                EXPECT_TRUE(measure.match(value).hasMatch())
                    << where << " under \"" << caption->text.toStdString() << "\"";
            }
        }
    }
}
