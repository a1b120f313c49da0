/*
 * Fixes how JSON text becomes the API's record types and where a bad value stops doing harm. Some
 * members fall back to a default, some become an empty optional, and some make the whole record
 * fail with a DecodingError. Lists are all or nothing: one element that fails empties its list,
 * while the record around it survives. The tests feed literal JSON through one helper, and the
 * last one also checks the encoded form of a transcription job.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "API/models/CategoryStorable.h"
#include "API/models/PluginPreviewSectionStorable.h"
#include "API/models/PluginStorable.h"
#include "API/models/SectionStorable.h"
#include "API/models/SettingsLinkStorable.h"
#include "API/models/SubtitlesJobRemote.h"
#include "API/models/UserStorable.h"
#include "BaseKit/DecodingError.h"
#include "BaseKit/JSONDecoder.h"

namespace {

using namespace api;

// Uses a fresh decoder for each call and lets its exceptions through, so tests can expect a
// DecodingError directly.
template <class T>
T decode(std::string_view json) {
    return basekit::JSONDecoder().decode<T>(json);
}

// ---- users ---------------------------------------------------------------------------------------

TEST(APIUserStorableTest, EmptyObjectGivesEveryDefault) {
    // The defaults are spelled out by position instead of comparing with UserStorable{}, so a
    // changed initialiser in the type is noticed. Reordering its members changes what this line
    // checks.
    EXPECT_EQ(decode<UserStorable>("{}"), (UserStorable{"", 0, "", "", {}}));
}

TEST(APIUserStorableTest, MistypedMembersFallBackAndTheRestStillDecodes) {
    struct Case {
        const char* json;
        std::int64_t id;
        std::string firstName;
    };
    for (const auto& [json, id, firstName] : {
             // Integers are read by value and not by spelling: 7.0 gives 7, while 7.5, the text
             // "7" and true all fall back to 0. A bad id does not affect first_name, and unknown
             // keys are ignored.
             Case{R"({"id":"7","first_name":"Ann"})", 0, "Ann"},
             Case{R"({"id":7.5,"first_name":null})", 0, ""},
             Case{R"({"id":7.0,"first_name":5})", 7, ""},
             Case{R"({"id":true,"first_name":"Ann","unknown":[1]})", 0, "Ann"},
         }) {
        const auto user = decode<UserStorable>(json);
        EXPECT_EQ(user.id, id) << json;
        EXPECT_EQ(user.firstName, firstName) << json;
    }
}

TEST(APIUserStorableTest, AccountsAreAllOrNothingAndKeepTheirOrder) {
    const auto user = decode<UserStorable>(R"({"token":"T","accounts":[
        {"id":1,"email":"a@x","provider":"email","current":true},
        {"id":2,"email":"a@x","provider":"myspace","current":false}]})");
    ASSERT_EQ(user.accounts.size(), 2u);
    EXPECT_EQ(user.accounts[0], (AccountStorable{1, "a@x", "email", true}));
    // The provider is kept as plain text, so a name the program does not know is no error.
    EXPECT_EQ(user.accounts[1].provider, "myspace");
    EXPECT_EQ(user.token, "T");

    // The second account lacks "current", which an account requires. That empties the whole list,
    // including the valid first entry, but the user's own id is still read.
    const auto oneBad = decode<UserStorable>(R"({"id":3,"accounts":[
        {"id":1,"email":"a@x","provider":"email","current":true},
        {"id":2,"email":"a@x","provider":"google"}]})");
    EXPECT_TRUE(oneBad.accounts.empty());
    EXPECT_EQ(oneBad.id, 3);
}

TEST(APIUserStorableTest, ValueThatIsNoObjectFails) {
    // Falling back applies to members only. A top-level value of another kind fails, and text that
    // is not JSON at all ends in the same exception type.
    for (const char* json : {"[]", R"("user")", "12", "not json"}) {
        EXPECT_THROW(decode<UserStorable>(json), basekit::DecodingError) << json;
    }
}

// ---- plugins -------------------------------------------------------------------------------------

TEST(APIPluginStorableTest, EmptyObjectGivesEveryDefault) {
    const auto plugin = decode<PluginStorable>("{}");
    EXPECT_EQ(plugin, PluginStorable{});
    // Equality with a default record would also hold if the default contained a tutorial or an
    // image, so their absence is checked separately.
    EXPECT_FALSE(plugin.tutorial);
    EXPECT_FALSE(plugin.image);
}

TEST(APIPluginStorableTest, RenamedMembersComeFromTheirKeys) {
    // Several keys differ from the member names, such as "types" for pluginType and
    // "compatibility_info" for compatible. "description" occurs on two levels, and the values D
    // and TD show that they are not mixed up.
    const auto plugin = decode<PluginStorable>(R"({"id":9,"name":"N","description":"D",
        "types":[{"id":1,"name":"title"},{"id":2,"name":"effect"}],
        "preview_sections_title":"P","compatibility_info":"C","user_guide_url":"U",
        "tutorial":{"description":"TD","video_url":"V"}})");
    ASSERT_EQ(plugin.pluginType.size(), 2u);
    EXPECT_EQ(plugin.pluginType[1], (PluginTypeStorable{2, "effect"}));
    EXPECT_EQ(plugin.previewSectionTitle, "P");
    EXPECT_EQ(plugin.compatible, "C");
    EXPECT_EQ(plugin.userGuideURL, "U");
    ASSERT_TRUE(plugin.tutorial);
    EXPECT_EQ(plugin.tutorial->tutorialDescription, "TD");
    EXPECT_EQ(plugin.tutorial->videoURL, "V");
    EXPECT_EQ(plugin.description, "D");
}

TEST(APIPluginStorableTest, NestedRecordsAndListsAreLenient) {
    // An object without a name is still a valid type with an empty name, but the bare text
    // "effect" is no object and empties the list. The next check shows the first element passing
    // on its own.
    EXPECT_TRUE(decode<PluginStorable>(R"({"types":[{"id":1},"effect"]})").pluginType.empty());
    EXPECT_EQ(decode<PluginStorable>(R"({"types":[{"id":1}]})").pluginType,
              (std::vector<PluginTypeStorable>{{1, ""}}));
    // An empty object gives a tutorial that is present with default values, while null gives no
    // tutorial at all.
    EXPECT_EQ(decode<PluginStorable>(R"({"tutorial":{}})").tutorial, TutorialStorable{});
    EXPECT_FALSE(decode<PluginStorable>(R"({"tutorial":null})").tutorial);
    // Media requires a numeric id, so the text "12" makes the image fail, and the plugin then
    // simply has none. A mistyped cover, as in the last check of this test, only falls back to
    // false.
    EXPECT_FALSE(decode<PluginStorable>(R"({"image":{"id":"12","media_url":"m"}})").image);
    EXPECT_EQ(decode<PluginStorable>(R"({"image":{"id":12,"media_url":"m"}})").image, (Media{12, "m", "", "", false}));
    EXPECT_FALSE(decode<PluginStorable>(R"({"image":{"id":12,"cover":1}})").image->cover);
}

TEST(APIMediaTest, IdIsRequired) {
    // Decoded on its own, a Media without a usable id throws. The leniency seen for a plugin's
    // image belongs to the plugin and not to Media.
    EXPECT_THROW(decode<Media>(R"({"media_url":"m"})"), basekit::DecodingError);
    EXPECT_THROW(decode<Media>(R"({"id":null})"), basekit::DecodingError);
    EXPECT_EQ(decode<Media>(R"({"id":3,"cover":true,"media_type":"video"})"), (Media{3, "", "", "video", true}));
}

// ---- catalog -------------------------------------------------------------------------------------

TEST(APICategoryStorableTest, TypeThatFailsAsAWholeBecomesTitle) {
    // The fallback replaces the type as a whole. For {"id":3} the result is {1, "title"} and never
    // a mix that keeps the 3.
    const CategoryType title{1, "title"};
    EXPECT_EQ(decode<CategoryStorable>("{}").type, title);
    EXPECT_EQ(decode<CategoryStorable>(R"({"type":{"id":3}})").type, title);
    EXPECT_EQ(decode<CategoryStorable>(R"({"type":{"id":3,"name":7}})").type, title);
    EXPECT_EQ(decode<CategoryStorable>(R"({"type":"effect"})").type, title);
    EXPECT_EQ(decode<CategoryStorable>(R"({"type":{"id":2,"name":"effect"}})").type, (CategoryType{2, "effect"}));
}

TEST(APISectionItemStorableTest, ItemTypeChoosesTheRecordDecodedFromTheSameObject) {
    // The discriminator and the record's fields sit side by side in one object, so the same JSON
    // is read twice: once for item_type and once for the record it selects.
    const auto category = decode<SectionItemStorable>(R"({"item_type":"category","id":4,"name":"Retro"})");
    EXPECT_EQ(category.type, SectionItemType::category);
    ASSERT_TRUE(category.value.categoryItem());
    EXPECT_EQ(category.value.categoryItem()->id, 4);
    EXPECT_EQ(category.value.categoryItem()->name, "Retro");
    // The value holds one kind of record at a time, so the accessor for the other kind yields
    // nothing.
    EXPECT_FALSE(category.value.pluginItem());

    const auto plugin = decode<SectionItemStorable>(R"({"item_type":"plugin","id":5,"types":[{"id":1,"name":"title"}]})");
    EXPECT_EQ(plugin.type, SectionItemType::plugin);
    ASSERT_TRUE(plugin.value.pluginItem());
    EXPECT_EQ(plugin.value.pluginItem()->pluginType.size(), 1u);
}

TEST(APISectionItemStorableTest, MissingOrUnknownItemTypeFails) {
    // There is no default kind to fall back to, and the match is case-sensitive: "Plugin" is as
    // unknown as a missing key, null or a number.
    for (const char* json : {R"({"id":1})", R"({"item_type":"Plugin"})", R"({"item_type":null})", R"({"item_type":1})"}) {
        EXPECT_THROW(decode<SectionItemStorable>(json), basekit::DecodingError) << json;
    }
}

TEST(APISectionStorableTest, OneBadItemEmptiesTheItemsButNotTheCount) {
    // The second item fails because of its capital letter and takes the valid first one with it.
    // The count is read from its own key and stays 40.
    const auto section = decode<SectionStorable>(R"({"id":1,"items_count":40,"view_type":"grid","items":[
        {"item_type":"plugin","id":1},{"item_type":"Plugin","id":2}]})");
    EXPECT_TRUE(section.items.empty());
    EXPECT_EQ(section.itemsCount, 40);
    EXPECT_EQ(section.viewType, "grid");

    const auto valid = decode<SectionStorable>(R"({"items_count":40,"items":[
        {"item_type":"plugin","id":1},{"item_type":"category","id":2},{"item_type":"plugin","id":3}]})");
    EXPECT_EQ(valid.items.size(), 3u);
    // Three items and a count of 40 are a valid combination, so itemsCount must not be used as the
    // size of items or checked against it.
    EXPECT_EQ(valid.itemsCount, 40);
}

TEST(APICatalogRecordsTest, EmptyObjectsGiveDefaults) {
    EXPECT_EQ(decode<SettingsLinkStorable>("{}"), SettingsLinkStorable{});
    EXPECT_EQ(decode<PluginPreviewSectionStorable>("{}"), PluginPreviewSectionStorable{});
    // A null image and a missing name are both acceptable within a preview, so both elements are
    // kept.
    const auto preview = decode<PluginPreviewSectionStorable>(
        R"({"id":3,"plugin_previews":[{"id":1,"image":null},{"id":2,"name":"B"}]})");
    ASSERT_EQ(preview.pluginPreviews.size(), 2u);
    EXPECT_FALSE(preview.pluginPreviews[0].image);
    EXPECT_EQ(preview.pluginPreviews[1].name, "B");
    // The text "x" is not an object, so the valid preview before it is lost as well.
    EXPECT_TRUE(decode<PluginPreviewSectionStorable>(R"({"plugin_previews":[{"id":1},"x"]})").pluginPreviews.empty());
}

// ---- transcription jobs --------------------------------------------------------------------------

constexpr std::string_view fullJob = R"({"id":5,"uid":"u","audio_url":"https://a","language_code":"en",
    "status":"completed","assembly_type":"nano","error_message":null,"transcribe_by_word":true,"retry_count":2,
    "processed_url":"https://p","subtitles_file":{"id":9,"signed_url":"https://s"}})";

TEST(APISubtitlesJobRemoteTest, DecodesEveryMember) {
    const auto job = decode<SubtitlesJobRemote>(fullJob);
    EXPECT_EQ(job.id, 5);
    EXPECT_EQ(job.uid, "u");
    EXPECT_EQ(job.status, SubtitlesJobRemote::Status::completed);
    EXPECT_EQ(job.assemblyType, SubtitlesJobRemote::AssemblyType::nano);
    // The JSON carries an explicit null here, which reads as no message.
    EXPECT_FALSE(job.errorMessage);
    EXPECT_TRUE(job.transcribeByWord);
    EXPECT_EQ(job.retryCount, 2);
    ASSERT_TRUE(job.subtitlesFile);
    EXPECT_EQ(job.subtitlesFile->signedUrl, "https://s");
}

TEST(APISubtitlesJobRemoteTest, OptionalMembersNeverFailTheJob) {
    // Each optional member is spoiled in its own way: "queued" is not a known status,
    // error_message and uid have the wrong type, subtitles_file is null and audio_url is missing.
    // All of them end up empty and the job survives.
    const auto job = decode<SubtitlesJobRemote>(
        R"({"id":5,"language_code":"en","assembly_type":"best","transcribe_by_word":false,"retry_count":0,
            "status":"queued","error_message":42,"subtitles_file":null,"uid":7})");
    EXPECT_FALSE(job.status);
    EXPECT_FALSE(job.errorMessage);
    EXPECT_FALSE(job.subtitlesFile);
    EXPECT_FALSE(job.uid);
    EXPECT_FALSE(job.audioURL);
    // A file object with neither id nor signed_url fails by itself, which leaves the job without a
    // file.
    EXPECT_FALSE(decode<SubtitlesJobRemote>(
                     R"({"id":5,"language_code":"en","assembly_type":"best","transcribe_by_word":false,
                         "retry_count":0,"subtitles_file":{"media_url":"m"}})")
                     .subtitlesFile);
}

TEST(APISubtitlesJobRemoteTest, RequiredMembersFailTheJob) {
    // The shared part has no braces, so each case can append its own members and one defect. The
    // last case is written out in full because it needs a different transcribe_by_word: the number
    // 0 is not accepted as false.
    const std::string base = R"("language_code":"en","transcribe_by_word":false)";
    for (const std::string& json : {
             "{" + base + R"(,"id":5,"assembly_type":"best"})",                      // no retry_count
             "{" + base + R"(,"id":5,"assembly_type":"fast","retry_count":0})",      // unknown assembly type
             "{" + base + R"(,"id":"5","assembly_type":"best","retry_count":0})",    // id as text
             std::string(R"({"id":5,"assembly_type":"best","retry_count":0,"transcribe_by_word":0,"language_code":"en"})"),
         }) {
        EXPECT_THROW(decode<SubtitlesJobRemote>(json), basekit::DecodingError) << json;
    }
}

TEST(APISubtitlesJobRemoteTest, EncodesAllElevenMembersInOrder) {
    // Only three members are set, so the other eight show what an untouched job encodes to: false,
    // 0, and an explicit null for each empty optional instead of a left-out key.
    SubtitlesJobRemote job;
    job.id = 3;
    job.languageCode = "de";
    job.assemblyType = SubtitlesJobRemote::AssemblyType::nano;
    // Comparing the text also fixes the order of the keys. A JSON type that sorts its keys, as
    // plain nlohmann::json does, would fail here.
    EXPECT_EQ(job.encode().dump(),
              R"({"id":3,"uid":null,"audio_url":null,"language_code":"de","status":null,"assembly_type":"nano",)"
              R"("error_message":null,"transcribe_by_word":false,"retry_count":0,"processed_url":null,)"
              R"("subtitles_file":null})");
    // Decoding, encoding and decoding again must lose nothing, including the nested file and the
    // status, whose text has to be one that the decoder knows.
    const auto decoded = decode<SubtitlesJobRemote>(decode<SubtitlesJobRemote>(fullJob).encode().dump());
    EXPECT_EQ(decoded.subtitlesFile->id, 9);
    EXPECT_EQ(decoded.status, SubtitlesJobRemote::Status::completed);
}

}  // namespace
