// Client datasets as report data sources: master and detail bands over linked datasets print
// the fields' display texts; a closed dataset or an unknown field is a clear error.

#include "platform/data/clientdataset.h"
#include "platform/report/datasetsource.h"
#include "platform/report/prepared.h"
#include "platform/report/report.h"
#include "platform/report/reporterror.h"
#include "tests/platform/report/reporttestsupport.h"

#include <gtest/gtest.h>

using namespace casedesk;
using namespace casedesk::report;

namespace {

// Places a box that prints the named field. The fixed 40 mm width lets callers set boxes side by
// side at 0, 40 and 80 without overlap, and the height of 6 matches the bands below.
TextBox* fieldBox(Band* band, const QString& field, double left)
{
    TextBox* box = band->addBox();
    box->fieldName = field;
    box->left = left;
    box->width = 40;
    box->height = 6;
    return box;
}

// Flattens the pages in order to one string per band, cells joined by a bar, so a page break
// leaves no trace. Only a box's first line is read, and a box without lines still gives an empty
// cell, which keeps the columns in place.
QStringList printedRows(const PreparedReport& prepared)
{
    QStringList rows;
    for (const PreparedPage& page : prepared.pages)
        for (const PreparedBand& band : page.bands) {
            QStringList cells;
            for (const PreparedBox& box : band.boxes)
                cells << (box.lineCount ? box.text->lineText(box.firstLine) : QString());
            rows << cells.join(u'|');
        }
    return rows;
}

struct Cases {
    // Declared before detail, so it is destroyed after it: the dataset linked to this one goes
    // first.
    data::ClientDataSet master;
    data::ClientDataSet detail;

    Cases()
    {
        master.CreateField("CAMID", data::FieldType::String)->setSize(10);
        master.CreateField("CAMNAME", data::FieldType::WideString)->setSize(20);
        master.CreateDataSet();
        detail.CreateField("CAMID", data::FieldType::String)->setSize(10);
        detail.CreateField("ITEM", data::FieldType::WideString)->setSize(20);
        data::Field* qty = detail.CreateField("QTY", data::FieldType::Integer);
        // Makes 1234 print as 1,234 while 7 and 12 stay plain, so the printed cell tells display
        // text from the raw value.
        qty->setDisplayFormat(QStringLiteral("#,##0"));
        data::Field* day = detail.CreateField("DAY", data::FieldType::DateTime);
        day->setDisplayFormat(QStringLiteral("yyyy/mm/dd"));
        detail.CreateDataSet();
        addCase("C1", QStringLiteral("消防大樓"));
        addCase("C2", QStringLiteral("市場"));
        // The C2 item stands between the two of C1, so the rows under C1 come out right only when
        // they are picked by CAMID, not by position.
        addItem("C1", QStringLiteral("滅火器"), 1234, QDate(2024, 3, 5));
        addItem("C2", QStringLiteral("排煙"), 7, QDate(2024, 4, 1));
        addItem("C1", QStringLiteral("消防栓"), 12, QDate(2024, 3, 6));
        // Linked last: the items above go into a dataset without a master and keep the CAMID they
        // were given, whatever row the master is on.
        detail.LinkToMaster(master.NewDataSource(), {master.FieldByName("CAMID")},
                            {detail.FieldByName("CAMID")}, -1);
    }
    void addCase(const char* id, const QString& name)
    {
        master.Append();
        master.FieldByName("CAMID")->setAsString(QString::fromLatin1(id));
        master.FieldByName("CAMNAME")->setAsString(name);
        master.Post();
    }
    void addItem(const char* id, const QString& item, int qty, const QDate& day)
    {
        detail.Append();
        detail.FieldByName("CAMID")->setAsString(QString::fromLatin1(id));
        detail.FieldByName("ITEM")->setAsString(item);
        detail.FieldByName("QTY")->setAsInteger(qty);
        detail.FieldByName("DAY")->setAsDateTime(day.startOfDay());
        detail.Post();
    }
};

}  // namespace

TEST(DataSetSource, MasterAndDetailBandsWalkLinkedDatasets)
{
    Cases data;
    // The bands below keep pointers to these two sources, so both must live until prepare() has
    // returned.
    DataSetSource masterSource(&data.master);
    DataSetSource detailSource(&data.detail);
    Report report;
    auto page = std::make_unique<ReportPage>();
    page->setup = PageSetup::standard(kPaperA4, PaperOrientation::Portrait, QMarginsF(10, 10, 10, 10));
    Band* master = page->addBand(BandKind::MasterData, 6);
    master->dataSource = &masterSource;
    fieldBox(master, QStringLiteral("CAMID"), 0);
    fieldBox(master, QStringLiteral("CAMNAME"), 40);
    Band* detail = page->addBand(BandKind::DetailData, 6);
    // Nothing here names the master band: the rows under each master come from the link between
    // the datasets.
    detail->dataSource = &detailSource;
    fieldBox(detail, QStringLiteral("ITEM"), 0);
    fieldBox(detail, QStringLiteral("QTY"), 40);
    fieldBox(detail, QStringLiteral("DAY"), 80);
    report.addPage(std::move(page));

    const PreparedReport prepared = report.prepare();
    // On C1 the link lets through the items with 1234 and 12 and skips the 7 stored between them,
    // which then prints under C2.
    EXPECT_EQ(printedRows(prepared), (QStringList{"C1|消防大樓", "滅火器|1,234|2024/03/05",
                                                  "消防栓|12|2024/03/06", "C2|市場", "排煙|7|2024/04/01"}));
    EXPECT_TRUE(data.master.Eof());  // the report walked it to the end
}

TEST(DataSetSource, ClosedDatasetsAndUnknownFieldsAreClearErrors)
{
    Cases data;
    DataSetSource source(&data.master);
    // displayText reads the current row, so the dataset is first put on C1.
    data.master.First();
    EXPECT_EQ(source.displayText(QStringLiteral("CAMNAME")), QStringLiteral("消防大樓"));
    try {
        (void)source.displayText(QStringLiteral("NOPE"));
        // FAIL returns from the test instead of throwing a ReportError, so the handler below can't
        // swallow it.
        FAIL() << "no error";
    } catch (const ReportError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("NOPE")));
    }
    // The source was made while the dataset was open, so the open state has to be checked on use,
    // not only at construction.
    data.master.Close();
    EXPECT_THROW(source.first(), ReportError);
    EXPECT_THROW(DataSetSource(nullptr), ReportError);
    {
        // The dataset dies before the source that points to it; the source has to notice this and
        // throw instead of reading freed memory.
        auto gone = std::make_unique<data::ClientDataSet>();
        DataSetSource dangling(gone.get());
        gone.reset();
        EXPECT_THROW((void)dangling.eof(), ReportError);
    }
}
