// Registers the kit's fonts once per test program, after the shared QApplication exists, as the
// application does at start.
#include <gtest/gtest.h>

#include "Code/Common/UI/RegisterFonts.h"

namespace {

class KitFontsEnvironment : public ::testing::Environment {
public:
    void SetUp() override { tessaloom::registerFonts(); }
};

[[maybe_unused]] const auto* const registered = ::testing::AddGlobalTestEnvironment(new KitFontsEnvironment);

}  // namespace
