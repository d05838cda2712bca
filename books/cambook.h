#pragma once
// The base of every plan-review (CAM) page: the case and page records it may read, and the
// page head every page starts with (PageNote, then usually PageTitle).
//
//   class TCAM02Frame : public TCAMEBook {
//   public:
//       using TCAMEBook::TCAMEBook;
//       void CreateControls() override
//       {
//           PageNote();
//           auto& c = Controler();
//           c.nMaxWidth = 840;
//           PageTitle(QStringLiteral("滅火器概要表"));
//           c.BorderLabel(160, 1, QStringLiteral("場所名稱"));
//           ...
//       }
//   };

#include "ebook/bookrecord.h"
#include "ebook/controler.h"

namespace casedesk::books {

using ebook::BookRecord;

class TCAMEBook : public ebook::TEBook {
public:
    // The case record and the page record; either may be absent (a saved page has no case).
    // The caller keeps them alive while the page builds.
    TCAMEBook(const BookRecord* xdCAM, const BookRecord* xdCAMPage);

    // The named field of the record as text; empty text when the record is absent. A field the
    // record does not have raises the record's field-not-found error.
    static QString FieldText(const BookRecord* aDataSet, const QString& aFieldName);

protected:
    // In report mode only: the page record's CAMPAGENOTE at the cursor, cursor unchanged.
    void PageNote();
    // The title line across the page: 30 pixels high, bold, 16 points (12 points from 31
    // characters on), centred; the cursor ends at the start of the next line.
    void PageTitle(const QString& aTitle);

    const BookRecord* cdCAM;
    const BookRecord* cdCAMPage;
};

}  // namespace casedesk::books
