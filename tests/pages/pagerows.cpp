/*
 * Builds the page dataset the page tests work on, in the state it would have after loading. The
 * fields are defined before the dataset is created, the rows are then appended and posted, and
 * last the change log is merged. The text field is looked up separately and belongs to whichever
 * record is current.
 */
#include "tests/pages/pagerows.h"

namespace casedesk::pages::test {

std::unique_ptr<data::ClientDataSet> PageRows(std::initializer_list<StoredPage> pages)
{
    auto rows = std::make_unique<data::ClientDataSet>();
    rows->CreateField(QStringLiteral("PAGEGUID"), data::FieldType::String)->setSize(38);
    rows->CreateField(QStringLiteral("CODEID"), data::FieldType::Integer);
    rows->CreateField(QStringLiteral("PAGEDATA"), data::FieldType::Memo);
    rows->CreateField(QStringLiteral("PAGENOTE"), data::FieldType::String)->setSize(60);
    rows->CreateDataSet();
    int key = 0;
    for (const StoredPage& page : pages) {
        rows->Append();
        rows->FieldByName(QStringLiteral("PAGEGUID"))->setAsString(QStringLiteral("{page-%1}").arg(++key));
        rows->FieldByName(QStringLiteral("CODEID"))->setAsInteger(page.code);
        rows->FieldByName(QStringLiteral("PAGEDATA"))->setAsString(page.data);
        rows->Post();
    }
    // Without the merge, the appended rows would still count as pending changes, and tests that
    // expect a change count of 0 would fail.
    rows->MergeChangeLog();
    // Appending leaves the last row current. Going back to the first lets a single Next reach row
    // 2.
    rows->First();
    return rows;
}

data::Field& PageData(const data::ClientDataSet& rows)
{
    return *rows.FieldByName(QStringLiteral("PAGEDATA"));
}

}  // namespace casedesk::pages::test
