#pragma once
// The books the dump tool knows: one line per book in dumpbooks.cpp.

#include "books/tools/ebookdump.h"

namespace casedesk::books {

std::vector<DumpBook> KnownBooks();

}  // namespace casedesk::books
