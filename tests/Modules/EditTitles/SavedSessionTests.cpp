/*
 * Tests the path of a SavedSession: make copies a form and its media file into a session, save
 * writes it as JSON under one key of the defaults, load reads it back, and the RestoreSession
 * action puts it into a form. The tests cover exact round trips, the stored format, documents that
 * must be refused, stores that fail, and values that restoring has to correct. Damage is done
 * either to the stored JSON, which tests load, or to a session in memory, which tests the reducer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "BaseKit/JSONEncoder.h"
#include "Code/Common/Actions/CaptionsActions.h"
#include "EditTitlesTestSupport.h"
#include "Modules/EditTitles/SavedSession.h"
#include "Platform/RandomUUID.h"
#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {
namespace {

using testing::FakeFontMetrics;
using testing::FixtureState;
using testing::SwitchableDefaults;

// Three cues, so the highest valid selection for this set is 3.
const std::string threeCues =
    "1\n00:00:01,000 --> 00:00:02,000\nOne\n\n2\n00:00:02,000 --> 00:00:03,500\nTwo\n\n"
    "3\n00:00:04,000 --> 00:00:05,000\nThree\n";

// Every test gets its own folder, media file and empty defaults. The media file has to exist on
// disk, because loading a session whose file has vanished fails and removes the session.
class SavedSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The random part of the name keeps runs that happen at the same time out of each other's
        // folders.
        folder = std::filesystem::temp_directory_path() / ("edit-titles-" + platform::randomUUIDString());
        std::filesystem::create_directories(folder);
        media = folder / "clip \xff\xfe #1%.wav";  // not UTF-8, and characters a URL must escape
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before the test begins.
        std::ofstream(media) << "RIFF";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Wraps the shared defaults in a new storage for each form, so that forms share what is stored
    // but not the storage object.
    EditTitlesForm makeForm() {
        return EditTitlesForm(std::make_shared<basekit::UserDefaultsStorage>(defaults), fonts);
    }

    // Fills the form with values away from the defaults, so that a field lost on the way through
    // the session shows up as a difference. The variant selects the enumerated values by
    // remainder: variant 5 takes resolution 1, frame rate 5, text alignment 5, vertical alignment
    // 2, fill type 1 and interpolation 2.
    FixtureState populatedState(std::size_t variant) {
        FixtureState state{makeForm(), {AudioFile{"clip", media}}};
        auto& form = state.editTitlesForm;
        const auto cues = captions::Subtitles::Coder().decode(threeCues);
        form.subtitles = cues;
        // One cue against three in the main set, so that clamping the selection shows which of the
        // two sets was counted.
        form.modifiedSubtitles = captions::Subtitles::Coder().decode("1\n00:00:01,000 --> 00:00:05,000\nAll\n");
        form.subtitlesURL = folder / "a b.srt";
        form.modifiedSubtitlesURL = folder / "m.srt";
        // Valid only against the main set of three. With multiline on, restoring would clamp it to
        // the single re-flowed cue and the round trip would no longer be exact.
        form.selectedCuePosition = 2;
        form.selectedResolution = captions::allResolutions[variant % 2];
        form.preferredFrameRate = captions::allFPSOptions[variant % 8];
        form.fontSize = 61.5;
        form.fontFamily = "Tall";
        form.fontWeight = "Condensed Bold";
        // Components such as one third have no short decimal form, so the comparison after loading
        // fails if the JSON drops digits.
        form.textColor = {0.2196078431372549, 0.1, 1.0 / 3.0, 0.5};
        form.textAlignment = captions::TextStyle::allTextAlignments[variant % 6];
        form.verticalAlignment = captions::TextStyle::allVerticaAlignments[variant % 3];
        form.lineSpacing = 1.25;
        form.tracking = -2;
        form.kerning = 0.75;
        form.baseline = 3;
        form.position = {-10.5, 123.456, 7};
        form.isMultilineEnabled = false;
        form.maximumWordsInLine = 5;
        form.multilineValue = 2;
        form.isTextBackgroundEnabled = true;
        form.textBackgroundColor = {0, 0.5, 0.25, 0.75};
        form.textBackgroundWidth = 10;
        form.textBackgroundHeight = 20;
        form.textBackgroundCornerRadius = 4;
        const auto fill = captions::allFillTypes[variant % 2];
        const captions::GradientFill gradient{{0.1, 0.2, 0.3, 0.4}, {0.9, 0.8, 0.7, 0.6}, 0.1, 0.9, 0.3,
                                              captions::allInterpolationModes[variant % 3], 45};
        form.outlineEffect = {true, fill, {0.3, 0.3, 0.3, 1}, gradient, 80, 1.5, 2};
        form.faceEffect = {false, fill, {0.4, 0, 0, 1}, gradient, 90, 0.5};
        form.glowEffect = {true, fill, {0, 0.4, 0, 1}, gradient, 70, 2.5, 6};
        form.dropShadowEffect = {true, fill, {0, 0, 0.4, 1}, gradient, 60, 3.5, 8, 135};
        return state;
    }

    // Writes around SavedSession::save, so that a test can store text that save would not produce.
    void storeRaw(const std::string& text) { defaults->store.setData(basekit::toBytes(text), "tcap_saved_session"); }
    bool keyPresent() const { return defaults->store.contains("tcap_saved_session"); }

    // Saves a state and parses the stored bytes, giving tests a valid document to alter. The
    // ordered type keeps the keys in the order in which they were written.
    nlohmann::ordered_json storedDocument(std::size_t variant) {
        SavedSession::save(populatedState(variant), *defaults);
        const auto bytes = defaults->store.data("tcap_saved_session");
        return nlohmann::ordered_json::parse(std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    }

    std::filesystem::path folder;
    std::filesystem::path media;
    std::shared_ptr<SwitchableDefaults> defaults = std::make_shared<SwitchableDefaults>();
    std::shared_ptr<FakeFontMetrics> fonts = std::make_shared<FakeFontMetrics>();
};

TEST_F(SavedSessionTest, APopulatedStateReadsBackExactly) {
    // Eight variants are enough to use each of the eight frame rates, and with them the shorter
    // lists of alignments, fills and interpolations.
    for (std::size_t variant = 0; variant < 8; ++variant) {
        const auto state = populatedState(variant);
        SavedSession::save(state, *defaults);
        const auto loaded = SavedSession::load(*defaults);
        ASSERT_TRUE(loaded) << variant;
        EXPECT_EQ(loaded->selectedFileURL, media);
        // Compares the loaded session with one made directly from the form, which shows that
        // encoding and decoding lose nothing.
        EXPECT_EQ(*loaded, SavedSession::make(state.editTitlesForm, *state.selectFileForm.selectedFile));

        auto restored = makeForm();
        // Restoring leaves a form's alert as it was, so the alert of the original is copied in
        // before the two whole forms are compared.
        restored.alert = state.editTitlesForm.alert;
        restored.reduce(unaflow::AnyAction(Actions::RestoreSession{*loaded}));
        EXPECT_EQ(restored, state.editTitlesForm) << variant;
        // A successful load must leave the session stored, so that it can be loaded again.
        EXPECT_TRUE(keyPresent());
    }
}

// The stored bytes of a session are a format other builds read: they must not change by accident.
// A mismatch leaves the bytes written beside the test's build folder for comparison.
TEST_F(SavedSessionTest, TheStoredJSONMatchesTheGoldenFileByteForByte) {
    // Two variants cover both resolutions and both fill types, with one golden file for each.
    for (std::size_t variant : {0u, 1u}) {
        auto state = populatedState(variant);
        // The fixture's folder has a random name, so fixed paths are needed for bytes that are the
        // same on every run.
        state.editTitlesForm.subtitlesURL = "/golden/a b.srt";
        state.editTitlesForm.modifiedSubtitlesURL = "/golden/m.srt";
        // Encodes directly, without save or load, so the fixed media path does not have to exist.
        // It still contains a byte that is not UTF-8 and characters that need escaping, which pins
        // down how the URL is written.
        const auto bytes = basekit::JSONEncoder::encode(SavedSession::make(state.editTitlesForm, AudioFile{"clip", "/golden/clip \xff #1%.wav"}));
        const std::string actual(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        const std::string name = "saved_session_" + std::to_string(variant) + ".json";
        // Opened in binary mode because translated line ends would spoil a comparison of bytes.
        std::ifstream in(std::filesystem::path(TESSALOOM_SOURCE_DIR) / "tests/Modules/EditTitles/golden" / name, std::ios::binary);
        // A golden file that cannot be opened reads as an empty string, so it counts as a mismatch
        // and the actual bytes are written out.
        const std::string golden{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (actual != golden) std::ofstream(std::filesystem::path(TESSALOOM_BINARY_DIR) / name, std::ios::binary) << actual;
        EXPECT_EQ(actual, golden) << name;
    }
}

// Covers both directions for optional values: an absent one is written without its key, and a key
// that holds null is read as absent.
TEST_F(SavedSessionTest, OptionalKeysAreLeftOutAndNullReadsAsAbsent) {
    auto state = populatedState(0);
    state.editTitlesForm.subtitles.reset();
    state.editTitlesForm.subtitlesURL.reset();
    SavedSession::save(state, *defaults);
    auto document = nlohmann::ordered_json::parse(
        [&] { auto b = *defaults->store.data("tcap_saved_session"); return std::string(reinterpret_cast<const char*>(b.data()), b.size()); }());
    EXPECT_FALSE(document.contains("subtitles"));
    EXPECT_FALSE(document.contains("subtitlesURL"));
    document["modifiedSubtitlesURL"] = nullptr;
    // An unknown key must be ignored, so that a document with additional fields still loads.
    document["someFutureKey"] = 1;
    // A whole number is stored where a double is expected; JSON does not separate the two, so it
    // has to read as 50.0.
    document["fontSize"] = 50;
    storeRaw(document.dump());
    const auto loaded = SavedSession::load(*defaults);
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(loaded->modifiedSubtitlesURL);
    EXPECT_EQ(loaded->fontSize, 50.0);
}

// When the stored document cannot be decoded, load returns nothing and also removes the key, so
// the same bad session is not met again at the next start.
TEST_F(SavedSessionTest, AnUndecodableSessionIsRemoved) {
    const auto good = storedDocument(0);
    struct Row {
        std::string name;
        std::function<void(nlohmann::ordered_json&)> change;
    };
    // Each row spoils one thing in a valid document: a required key, the type of a number, an
    // unescaped space in a URL, a scheme other than file, or a time below zero.
    const Row rows[] = {
        {"no fontSize", [](auto& d) { d.erase("fontSize"); }},
        {"fractional selection", [](auto& d) { d["selectedCuePosition"] = 3.5; }},
        {"interpolation as text", [](auto& d) { d["faceEffect"]["gradient"]["interpolation"] = "2"; }},
        {"bad URL", [](auto& d) { d["subtitlesURL"] = "file:///a b"; }},
        {"https URL", [](auto& d) { d["selectedFileURL"] = "https://example.com/clip.wav"; }},
        {"negative cue time", [](auto& d) { d["subtitles"]["cues"][0]["startTime"]["timeInSeconds"] = -1.0; }},
    };
    for (const auto& row : rows) {
        // A fresh copy for each row, so that a failure comes from that row's change alone. The
        // document is stored anew each time because the load before it removed the key.
        auto document = good;
        row.change(document);
        storeRaw(document.dump());
        EXPECT_FALSE(SavedSession::load(*defaults)) << row.name;
        EXPECT_FALSE(keyPresent()) << row.name;
    }
    storeRaw("not json");
    EXPECT_FALSE(SavedSession::load(*defaults));
    EXPECT_FALSE(keyPresent());

    // The counterpart of the fractional row: 3.5 is refused as a position, but 3.0 has no fraction
    // and must be read as 3.
    auto integral = good;
    integral["selectedCuePosition"] = 3.0;
    storeRaw(integral.dump());
    ASSERT_TRUE(SavedSession::load(*defaults));
    EXPECT_EQ(SavedSession::load(*defaults)->selectedCuePosition, 3);
}

// The document itself is valid here; the missing media file alone is enough for load to refuse and
// remove it.
TEST_F(SavedSessionTest, AVanishedMediaFileRemovesTheSession) {
    SavedSession::save(populatedState(0), *defaults);
    std::filesystem::remove(media);
    EXPECT_FALSE(SavedSession::load(*defaults));
    EXPECT_FALSE(keyPresent());
}

// The media file is deleted as well, so there would be a reason to remove the session. While the
// store cannot be read, load must return nothing without throwing and leave the key in place.
TEST_F(SavedSessionTest, AnUnavailableStoreRemovesNothing) {
    SavedSession::save(populatedState(0), *defaults);
    std::filesystem::remove(media);
    defaults->unavailable = true;
    EXPECT_FALSE(SavedSession::load(*defaults));
    defaults->unavailable = false;
    // Checked on the inner store, which shows whether the key survived.
    EXPECT_TRUE(keyPresent());
}

// A save that cannot be completed must leave the previous bytes as they were. Three causes are
// tried in turn: no selected file, a number JSON cannot express, and a store that refuses to
// write.
TEST_F(SavedSessionTest, RefusedSavesKeepTheOlderSession) {
    SavedSession::save(populatedState(0), *defaults);
    const auto older = defaults->store.data("tcap_saved_session");

    // Variant 1 differs from the stored variant 0, so a save that went through by mistake would
    // change the bytes.
    auto noFile = populatedState(1);
    noFile.selectFileForm.selectedFile.reset();
    SavedSession::save(noFile, *defaults);
    EXPECT_EQ(defaults->store.data("tcap_saved_session"), older);

    auto notFinite = populatedState(1);
    // JSON has no notation for NaN, so encoding has to fail before anything is written.
    notFinite.editTitlesForm.fontSize = std::numeric_limits<double>::quiet_NaN();
    SavedSession::save(notFinite, *defaults);
    EXPECT_EQ(defaults->store.data("tcap_saved_session"), older);

    defaults->refusesWrites = true;
    // The store throws here, and save must keep that exception to itself.
    EXPECT_NO_THROW(SavedSession::save(populatedState(1), *defaults));
    defaults->refusesWrites = false;
    EXPECT_EQ(defaults->store.data("tcap_saved_session"), older);
    EXPECT_TRUE(SavedSession::load(*defaults));
}

// Restoring accepts a session with unusable values and corrects them one by one instead of
// refusing the whole. Each row changes a valid session in memory, restores it into a new form and
// checks the corrected field.
TEST_F(SavedSessionTest, RestoreFallsBackAndClamps) {
    struct Row {
        std::string name;
        std::function<void(SavedSession&)> change;
        std::function<void(const EditTitlesForm&)> check;
    };
    // Names are matched exactly, so "ultrahd" or "top" in the wrong case falls back like an
    // unknown name. Numbers are clamped: words per line to between 1 and 20, so 0 becomes 1 and
    // 1e9 becomes 20, and 25 lines become 10. The selection is kept between 1 and the number of
    // cues shown, so 99 of three becomes 3.
    const Row rows[] = {
        {"resolution case", [](auto& s) { s.selectedResolution = "ultrahd"; },
         [](const auto& f) { EXPECT_EQ(f.selectedResolution, captions::Resolution::verticalUltraHD); }},
        {"frame rate", [](auto& s) { s.preferredFrameRate = "23.976p"; },
         [](const auto& f) { EXPECT_EQ(f.preferredFrameRate, captions::FPSOption::fps2398); }},
        {"alignment", [](auto& s) { s.textAlignment = "middle"; },
         [](const auto& f) { EXPECT_EQ(f.textAlignment, captions::TextStyle::TextAlignment::center); }},
        {"vertical case", [](auto& s) { s.verticalAlignment = "top"; },
         [](const auto& f) { EXPECT_EQ(f.verticalAlignment, captions::TextStyle::VerticaAlignment::middle); }},
        {"fill case", [](auto& s) { s.glowEffect.fillType = "gradient"; },
         [](const auto& f) { EXPECT_EQ(f.glowEffect.fillType, captions::FillType::color); }},
        {"interpolation 7", [](auto& s) { s.faceEffect.gradient.interpolation = 7; },
         [](const auto& f) { EXPECT_EQ(f.faceEffect.gradient.interpolation, captions::InterpolationMode::smooth); }},
        {"interpolation -1", [](auto& s) { s.outlineEffect.gradient.interpolation = -1; },
         [](const auto& f) { EXPECT_EQ(f.outlineEffect.gradient.interpolation, captions::InterpolationMode::smooth); }},
        {"words 0", [](auto& s) { s.maximumWordsInLine = 0; },
         [](const auto& f) { EXPECT_EQ(f.maximumWordsInLine, 1.0); }},
        {"words 1e9", [](auto& s) { s.maximumWordsInLine = 1e9; },
         [](const auto& f) { EXPECT_EQ(f.maximumWordsInLine, 20.0); }},
        {"lines 25", [](auto& s) { s.multilineValue = 25; }, [](const auto& f) { EXPECT_EQ(f.multilineValue, 10.0); }},
        {"selection 0", [](auto& s) { s.selectedCuePosition = 0; },
         [](const auto& f) { EXPECT_EQ(f.selectedCuePosition, 1); }},
        {"selection 99 of three", [](auto& s) { s.selectedCuePosition = 99; },
         [](const auto& f) { EXPECT_EQ(f.selectedCuePosition, 3); }},
        {"selection 99 of the re-flowed one",
         [](auto& s) {
             // With multiline on, the re-flowed set is the one counted; it has one cue, so 99
             // becomes 1 and not 3.
             s.isMultilineEnabled = true;
             s.selectedCuePosition = 99;
         },
         [](const auto& f) { EXPECT_EQ(f.selectedCuePosition, 1); }},
        {"empty set",
         [](auto& s) {
             // Without cues there is no upper bound to clamp to, and the selection must go to 1,
             // never to 0.
             s.subtitles.reset();
             s.selectedCuePosition = 5;
         },
         [](const auto& f) { EXPECT_EQ(f.selectedCuePosition, 1); }},
    };
    const auto state = populatedState(0);
    const auto base = SavedSession::make(state.editTitlesForm, *state.selectFileForm.selectedFile);
    for (const auto& row : rows) {
        // The check lambdas do not know which row they belong to, so the trace adds the row's name
        // to any failure inside them.
        SCOPED_TRACE(row.name);
        auto session = base;
        row.change(session);
        auto form = makeForm();
        // The font weights and the reset intent are given values a new form would not have,
        // because restoring must leave them and the alert untouched.
        form.availableFontsWeights = {"Kept"};
        form.resetPreferencesIntent = true;
        const auto alert = form.alert;
        form.reduce(unaflow::AnyAction(Actions::RestoreSession{session}));
        row.check(form);
        EXPECT_EQ(form.availableFontsWeights, std::vector<std::string>{"Kept"});
        EXPECT_TRUE(form.resetPreferencesIntent);
        EXPECT_EQ(form.alert, alert);
    }
}

}  // namespace
}  // namespace tessaloom
