/*
 * Tests the collections that gather sections, categories, plugins and previews from loaded
 * actions, above all AllPlugins, which mirrors its dictionary in one keychain item. An action is
 * reduced, the form merges or drops plugins and writes the item if they changed, and a form built
 * later over the same keychain reads it back. Some tests therefore build a second form to play a
 * restart, and others plant stored bytes before the first one to follow unreadable entries through
 * loading, rewriting and sign-out. The sign-out tests work on real files in a redirected temporary
 * folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "BaseKit/InMemorySafetyStorage.h"
#include "BaseKit/JSONEncoder.h"
#include "Code/Common/Actions/AccountActions.h"
#include "Code/Common/Actions/PluginActions.h"
#include "Code/Common/Catalog/SectionItem.h"
#include "Code/Common/Entities/AllCategories.h"
#include "Code/Common/Entities/AllPluginPreviewSections.h"
#include "Code/Common/Entities/AllPluginPreviews.h"
#include "Code/Common/Entities/AllPlugins.h"
#include "Code/Common/Entities/AllSections.h"
#include "Code/Common/Installation/FilesManager.h"
#include "Code/Common/Installation/InstallationError.h"
#include "Code/Common/Models/Section.h"
#include "Modules/Root/AppState.h"
#include "Platform/PlatformPaths.h"
#include "Platform/Storage/KeychainStorage.h"
#include "Platform/Storage/SecretBackend.h"
#include "tests/support/app/FakeServices.h"

#include "tests/support/MemorySecrets.h"
#include "tests/support/TemporaryDirectory.h"
#include "Unaflow/actions/DeleteItem.h"
#include "Unaflow/actions/DidLoadItem.h"
#include "Unaflow/actions/DidLoadItems.h"
#include "Unaflow/actions/DidLoadNestedItems.h"
#include "Unaflow/actions/DidUpdateItem.h"
#include "UnaflowCore/store/XCTestStore.h"

namespace tessaloom {
namespace {

namespace fs = std::filesystem;
using unaflow::AnyAction;
using Files = std::vector<fs::path>;

// The remaining fields keep their defaults, so two calls with the same arguments describe the same
// plugin; the rows that expect no write for an unchanged page rely on that.
Plugin plugin(std::int64_t id, Files files = {}, std::string name = "Glow") {
    Plugin made;
    made.id = Plugin::Id{id};
    made.name = std::move(name);
    made.fileURLs = std::move(files);
    return made;
}

Category category(std::int64_t id) {
    Category made;
    made.id = Category::Id{id};
    made.name = "Cat " + std::to_string(id);
    return made;
}

Section section(std::int64_t id, std::vector<SectionItem> items) {
    Section made;
    made.id = Section::Id{id};
    made.items = std::move(items);
    return made;
}

// The map sorts by number, so comparisons do not depend on the order in which the form keeps its
// plugins.
std::map<std::int64_t, Files> filesById(const AllPlugins& form) {
    std::map<std::int64_t, Files> files;
    for (const auto& [id, stored] : form.byId()) files[id.value] = stored.fileURLs;
    return files;
}

// Keeps the sequence as it is, because the sets per category and type are compared by order as
// well as content.
std::vector<std::int64_t> values(const AllPlugins::Ids& ids) {
    std::vector<std::int64_t> result;
    for (const auto& id : ids) result.push_back(id.value);
    return result;
}

// The rows of AllPlugins, each a sequence of actions over a keychain that counts its writes; the
// stored item must always read back as the form's dictionary.
TEST(AllPlugins, ActionSequences) {
    using Nested = unaflow::Actions::DidLoadNestedItems<Category::Id, Plugin>;
    struct Row {
        const char* name;
        std::vector<AnyAction> actions;
        // File lists by plugin number once the actions are reduced. A number with an empty list is
        // a known plugin that has no files; a missing number is an unknown plugin.
        std::map<std::int64_t, Files> expectedFiles;
        int expectedWrites;  // after construction
        // Further checks for some rows. The loop tests it before the call, since calling an empty
        // std::function throws.
        std::function<void(const AllPlugins&)> check = {};
    };
    // A write is counted for each action that changes the dictionary. In the first row the load of
    // plugin 1, its download and the reloaded page all do, which gives 3. In the row with
    // unchanged pages the second page only swaps the two plugins and the second download repeats
    // the first, so 2 of its 4 actions write.
    const Row rows[] = {
        {"a reloaded page keeps the installed files; a new plugin comes with none",
         {AnyAction(unaflow::Actions::DidLoadItem<Plugin>(plugin(1))), AnyAction(Actions::PluginDownloaded{Plugin::Id{1}, {"/m/a"}}),
          AnyAction(unaflow::Actions::DidLoadItems<Plugin>({plugin(1, {}, "Glow 2"), plugin(2)}, std::string("page"), true))},
         {{1, {"/m/a"}}, {2, {}}},
         3,
         [](const AllPlugins& form) { EXPECT_EQ(form.byId().at(Plugin::Id{1}).name, "Glow 2"); }},
        {"a download replaces the whole list",
         {AnyAction(unaflow::Actions::DidLoadItem<Plugin>(plugin(1))), AnyAction(Actions::PluginDownloaded{Plugin::Id{1}, {"/m/a", "/m/b"}}),
          AnyAction(Actions::PluginDownloaded{Plugin::Id{1}, {"/m/c"}})},
         {{1, {"/m/c"}}},
         3},
        {"a download of an unknown plugin changes and writes nothing",
         {AnyAction(Actions::PluginDownloaded{Plugin::Id{9}, {"/m/a"}})},
         {},
         0},
        {"DeleteItem drops the entry (no file is touched); an absent one changes and writes nothing",
         {AnyAction(unaflow::Actions::DidLoadItem<Plugin>(plugin(1, {"/m/a"}))), AnyAction(unaflow::Actions::DeleteItem<Plugin>(plugin(1))),
          AnyAction(unaflow::Actions::DeleteItem<Plugin>(plugin(5)))},
         {},
         2},
        {"a page that brings the plugins as they are stored writes nothing",
         {AnyAction(unaflow::Actions::DidLoadItems<Plugin>({plugin(1), plugin(2)}, std::string("page"), true)),
          AnyAction(unaflow::Actions::DidLoadItems<Plugin>({plugin(2), plugin(1)}, std::string("page"), true)),
          AnyAction(Actions::PluginDownloaded{Plugin::Id{1}, {"/m/a"}}), AnyAction(Actions::PluginDownloaded{Plugin::Id{1}, {"/m/a"}})},
         {{1, {"/m/a"}}, {2, {}}},
         2},
        {"a category's pages append identifiers in order, without adding plugins",
         {AnyAction(Nested(Category::Id{4}, {plugin(1), plugin(2)}, true)), AnyAction(Nested(Category::Id{4}, {plugin(3), plugin(2)}, true)),
          AnyAction(Nested(Category::Id{4}, {plugin(1), plugin(2)}, true))},
         {},
         0,
         [](const AllPlugins& form) {
             // Pages of 1, 2, then 3, 2, then 1, 2 end as 1, 2, 3: an identifier already in the
             // set keeps its place, and only 3 is appended.
             EXPECT_EQ(values(form.byCategoryId->at(Category::Id{4})), (std::vector<std::int64_t>{1, 2, 3}));
         }},
        {"plugin types keep their own sets",
         {AnyAction(unaflow::Actions::DidLoadNestedItems<PluginType, Plugin>(PluginType::effect, {plugin(2), plugin(1)}, true))},
         {},
         0,
         [](const AllPlugins& form) {
             // The order of the page is kept and not sorted: 2 came before 1.
             EXPECT_EQ(values(form.byPluginType->at(PluginType::effect)), (std::vector<std::int64_t>{2, 1}));
             // A type that no page was loaded for has no entry at all, which is not the same as an
             // empty set.
             EXPECT_FALSE(form.byPluginType->contains(PluginType::title));
         }},
        {"sections: the plugin items, one write per reduced action however many plugins it holds",
         {AnyAction(unaflow::Actions::DidLoadItems<Section>(
              {section(1, {SectionItem{plugin(1)}, SectionItem{category(7)}}), section(2, {SectionItem{plugin(2)}})},
              std::string("catalog"), true)),
          AnyAction(unaflow::Actions::DidLoadItem<Section>(section(3, {SectionItem{plugin(3)}, SectionItem{plugin(4)}})))},
         {{1, {}}, {2, {}}, {3, {}}, {4, {}}},
         2},
        {"a deletion forgets the plugin's files, keeps the plugin and sets the files aside for their removal",
         {AnyAction(unaflow::Actions::DidLoadItems<Plugin>({plugin(1, {"/m/a", "/m/b"}), plugin(2, {"/m/c"})}, std::string("library"), true)),
          AnyAction(Actions::PluginDeleted{Plugin::Id{1}})},
         {{1, {}}, {2, {"/m/c"}}},
         2,
         [](const AllPlugins& form) {
             // The dictionary no longer lists files for plugin 1, so their removal has to take the
             // paths from here. They stay only until the next deletion: in the row below, deleting
             // plugin 2, which has no files, leaves nothing under plugin 1 either.
             EXPECT_EQ(form.filesOfDeletedPlugin(Plugin::Id{1}), (Files{"/m/a", "/m/b"}));
             EXPECT_TRUE(form.filesOfDeletedPlugin(Plugin::Id{2}).empty());
         }},
        {"a deletion of a plugin without files writes nothing and sets nothing aside",
         {AnyAction(unaflow::Actions::DidLoadItems<Plugin>({plugin(1, {"/m/a"}), plugin(2)}, std::string("library"), true)),
          AnyAction(Actions::PluginDeleted{Plugin::Id{1}}), AnyAction(Actions::PluginDeleted{Plugin::Id{2}})},
         {{1, {}}, {2, {}}},
         2,
         [](const AllPlugins& form) { EXPECT_TRUE(form.filesOfDeletedPlugin(Plugin::Id{1}).empty()); }},
        {"section items bring their plugins",
         {AnyAction(unaflow::Actions::DidLoadItems<SectionItem>({SectionItem{category(7)}, SectionItem{plugin(5)}}, std::string("x"), true))},
         {{5, {}}},
         1},
        {"an update merges into the stored plugin",
         {AnyAction(unaflow::Actions::DidLoadItem<Plugin>(plugin(1, {"/m/a"}))),
          AnyAction(unaflow::Actions::DidUpdateItem<Plugin>(plugin(1, {}, "Renamed")))},
         {{1, {"/m/a"}}},
         2,
         [](const AllPlugins& form) { EXPECT_EQ(form.byId().at(Plugin::Id{1}).name, "Renamed"); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        roottest::FakeServices fakes;
        // The removal function is left empty, as no row here signs out.
        AllPlugins form(fakes.keychain, fakes.agent, {});
        // The count starts once the form exists: rows that expect no write still find a stored
        // item below, so it is there before their first action.
        const int writesBefore = fakes.keychain->writeCount();
        for (const auto& action : row.actions) form.reduce(action);
        EXPECT_EQ(filesById(form), row.expectedFiles);
        EXPECT_EQ(fakes.keychain->writeCount() - writesBefore, row.expectedWrites);
        if (row.check) row.check(form);
        const auto stored = fakes.keychain->load<PluginDictionary>(AllPlugins::storageKey);
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(*stored->plugins, form.byId());
        // Loading, downloading and deleting single plugins must not reach the agent; the sign-out
        // tests below cover the actions that do.
        EXPECT_TRUE(fakes.agent->calls().empty());
    }
}

TEST(AllPlugins, RestoresItsDictionaryAndStartsEmptyWithoutOne) {
    roottest::FakeServices fakes;
    {
        // Scoped so that this form is gone before `restarted` is built, which leaves the keychain
        // as the only source of its plugins.
        AllPlugins form(fakes.keychain, fakes.agent, {});
        EXPECT_TRUE(form.byId().empty());
        form.reduce(AnyAction(unaflow::Actions::DidLoadItem<Plugin>(plugin(3, {"/m/x"}))));
    }
    const AllPlugins restarted(fakes.keychain, fakes.agent, {});
    EXPECT_EQ(filesById(restarted), (std::map<std::int64_t, Files>{{3, {"/m/x"}}}));

    // Unreadable bytes: empty in memory, left alone in storage.
    fakes.keychain->saveString(std::nullopt, AllPlugins::storageKey);
    // A lone "{" begins a JSON object and ends before it can be parsed. The item is cleared first,
    // so nothing of the earlier dictionary is left to load.
    fakes.keychain->saveData(basekit::Bytes{std::byte{'{'}}, AllPlugins::storageKey);
    const int writes = fakes.keychain->writeCount();
    const AllPlugins broken(fakes.keychain, fakes.agent, {});
    EXPECT_TRUE(broken.byId().empty());
    EXPECT_EQ(fakes.keychain->writeCount(), writes);
}

TEST(PluginDictionary, IsAnAlternatingArrayOfIdentifiersAndPlugins) {
    PluginDictionary dictionary{PluginDictionary::Map{{Plugin::Id{7}, plugin(7, {"/m/a"})}, {Plugin::Id{3}, plugin(3)}}};
    const auto json = basekit::JSONEncoder::jsonValue(dictionary);
    ASSERT_TRUE(json.is_array());
    // Two plugins take four elements: the identifiers stand at 0 and 2, each followed by its
    // plugin.
    ASSERT_EQ(json.size(), 4u);
    // Each identifier is compared with the one inside the plugin after it, for example {"value":7}
    // with the plugin whose own id is 7. Which pair comes first is left open.
    for (std::size_t i = 0; i < 4; i += 2) {
        EXPECT_EQ(json[i].dump(), "{\"value\":" + std::to_string(json[i + 1]["id"]["value"].get<int>()) + "}");
    }
    const auto storage = std::make_shared<basekit::InMemorySafetyStorage>();
    storage->save(dictionary, "plugins");
    EXPECT_EQ(storage->load<PluginDictionary>("plugins"), dictionary);
}

// The keychain item is read by both applications and by older builds: its bytes must not change by
// accident. A mismatch leaves the bytes written beside the test's build folder for comparison.
TEST(PluginDictionary, TheStoredJSONMatchesTheGoldenFileByteForByte) {
    // This plugin fills many fields while plugin 3 keeps its defaults, so the golden file covers
    // set and unset values. The quotes in the name and the line break in the description bring
    // JSON escaping into it.
    Plugin full = plugin(42, {"/m/Titles.localized/Glow", "/m/Titles.localized/Glow 2"}, "Glow \"Pro\"");
    full.description = "Line one\nline two";
    full.type = {PluginType::title, PluginType::effect};
    full.shortDescription = "Short";
    full.descriptionTitle = "About";
    full.descriptionVideoURL = "https://cdn.example.com/v/42.mp4";
    full.userGuideURL = "https://example.com/guide";
    full.tutorial = Tutorial{7, "Start", "Quick start", "All of it", "https://cdn.example.com/t/7.mp4"};
    full.previewSectionTitle = "Previews";
    full.compatible = "10.6";
    full.triggerValue = "0F8B3C1E-0000-4000-8000-000000000001";
    const PluginDictionary dictionary{PluginDictionary::Map{{Plugin::Id{42}, full}, {Plugin::Id{3}, plugin(3)}}};
    const auto bytes = basekit::JSONEncoder::encode(dictionary);
    const std::string actual(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Binary mode keeps each byte as stored, where text mode may translate line ends on some
    // platforms. A golden file that cannot be opened reads as an empty string, so the comparison
    // fails and the new bytes are left for inspection.
    std::ifstream in(fs::path(TESSALOOM_SOURCE_DIR) / "tests/Modules/Root/golden/plugin_dictionary.json", std::ios::binary);
    const std::string golden{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (actual != golden) std::ofstream(fs::path(TESSALOOM_BINARY_DIR) / "plugin_dictionary.json", std::ios::binary) << actual;
    EXPECT_EQ(actual, golden);
}

// The length is taken from the string and not from a terminator, and the bytes are copied without
// any conversion.
basekit::Bytes bytesOf(const std::string& text) {
    return basekit::Bytes(reinterpret_cast<const std::byte*>(text.data()),
                          reinterpret_cast<const std::byte*>(text.data()) + text.size());
}

// Reads the item as plain JSON, so that entries the form skips can be seen as well. A missing item
// gives a null value. ordered_json keeps the members of an object as stored, where the default
// json type would sort them by name.
nlohmann::ordered_json storedJSON(basekit::SafetyStorage& keychain, const std::string& key = AllPlugins::storageKey) {
    const auto bytes = keychain.loadData(key);
    return bytes ? nlohmann::ordered_json::parse(basekit::toString(*bytes)) : nlohmann::ordered_json();
}

// One entry this version cannot read, of each kind a newer version or damage can leave (made here
// from a good entry): it is skipped in memory with one line naming it, and kept exactly as stored
// while the dictionary is written again; its neighbours load, and a first page never drops them.
TEST(PluginDictionary, AnUnreadableEntryIsSkippedAndKeptAsStored) {
    const auto good = basekit::JSONEncoder::jsonValue(plugin(1, {"/m/Titles.localized/A"}));
    // Works on a copy, so each row carries one fault in an otherwise good entry.
    const auto damaged = [&good](const std::function<void(nlohmann::ordered_json&)>& damage) {
        auto copy = good;
        damage(copy);
        return copy;
    };
    const std::pair<const char*, nlohmann::ordered_json> rows[] = {
        {"a key of another plugin", good},
        {"a plugin without triggerValue", damaged([](auto& json) { json.erase("triggerValue"); })},
        {"a kind a newer version knows", damaged([](auto& json) { json["type"] = nlohmann::ordered_json::array({"overlay"}); })},
        {"a number where a kind belongs", damaged([](auto& json) { json["type"] = nlohmann::ordered_json::array({7}); })},
        {"a path with a control character",
         damaged([](auto& json) { json["fileURLs"] = nlohmann::ordered_json::array({std::string("/m/A\nB")}); })},
        {"a relative path", damaged([](auto& json) { json["fileURLs"] = nlohmann::ordered_json::array({"m/A"}); })},
        {"a key that is not a record", good},
    };
    for (const auto& [name, value] : rows) {
        SCOPED_TRACE(name);
        const std::string label = name;
        // Two rows hold a good plugin and spoil the key instead: the first pairs the record for 2
        // with plugin 1, the last uses the plain string "1". The rows between them keep the
        // matching record for 1.
        nlohmann::ordered_json key = {{"value", label == "a key of another plugin" ? 2 : 1}};
        if (label == "a key that is not a record") key = "1";
        // The bad pair stands between two good ones, so a reader that stopped at it, or lost its
        // step of two, would also lose plugin 6.
        const auto array = nlohmann::ordered_json::array({basekit::JSONEncoder::jsonValue(Plugin::Id{5}),
                                                          basekit::JSONEncoder::jsonValue(plugin(5, {"/m/Titles.localized/E"})),
                                                          key, value,
                                                          basekit::JSONEncoder::jsonValue(Plugin::Id{6}),
                                                          basekit::JSONEncoder::jsonValue(plugin(6))});
        roottest::FakeServices fakes;
        fakes.keychain->saveData(bytesOf(array.dump()), AllPlugins::storageKey);

        // Only the construction is captured, because that is when the item is read and the skipped
        // entry is reported.
        testing::internal::CaptureStdout();
        AllPlugins form(fakes.keychain, fakes.agent, {});
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(filesById(form), (std::map<std::int64_t, Files>{{5, {"/m/Titles.localized/E"}}, {6, {}}}));
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
        EXPECT_NE(printed.find("could not be read"), std::string::npos);

        // The first page of the catalogue: three stored plugins do not become one.
        form.reduce(AnyAction(unaflow::Actions::DidLoadItems<Plugin>({plugin(7)}, std::string("page"), true)));
        const auto stored = storedJSON(*fakes.keychain);
        ASSERT_TRUE(stored.is_array());
        // Four pairs after the page: the readable plugins 5, 6 and 7 fill indices 0 to 5, and the
        // pair that could not be read goes last, its key at 6 and its value at 7.
        ASSERT_EQ(stored.size(), 8u);
        EXPECT_EQ(stored[6], key);
        EXPECT_EQ(stored[7], value);
        // Reads the rewritten item once more: the three readable plugins load, and the kept pair
        // still does not count among them.
        const AllPlugins restarted(fakes.keychain, fakes.agent, {});
        EXPECT_EQ(restarted.byId().size(), 3u);
    }
}

// A stored item that is not a dictionary at all: nothing loads, and the first write keeps the old
// bytes aside under "allPluginsStorage.unreadable" before it writes the new dictionary.
TEST(PluginDictionary, AWhollyUnreadableItemIsKeptAsideBeforeTheFirstWrite) {
    // Four kinds of damage to the whole item: an identifier with no plugin after it, an object
    // where the array belongs, JSON that is cut short, and bytes that are not valid UTF-8.
    const std::string rows[] = {nlohmann::ordered_json::array({{{"value", 1}}}).dump(), "{}", "{\"plugins\": [", "\xff\xfe\x00x"};
    for (const auto& text : rows) {
        SCOPED_TRACE(text);
        roottest::FakeServices fakes;
        fakes.keychain->saveData(bytesOf(text), AllPlugins::storageKey);
        const int writes = fakes.keychain->writeCount();
        AllPlugins form(fakes.keychain, fakes.agent, {});
        EXPECT_TRUE(form.byId().empty());
        EXPECT_EQ(fakes.keychain->writeCount(), writes);
        form.reduce(AnyAction(unaflow::Actions::DidLoadItem<Plugin>(plugin(3))));
        EXPECT_EQ(basekit::toString(*fakes.keychain->loadData(std::string(AllPlugins::storageKey) + ".unreadable")), text);
        // One pair, the new plugin: nothing of the old item is carried into the dictionary, unlike
        // a single unreadable entry, which stays in the array.
        EXPECT_EQ(storedJSON(*fakes.keychain).size(), 2u);
    }
}

// A backend that answers 69,000 plugins where 4 were asked for, again and again: the dictionary,
// and the keychain item with it, holds the installed plugins and the most recently seen up to the
// bound, never more; the newest answer is whole in it.
TEST(AllPlugins, TheStoredDictionaryIsBoundedAndKeepsEveryInstalledPlugin) {
    roottest::FakeServices fakes;
    AllPlugins form(fakes.keychain, fakes.agent, {});
    std::vector<Plugin> installed;
    for (std::int64_t id = 1; id <= 5; ++id) installed.push_back(plugin(id, {"/m/Titles.localized/P" + std::to_string(id)}));
    form.reduce(AnyAction(unaflow::Actions::DidLoadItems<Plugin>(installed, std::string("library"), true)));
    // The first answer runs from 1000 to 69999 and the second from 70000 to 138999, so no
    // identifier repeats and none meets the installed plugins 1 to 5.
    constexpr std::int64_t answer = 69'000;
    for (std::int64_t round = 0; round < 2; ++round) {
        std::vector<Plugin> flood;
        flood.reserve(answer);
        for (std::int64_t i = 0; i < answer; ++i) flood.push_back(plugin(1'000 + round * answer + i));
        form.reduce(AnyAction(unaflow::Actions::DidLoadItems<Plugin>(std::move(flood), std::string("flood"), true)));
    }
    // Installed plugins are held on top of the bound and not within it: the size is
    // maxRememberedPlugins plus 5.
    EXPECT_EQ(form.byId().size(), AllPlugins::maxRememberedPlugins + installed.size());
    for (const auto& plugin : installed) EXPECT_TRUE(form.byId().contains(plugin.id));
    // The newest: the end of the last answer.
    EXPECT_TRUE(form.byId().contains(Plugin::Id{1'000 + 2 * answer - 1}));
    // This is 70000, the first plugin of the second answer, and it is already forgotten: an answer
    // larger than the bound loses its front and keeps its end.
    EXPECT_FALSE(form.byId().contains(Plugin::Id{1'000 + answer}));
    const auto stored = fakes.keychain->load<PluginDictionary>(AllPlugins::storageKey);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(*stored->plugins, form.byId());

    // A small page keeps what it brings, the least recently seen go first.
    form.reduce(AnyAction(unaflow::Actions::DidLoadItems<Plugin>({plugin(2), plugin(900'000)}, std::string("page"), true)));
    EXPECT_EQ(form.byId().size(), AllPlugins::maxRememberedPlugins + installed.size());
    EXPECT_TRUE(form.byId().contains(Plugin::Id{900'000}));
    // The page adds one plugin without files, 900000, so one has to go: the oldest still
    // remembered, 139000 minus maxRememberedPlugins. Plugin 2 is installed already and takes no
    // place within the bound.
    EXPECT_FALSE(form.byId().contains(Plugin::Id{1'000 + 2 * answer - AllPlugins::maxRememberedPlugins}));
}

// Recency survives a restart: the stored order is least recently seen first, so the next start
// forgets the same plugins this one would have.
TEST(AllPlugins, TheRecencyOfThePluginsOutlivesTheProcess) {
    roottest::FakeServices fakes;
    {
        AllPlugins form(fakes.keychain, fakes.agent, {});
        form.reduce(AnyAction(unaflow::Actions::DidLoadItems<Plugin>({plugin(1), plugin(2), plugin(3)}, std::string("a"), true)));
        form.reduce(AnyAction(unaflow::Actions::DidLoadItems<Plugin>({plugin(1)}, std::string("b"), true)));
        // A change of order alone is not written, as the row with unchanged pages shows. This new
        // plugin causes the write that also carries plugin 1's new place to storage.
        form.reduce(AnyAction(unaflow::Actions::DidLoadItem<Plugin>(plugin(4))));
    }
    const auto stored = storedJSON(*fakes.keychain);
    std::vector<std::int64_t> order;
    for (std::size_t i = 0; i < stored.size(); i += 2) order.push_back(stored[i]["value"].get<std::int64_t>());
    // Seeing plugin 1 again moves it to the end, so 1, 2, 3 becomes 2, 3, 1, and the new plugin 4
    // follows it.
    EXPECT_EQ(order, (std::vector<std::int64_t>{2, 3, 1, 4}));
}

TEST(EntityForms, OneSectionListFillsSectionsPluginsAndCategories) {
    const AnyAction loaded(unaflow::Actions::DidLoadItems<Section>(
        {section(1, {SectionItem{plugin(1)}, SectionItem{category(7)}}), section(2, {SectionItem{category(8)}})},
        std::string("catalog"), true));
    AllSections sections;
    AllCategories categories;
    AllPlugins plugins;
    // The forms do not pass anything to each other: each one reduces the same action and picks its
    // own share, here two sections, the categories 7 and 8, and plugin 1.
    sections.reduce(loaded);
    categories.reduce(loaded);
    plugins.reduce(loaded);
    EXPECT_EQ(sections.byId->size(), 2u);
    EXPECT_EQ(categories.byId->size(), 2u);
    EXPECT_TRUE(categories.byId->contains(Category::Id{8}));
    EXPECT_EQ(plugins.byId().size(), 1u);
}

TEST(EntityForms, ReplacingFormsAndNestedSets) {
    AllCategories categories;
    categories.reduce(AnyAction(unaflow::Actions::DidLoadItem<Category>(category(1))));
    Category renamed = category(1);
    renamed.name = "Renamed";
    categories.reduce(AnyAction(unaflow::Actions::DidUpdateItem<Category>(renamed)));
    EXPECT_EQ(categories.byId->at(Category::Id{1}).name, "Renamed");
    // Category 2 is new here but enters only the set of its type, so a reader of that set has to
    // expect identifiers that byId does not hold.
    categories.reduce(AnyAction(unaflow::Actions::DidLoadNestedItems<PluginType, Category>(PluginType::title, {category(2), category(1)}, true)));
    EXPECT_EQ(categories.byId->size(), 1u);  // the nested rows never fill byId
    EXPECT_EQ(categories.byPluginType->at(PluginType::title).size(), 2u);
    categories.reduce(AnyAction(unaflow::Actions::DeleteItem<Category>(category(1))));
    EXPECT_TRUE(categories.byId->empty());

    PluginPreview preview{PluginPreview::Id{5}, "Preview", std::nullopt};
    PluginPreviewSection previewSection{PluginPreviewSection::Id{3}, "Looks", 1, {preview}};
    AllPluginPreviews previews;
    // The preview comes only inside its section; the form looks through the sections of the page
    // for the previews they hold.
    previews.reduce(AnyAction(unaflow::Actions::DidLoadItems<PluginPreviewSection>({previewSection}, std::string("page"), true)));
    EXPECT_EQ(previews.byId->at(PluginPreview::Id{5}), preview);

    AllPluginPreviewSections previewSections;
    // Unlike the nested categories above, a nested load of preview sections fills byId as well as
    // the plugin's own set.
    previewSections.reduce(AnyAction(unaflow::Actions::DidLoadNestedItems<Plugin::Id, PluginPreviewSection>(Plugin::Id{1}, {previewSection}, true)));
    EXPECT_EQ(previewSections.byId->at(PluginPreviewSection::Id{3}), previewSection);
    EXPECT_EQ(previewSections.byPluginId->at(Plugin::Id{1}).size(), 1u);
}

// Sign-out in a temporary Movies folder: only what lies inside the Motion Templates folder goes; a
// link leading out is removed as a link, its target stays; a stored path outside and an injected
// failure are printed and skipped; every list is emptied; then the manifest is removed and the
// agent unregistered, all before dispatch returns.
class SignOutTest : public ::testing::Test {
protected:
    // Has to come before a test asks for templatesRoot(), so that the paths it builds, and the
    // removals that follow, stay inside the temporary folder and away from the real one.
    void SetUp() override { platform::PlatformPaths::redirectForTesting(root_.path()); }
    // The redirection is set through a static call and does not end with the fixture, so it is
    // undone after each test.
    void TearDown() override { platform::PlatformPaths::resetRedirection(); }

    static void touch(const fs::path& path) {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "x";
    }

    // As a member it exists before SetUp takes its path and is destroyed only after TearDown has
    // ended the redirection.
    testsupport::TemporaryDirectory root_;
};

TEST_F(SignOutTest, RemovesOnlyInsideTheTemplatesFolderAndEndsWithTheAgentCalls) {
    const fs::path templates = FilesManager::templatesRoot() / "Titles.localized";
    const fs::path outside = root_.path() / "Documents" / "keep.txt";
    const fs::path keptTarget = root_.path() / "elsewhere" / "target";
    touch(outside);
    touch(keptTarget / "inside.txt");
    touch(templates / "Glow" / "Glow.moti");
    touch(templates / "Fade.moti");
    touch(templates / "Broken.moti");
    // The target lies outside the templates folder and holds a file, so a removal that followed
    // the link would show as a missing inside.txt.
    fs::create_directory_symlink(keptTarget, templates / "Link");

    roottest::FakeServices fakes;
    AppServices services = fakes.services();
    std::vector<fs::path> attempted;
    services.removeItem = [&attempted, templates](const fs::path& path) {
        // Noted before the throw below, so the path whose removal fails counts as attempted too.
        attempted.push_back(path);
        // Fails for the first path of plugin 1, which leaves Glow, its second path, to show that
        // the work goes on after a failure.
        if (path == templates / "Broken.moti") throw InstallationError("Could not remove Broken.moti: injected.");
        FilesManager::removeItem(path);
    };
    unaflow::XCTestStore<AppState> store(AppState{services});
    store.dispatch(unaflow::Actions::DidLoadItems<Plugin>(
        {plugin(1, {templates / "Broken.moti", templates / "Glow"}), plugin(2, {outside, templates / "Link", templates / "Fade.moti"}),
         plugin(3)},
        std::string("library"), true));

    testing::internal::CaptureStdout();
    store.dispatch(Actions::Logout{});
    const std::string printed = testing::internal::GetCapturedStdout();

    // Everything happened before dispatch returned.
    EXPECT_FALSE(fs::exists(templates / "Glow"));
    EXPECT_FALSE(fs::exists(templates / "Fade.moti"));
    // exists() on the path would follow the link and answer for its target; symlink_status looks
    // at the link itself.
    EXPECT_FALSE(fs::exists(fs::symlink_status(templates / "Link")));
    EXPECT_TRUE(fs::exists(keptTarget / "inside.txt"));
    EXPECT_TRUE(fs::exists(outside));
    EXPECT_TRUE(fs::exists(templates / "Broken.moti"));
    // The five stored paths all reach the removal, the one outside included.
    // FilesManager::removeItem leaves that file in place, and its report is one of the two printed
    // lines; the injected failure is the other.
    EXPECT_EQ(attempted.size(), 5u);  // a failure does not stop the plugin's later paths
    EXPECT_NE(printed.find("injected"), std::string::npos);
    EXPECT_NE(printed.find("keep.txt"), std::string::npos);
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 2);

    // Plugin 1's list is emptied although Broken.moti is still on disk, so after a sign-out the
    // dictionary is no record of what could not be removed.
    EXPECT_EQ(filesById(store.state()->allPlugins), (std::map<std::int64_t, Files>{{1, {}}, {2, {}}, {3, {}}}));
    EXPECT_EQ(fakes.agent->calls(), (std::vector<std::string>{"removeManifest", "uninstallAgent"}));
    const auto stored = fakes.keychain->load<PluginDictionary>(AllPlugins::storageKey);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(*stored->plugins, store.state()->allPlugins.byId());
    store.runUntilIdle();
}

TEST_F(SignOutTest, TheKeychainItemHoldsTheEmptiedListsOnceTheWriterDrains) {
    const fs::path item = FilesManager::templatesRoot() / "Titles.localized" / "Glow";
    touch(item / "Glow.moti");
    const auto secrets = std::make_shared<testsupport::MemorySecrets>();
    // Uses the application's own keychain storage over secrets held in memory, so its separate
    // writer takes part in this test.
    auto keychain = std::make_shared<platform::KeychainStorage>("svc", secrets);
    roottest::FakeServices fakes;
    {
        // The real removal is passed in, so the form deletes the folder on disk and does not only
        // empty its list.
        AllPlugins form(keychain, fakes.agent, [](const fs::path& path) { FilesManager::removeItem(path); });
        form.reduce(AnyAction(unaflow::Actions::DidLoadItem<Plugin>(plugin(1, {item}))));
        form.reduce(AnyAction(Actions::Logout{}));
        EXPECT_FALSE(fs::exists(item));
    }
    // A write need not have arrived when reduce returns; drain() waits for the writer before the
    // item is checked.
    keychain->drain();
    const auto stored = keychain->load<PluginDictionary>(AllPlugins::storageKey);
    ASSERT_TRUE(stored.has_value());
    // Sign-out takes away the files and the paths, not the plugin, which stays in the dictionary
    // with an empty list.
    EXPECT_EQ(stored->plugins->size(), 1u);
    EXPECT_TRUE(stored->plugins->at(Plugin::Id{1}).fileURLs.empty());
    // A new start reads the same.
    const AllPlugins restarted(keychain, fakes.agent, {});
    EXPECT_EQ(filesById(restarted), (std::map<std::int64_t, Files>{{1, {}}}));
}

// A stored dictionary planted with a path that hides a NUL ("<category>/\0Ours" is the whole
// category to the system): the dictionary does not load, and signing out removes nothing of the
// user's own templates beside ours.
TEST_F(SignOutTest, AStoredPathHidingANulNeverReachesTheUsersTemplates) {
    const fs::path titles = FilesManager::templatesRoot() / "Titles.localized";
    touch(titles / "Own" / "Own.moti");
    touch(titles / "Ours" / "Ours.moti");
    roottest::FakeServices fakes;
    // The length 6 covers the slash, the NUL and "Ours". Without it the literal would end at the
    // NUL, and the planted path would lack its hidden tail.
    const fs::path planted = titles.native() + std::string("/\0Ours", 6);
    fakes.keychain->save(PluginDictionary{PluginDictionary::Map{{Plugin::Id{1}, plugin(1, {planted})}}},
                         AllPlugins::storageKey);
    // The real removal is passed in, so the folders survive because the path never gets that far
    // and not because nothing here could delete them.
    AllPlugins form(fakes.keychain, fakes.agent, [](const fs::path& path) { FilesManager::removeItem(path); });
    EXPECT_TRUE(form.byId().empty());
    form.reduce(AnyAction(Actions::Logout{}));
    EXPECT_TRUE(fs::exists(titles / "Own" / "Own.moti"));
    EXPECT_TRUE(fs::exists(titles / "Ours" / "Ours.moti"));
}

// Stored entries this version cannot read still hold installed items: signing out removes what they
// record (and nothing else: not a path with a control character, not a relative one), empties their
// lists and keeps the rest of each entry as it was.
TEST_F(SignOutTest, RemovesWhatUnreadableEntriesRecordAndNothingMore) {
    const fs::path titles = FilesManager::templatesRoot() / "Titles.localized";
    touch(titles / "Newer" / "Newer.moti");
    touch(titles / "Readable" / "Readable.moti");
    touch(titles / "Own" / "Own.moti");
    // Begins with the same letters as Own, so a removal that strayed to similar names would show
    // here.
    touch(titles / "Ownx" / "Own.moti");
    auto newer = basekit::JSONEncoder::jsonValue(plugin(1, {titles / "Newer"}));
    // The unknown kind makes the entry unreadable, while its file list is intact and names a
    // folder that exists.
    newer["type"] = nlohmann::ordered_json::array({"overlay"});
    auto hostile = basekit::JSONEncoder::jsonValue(plugin(2));
    // None of the three may be followed: a path ending in a line break, which would name the
    // folder Own if it were trimmed, a relative path, and a number where a path belongs.
    hostile["fileURLs"] = nlohmann::ordered_json::array({(titles / "Own").string() + "\n", "Own", 5});
    const auto array = nlohmann::ordered_json::array({basekit::JSONEncoder::jsonValue(Plugin::Id{1}), newer,
                                                      basekit::JSONEncoder::jsonValue(Plugin::Id{2}), hostile,
                                                      basekit::JSONEncoder::jsonValue(Plugin::Id{3}),
                                                      basekit::JSONEncoder::jsonValue(plugin(3, {titles / "Readable"}))});
    roottest::FakeServices fakes;
    fakes.keychain->saveData(bytesOf(array.dump()), AllPlugins::storageKey);
    std::vector<fs::path> attempted;
    // Keeps what the form prints about the unreadable entries out of the test's output; the text
    // is discarded and not checked.
    testing::internal::CaptureStdout();
    AllPlugins form(fakes.keychain, fakes.agent, [&attempted](const fs::path& path) {
        attempted.push_back(path);
        FilesManager::removeItem(path);
    });
    form.reduce(AnyAction(Actions::Logout{}));
    (void)testing::internal::GetCapturedStdout();

    EXPECT_FALSE(fs::exists(titles / "Newer"));
    EXPECT_FALSE(fs::exists(titles / "Readable"));
    EXPECT_TRUE(fs::exists(titles / "Own" / "Own.moti"));
    EXPECT_TRUE(fs::exists(titles / "Ownx" / "Own.moti"));
    // Plugins that loaded are dealt with first and the unreadable entries after them, so Readable
    // precedes Newer although it was stored last. No path of `hostile` is even attempted.
    EXPECT_EQ(attempted, (std::vector<fs::path>{titles / "Readable", titles / "Newer"}));
    const auto stored = storedJSON(*fakes.keychain);
    // Three pairs: plugin 3, the one that loaded, is written first, and the two unreadable ones
    // follow in their stored order, which puts their values at 3 and 5.
    ASSERT_EQ(stored.size(), 6u);
    auto expectedNewer = newer;
    // The list is the one thing that may change in the entry; the kind that could not be read has
    // to come back as it was stored.
    expectedNewer["fileURLs"] = nlohmann::ordered_json::array();
    EXPECT_EQ(stored[3], expectedNewer);
    // The list is emptied even though nothing it named was removed.
    EXPECT_EQ(stored[5]["fileURLs"], nlohmann::ordered_json::array());
}

TEST_F(SignOutTest, WithNoPluginsStillRemovesTheManifestAndTheAgent) {
    roottest::FakeServices fakes;
    AllPlugins form(fakes.keychain, fakes.agent, {});
    const int writes = fakes.keychain->writeCount();
    // This action ends in the same two agent calls as Logout. With no plugin there is no list to
    // empty, so the dictionary is not written again.
    form.reduce(AnyAction(Actions::DeleteAllPluginsDirectories{}));
    EXPECT_EQ(fakes.agent->calls(), (std::vector<std::string>{"removeManifest", "uninstallAgent"}));
    EXPECT_EQ(fakes.keychain->writeCount(), writes);
}

}  // namespace
}  // namespace tessaloom
