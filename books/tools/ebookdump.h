#pragma once
// casedesk-ebook-dump: lays one page of a book out and prints its trace.
//
//   casedesk-ebook-dump --book cam|cbm|ccm --code N [--mode edit|view] [--data FILE]
//                       [--controller record|real] [--png DIR]
//
// One line per primitive in creation order (ebook/trace.h), then "TOTAL n sheets m", then the
// page-data text (SortedData) when --data is given. The recording controller (no widgets) is
// used unless --controller real or --png asks for the real one; --png writes every sheet as
// DIR/<book>-<code>-<mode>-<sheet>.png.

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

// Runs the tool over the given books; returns the exit code (0 done, 1 failed, 2 bad usage).
// args excludes the program name.
int RunEBookDump(const QStringList& args, const std::vector<DumpBook>& books, QTextStream& out,
                 QTextStream& err);

}  // namespace casedesk::books
