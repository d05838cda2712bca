// Every e-book test program draws with the book fonts.
#include "ebook/bookfonts.h"

#include <gtest/gtest.h>

namespace {

class BookFontsEnvironment : public ::testing::Environment {
public:
    void SetUp() override { casedesk::ebook::InstallBookFonts(); }
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new BookFontsEnvironment);

}  // namespace
