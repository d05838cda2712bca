#pragma once
// A dataset's current record as the book pages read it: BookRecord over a server dataset.

#include "ebook/bookrecord.h"
#include "framework/data/servergencds.h"

#include <QPointer>

namespace casedesk {

class CDSBookRecord : public ebook::BookRecord {
public:
    explicit CDSBookRecord(const TServerGenCDS* dataSet) : m_dataSet(dataSet) {}

    // The field's value in the current record as text (empty for null or without a record).
    // An unknown name raises the dataset's "Field 'X' not found".
    QString FieldText(const QString& fieldName) const override;

private:
    QPointer<const TServerGenCDS> m_dataSet;
};

}  // namespace casedesk
