/*
 * Follows a plugin through its life as data: converted from the backend's record, written to JSON
 * and read back, merged with a newer copy, compared and hashed. Most tests start from one richly
 * filled plugin and clear or spoil chosen fields, so a failure points at those fields. Reading
 * stored JSON is strict and throws, whereas conversion from a backend record skips plugin kinds it
 * doesn't know. Conversion also reads the global bucket and CDN, which is why those tests use a
 * fixture that sets them first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "API/transport/APIConfiguration.h"
#include "BaseKit/DecodingError.h"
#include "BaseKit/JSONDecoder.h"
#include "BaseKit/JSONEncoder.h"
#include "Code/Common/Models/Plugin.h"

namespace tessaloom {
namespace {

// Matches the bucket and CDN that the conversion fixture below installs, in the form they take
// once converted.
const basekit::S3MediaResource::Configs configs{"main-bucket", "https://cdn.example.com/"};

// The fields set here are non-empty, so one that gets lost on the way through JSON or a merge
// differs from its default. Returned by value, which lets tests alter their copy freely.
Plugin fullPlugin() {
    Plugin plugin;
    plugin.id = Plugin::Id{42};
    plugin.name = "Glitch";
    plugin.description = "Long text";
    plugin.image = basekit::S3MediaResource(basekit::S3MediaResource::Id{8}, "images/glitch.png", configs);
    plugin.type = {PluginType::title, PluginType::effect};
    plugin.shortDescription = "Short";
    plugin.descriptionTitle = "About";
    plugin.descriptionVideoURL = "https://video.example.com/1";
    plugin.userGuideURL = "https://guide.example.com/1";
    plugin.tutorial = Tutorial{5, "Intro", "Short intro", "How to use it", "https://video.example.com/t"};
    plugin.previewSectionTitle = "Gallery";
    plugin.compatible = "Final Cut Pro 10.6";
    plugin.triggerValue = "1C6D4A2B-0000";
    plugin.fileURLs = {"/home/ann/Videos/Motion Templates.localized/Titles.localized/Glitch",
                       "/home/ann/Videos/Motion Templates.localized/Effects.localized/Glitch FX"};
    return plugin;
}

// Passes the encoder's JSON value straight to the decoder, without turning it into text in
// between.
Plugin roundTrip(const Plugin& plugin) {
    return basekit::JSONDecoder().decode<Plugin>(basekit::JSONEncoder::jsonValue(plugin));
}

TEST(PluginJSONTest, RoundTripsWithAndWithoutImageAndTutorial) {
    Plugin bare = fullPlugin();
    bare.image.reset();
    bare.tutorial.reset();
    // An empty list still has to be written, because a stored plugin without "fileURLs" is refused
    // further down. The absent image and tutorial, by contrast, lose their keys.
    bare.fileURLs.clear();
    EXPECT_EQ(roundTrip(fullPlugin()), fullPlugin());
    EXPECT_EQ(roundTrip(bare), bare);

    const auto json = basekit::JSONEncoder::jsonValue(bare);
    EXPECT_FALSE(json.contains("image"));
    EXPECT_FALSE(json.contains("tutorial"));
    // The stored tutorial's identifier is a bare integer, and files are absolute paths.
    const auto full = basekit::JSONEncoder::jsonValue(fullPlugin());
    EXPECT_EQ(full["tutorial"]["id"], 5);
    EXPECT_EQ(full["fileURLs"][0], "/home/ann/Videos/Motion Templates.localized/Titles.localized/Glitch");
}

TEST(PluginJSONTest, IdentifierIsAnObjectWithItsValue) {
    const auto json = basekit::JSONEncoder::jsonValue(Plugin::Id{42});
    EXPECT_EQ(json.dump(), R"({"value":42})");
    EXPECT_EQ(basekit::JSONDecoder().decode<Plugin::Id>(json), Plugin::Id{42});
}

TEST(PluginJSONTest, UnreadableStoredPlugins) {
    struct Case {
        const char* what;
        std::function<void(nlohmann::ordered_json&)> spoil;
    };
    // Each entry breaks one thing in otherwise readable JSON, so the exception can be put down to
    // that change. An unknown kind is refused here even though the known ones beside it are fine.
    // The explicit length of 46 in the NUL case keeps the text past the NUL; built from the
    // pointer alone, the string would end at 44 characters and the case would test nothing.
    const Case cases[] = {
        {"no triggerValue", [](auto& json) { json.erase("triggerValue"); }},
        {"no fileURLs", [](auto& json) { json.erase("fileURLs"); }},
        {"no name", [](auto& json) { json.erase("name"); }},
        {"an unknown kind", [](auto& json) { json["type"].push_back("overlay"); }},
        {"a kind in capitals", [](auto& json) { json["type"][0] = "Title"; }},
        {"a relative installed file", [](auto& json) { json["fileURLs"][0] = "Motion Templates.localized/x"; }},
        // The system would see a shorter path than the one checked, or the manifest two lines.
        {"an installed file hiding a NUL",
         [](auto& json) { json["fileURLs"][0] = std::string("/home/u/Movies/Motion Templates.localized/T/\0A", 46); }},
        {"an installed file with a line break",
         [](auto& json) { json["fileURLs"][0] = "/home/u/Movies/Motion Templates.localized/T/A\n/home/u"; }},
        {"a tutorial with a nested id", [](auto& json) { json["tutorial"]["id"] = {{"value", 5}}; }},
    };
    for (const Case& c : cases) {
        // Encoded anew for each case, so the damage done by one doesn't carry over to the next.
        auto json = basekit::JSONEncoder::jsonValue(fullPlugin());
        c.spoil(json);
        EXPECT_THROW(basekit::JSONDecoder().decode<Plugin>(json), basekit::DecodingError) << c.what;
    }
}

// Image settings are read from global state during conversion, so they must be set before a plugin
// is built from a record.
class PluginConversionTest : public ::testing::Test {
protected:
    void SetUp() override {
        api::setS3Backet("main-bucket");
        api::setCDN("cdn.example.com");
    }
};

TEST_F(PluginConversionTest, KeepsKnownKindsInOrder) {
    api::PluginStorable storable;
    storable.id = 3;
    storable.name = "Slide";
    // Of the five names, "Effect" fails on its capital and "overlay" is unknown, so both are
    // skipped. What remains is effect, title, effect: the order is kept and the repeat isn't
    // merged.
    for (const char* name : {"effect", "Effect", "overlay", "title", "effect"}) storable.pluginType.push_back({1, name});
    const Plugin plugin(storable);
    EXPECT_EQ(plugin.type, (std::vector<PluginType>{PluginType::effect, PluginType::title, PluginType::effect}));
    EXPECT_EQ(plugin.id, Plugin::Id{3});
    // A plugin fresh from the backend has no installed files and an empty trigger value. Merging
    // treats the two differently: an empty file list leaves the stored one alone, an empty trigger
    // value replaces it.
    EXPECT_TRUE(plugin.fileURLs.empty());
    EXPECT_EQ(plugin.triggerValue, "");
    EXPECT_FALSE(plugin.image.has_value());
    EXPECT_FALSE(plugin.tutorial.has_value());
}

TEST_F(PluginConversionTest, TakesTheTextsTutorialAndImageOver) {
    api::PluginStorable storable;
    storable.id = 4;
    storable.description = "Long";
    storable.userGuideURL = "https://guide.example.com/4";
    storable.compatible = "FCP 10.6";
    storable.tutorial = api::TutorialStorable{12, "Intro", "Short", "Long intro", "https://video.example.com/12"};
    // The signed address is empty here, so the path can come from the media address alone.
    storable.image = api::Media{30, "media/cover.png", "", "image", true};
    const Plugin plugin(storable);
    EXPECT_EQ(plugin.tutorial, (Tutorial{12, "Intro", "Short", "Long intro", "https://video.example.com/12"}));
    ASSERT_TRUE(plugin.image.has_value());
    EXPECT_EQ(plugin.image->mediaUrlPath, "media/cover.png");
    EXPECT_EQ(plugin.description, "Long");
    EXPECT_EQ(plugin.userGuideURL, "https://guide.example.com/4");
    EXPECT_EQ(plugin.compatible, "FCP 10.6");
}

TEST_F(PluginConversionTest, ImageKeyIsTheMediaAddressElseTheSignedOne) {
    struct Case {
        const char* mediaUrl;
        const char* signedUrl;
        const char* key;
    };
    // The same three situations as for previews, checked directly on the helper: the media address
    // wins, the signed one stands in when it is empty, and two empty ones give an empty key
    // without failing.
    const Case cases[] = {{"media/a.png", "https://signed/a.png", "media/a.png"},
                          {"", "https://signed/a.png", "https://signed/a.png"},
                          {"", "", ""}};
    for (const Case& c : cases) {
        const auto resource = makeMediaResource(api::Media{77, c.mediaUrl, c.signedUrl, "image", true});
        EXPECT_EQ(resource.mediaUrlPath, c.key);
        EXPECT_EQ(resource.id.value, 77);
        EXPECT_EQ(resource.configs, (basekit::S3MediaResource::Configs{"main-bucket", "https://cdn.example.com/"}));
    }
    // Read at the call, not cached.
    api::setS3Backet("other-bucket");
    // The changed bucket stays set after this test; the fixture's SetUp puts "main-bucket" back
    // before the next one.
    EXPECT_EQ(makeMediaResource(api::Media{1, "m", "", "", false}).configs.bucketName, "other-bucket");
}

TEST_F(PluginConversionTest, PlaceholdersDifferOnlyInTheirIdentifier) {
    Plugin first = Plugin::makeFake();
    Plugin second = Plugin::makeFake();
    // Both ends of the range are allowed. Nothing demands that two placeholders get different
    // identifiers, so code must not rely on them being unique.
    EXPECT_GE(first.id.value, 0);
    EXPECT_LE(first.id.value, 9'999'999);
    EXPECT_EQ(first.name, "Fake name");
    EXPECT_EQ(first.type, std::vector<PluginType>{PluginType::effect});
    // With the identifiers levelled, equality shows that the remaining compared fields hold the
    // same values in both placeholders.
    second.id = first.id;
    EXPECT_EQ(first, second);
}

// The stored plugin is the receiver and the arrived one the argument; swapping them would turn the
// rule around. Clearing fields in the arrived copy splits them into two groups: those where an
// empty value means "not supplied" and the stored one survives, and those where the empty value is
// taken as it is.
TEST(PluginMergeTest, TakesTheArrivedCopyExceptWhereItLacksData) {
    const Plugin stored = fullPlugin();

    Plugin arrived = fullPlugin();
    arrived.description = "";
    arrived.shortDescription = "";
    arrived.descriptionTitle = "";
    arrived.descriptionVideoURL = "";
    arrived.previewSectionTitle = "";
    arrived.compatible = "";
    arrived.tutorial.reset();
    arrived.fileURLs.clear();
    arrived.name = "";
    arrived.image.reset();
    arrived.type.clear();
    arrived.userGuideURL = "";
    arrived.triggerValue = "";

    // Starts from the stored plugin, so fields not overwritten below are the ones expected to
    // survive: the four description texts, the preview section title, the compatibility text, the
    // tutorial and the installed files.
    Plugin expected = stored;
    expected.name = "";           // always the arrived value
    expected.image.reset();
    expected.type.clear();
    expected.userGuideURL = "";
    expected.triggerValue = "";
    EXPECT_EQ(stored.merging(arrived), expected);
}

TEST(PluginMergeTest, FileListsReplaceButNeverJoinOrClear) {
    Plugin stored = fullPlugin();
    stored.fileURLs = {"/a", "/b", "/c"};
    Plugin arrived = fullPlugin();
    arrived.fileURLs = {"/d", "/e"};
    // Three stored files and two arrived ones give the two arrived, not five: a non-empty list
    // replaces the old one as a whole.
    EXPECT_EQ(stored.merging(arrived).fileURLs, (std::vector<std::filesystem::path>{"/d", "/e"}));
    arrived.fileURLs.clear();
    // An empty arrived list therefore can't be used to mark a plugin as uninstalled; the stored
    // files remain.
    EXPECT_EQ(stored.merging(arrived).fileURLs, (std::vector<std::filesystem::path>{"/a", "/b", "/c"}));
}

TEST(PluginMergeTest, ArrivedTextsAndTutorialWinWhenPresent) {
    Plugin stored = fullPlugin();
    stored.tutorial.reset();
    Plugin arrived = fullPlugin();
    arrived.description = "Newer text";
    // Its other texts are empty on purpose. The tutorial is taken over whole because it is
    // present, without looking at the fields inside.
    arrived.tutorial = Tutorial{6, "New", "", "", ""};
    const Plugin merged = stored.merging(arrived);
    EXPECT_EQ(merged.description, "Newer text");
    EXPECT_EQ(merged.tutorial, arrived.tutorial);
}

TEST(PluginEqualityTest, EveryFieldCountsInEqualityAndHash) {
    Plugin other = fullPlugin();
    other.triggerValue = "another UUID";
    EXPECT_NE(fullPlugin(), other);
    // Equal hashes for unequal plugins would be legal in general; for these fixed values a
    // difference shows that the trigger value feeds the hash.
    EXPECT_NE(std::hash<Plugin>{}(fullPlugin()), std::hash<Plugin>{}(other));
    EXPECT_EQ(std::hash<Plugin>{}(fullPlugin()), std::hash<Plugin>{}(fullPlugin()));

    Plugin noImage = fullPlugin();
    noImage.image.reset();
    EXPECT_NE(fullPlugin(), noImage);
    Plugin fewerFiles = fullPlugin();
    // The first file still matches, so the comparison has to notice the shorter list.
    fewerFiles.fileURLs.pop_back();
    EXPECT_NE(fullPlugin(), fewerFiles);
}

}  // namespace
}  // namespace tessaloom
