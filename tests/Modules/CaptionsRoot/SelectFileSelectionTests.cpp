/*
 * Covers how a picked media file becomes the store's selection: naming and measuring it, resuming
 * or dismissing a saved session, recognising media, and copying picks into the cache. The
 * selection tests run on a store and read its reduced actions. The copy tests use two hand-drained
 * executors instead, one for the copying and one for reporting back, so a test decides exactly
 * when each half happens.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BaseKit/InMemoryUserDefaults.h"
#include "Code/Common/Actions/CaptionsActions.h"
#include "Modules/EditTitles/SavedSession.h"
#include "Modules/SelectFile/MediaCopyQueue.h"
#include "Modules/SelectFile/SelectFileSelection.h"
#include "UnaflowCore/errors/LocalizedError.h"
#include "UnaflowCore/runtime/ManualExecutor.h"
#include "UnaflowCore/store/XCTestStore.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/app/FakeServices.h"

namespace tessaloom {
namespace {

namespace fs = std::filesystem;

struct SelectionFixture {
    roottest::FakeServices services;
    testsupport::TemporaryDirectory root;
    unaflow::XCTestStore<AppState> test{AppState(services.services())};

    // Defaults that note, at each removal, whether the store already holds a selected file.
    struct WatchingDefaults final : basekit::InMemoryUserDefaults {
        // Holds a reference to the fixture's store, so test has to be declared before defaults.
        explicit WatchingDefaults(unaflow::XCTestStore<AppState>& store) : store(store) {}
        void removeObject(const std::string& key) override {
            // Looks at the store before the base class removes the key, which turns the order of
            // restoring and removing into something a test can assert.
            selectionWhenRemoved.push_back(store.state()->selectFileForm.selectedFile.has_value());
            InMemoryUserDefaults::removeObject(key);
        }
        unaflow::XCTestStore<AppState>& store;
        std::vector<bool> selectionWhenRemoved;
    } defaults{test};

    // The reduced actions: field updates by path, the session actions by name.
    std::vector<std::string> reduced() const {
        // Actions of other kinds are left out, so an empty list means none of the recognised ones
        // was reduced.
        std::vector<std::string> names;
        for (const auto& logged : test.reducedActions()) {
            if (const auto* update = logged.value.fieldUpdate()) names.push_back(update->pathName());
            else if (logged.value.as<Actions::RestoreSession>()) names.push_back("RestoreSession");
            else if (logged.value.as<Actions::DismissSavedSession>()) names.push_back("DismissSavedSession");
        }
        return names;
    }
};

// The name ends at the first dot, so interview.final.mov gives "interview" where a plain stem
// would keep "interview.final". For .hidden.mp3 the first dot is the first character and the name
// is empty.
TEST(SelectFileSelectionTest, ASelectionIsTwoUpdatesFileFirstWithTheByteSize) {
    SelectionFixture fixture;
    const fs::path copy = fixture.root.path() / "interview.final.mov";
    // The temporary stream closes at the end of the statement, so all 1536 bytes are on disk
    // before the size is read.
    std::ofstream(copy) << std::string(1536, 'x');
    const AudioFile file = audioFileForCopy(copy);
    EXPECT_EQ(file.name, "interview");
    EXPECT_EQ(file.url, copy);
    EXPECT_EQ(audioFileForCopy(fixture.root.path() / ".hidden.mp3").name, "");

    recordSelection(*fixture.test.store(), file);
    fixture.test.runUntilIdle();
    EXPECT_EQ(fixture.reduced(), (std::vector<std::string>{"selectedFile", "selectedFileSize"}));
    EXPECT_EQ(fixture.test.state()->selectFileForm.selectedFile, file);
    EXPECT_EQ(fixture.test.state()->selectFileForm.selectedFileSize, 1536u);

    // Three selections with two updates each give the 6 reduced actions checked below. The last
    // one, without a file, leaves both fields empty.
    recordSelection(*fixture.test.store(), AudioFile{"gone", fixture.root.path() / "gone.wav"});
    recordSelection(*fixture.test.store(), std::nullopt);
    fixture.test.runUntilIdle();
    EXPECT_EQ(fixture.reduced().size(), 6u) << "an unreadable file and no file are two updates each too";
    EXPECT_EQ(fixture.test.state()->selectFileForm.selectedFile, std::nullopt);
    EXPECT_EQ(fixture.test.state()->selectFileForm.selectedFileSize, std::nullopt);
}

// Resuming must put the file back before the stored copy is deleted; the reverse order would lose
// the session if restoring did not happen.
TEST(SelectFileSelectionTest, ResumeRestoresBeforeTheKeyGoesAndStartAnewAlwaysRemovesIt) {
    const std::string key(SavedSession::storageKey);
    {
        SelectionFixture fixture;
        const fs::path media = fixture.root.path() / "talk.mov";
        std::ofstream(media) << "media";
        SavedSession session;
        session.selectedFileName = "talk";
        session.selectedFileURL = media;
        ASSERT_TRUE(SavedSession::store(session, fixture.defaults));
        resumeSavedSession(*fixture.test.store(), fixture.defaults);
        fixture.test.runUntilIdle();
        EXPECT_EQ(fixture.reduced(), std::vector<std::string>{"RestoreSession"});
        EXPECT_EQ(fixture.test.state()->selectFileForm.selectedFile, (AudioFile{"talk", media}));
        EXPECT_FALSE(fixture.defaults.contains(key));
        // Exactly one entry, and it is true: the key was removed once, with a file already
        // selected.
        EXPECT_EQ(fixture.defaults.selectionWhenRemoved, std::vector<bool>{true}) << "restored before the key went";
    }
    {
        // With no key stored, resuming dispatches neither session action. Starting anew does not
        // read the value, so the text "stale", which is no session, is removed as well.
        SelectionFixture fixture;
        resumeSavedSession(*fixture.test.store(), fixture.defaults);
        fixture.test.runUntilIdle();
        EXPECT_TRUE(fixture.reduced().empty()) << "nothing stored: nothing to resume";
        fixture.defaults.setString("stale", key);
        startNewSession(*fixture.test.store(), fixture.defaults);
        fixture.test.runUntilIdle();
        EXPECT_EQ(fixture.reduced(), std::vector<std::string>{"DismissSavedSession"});
        EXPECT_FALSE(fixture.defaults.contains(key));
        // The dismissal is sent even without a key, which makes the second reduced action.
        startNewSession(*fixture.test.store(), fixture.defaults);  // with nothing stored at all
        fixture.test.runUntilIdle();
        EXPECT_EQ(fixture.reduced().size(), 2u);
    }
}

// The sample files hold only a few bytes, so recognition cannot depend on playable media. A
// directory is refused as well as a text file.
TEST(SelectFileSelectionTest, MediaIsRecognisedByTypeNotByAccident) {
    testsupport::TemporaryDirectory root;
    const fs::path text = root.path() / "notes.txt";
    std::ofstream(text) << "plain words";
    EXPECT_FALSE(isAudioOrVideoFile(text));
    EXPECT_FALSE(isAudioOrVideoFile(root.path()));
    const fs::path wav = root.path() / "take.wav";
    std::ofstream(wav) << "RIFF";
    EXPECT_TRUE(isAudioOrVideoFile(wav));
    const fs::path movie = root.path() / "clip.mp4";
    std::ofstream(movie) << "....ftypisom";
    EXPECT_TRUE(isAudioOrVideoFile(movie));
}

// The copies of picks: on the pool, reported on the main executor, only the newest.
struct CopyFixture {
    // Neither executor runs by itself. Draining pool performs the copies, and draining main
    // delivers their results.
    std::shared_ptr<unaflow::ManualExecutor> pool = std::make_shared<unaflow::ManualExecutor>();
    std::shared_ptr<unaflow::ManualExecutor> main = std::make_shared<unaflow::ManualExecutor>();
    std::ostringstream out;
    std::vector<std::string> copiedFrom;
    std::vector<std::string> selected;
    // Declared last because it takes the executors, the address of out and a lambda that writes to
    // copiedFrom through this. The fixture therefore has to stay in place while the queue exists.
    MediaCopyQueue queue{pool, main,
                         [this](const fs::path& source) {
                             copiedFrom.push_back(source.filename().string());
                             // This one name stands in for a failing copy; other names return a
                             // cache path without touching the disk.
                             if (source.filename() == "broken.wav") throw unaflow::LocalizedError("The disk is full.");
                             return fs::path("/cache/audio_files") / source.filename();
                         },
                         &out};

    void pick(const char* name, MediaCopyQueue::Origin origin) {
        queue.copy(fs::path("/media") / name, origin, [this](const fs::path& copy) { selected.push_back(copy.string()); });
    }
};

// Both picks are copied, since the second arrives before the pool runs, but only second.mov is
// selected. The success line appears for first.mov although it was superseded, and the dropped
// second.mov prints none.
TEST(MediaCopyQueueTest, CopiesAwayFromTheWindowAndOnlyTheNewestPickSelects) {
    CopyFixture fixture;
    fixture.pick("first.mov", MediaCopyQueue::Origin::openPanel);
    EXPECT_TRUE(fixture.copiedFrom.empty()) << "nothing is copied on the caller's thread";
    fixture.pick("second.mov", MediaCopyQueue::Origin::drop);
    // The pool has to be drained before main, because a result reaches main only after its copy
    // has run.
    fixture.pool->drain();
    fixture.main->drain();
    EXPECT_EQ(fixture.copiedFrom, (std::vector<std::string>{"first.mov", "second.mov"}));
    EXPECT_EQ(fixture.selected, std::vector<std::string>{"/cache/audio_files/second.mov"});
    EXPECT_EQ(fixture.out.str(), "File copied to cache: /cache/audio_files/first.mov\n");

    fixture.pick("third.mov", MediaCopyQueue::Origin::openPanel);
    fixture.pool->drain();
    fixture.main->drain();
    EXPECT_EQ(fixture.selected.size(), 2u) << "one pick on its own is selected once";
}

// A failure from the open panel carries a prefix, while a dropped file prints the bare error text.
// The exception has to be caught inside the queue; otherwise it would escape the drain and fail
// the test.
TEST(MediaCopyQueueTest, AFailedCopyPrintsOneLineByOriginAndSelectsNothing) {
    const struct {
        MediaCopyQueue::Origin origin;
        const char* line;
    } cases[] = {{MediaCopyQueue::Origin::openPanel, "Error copying file to cache: The disk is full.\n"},
                 {MediaCopyQueue::Origin::drop, "The disk is full.\n"}};
    for (const auto& c : cases) {
        // A new fixture per case starts with empty output, so the exact comparison sees one
        // origin's line only.
        CopyFixture fixture;
        fixture.pick("broken.wav", c.origin);
        fixture.pool->drain();
        fixture.main->drain();
        EXPECT_EQ(fixture.out.str(), c.line);
        EXPECT_TRUE(fixture.selected.empty());
    }
}

}  // namespace
}  // namespace tessaloom
