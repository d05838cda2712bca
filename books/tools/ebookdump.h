#pragma once
// casedesk-ebook-dump: lays one page of a book out and prints its trace (--help prints the usage).
//
//   casedesk-ebook-dump --book cam|cbm|ccm --code N [--mode edit|view] [--data FILE]
//                       [--set N=VALUE]... [--controller record|real] [--png DIR]
//   casedesk-ebook-dump --overflow [--book B [--code N]] [--mode edit|view]
//
// One line per primitive in creation order (ebook/trace.h), then "TOTAL n sheets m". With --data
// or --set the page is built with the real controls: each line gets a ninth column, what the
// element shows, the --set values are typed into their editors first, and the page-data text
// (SortedData) follows the trace. The recording controller (no widgets) is used otherwise,
// unless --controller real or --png asks for the real one; --png writes every sheet as
// DIR/<book>-<code>-<mode>-<sheet>.png.
//
// --overflow lists every caption that does not fit its cell even at the smallest font size (and
// is not hidden whole under a cell placed after it), as
// "<book> <code> <mode> <trace line>", for one page, one book or all books, in both modes unless
// --mode is given; then "OVERFLOW <captions> pages <pages laid out>". It exits 1 when it lists any.

#include "ebook/controler.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>
#include <memory>
#include <vector>

namespace casedesk::books {

struct DumpBook {
    QString name;
    // The page for a kind code without records, or nullptr when the code has no class. A book
    // without this function is not available yet.
    std::function<std::unique_ptr<ebook::TEBook>(int code)> openPage;
    // Whether the book's catalogue has the code (to tell "not yet built" from "no such page").
    std::function<bool(int code)> inCatalogue;
};

// Runs the tool over the given books; returns the exit code (0 done, 1 failed or captions
// listed by --overflow, 2 bad usage). args excludes the program name.
int RunEBookDump(const QStringList& args, const std::vector<DumpBook>& books, QTextStream& out,
                 QTextStream& err);

}  // namespace casedesk::books
