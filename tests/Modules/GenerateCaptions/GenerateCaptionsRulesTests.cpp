/*
 * Pins the edges of three small rules: the size above which a file counts as large, the paths that
 * are offered a processing choice, and the wording of a download title.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "Modules/GenerateCaptions/GenerateCaptionsRules.h"

namespace tessaloom {
namespace {

TEST(GenerateCaptionsRulesTest, LargeOnlyAboveOneHundredMebibytes) {
    // The limit is 100 * 1024 * 1024 = 104857600 bytes and is itself not large; one byte more is.
    // An unknown size counts as not large.
    const struct {
        std::optional<std::uint64_t> size;
        bool large;
    } cases[] = {{std::nullopt, false}, {0, false}, {104'857'600, false}, {104'857'601, true},
                 {UINT64_MAX, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(isLargeFile(c.size), c.large) << (c.size ? std::to_string(*c.size) : "none");
    }
}

TEST(GenerateCaptionsRulesTest, ProcessingChoiceHiddenForNoFileAndExactlyCaf) {
    // Only a final extension spelled .caf in lower case hides the choice, so talk.CAF, a bare caf
    // and talk.caf.mov still offer it.
    const struct {
        const char* path;
        bool offered;
    } cases[] = {{"/m/talk.caf", false}, {"/m/talk.CAF", true}, {"/m/talk.mp4", true},
                 {"/m/talk", true},      {"/m/caf", true},      {"/m/talk.caf.mov", true}};
    for (const auto& c : cases) {
        EXPECT_EQ(offersProcessingChoice(AudioFile{"talk", c.path}), c.offered) << c.path;
    }
    EXPECT_FALSE(offersProcessingChoice(std::nullopt));
}

TEST(GenerateCaptionsRulesTest, DownloadTitleFillsTheModelOrEncoderTextOnlyForRegular) {
    EXPECT_EQ(downloadStageTitleText(DownloadStageTitle::regular("Small"), false), "Downloading the Small model\u2026");
    EXPECT_EQ(downloadStageTitleText(DownloadStageTitle::regular("Small"), true), "Downloading the Small encoder\u2026");
    EXPECT_EQ(downloadStageTitleText(DownloadStageTitle::custom("Preparing"), true), "Preparing");
    // A model name is data, never a format: its specifiers are shown as they are.
    EXPECT_EQ(downloadStageTitleText(DownloadStageTitle::regular("%s%n%@"), false), "Downloading the %s%n%@ model\u2026");
}

}  // namespace
}  // namespace tessaloom
