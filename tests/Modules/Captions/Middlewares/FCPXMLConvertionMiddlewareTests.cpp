/*
 * Runs the caption conversion middleware against a real store with fake services, checking both
 * the files it leaves on disk and the actions it sends back. A test dispatches ConvertSRT and
 * settles the pool and main executor; the middleware then writes a document under the redirected
 * application support folder and opens it, copies it to the chosen place or exports an SRT. Time
 * is manual, so delayed opening happens only when a test advances the clock and settles again. The
 * saved session key, the document count and the recorded actions together show whether a run
 * counted as finished.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "BaseKit/InMemoryUserDefaults.h"
#include "Code/Common/Actions/CaptionsActions.h"
#include "Modules/Captions/Middlewares/FCPXMLConvertionFlow.h"
#include "Modules/Captions/Middlewares/FCPXMLConvertionMiddleware.h"
#include "Modules/EditTitles/EditTitlesForm.h"
#include "Modules/Root/AppState.h"
#include "Modules/SelectFile/SelectFileForm.h"
#include "Platform/FileOperations.h"
#include "Platform/PlatformPaths.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/middleware/MiddlewareRegistration.h"
#include "UnaflowCore/runtime/ManualClock.h"
#include "UnaflowCore/runtime/ManualExecutor.h"
#include "UnaflowCore/store/EnvironmentStore.h"
#include "UnaflowCore/store/UpdateFormField.h"
#include "tests/support/app/FakeServices.h"
#include "tests/support/DiskFullAfter.h"
#include "tests/support/FCPXMLValidation.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/TrackedPool.h"

namespace tessaloom {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ActionType = Actions::ConvertSRT::ActionType;

// Binary mode and stream buffer iterators keep whitespace and line ends exactly as stored. A file
// that cannot be opened reads as an empty string.
std::string documentText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FakeWorkspace final : public platform::Workspace {
public:
    bool finalCutProInstalled = false;
    // Mutable because applicationURL is const yet has to log what it was asked for.
    mutable std::vector<std::vector<std::string>> lookups;
    std::vector<fs::path> opened;

    bool isAvailable() const override { return true; }
    bool openBrowserURL(const std::string&) override { return false; }
    bool openFile(const fs::path& file) override {
        opened.push_back(file);
        return true;
    }
    std::optional<fs::path> applicationURL(const std::vector<std::string>& identifiers) const override {
        lookups.push_back(identifiers);
        // Not installed is the default, so a test that expects a document to open has to set the
        // flag before it converts.
        if (!finalCutProInstalled) return std::nullopt;
        return fs::path("/Applications/Final Cut Pro.app");
    }
};

class FakeSaveDialog final : public SaveDialog {
public:
    // Left unset, the dialog answers as if the user had cancelled.
    std::optional<fs::path> answer;
    std::vector<Request> requests;
    std::optional<fs::path> choose(const Request& request) override {
        requests.push_back(request);
        return answer;
    }
};

// Keeps every action the store hands to middlewares, in order.
class Recorder final : public unaflow::Middleware<AppState>, public unaflow::ReducibleMiddleware<AppState> {
public:
    using Middleware::Middleware;
    // The recorder is attached with a serial queue of its own while tests read the list directly,
    // so both sides take the lock.
    void reduce(const unaflow::AnyAction& action, const AppState&) override {
        std::lock_guard lock(mutex);
        actions.push_back(action);
    }
    // as<A>() gives null for other action types, which are skipped. Matches are copied out under
    // the lock, so the caller holds a snapshot that later actions do not change.
    template <class A>
    std::vector<A> all() {
        std::lock_guard lock(mutex);
        std::vector<A> found;
        for (const auto& action : actions) {
            if (const auto* typed = action.as<A>()) found.push_back(*typed);
        }
        return found;
    }
    // Counts updates to whichever field, including those a test sends through select(), so a test
    // checking this number has to reckon with its own.
    std::size_t fieldUpdates() {
        std::lock_guard lock(mutex);
        std::size_t count = 0;
        for (const auto& action : actions) count += action.fieldUpdate() ? 1 : 0;
        return count;
    }
    std::mutex mutex;
    std::vector<unaflow::AnyAction> actions;
};

// The first cue holds a backslash followed by the letter n, not a line break. The SRT export test
// relies on this to see it become a real second line.
const std::string captionsText =
    "1\n00:00:01,000 --> 00:00:02,500\nFirst line\\nsecond line\n\n"
    "2\n00:00:03,000 --> 00:00:04,000\nPlain\n";

class ExportMiddleware : public ::testing::Test {
protected:
    // Paths are redirected before the store and middleware exist, so the folder they resolve lies
    // under the temporary root. The recorder is attached ahead of the middleware under test.
    void SetUp() override {
        platform::PlatformPaths::redirectForTesting(root_.path() / "paths");
        srt_ = root_.path() / "Interview.srt";
        std::ofstream(srt_, std::ios::binary) << captionsText;
        // The value comes first and the key second. Tests ask only whether the key is still there,
        // so the content plays no part.
        defaults_->setString("{}", "tcap_saved_session");

        store_ = unaflow::EnvironmentStore<AppState>::create(AppState(services_.services()), {},
                                                             unaflow::StoreRuntime{main_, pool_, nullptr});
        recorder_ = std::make_shared<Recorder>(store_->dispatcher(), store_->makeSerialQueue("Recorder"));
        store_->attach(recorder_);
        FCPXMLConvertionEnvironment environment;
        environment.workspace = workspace_;
        environment.saveDialog = dialog_;
        environment.mainExecutor = main_;
        environment.standardDefaults = defaults_;
        environment.documentEnvironment = fcpxmltest::fixedEnvironment;
        // A raw pointer into the fixture. operations_ is declared before middleware_, so members
        // are torn down with the middleware reference released first.
        environment.fileOperations = &operations_;
        middleware_ = unaflow::subscribe<FCPXMLConvertionMiddleware>(*store_, environment);
    }
    void TearDown() override {
        // Pending work has to finish while the redirection is in force, or it could resolve paths
        // outside the temporary root.
        settle();
        platform::PlatformPaths::resetRedirection();
    }

    // Waits for the middleware's work and the main executor's due blocks.
    void settle() { ASSERT_TRUE(testsupport::drainUntilQuiet(*main_, *pool_)); }
    // Settling runs what is due at the current manual time; delayed blocks wait until a test
    // advances clock_. An omitted file falls back to srt_, so an action without a file has to be
    // dispatched directly.
    void convert(ActionType type, bool firstTime = false, std::optional<fs::path> file = std::nullopt) {
        store_->dispatch(Actions::ConvertSRT{file ? file : std::optional<fs::path>(srt_), type, firstTime});
        settle();
    }
    void select(const std::string& name) {
        store_->dispatch(unaflow::Actions::UpdateFormField(SelectFileFormFields::selectedFile(),
                                                  std::optional<AudioFile>(AudioFile{name, root_.path() / (name + ".mov")})));
    }
    static fs::path folder() { return platform::PlatformPaths::applicationSupport() / "fcpxml"; }
    static std::size_t documents() {
        // directory_iterator throws on a missing folder, so the state before the first conversion
        // has to be counted as zero here.
        if (!fs::exists(folder())) return 0;
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder()), fs::directory_iterator()));
    }
    bool sessionKept() const { return defaults_->contains("tcap_saved_session"); }
    std::vector<std::string> errorTexts() {
        std::vector<std::string> texts;
        for (const auto& error : recorder_->all<unaflow::Actions::Error>()) {
            // The id ties an error to this flow, so an error raised under another id fails the
            // test even if its text matches.
            EXPECT_EQ(error.id, unaflow::AnyHashable(FCPXMLConvertionFlow::id()));
            texts.push_back(error.error.value_or(""));
        }
        return texts;
    }

    // Declaration order matters: main_ is built from clock_ and operations_ from root_, and
    // members initialise from top to bottom.
    testsupport::TemporaryDirectory root_;
    fs::path srt_;
    roottest::FakeServices services_;
    std::shared_ptr<unaflow::ManualClock> clock_ = std::make_shared<unaflow::ManualClock>();
    std::shared_ptr<unaflow::ManualExecutor> main_ = std::make_shared<unaflow::ManualExecutor>(clock_);
    std::shared_ptr<testsupport::TrackedPool> pool_ = std::make_shared<testsupport::TrackedPool>(2);
    std::shared_ptr<FakeWorkspace> workspace_ = std::make_shared<FakeWorkspace>();
    std::shared_ptr<FakeSaveDialog> dialog_ = std::make_shared<FakeSaveDialog>();
    std::shared_ptr<basekit::InMemoryUserDefaults> defaults_ = std::make_shared<basekit::InMemoryUserDefaults>();
    testsupport::DiskFullAfter operations_{100, root_.path() / "full"};
    std::shared_ptr<unaflow::EnvironmentStore<AppState>> store_;
    std::shared_ptr<Recorder> recorder_;
    std::shared_ptr<FCPXMLConvertionMiddleware> middleware_;
};

// The conversion finishes first: state returns to none, the session key goes and the finish action
// is sent while the opening is still pending. Both openings of the first run are due by 500 ms.
TEST_F(ExportMiddleware, OpensInFinalCutProHalfASecondLaterTwiceTheFirstTime) {
    workspace_->finalCutProInstalled = true;
    convert(ActionType::open, true);
    EXPECT_TRUE(workspace_->opened.empty());  // not before half a second
    EXPECT_EQ(store_->state()->fcpxmlConvertionFlow.state, FCPXMLConvertionFlow::State::none);
    EXPECT_FALSE(sessionKept());
    EXPECT_EQ(recorder_->all<Actions::DidFinishConvertingSRT>().size(), 1u);

    // 499 ms plus 1 ms brackets the delay exactly, so a shorter or longer one fails on one side of
    // the boundary.
    clock_->advance(499ms);
    settle();
    EXPECT_TRUE(workspace_->opened.empty());
    clock_->advance(1ms);
    settle();
    const fs::path document = folder() / "Interview.fcpxml";
    EXPECT_EQ(workspace_->opened, (std::vector<fs::path>{document, document}));
    EXPECT_EQ(recorder_->fieldUpdates(), 1u);
    EXPECT_FALSE(store_->state()->editTitlesForm.isFirstTimeOpeningInFCP.wrappedValue());
    fcpxmltest::expectValidDocument(documentText(document), "middleware_open", TESSALOOM_BINARY_DIR);

    // Interview.fcpxml is still in the folder, so the second run takes the name
    // Interview_1.fcpxml. It opens once, making 2 + 1 = 3, and sends no further field update.
    convert(ActionType::open, false);
    clock_->advance(500ms);
    settle();
    EXPECT_EQ(workspace_->opened.size(), 3u);
    EXPECT_EQ(workspace_->opened.back(), folder() / "Interview_1.fcpxml");
    EXPECT_EQ(recorder_->fieldUpdates(), 1u);
    EXPECT_EQ(workspace_->lookups.front(),
              (std::vector<std::string>{"com.apple.FinalCutApp", "com.apple.FinalCut", "com.apple.FinalCutTrial"}));
}

TEST_F(ExportMiddleware, WithoutFinalCutProTheUserIsToldAndTheWorkStays) {
    convert(ActionType::open, true);
    // A full second is past the opening delay, so the empty opened list means no opening was
    // scheduled rather than one not yet due.
    clock_->advance(1s);
    settle();
    EXPECT_EQ(errorTexts(), std::vector<std::string>{"Final Cut Pro was not found on this computer."});
    EXPECT_TRUE(store_->state()->editTitlesForm.alert.isPresented());
    EXPECT_EQ(store_->state()->fcpxmlConvertionFlow.state, FCPXMLConvertionFlow::State::none);
    EXPECT_TRUE(sessionKept());
    EXPECT_EQ(documents(), 1u);
    EXPECT_TRUE(workspace_->opened.empty());
    EXPECT_EQ(recorder_->fieldUpdates(), 0u);
    EXPECT_TRUE(recorder_->all<Actions::DidFinishConvertingSRT>().empty());
}

// The existing target holds "older", so a valid document there afterwards proves it was
// overwritten.
TEST_F(ExportMiddleware, ExportCopiesTheDocumentWhereTheUserChoseAndReplacesWhatTheyAgreedTo) {
    select("Interview");
    const fs::path target = root_.path() / "chosen.fcpxml";
    std::ofstream(target) << "older";
    dialog_->answer = target;
    convert(ActionType::export_);

    ASSERT_EQ(dialog_->requests.size(), 1u);
    EXPECT_EQ(dialog_->requests[0], (SaveDialog::Request{"Export FCPXML", "Interview.fcpxml", {}}));
    fcpxmltest::expectValidDocument(documentText(target), "middleware_export", TESSALOOM_BINARY_DIR);
    EXPECT_EQ(documents(), 0u);  // the working copy is gone once delivered
    EXPECT_FALSE(sessionKept());
    EXPECT_TRUE(errorTexts().empty());
}

TEST_F(ExportMiddleware, CancellingTheExportKeepsTheDocument) {
    convert(ActionType::export_);
    ASSERT_EQ(dialog_->requests.size(), 1u);
    // With no selected file the proposal falls back to test.fcpxml, although the source is
    // Interview.srt: the name comes from the selection, not from the SRT path.
    EXPECT_EQ(dialog_->requests[0].proposedName, "test.fcpxml");
    EXPECT_EQ(documents(), 1u);
    EXPECT_TRUE(errorTexts().empty());
}

// The target lies in the folder operations_ was given, so the copy fails. The old content must
// survive, which rules out truncating the target before the new copy is complete.
TEST_F(ExportMiddleware, AFailedCopyIsShownAndLeavesBothFiles) {
    const fs::path full = root_.path() / "full";
    fs::create_directories(full);
    const fs::path target = full / "chosen.fcpxml";
    std::ofstream(target) << "older";
    dialog_->answer = target;
    convert(ActionType::export_);

    ASSERT_EQ(errorTexts().size(), 1u);
    EXPECT_TRUE(store_->state()->editTitlesForm.alert.isPresented());
    EXPECT_EQ(documentText(target), "older");
    EXPECT_EQ(documents(), 1u);
}

TEST_F(ExportMiddleware, SRTExportWritesTheEditedCuesAndKeepsTheDocument) {
    const fs::path target = root_.path() / "out.srt";
    dialog_->answer = target;
    convert(ActionType::exportSRT);
    ASSERT_EQ(dialog_->requests.size(), 1u);
    // Unlike the FCPXML request, this one proposes a name without an extension and passes srt as a
    // separate entry.
    EXPECT_EQ(dialog_->requests[0], (SaveDialog::Request{"Save SRT File", "subtitles", {"srt"}}));
    EXPECT_EQ(documentText(target),
              "1\n00:00:01,000 --> 00:00:02,500\nFirst line\nsecond line\n\n"
              "2\n00:00:03,000 --> 00:00:04,000\nPlain\n");
    EXPECT_EQ(documents(), 1u);
    EXPECT_FALSE(sessionKept());

    select("Interview");
    // Cancelling is enough for the second run, since only the proposed name is checked.
    dialog_->answer.reset();
    convert(ActionType::exportSRT);
    EXPECT_EQ(dialog_->requests.back().proposedName, "Interview");
}

// Three files go through convert() and one action has no file at all, which gives the four errors.
// In latin1.srt the byte E9 stands alone before a line break, which is not valid UTF-8.
TEST_F(ExportMiddleware, AFailedConversionIsShownAndKeepsTheSession) {
    std::ofstream(root_.path() / "bad.srt") << "not captions\n";
    std::ofstream(root_.path() / "latin1.srt", std::ios::binary) << "1\n00:00:01,000 --> 00:00:02,000\ncaf\xE9\n";
    const fs::path files[] = {root_.path() / "missing.srt", root_.path() / "bad.srt", root_.path() / "latin1.srt"};
    for (const fs::path& file : files) convert(ActionType::open, false, file);
    store_->dispatch(Actions::ConvertSRT{std::nullopt, ActionType::export_, false});
    settle();

    const auto texts = errorTexts();
    ASSERT_EQ(texts.size(), 4u);
    for (const auto& text : texts) EXPECT_FALSE(text.empty());
    EXPECT_TRUE(store_->state()->editTitlesForm.alert.isPresented());
    EXPECT_EQ(store_->state()->fcpxmlConvertionFlow.state, FCPXMLConvertionFlow::State::none);
    EXPECT_TRUE(sessionKept());
    EXPECT_EQ(documents(), 0u);
    // Even the export action stops before the dialog, so the user is not asked for a place when
    // there is nothing to save.
    EXPECT_TRUE(dialog_->requests.empty());
    EXPECT_TRUE(recorder_->all<Actions::DidFinishConvertingSRT>().empty());
}

}  // namespace
}  // namespace tessaloom
