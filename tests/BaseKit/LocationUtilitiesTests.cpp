/*
 * Covers the location helpers, the vCard file made from a location, postal addresses and screen
 * scaling. The vCard tests run in a fixture that points the platform paths at a temporary folder,
 * so that files can be written, read back and made to fail there. The reference location and the
 * screen scale are settings that outlast a call, so the tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <string>

#include "BaseKit/LocationUtilities.h"
#include "BaseKit/PostalAddress.h"
#include "BaseKit/S3MediaResource.h"
#include "BaseKit/ScaledSize.h"
#include "Platform/PlatformPaths.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

namespace fs = std::filesystem;
using platform::Location;

// Gives the whole content; a file that cannot be opened reads as an empty string, so a missing
// card shows up as a text mismatch.
std::string read(const fs::path& path) {
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST(LocationUtilities, TestsAndTextForm) {
    EXPECT_EQ(basekit::string(basekit::whiteHouse()), "38.897793, -77.036616");
    EXPECT_TRUE(basekit::isWhiteHouse(basekit::whiteHouse()));
    EXPECT_FALSE(basekit::isWhiteHouse(Location{38.897793, -77.036616, 0, {}}));  // made at another time
    // The zero test is exact: a tiny longitude already counts as a place, while negative zero
    // compares equal to zero.
    EXPECT_FALSE(basekit::isZero(Location{0, 0.0000001}));
    EXPECT_TRUE(basekit::isZero(Location{0, -0.0}));
    EXPECT_FALSE(basekit::isValid(Location{-90.5, 0}));
    // Text form has six fixed fraction digits, so 1e-7 rounds to 0.000000.
    EXPECT_EQ(basekit::string(Location{-0.5, 1e-7}), "-0.500000, 0.000000");
}

TEST(LocationUtilities, TheReferenceLocationCanBeReplaced) {
    // Kept so that the shared reference can be restored at the end; the test above depends on its
    // first value.
    const Location original = basekit::whiteHouse();
    const Location elsewhere{1, 2, 3, {}};
    basekit::setWhiteHouse(elsewhere);
    EXPECT_TRUE(basekit::isWhiteHouse(elsewhere));
    basekit::setWhiteHouse(original);
}

class VCardTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so the folder exists when its path is handed over.
    // In the same way the destructor body ends the redirection before the folder is destroyed.
    VCardTest() { platform::PlatformPaths::redirectForTesting(folder.path()); }
    ~VCardTest() override { platform::PlatformPaths::resetRedirection(); }
    testsupport::TemporaryDirectory folder;
};

TEST_F(VCardTest, AnUntitledCardIsNamedVCardAndCallsTheLocationShared) {
    // Must be set before the card is made, because the URL line begins with this address and the
    // query is appended to it.
    basekit::setVCardMapAddress("https://maps.example/");
    const fs::path path = basekit::vCard(Location{38.897793, -77.036616});
    EXPECT_EQ(path, folder.path() / "tmp" / "vCard.loc.vcf");
    EXPECT_EQ(read(path),
              "BEGIN:VCARD\nVERSION:4.0\nFN:Shared Location\n"
              "item1.URL;type=pref:https://maps.example/?ll=38.897793,-77.036616\n"
              "item1.X-ABLabel:map url\nEND:VCARD");
    // Whole coordinates keep one fraction digit in the link, so 1 and 0 appear as 1.0,0.0.
    EXPECT_NE(basekit::vCardText(Location{1, 0}, "t").find("?ll=1.0,0.0\n"), std::string::npos);
}

TEST_F(VCardTest, ATitleCannotLeaveTheTemporaryFolder) {
    const fs::path path = basekit::vCard(Location{1, 2}, "a/../b");
    EXPECT_EQ(path.parent_path(), folder.path() / "tmp");
    // Each slash turns into an underscore and the dots stay, so the name is one path component.
    // Only the file name changes; the FN line keeps the title as given.
    EXPECT_EQ(path.filename(), "a_.._b.loc.vcf");
    EXPECT_NE(read(path).find("FN:a/../b\n"), std::string::npos);
}

TEST_F(VCardTest, AFailedWritePrintsTheCardAndStillAnswersThePath) {
    // With its target folder gone the card cannot be written, which forces the error branch.
    fs::remove_all(folder.path() / "tmp");
    ::testing::internal::CaptureStdout();
    const fs::path path = basekit::vCard(Location{1, 2}, "x");
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(path, folder.path() / "tmp" / "x.loc.vcf");
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(printed.rfind("Error, ", 0), 0u) << printed;
    EXPECT_NE(printed.find(", saving vCard: BEGIN:VCARD\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("END:VCARD to file path: " + path.string() + ".\n"), std::string::npos) << printed;
}

TEST(PostalAddress, MissingPartsAreEmptyAndTheStreetJoinsNumberAndName) {
    const basekit::PostalAddress empty{basekit::Placemark{}};
    // Number and name are joined by a space even when both are missing, which leaves just that
    // space.
    EXPECT_EQ(empty.street, " ");
    EXPECT_EQ(empty.city, "");
    const basekit::PostalAddress full{basekit::Placemark{"1600", "Pennsylvania Ave NW", "Washington", "DC", "20500", "USA"}};
    EXPECT_EQ(full.street, "1600 Pennsylvania Ave NW");
    EXPECT_EQ(full.state, "DC");
    EXPECT_EQ(full.postalCode, "20500");
    EXPECT_EQ(full.country, "USA");
}

TEST(ScaledSize, MultipliesByTheScreenScaleAndKeepsTheSizeWithoutAScreen) {
    basekit::S3MediaResource::setScreenScaleProvider([] { return 2.0; });
    EXPECT_EQ(basekit::scaledSize({10, 20}), (basekit::Size{20, 40}));
    // An empty provider means no screen and a factor of 1; it also clears the shared setting for
    // later tests.
    basekit::S3MediaResource::setScreenScaleProvider({});
    EXPECT_EQ(basekit::scaledSize({10, 20}), (basekit::Size{10, 20}));
}

}  // namespace
