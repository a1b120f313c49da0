#include <gtest/gtest.h>

#include <string>

#include "Modules/Captions/Core/SRTModifierService.h"

using namespace captions;

namespace {

struct ControlCase {
    std::string text;
    bool isControl;
};

class ControlTokens : public testing::TestWithParam<ControlCase> {};

TEST_P(ControlTokens, AreRecognisedByTheirWholeText) {
    EXPECT_EQ(SRTModifierService::isControlToken(GetParam().text), GetParam().isControl) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Markers, ControlTokens,
    testing::Values(
        // The named markers, in any letter case.
        ControlCase{"[_BEG_]", true}, ControlCase{"[_NO_SPEECH_]", true}, ControlCase{"[_notimestamp_]", true},
        ControlCase{"[_UNK_]", true},
        // Timestamps: one to six digits.
        ControlCase{"[_TT_42]", true}, ControlCase{"[_tt_7]", true}, ControlCase{"[_TT_999999]", true},
        ControlCase{"[_TT_1234567]", true},  // too many digits for a timestamp, but still a capitals marker
        // Languages, with an optional region.
        ControlCase{"[_LANG_EN]", true}, ControlCase{"[_LANG_haw]", true}, ControlCase{"[_LANG_EN-US]", true},
        // Any other marker of capitals, digits, underscores and hyphens.
        ControlCase{"[_EN_US]", true}, ControlCase{"[_SOT_]", true}, ControlCase{"[_EXTRA_TOKEN_50358]", true},
        // Speech, not markers.
        ControlCase{"[Music]", false}, ControlCase{"[MUSIC]", false}, ControlCase{"[_X_]", false},
        ControlCase{"BEG", false}, ControlCase{" [_BEG_]", false}, ControlCase{"[_BEG_] ", false},
        ControlCase{"[_TT_]", true},  // no digits: not a timestamp, yet "_TT_" fits the capitals marker
        ControlCase{"[_ÉTÉ_]", false}, ControlCase{"[_a b_]", false}, ControlCase{"[]", false},
        ControlCase{"[", false}, ControlCase{"", false}));

}  // namespace
