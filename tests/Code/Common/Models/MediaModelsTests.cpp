/*
 * Builds plugin previews, preview sections and tutorials from backend records or by hand, sends
 * them through the JSON encoder and decoder, and checks what equality and hashing take into
 * account. Before a test runs, the fixture installs two different sets of image settings, one for
 * the backend client and one as the process-wide default, so the bucket found in an image tells
 * which set it came from. Expected JSON is compared as complete text where key order and missing
 * keys matter. The settings are global state, so they have to be in place before a record is
 * converted or a placeholder is made.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "API/transport/APIConfiguration.h"
#include "BaseKit/DecodingError.h"
#include "BaseKit/Faking.h"
#include "BaseKit/JSONDecoder.h"
#include "BaseKit/JSONEncoder.h"
#include "Code/Common/Models/PluginPreview.h"
#include "Code/Common/Models/PluginPreviewSection.h"
#include "Code/Common/Models/Tutorial.h"

namespace tessaloom {
namespace {

using basekit::S3MediaResource;

// The bucket and CDN set here outlive the test, because TearDown resets the resource default
// alone. Tests in this fixture don't depend on what an earlier one left, since SetUp writes the
// three settings again.
class MediaModelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        api::setS3Backet("main-bucket");
        api::setCDN("cdn.example.com");
        S3MediaResource::setDefault({"default-bucket", "https://default.example.com/"});
    }
    void TearDown() override { S3MediaResource::resetDefault(); }

    static PluginPreview preview(std::int64_t id, std::string name, std::optional<std::string> path = std::nullopt) {
        PluginPreview made{PluginPreview::Id{id}, std::move(name), std::nullopt};
        if (path) made.image = S3MediaResource(S3MediaResource::Id{id * 10}, *path, S3MediaResource::Configs{"b", "https://c/"});
        return made;
    }
    template <class T>
    static T decode(const nlohmann::ordered_json& json) {
        return basekit::JSONDecoder().decode<T>(json);
    }
};

TEST_F(MediaModelsTest, PreviewImageIsTheMediaAddressElseTheSignedOne) {
    struct Case {
        const char* mediaUrl;
        const char* signedUrl;
        const char* path;
    };
    // The second row falls back to the signed address because the media address is empty. In the
    // third both are empty and the image still exists, with an empty path: a media record yields
    // an image whatever its addresses hold.
    const Case cases[] = {{"previews/1.png", "https://signed/1.png", "previews/1.png"},
                          {"", "https://signed/1.png", "https://signed/1.png"},
                          {"", "", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto made = PluginPreview::fromStorable({7, "Red", api::Media{70, c.mediaUrl, c.signedUrl, "video", true}});
        EXPECT_EQ(made.id, PluginPreview::Id{7});
        EXPECT_EQ(made.name, "Red");
        // ASSERT rather than EXPECT, since the lines below dereference the optional.
        ASSERT_TRUE(made.image.has_value());
        EXPECT_EQ(made.image->id.value, 70);
        EXPECT_EQ(made.image->mediaUrlPath, c.path);
        // The backend client's settings, not the process-wide defaults.
        EXPECT_EQ(made.image->configs, (S3MediaResource::Configs{"main-bucket", "https://cdn.example.com/"}));
    }
    // A record without media gives no image at all, unlike the row above with media whose two
    // addresses are empty.
    EXPECT_FALSE(PluginPreview::fromStorable({8, "Mono", std::nullopt}).image.has_value());
}

TEST_F(MediaModelsTest, PreviewJSONLeavesOutAnAbsentImageAndReadsNullAsAbsent) {
    const PluginPreview bare = preview(7, "Mono");
    const auto json = basekit::JSONEncoder::jsonValue(bare);
    // Comparing the whole text pins the key order and also rules out an "image":null entry, which
    // a lookup by key could miss.
    EXPECT_EQ(json.dump(), R"({"id":{"value":7},"name":"Mono"})");
    EXPECT_EQ(decode<PluginPreview>(json), bare);

    EXPECT_EQ(decode<PluginPreview>(nlohmann::ordered_json::parse(R"({"id":{"value":7},"name":"Mono","image":null})")), bare);
    // Keys of later versions are ignored.
    EXPECT_EQ(decode<PluginPreview>(nlohmann::ordered_json::parse(R"({"id":{"value":7},"name":"Mono","likes":3})")), bare);

    const PluginPreview pictured = preview(8, "Red", "previews/8.png");
    const auto stored = basekit::JSONEncoder::jsonValue(pictured);
    EXPECT_EQ(stored["image"]["mediaUrlPath"], "previews/8.png");
    const auto read = decode<PluginPreview>(stored);
    EXPECT_EQ(read, pictured);
    // Checked apart from the line above because equality of previews ignores the configs; losing
    // them in storage would otherwise pass unnoticed.
    EXPECT_EQ(read.image->configs, pictured.image->configs);
}

TEST_F(MediaModelsTest, UnreadablePreviews) {
    // A null image reads as absent, but an image object that is there and lacks its parts makes
    // the whole preview unreadable instead of being dropped.
    const char* cases[] = {
        R"({"id":{"value":7}})",                    // no name
        R"({"name":"Red"})",                        // no id
        R"({"id":7,"name":"Red"})",                 // a bare identifier
        R"({"id":{"value":7},"name":"Red","image":{"id":{"value":1}}})",  // an incomplete image
    };
    for (const char* text : cases) {
        EXPECT_THROW(decode<PluginPreview>(nlohmann::ordered_json::parse(text)), basekit::DecodingError) << text;
    }
}

TEST_F(MediaModelsTest, IdentifiersAreObjectsButATutorialsIsBare) {
    EXPECT_EQ(basekit::JSONEncoder::jsonValue(PluginPreview::Id{7}).dump(), R"({"value":7})");
    EXPECT_EQ(basekit::JSONEncoder::jsonValue(PluginPreviewSection::Id{9}).dump(), R"({"value":9})");
    EXPECT_EQ(decode<PluginPreviewSection::Id>(nlohmann::ordered_json::parse(R"({"value":9})")), PluginPreviewSection::Id{9});

    // Empty texts are written out as empty strings, so the encoded tutorial keeps its five keys.
    // That differs from an absent optional, whose key is left out.
    const Tutorial tutorial{5, "", "", "", ""};
    const auto json = basekit::JSONEncoder::jsonValue(tutorial);
    EXPECT_EQ(json.dump(), R"({"id":5,"name":"","shortDescription":"","tutorialDescription":"","videoURL":""})");
    EXPECT_EQ(decode<Tutorial>(json), tutorial);
    // The wrapped form that previews and sections require is refused here, so the two identifier
    // forms can't be swapped in stored data.
    EXPECT_THROW(decode<Tutorial>(nlohmann::ordered_json::parse(
                     R"({"id":{"value":5},"name":"","shortDescription":"","tutorialDescription":"","videoURL":""})")),
                 basekit::DecodingError);
    // Texts are taken over as they are, empty or padded.
    EXPECT_EQ(Tutorial::fromStorable({3, " Intro ", "", "", "https://v/3"}), (Tutorial{3, " Intro ", "", "", "https://v/3"}));
}

TEST_F(MediaModelsTest, ImageConfigurationTakesNoPartInEqualityOrHash) {
    PluginPreview first = preview(7, "Red", "previews/7.png");
    PluginPreview second = first;
    // The copy differs from the first in its configs and nothing else, so the two checks below
    // depend on that field alone.
    second.image->configs = {"other-bucket", "https://other.example.com/"};
    EXPECT_EQ(first, second);
    // Equal values must hash equally, or an unordered container could keep the same preview twice.
    EXPECT_EQ(std::hash<PluginPreview>{}(first), std::hash<PluginPreview>{}(second));

    struct Case {
        const char* what;
        std::function<void(PluginPreview&)> change;
    };
    // Each change is applied to a fresh copy of the first preview, so one row can't hide another.
    // The resource identifier starts at 70, from preview 7, and becomes 1.
    const Case differences[] = {
        {"no image", [](PluginPreview& p) { p.image.reset(); }},
        {"another media path", [](PluginPreview& p) { p.image->mediaUrlPath = "previews/8.png"; }},
        {"another resource id", [](PluginPreview& p) { p.image->id.value = 1; }},
        {"another name", [](PluginPreview& p) { p.name = "Blue"; }},
    };
    for (const Case& c : differences) {
        PluginPreview changed = first;
        c.change(changed);
        EXPECT_NE(changed, first) << c.what;
        // Hashes of unequal values may collide in general. These fixed values are expected to
        // differ, which shows that the changed field feeds the hash.
        EXPECT_NE(std::hash<PluginPreview>{}(changed), std::hash<PluginPreview>{}(first)) << c.what;
    }
}

TEST_F(MediaModelsTest, SectionsCompareTheirPreviewsInOrder) {
    const PluginPreviewSection section{PluginPreviewSection::Id{1}, "Styles", 2, {preview(1, "A"), preview(2, "B")}};
    PluginPreviewSection swapped = section;
    // The count and the set of previews stay the same, A and B becoming B and A, so order is the
    // sole difference.
    std::swap(swapped.pluginPreviews[0], swapped.pluginPreviews[1]);
    EXPECT_NE(section, swapped);
    EXPECT_NE(std::hash<PluginPreviewSection>{}(section), std::hash<PluginPreviewSection>{}(swapped));
    PluginPreviewSection shorter = section;
    // The items count remains 2 while one preview is left: the count is stored on its own and
    // doesn't follow the list.
    shorter.pluginPreviews.pop_back();
    EXPECT_NE(section, shorter);
    EXPECT_EQ(std::hash<PluginPreviewSection>{}(section), std::hash<PluginPreviewSection>{}(PluginPreviewSection(section)));
}

TEST_F(MediaModelsTest, SectionRecordKeepsItsCountAndPreviewsInOrderWithRepeats) {
    api::PluginPreviewSectionStorable storable{11, "Styles", 9, {}};
    // Identifiers 4, 2, 4, 1 are unsorted and hold a repeat. Sorting would give 1, 2, 4, 4 and
    // dropping repeats 4, 2, 1, so either would fail the comparison at the end. The record's count
    // of 9 likewise disagrees with the four previews, to show that it is copied and not computed.
    for (std::int64_t id : {4, 2, 4, 1}) storable.pluginPreviews.push_back({id, "P" + std::to_string(id), std::nullopt});
    const auto section = PluginPreviewSection::fromStorable(storable);
    EXPECT_EQ(section.id, PluginPreviewSection::Id{11});
    EXPECT_EQ(section.name, "Styles");
    EXPECT_EQ(section.itemsCount, 9);
    std::vector<std::int64_t> ids;
    for (const auto& p : section.pluginPreviews) ids.push_back(p.id.value);
    EXPECT_EQ(ids, (std::vector<std::int64_t>{4, 2, 4, 1}));
}

TEST_F(MediaModelsTest, PlaceholderSections) {
    const auto sections = basekit::fakeItems<PluginPreviewSection>(2);
    ASSERT_EQ(sections.size(), 2u);
    for (const auto& section : sections) {
        // Placeholders share the identifier -1, as do the previews inside them, so a list keyed by
        // identifier can't tell them apart.
        EXPECT_EQ(section.id, PluginPreviewSection::Id{-1});
        EXPECT_EQ(section.name, "Fake name");
        EXPECT_EQ(section.itemsCount, 10);
        ASSERT_EQ(section.pluginPreviews.size(), 10u);
        for (const auto& p : section.pluginPreviews) {
            EXPECT_EQ(p.id, PluginPreview::Id{-1});
            EXPECT_EQ(p.name, "Fake name");
            ASSERT_TRUE(p.image.has_value());
            EXPECT_EQ(p.image->mediaUrlPath, S3MediaResource::placeholderImagePath);
            // Placeholder images take the process-wide default, in contrast to images converted
            // from records, which carry "main-bucket".
            EXPECT_EQ(p.image->configs.bucketName, "default-bucket");
        }
    }
}

}  // namespace
}  // namespace tessaloom
