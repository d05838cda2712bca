#pragma once
// A form page filled in by program, as a user would type it: each value goes into the cell that
// the page's own captions head (a caption above the cell in its column and, where given, one left
// of it on its row), and the page-data text comes out of the page document. What fills pages
// without a user (the local server's demo data) goes through here, so a value lands in the cell
// it is meant for whatever number the page gives that cell.
//
//   const QString text = pages::FilledPageData(pages::PageBook::PlanReview, 1, {
//       {u"樓地板面積(A)㎡", {}, u"2162.5"},   // the cell under that caption
//       {u"樓層", {}, u"1F"},                  // the first row's floor
//       {u"樓層", {}, u"2F"},                  // the second row's: the next cell of the same caption
//       {u"判定", u"蓄水池", u"○"},             // the judgement on the row "蓄 水 池"
//   });
//
// Captions are compared line by line with their blanks removed ("蓄 水 池" is "蓄水池"); a check
// box is headed by its own caption too.

#include "pages/pagedocument.h"

#include <QList>
#include <QString>

#include <stdexcept>

namespace casedesk::pages {

struct CellValue {
    QString column;  // a caption above the cell in its column, or a check box's own caption; empty:
                     // any column (the row names the cell)
    QString row;     // a caption left of the cell on its row; empty: any row
    QString value;   // as typed: text, "Y" for a ticked check box, an item of a fixed list; a memo's
                     // lines (stored as the memo stores them)
};

// Raised when a page has no (further) cell for a caption, or a value does not fit its cell (a
// list's value not among its items, a check box's value not "Y"); the message names both.
class EPageFill : public std::runtime_error {
public:
    explicit EPageFill(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The page-data text of the page of code in book with the values typed in (the n-th value of one
// caption in the n-th cell it heads, cells taken in element order), the case's fields shown from
// records. Throws EPageCode for a code the book has no page for, EPageFill as above.
QString FilledPageData(PageBook book, int code, const QList<CellValue>& values, PageRecords records = {});

// The title the page of code writes across its top, blanks removed ("滅火器檢查表" for the table
// that writes "滅      火      器      檢      查      表"); empty for a page without one.
QString PageTitle(PageBook book, int code);

}  // namespace casedesk::pages
