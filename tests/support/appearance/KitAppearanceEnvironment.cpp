// Every widget test program starts as the application does: the kit's fonts registered, then the
// application font, the Fusion style and the dark palette, so the pictures the tests render show
// what users see. Linked into every tessaloom_test(... WIDGETS) program of a build with the widgets.
#include <gtest/gtest.h>

#include "Code/Common/UI/RegisterFonts.h"
#include "Modules/Root/UI/DarkPalette.h"

namespace {

class KitAppearanceEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        tessaloom::registerFonts();
        tessaloom::applyDarkAppearance();
    }
};

[[maybe_unused]] const auto* const kitAppearance = ::testing::AddGlobalTestEnvironment(new KitAppearanceEnvironment);

}  // namespace
