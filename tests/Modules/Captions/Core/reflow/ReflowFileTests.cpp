/*
 * Checks the file side of modifySubtitles: how the output is named, where it goes, what it
 * replaces and which errors come out when it cannot be made. Most tests take the fixture's
 * service, whose fixed UUID makes the full path known in advance, and build their own Environment
 * when the folder lookup itself is under test. Failure cases also look at the folder afterwards,
 * since a refused or failed call must leave no stray file. The last test runs without the fixture,
 * because it needs a default-built service and redirects the platform paths, a state shared by the
 * whole process that has to be reset.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Platform/PlatformPaths.h"
#include "ReflowTestSupport.h"
#include "tests/support/LocalizedErrorAssertions.h"

using namespace captions;

namespace {

namespace fs = std::filesystem;
using reflowtest::cue;
using reflowtest::token;
using ServiceError = SRTModifierService::ServiceError;

// "<stem>_" + an upper-case version 4 UUID + ".srt".
bool isNamedWithUUID(const std::string& name, const std::string& stem) {
    const std::string prefix = stem + "_";
    // The length is tested first, so the substr calls below stay in range. For "interview" it must
    // be 10 + 36 + 4 = 50 characters.
    if (name.size() != prefix.size() + 36 + 4 || name.rfind(prefix, 0) != 0 || name.substr(name.size() - 4) != ".srt")
        return false;
    const std::string uuid = name.substr(prefix.size(), 36);
    for (std::size_t i = 0; i < uuid.size(); ++i) {
        const char c = uuid[i];
        // These four places split the 36 characters into groups of 8-4-4-4-12; every other place
        // must hold an upper-case hex digit, so a lower-case UUID fails.
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    }
    // Index 14 opens the third group and holds the version; index 19 opens the fourth and holds
    // the variant, whose top bits 10 allow just 8, 9, A or B.
    return uuid[14] == '4' && std::string("89AB").find(uuid[19]) != std::string::npos;
}

class ReflowFile : public reflowtest::ReflowTest {
protected:
    // With nullptr in place of the UUID function, the service has to come up with a UUID itself,
    // unlike service(), which hands it a fixed one.
    SRTModifierService serviceWithRandomNames() const {
        return SRTModifierService(SRTModifierService::Environment{[folder = caches()] { return folder; }, nullptr});
    }
};

TEST_F(ReflowFile, IsNamedAfterTheMediaWithAFreshUpperCaseUUID) {
    const auto service = serviceWithRandomNames();
    // Both calls get the same stem and cues, so the UUID is the one thing that can tell the two
    // paths apart.
    const auto first = service.modifySubtitles("interview", {cue(1, 0, 1000, "hi")}, 3, 2);
    const auto second = service.modifySubtitles("interview", {cue(1, 0, 1000, "hi")}, 3, 2);
    EXPECT_TRUE(isNamedWithUUID(first.url.filename().string(), "interview")) << first.url;
    EXPECT_EQ(first.url.parent_path(), caches());
    EXPECT_NE(first.url, second.url);
}

TEST_F(ReflowFile, TheNameCannotLeaveTheCachesFolder) {
    // Slashes and the line break each become an underscore while the dots stay, which leaves one
    // harmless path component instead of steps up the tree.
    const auto result = service("U").modifySubtitles("../../etc/x\nname", {cue(1, 0, 1000, "hi")}, 3, 2);
    EXPECT_EQ(result.url, caches() / ".._.._etc_x_name_U.srt");

    // A long name is shortened at a character boundary so that the file can still be made.
    std::string longName;
    // Each "é" is two bytes in UTF-8, so the name is 400 bytes, more than the 255 that common file
    // systems accept. The expected cut at 180 bytes keeps 90 whole letters.
    for (int i = 0; i < 200; ++i) longName += "é";
    const auto shortened = service("U").modifySubtitles(longName, {cue(1, 0, 1000, "hi")}, 3, 2);
    EXPECT_TRUE(fs::is_regular_file(shortened.url));
    EXPECT_EQ(shortened.url.filename().string(), longName.substr(0, 180) + "_U.srt");
}

TEST_F(ReflowFile, AMissingCachesFolderIsMade) {
    // The test creates none of these levels, so the service has to make the whole chain and not
    // just the last folder.
    const fs::path nested = caches() / "deeper" / "still";
    const SRTModifierService service(SRTModifierService::Environment{[nested] { return nested; }, [] { return "U"; }});
    const auto result = service.modifySubtitles("clip", {cue(1, 0, 1000, "hi")}, 3, 2);
    EXPECT_EQ(result.url, nested / "clip_U.srt");
    EXPECT_TRUE(fs::is_regular_file(result.url));
}

TEST_F(ReflowFile, ACachesFolderThatIsNoFolderIsAnError) {
    // The parent has to exist, or the stream below could not create the file that blocks the
    // folder. That stream is a temporary, so it is closed before the service runs.
    fs::create_directories(caches().parent_path());
    { std::ofstream(caches()) << "not a folder"; }
    EXPECT_LOCALIZED_ERROR(reflow({cue(1, 0, 1000, "hi")}, 3, 2), ServiceError,
                           "Directory Creation Failed: Unable to create or access directory at " + caches().string());

    const fs::path below = caches() / "sub";  // cannot be made under a file
    const SRTModifierService service(SRTModifierService::Environment{[below] { return below; }, [] { return "U"; }});
    // The message names the folder that was asked for, not the file standing in its way.
    EXPECT_LOCALIZED_ERROR(service.modifySubtitles("clip", {cue(1, 0, 1000, "hi")}, 3, 2), ServiceError,
                           "Directory Creation Failed: Unable to create or access directory at " + below.string());
}

TEST_F(ReflowFile, AFileThatCannotBeWrittenIsAnErrorAndLeavesNothingBehind) {
    fs::create_directories(caches() / "clip_U.srt");  // a folder where the file should go
    EXPECT_LOCALIZED_ERROR(service("U").modifySubtitles("clip", {cue(1, 0, 1000, "hi", {token(" hi", 0, 1000)})}, 3, 2),
                           ServiceError, "Failed to save the modified SRT file.");
    // The blocking folder is the sole entry, so a temporary file left over from the failed save
    // would show up here.
    EXPECT_EQ(filesInCaches(), (std::vector<fs::path>{caches() / "clip_U.srt"}));
    EXPECT_TRUE(fs::is_empty(caches() / "clip_U.srt"));
}

TEST_F(ReflowFile, AnExistingFileOfTheSameNameIsReplaced) {
    fs::create_directories(caches());
    { std::ofstream(caches() / "clip_U.srt") << "old"; }
    const auto result = service("U").modifySubtitles("clip", {cue(1, 0, 1000, "hi")}, 3, 2);
    // Comparing the whole content shows that the new text took the place of "old" and was not
    // appended to it.
    EXPECT_EQ(reflowtest::readFile(result.url), "1\n00:00:00,000 --> 00:00:01,000\nhi\n\n");
    EXPECT_EQ(filesInCaches().size(), 1u);
}

TEST_F(ReflowFile, LimitsBelowOneAreRefusedBeforeAnythingIsWritten) {
    // Each pair has one limit below 1: zero words, zero lines, then a negative word count.
    for (const auto& [words, lines] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{-3, 2}}) {
        EXPECT_LOCALIZED_ERROR(reflow({cue(1, 0, 1000, "hi")}, words, lines), ServiceError,
                               "Invalid Parameters: maxWordsPerLine and maxLinesPerCue must be greater than 0.");
    }
    try {
        // Even an empty list is refused: the limits are checked before the cues matter. With valid
        // limits the same list gives an empty file.
        reflow({}, 0, 0);
        FAIL() << "no error";
    } catch (const ServiceError& error) {
        EXPECT_EQ(error.kind(), ServiceError::Kind::invalidParameters);
        EXPECT_EQ(error.caseDescription(), "invalidParameters(\"maxWordsPerLine and maxLinesPerCue must be greater than 0.\")");
    }
    // Not even the folder was made, so the refusal comes before any work on disk.
    EXPECT_FALSE(fs::exists(caches()));
}

TEST_F(ReflowFile, AFailingCachesFolderLookupComesThroughUnchanged) {
    const SRTModifierService service(SRTModifierService::Environment{
        []() -> fs::path { throw std::runtime_error("no caches folder"); }, [] { return "U"; }});
    // The inner catch checks the message and rethrows, so that EXPECT_THROW can still check the
    // type. The message shows that the lookup's own error arrives, not a ServiceError text put in
    // its place.
    EXPECT_THROW(
        {
            try {
                service.modifySubtitles("clip", {}, 3, 2);
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(), "no caches folder");
                throw;
            }
        },
        std::runtime_error);
}

TEST_F(ReflowFile, ErrorTextsOfTheRemainingCases) {
    // These errors are built directly through their factory functions; no re-flow runs, so just
    // the wording is checked.
    EXPECT_EQ(ServiceError::encodingError().errorDescription(), "Encoding Error: Unable to encode the modified SRT content.");
    EXPECT_EQ(ServiceError::fileReplacementFailed().errorDescription(),
              "File Replacement Error: Unable to overwrite the original file.");
    EXPECT_EQ(ServiceError::directoryCreationFailed("/x").caseDescription(), "directoryCreationFailed(\"/x\")");
}

TEST(ReflowCachesFolder, ByDefaultTheFileGoesToThePlatformCachesFolder) {
    testsupport::TemporaryDirectory root;
    platform::PlatformPaths::redirectForTesting(root.path());
    // Read while the redirection is in force, since the path is compared after the reset.
    const fs::path expectedFolder = platform::PlatformPaths::caches();
    const auto result = SRTModifierService().modifySubtitles("clip", {cue(1, 0, 1000, "hi")}, 3, 2);
    platform::PlatformPaths::resetRedirection();
    EXPECT_FALSE(expectedFolder.empty());
    EXPECT_EQ(result.url.parent_path(), expectedFolder);
    // A match at position 0 means "starts with". The added slash keeps a sibling from passing, as
    // "/tmp/ab/x" would for the root "/tmp/a".
    EXPECT_EQ(result.url.string().rfind(root.path().string() + "/", 0), 0u) << result.url;
}

}  // namespace
