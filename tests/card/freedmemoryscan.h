#pragma once
// Looks into every heap block the program frees while a scan is on, for a byte pattern (a
// distinctive PIN): a block that still holds it when it is freed is a secret left behind in freed
// memory. Each block is read at the moment it is freed, while it still belongs to the program, so
// the look is sound under AddressSanitizer (through its free hook) and without it (through the
// free and realloc of the test program, which stand in front of the C library's). A program that
// uses this must compile freedmemoryscan.cpp itself (not through a library).
//
//   FreedMemoryScan scan("739146");
//   ... the step that handles the PIN, its windows freed ...
//   EXPECT_EQ(scan.Leaks(), 0);

namespace casedesk::test {

class FreedMemoryScan {
public:
    // Starts looking for pattern (1 to 64 bytes, zero-terminated). One scan at a time.
    explicit FreedMemoryScan(const char* pattern);
    ~FreedMemoryScan();
    FreedMemoryScan(const FreedMemoryScan&) = delete;
    FreedMemoryScan& operator=(const FreedMemoryScan&) = delete;

    // The blocks freed so far that held the pattern, and the blocks looked at.
    int Leaks() const;
    int Blocks() const;
};

}  // namespace casedesk::test
