#pragma once
// A page dataset as the case modules hold one: key, page kind code, page-data memo and note, with
// stored rows (no pending change).

#include "platform/data/clientdataset.h"

#include <QString>

#include <memory>

namespace casedesk::pages::test {

struct StoredPage {
    int code;
    QString data;
};

std::unique_ptr<data::ClientDataSet> PageRows(std::initializer_list<StoredPage> pages);

// The page-data field of the rows.
data::Field& PageData(const data::ClientDataSet& rows);

}  // namespace casedesk::pages::test
