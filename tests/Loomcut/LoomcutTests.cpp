/*
 * Runs Loomcut's root store, start-up preview and window controller against one shared test
 * backend, and checks what they send, store, print and show. Most window tests go through the
 * fixture's open(), which puts a controller built from harness services into a new top-level
 * window and settles it; they then dispatch actions to its store and look at the backend's
 * requests, the action log, the disk or the widgets. The application-wide appStore() links these
 * parts: it follows whichever root or preview store is current. Executors and windows have to be
 * torn down in order, so tests with a harness of their own drop the window first.
 */
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "API/transport/APIConfiguration.h"
#include "AccessibilityIds/AccessibilityId.h"
#include "AccessibilityIds/CaptionsRoot.h"
#include "Code/Common/Actions/CaptionsActions.h"
#include "Code/Common/Actions/PluginActions.h"
#include "Loomcut/LoomcutBundle.h"
#include "Loomcut/RootApp.h"
#include "Loomcut/StartupPreview.h"
#include "Loomcut/TessaloomViewController.h"
#include "Modules/EditTitles/SavedSession.h"
#include "Modules/Root/AppStore.h"
#include "Modules/Root/TitleTemplateInstaller.h"
#include "Modules/SelectFile/SelectFileForm.h"
#include "Platform/BundleInfo.h"
#include "Platform/PlatformPaths.h"
#include "Platform/Storage/UserDefaults.h"
#include "UnaflowCore/store/UpdateFormField.h"
#include "tests/Loomcut/LoomcutHarness.h"
#include "tests/support/app/PumpMainUntil.h"
#include "tests/support/backend/TestBackend.h"
#include "tests/support/Settle.h"

namespace tessaloom {
namespace {

namespace fs = std::filesystem;
using loomcut::RootApp;
using loomcuttest::Harness;
using loomcuttest::pointBundleAt;
using testsupport::BackendFault;

// The window is declared after the harness and so is destroyed before it, which lets the
// controller end while the executors and defaults it uses still exist.
class LoomcutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { backend_ = std::make_unique<testsupport::TestBackend>(); }
    static void TearDownTestSuite() { backend_.reset(); }

    void SetUp() override {
        // The build's keys, with the test backend as the host RootApp configures.
        pointBundleAt(*backend_);
        // The backend outlives each test, so without this requestsTo would also count what earlier
        // tests sent.
        backend_->clearRequests();
    }
    void TearDown() override { platform::BundleInfo::resetMain(); }

    // The controller in a top-level window of its own, as the program shows it.
    TessaloomViewController& open(TessaloomViewController::Services services, QSize size = QSize(1180, 760)) {
        // The assignment destroys any earlier window, with its controller and store, before the
        // new controller is made below. A reference returned by an earlier open() is dead from
        // here on.
        window_ = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window_.get());
        layout->setContentsMargins(0, 0, 0, 0);
        auto* controller = new TessaloomViewController(std::move(services));
        layout->addWidget(controller);
        window_->resize(size);
        window_->show();
        settle();
        return *controller;
    }
    // Waits only on harness_'s own executors. A failed ASSERT in this helper marks the test failed
    // but returns from the helper alone, so the caller carries on.
    void settle() { ASSERT_TRUE(testsupport::settle({harness_.main, harness_.pool})); }
    std::size_t requestsTo(const std::string& method, const std::string& path) const {
        std::size_t found = 0;
        // The comparison is a bool, so a request adds 1 when both method and path match exactly
        // and 0 otherwise.
        for (const auto& request : backend_->requests()) found += request.method == method && request.path == path;
        return found;
    }
    void savePicture(const QString& name) {
        settle();
        QTest::qWait(600);  // a pushed screen's slide ends
        // Catches work that the events handled during the wait may have started, so the grab is
        // not taken halfway through it.
        settle();
        EXPECT_TRUE(window_->grab().toImage().save(QStringLiteral(TESSALOOM_BINARY_DIR "/") + name));
    }

    static std::unique_ptr<testsupport::TestBackend> backend_;
    Harness harness_;
    std::unique_ptr<QWidget> window_;
};

std::unique_ptr<testsupport::TestBackend> LoomcutTest::backend_;

TEST_F(LoomcutTest, ItsElevenMiddlewaresAreAttachedInTableOrderBeforeItsFirstAction) {
    RootApp app(harness_.rootApp());
    const std::vector<std::string> golden{
        "LoadUserMiddleware",        "SignInMiddleware",
        "SignUpMiddleware",          "ForgotPasswordMiddleware",
        "UserProfileMiddleware",     "UserLibraryMiddleware",
        "PluginDownloadMiddleware",  "GenerateCaptionsWhisperMiddleware",
        "FCPXMLConvertionMiddleware", "GenerateCaptionsAssemblyMiddleware",
        "TitlesSettingsMiddleware"};
    std::vector<std::string> names;
    for (const auto& registration : app.registrations()) {
        names.push_back(registration.typeName);
        EXPECT_EQ(registration.queue->label(), registration.typeName);
    }
    // Vector equality depends on order: two swapped middlewares fail here although the count
    // checked next would still be right.
    EXPECT_EQ(names, golden);
    EXPECT_EQ(app.store()->middlewareCount(), loomcut::MiddlewareRegistry::count);
    EXPECT_EQ(appStore(), app.store());
}

// The root's load group: a signed-in user's details are asked for once, and the request reaches the
// backend through LoadUserMiddleware, which was attached before the window showed.
TEST_F(LoomcutTest, TheFirstLoadAsksForTheUsersDetailsOnlyWhenSignedIn) {
    for (const bool signedIn : {false, true}) {
        Harness harness;
        if (signedIn) harness.signIn(backend_->tokenFor(1));
        // Cleared after signing in, so what is counted below comes from opening the window.
        backend_->clearRequests();
        window_.reset();
        auto services = harness.controller();
        // settle() and the pump below drive harness_.main, not the main executor of this loop's
        // own harness. Without the swap, the controller's main-thread work would wait on an
        // executor that nobody here runs.
        services.rootApp.mainExecutor = harness_.main;
        auto& controller = open(std::move(services));
        ASSERT_NE(controller.myView(), nullptr);
        if (signedIn) {
            EXPECT_TRUE(testing::pumpMainUntil(harness_.main.get(), [&] { return requestsTo("GET", "/api/v1/auth/session") > 0; }));
        } else {
            QTest::qWait(200);  // time enough for a request that should not come
            EXPECT_EQ(requestsTo("GET", "/api/v1/auth/session"), 0u);
        }
        EXPECT_EQ(harness.log->count("LoadUserInfo"), signedIn ? 1u : 0u) << signedIn;
        EXPECT_NE(controller.myView()->container()->component()->captions(), nullptr) << "the captions tool shows either way";
        // The window must go before the local harness leaves scope at the end of this pass, since
        // its controller was built from that harness's services.
        window_.reset();
    }
}

// The window's first screen, before the root view exists: the captions root over a store of its own,
// which reads nothing stored, reduces through no logger or middleware, and takes no input.
TEST_F(LoomcutTest, TheStartUpPreviewDrawsTheCaptionsRootReadsNothingStoredAndTakesNoInput) {
    auto services = harness_.rootApp();
    int storedStateReads = 0;
    // Wraps the factory through which a root app obtains its stored state and counts the calls.
    // The counter still being 0 further down is the proof that the preview read nothing.
    services.appServices = [&] {
        ++storedStateReads;
        return harness_.appServices();
    };
    window_ = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window_.get());
    QPointer<QWidget> preview = new loomcut::StartupPreview(services);
    layout->addWidget(preview);
    window_->resize(1180, 760);
    window_->show();
    settle();

    auto* settings = preview->findChild<QToolButton*>(
        QString::fromStdString(AccessibilityIds::elementValue(AccessibilityIds::CaptionsRoot::settingsMenu)));
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->isVisible());
    const auto previewStore = appStore();
    ASSERT_NE(previewStore, nullptr);
    EXPECT_EQ(previewStore->middlewareCount(), 0u);

    // A menu that opens runs its own event loop: it is closed from there and told.
    bool menuOpened = false;
    // If the click did open the menu, mouseClick would not return until the menu closed. The timer
    // keeps firing inside that nested loop, so it can close the popup and record it, and the test
    // fails instead of hanging.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* popup = QApplication::activePopupWidget()) {
            menuOpened = true;
            popup->close();
        }
    });
    watch.start(20);
    QTest::mouseClick(settings, Qt::LeftButton);
    QTest::keyClick(settings, Qt::Key_Space);
    // At a 20 ms interval this leaves room for about five ticks, enough to notice a menu that
    // opens late.
    QTest::qWait(100);
    settle();
    EXPECT_FALSE(menuOpened) << "the user's input reached the preview's settings menu";
    EXPECT_EQ(storedStateReads, 0);
    EXPECT_EQ(harness_.log->count("LoadUserInfo"), 0u);

    // The root view takes its place and its store becomes the application's; a preview that goes
    // first leaves no store of its own behind.
    delete preview.data();
    EXPECT_EQ(appStore(), nullptr);
    auto& controller = open(harness_.controller());
    ASSERT_NE(controller.myView(), nullptr);
    EXPECT_EQ(appStore(), controller.myView()->store());
}

TEST_F(LoomcutTest, HostInfoIsTheHostsNameAndVersionAndEmptyWithoutAHost) {
    // Name and short version are joined by one space: "Final Cut Pro" and "10.8" give "Final Cut
    // Pro 10.8". With no host the result is wholly empty, with no stray space.
    const platform::BundleInfo host({{"CFBundleName", platform::InfoValue(std::string("Final Cut Pro"))},
                                     {"CFBundleShortVersionString", platform::InfoValue(std::string("10.8"))}});
    EXPECT_EQ(TessaloomViewController(harness_.controller(platform::ExtensionHost(host))).hostInfoString(), "Final Cut Pro 10.8");
    EXPECT_EQ(TessaloomViewController(harness_.controller()).hostInfoString(), "");
    EXPECT_EQ(TessaloomViewController::nibName(), "TessaloomViewController");
}

// Only the identity differs from the embedded bundle: the API key and the text background version
// must be passed through unchanged. The host string combines Loomcut's own name with the embedded
// short version, so an embedded 2.0 would read "Loomcut 2.0".
TEST(LoomcutBundle, IsTheBuildsBundleUnderLoomcutsOwnIdentifierAndName) {
    const auto bundle = loomcut::bundle();
    // Its own (com.norlith.Loomcut unless the build says otherwise), never Tessaloom's.
    EXPECT_FALSE(bundle.bundleIdentifier().empty());
    EXPECT_NE(bundle.bundleIdentifier(), platform::BundleInfo::embedded().bundleIdentifier());
    EXPECT_EQ(bundle.string("BASE_API_KEY"), platform::BundleInfo::embedded().string("BASE_API_KEY"));
    EXPECT_EQ(bundle.string("TEXT_BACKGROUND_VERSION"), platform::BundleInfo::embedded().string("TEXT_BACKGROUND_VERSION"));
    EXPECT_EQ(platform::ExtensionHost(bundle).hostInfoString(), "Loomcut " + platform::BundleInfo::embedded().shortVersion());
}

TEST_F(LoomcutTest, AResizePrintsTheParentFrame) {
    auto& controller = open(harness_.controller());
    ::testing::internal::CaptureStdout();
    // Capturing starts after open(), so frames printed while the window was first laid out are not
    // mistaken for this one. The layout has no margins, which is why the controller's frame is
    // exactly the window's size at (0, 0).
    window_->resize(1100, 700);
    settle();
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("Parent frame: (0, 0, 1100, 700)\n"), std::string::npos) << printed;
    EXPECT_EQ(controller.geometry(), QRect(0, 0, 1100, 700));
}

// A second appearance: a new store replaces the old one, the templates are checked again and, being
// current, left alone; the old store's stalled download is cancelled, waited for and writes nothing.
TEST_F(LoomcutTest, AppearingAgainEndsTheOldStoresWorkAndLeavesCurrentTemplatesAlone) {
    harness_.signIn(backend_->tokenFor(1));
    // The fault is set before the download is dispatched, so the archive request is held at the
    // backend until releaseStalls().
    backend_->injectFault("GET", "/files/plugins/glitch-title.zip", BackendFault::stall(std::string(4000, 'z'), 200));
    auto& controller = open(harness_.controller());
    // Held weakly so that the test does not keep the old store alive itself; a shared pointer here
    // would make the expired() check below fail.
    const std::weak_ptr<RootApp::Store> first = controller.myView()->store();
    const fs::path box = TitleTemplateInstaller::templatesFolder() / "TextBackgroundBox.moti";
    ASSERT_TRUE(fs::exists(box));
    // Taken once the first appearance has installed the templates. Rewriting the file, even with
    // the same content, would move this time.
    const auto written = fs::last_write_time(box);
    Plugin plugin;
    plugin.id = Plugin::Id{1};
    first.lock()->dispatch(Actions::DownloadPlugin{plugin});
    // Makes sure the download is really under way. Without it, the second appearance might find
    // nothing to cancel and the test would prove little.
    ASSERT_TRUE(backend_->waitForStall());

    controller.viewWillAppear();  // returns only once the old download has ended
    EXPECT_TRUE(first.expired()) << "the old store is released";
    ASSERT_NE(controller.myView()->store(), nullptr);
    EXPECT_EQ(appStore(), controller.myView()->store());
    EXPECT_EQ(controller.myView()->store()->middlewareCount(), loomcut::MiddlewareRegistry::count);
    // Released only after the old store has gone, so the download cannot have ended by simply
    // completing. Settling afterwards gives any late write or action the chance to show up in the
    // checks below.
    backend_->releaseStalls();
    settle();

    EXPECT_EQ(harness_.log->count("InstallingAssets"), 1u) << "only the first appearance installed";
    EXPECT_EQ(fs::last_write_time(box), written);
    EXPECT_EQ(harness_.log->count("PluginDownloaded"), 0u);
    EXPECT_EQ(harness_.log->count("DownloadPluginError"), 0u);
    for (const auto& entry : fs::recursive_directory_iterator(platform::PlatformPaths::movies())) {
        EXPECT_EQ(entry.path().string().find("Glitch"), std::string::npos) << entry.path();
    }
    // The folder may never have been created, and is_empty throws for a path that does not exist.
    if (fs::exists(platform::PlatformPaths::applicationSupport())) {
        EXPECT_TRUE(fs::is_empty(platform::PlatformPaths::applicationSupport())) << "no archive is left";
    }
}

TEST_F(LoomcutTest, HidingTheWindowKeepsOpenCaptionsAndTheNextStartOffersThem) {
    const fs::path media = harness_.root.path() / "talk.wav";
    std::ofstream(media) << "audio";
    auto& controller = open(harness_.controller());
    auto store = controller.myView()->store();
    store->dispatch(unaflow::Actions::UpdateFormField(SelectFileFormFields::selectedFile(),
                                                      std::optional<AudioFile>(AudioFile{"talk.wav", media})));
    // An empty CaptionsInfo is enough: reaching the finished stage with a file chosen is what
    // counts as open captions.
    store->dispatch(Actions::UpdateGeneratingProgress{GeneratingStage::finished(CaptionsInfo{})});
    window_->hide();
    // Checked straight after hide() with no settling, so the session has to be saved before hide()
    // returns.
    ASSERT_TRUE(harness_.defaults->data(std::string(SavedSession::storageKey)));

    // Stands in for the next start: a second root app over the same defaults, whose state must
    // report the saved session as soon as it is built.
    RootApp next(harness_.rootApp());
    EXPECT_TRUE(next.store()->state()->selectFileForm.hasSavedSession);
}

// Loomcut's settings file is random bytes, UTF-16 or a folder: Loomcut starts, one alert names
// where the old file was kept, the settings save again, and the next appearance says nothing more.
TEST_F(LoomcutTest, AnUnreadableSettingsFileIsToldOnceKeptAsideAndSettingsStillSave) {
    std::string random;
    std::uint32_t state = 99;
    for (int i = 0; i < 2048; ++i) {
        // A fixed seed and unsigned arithmetic that wraps at 32 bits give the same bytes on every
        // run. The first step is 99 * 1664525 + 1013904223 = 1178692198, whose top eight bits are
        // 70, so the first byte is 70.
        state = state * 1664525u + 1013904223u;
        random += static_cast<char>(state >> 24);
    }
    std::string utf16 = "\xff\xfe";
    // Each ASCII character is followed by a zero byte, making little-endian UTF-16 after the FF FE
    // mark. The braces build a two-character string, so the zero is kept and does not end it.
    for (const char c : std::string("[General]\nkey=text:value\n")) utf16 += std::string{c, '\0'};
    struct Row {
        const char* label;
        // Puts the damaged thing at the given path. The first two rows capture their bytes by
        // reference, which holds because the rows are used only in this scope.
        std::function<void(const fs::path&)> damage;
    };
    const std::vector<Row> rows = {
        {"random bytes", [&](const fs::path& file) { std::ofstream(file, std::ios::binary) << random; }},
        {"UTF-16", [&](const fs::path& file) { std::ofstream(file, std::ios::binary) << utf16; }},
        {"a folder", [](const fs::path& file) { fs::create_directories(file / "inside"); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        (void)platform::UserDefaults::takeReports();
        const auto settings = platform::UserDefaults::suite(std::string("loomcut-") + row.label);
        // Only the parent is created, because the last row has to make a folder at the file's own
        // path.
        fs::create_directories(settings->file().parent_path());
        row.damage(settings->file());
        harness_.defaults.reset();
        auto services = harness_.controller();
        services.rootApp.standardDefaults = settings;
        open(std::move(services));
        settle();
        QMessageBox* alert = nullptr;
        testsupport::runEventsUntil([&] {
            for (auto* box : window_->findChildren<QMessageBox*>()) {
                // A box that exists but is hidden does not count, so alert stays null until one is
                // really on screen.
                if (box->isVisible()) alert = box;
            }
            return alert != nullptr;
        });
        ASSERT_NE(alert, nullptr);
        const QString shown = alert->text() + "\n" + alert->informativeText();
        EXPECT_TRUE(shown.contains(QString::fromStdString(settings->file().string() + ".unreadable"))) << shown.toStdString();
        // symlink_status looks at the entry itself without following a link, so whatever was put
        // aside counts even if it were a link with no target.
        EXPECT_TRUE(fs::exists(fs::symlink_status(settings->file().string() + ".unreadable")));
        // Pictured for one row only, as the file names are fixed and later rows would overwrite
        // them. The alert is a window of its own and does not appear in a grab of window_, hence
        // the second picture.
        if (std::string(row.label) == "random bytes") {
            EXPECT_TRUE(window_->grab().toImage().save(QStringLiteral(TESSALOOM_BINARY_DIR "/loomcut-settings-kept-aside.png")));
            EXPECT_TRUE(alert->grab().toImage().save(QStringLiteral(TESSALOOM_BINARY_DIR "/loomcut-settings-kept-aside-alert.png")));
        }
        alert->accept();
        // The value comes first and the key second, so reading "probe" gives "kept".
        settings->setString("kept", "probe");
        EXPECT_EQ(settings->string("probe"), "kept");
        // In the folder row this also shows that the folder has made way for a real file, written
        // without waiting for a later flush.
        EXPECT_TRUE(fs::is_regular_file(settings->file()));

        // Another appearance: nothing new to tell.
        auto again = harness_.controller();
        // The same settings object is used again, so a second alert could only come from telling
        // the first report twice.
        again.rootApp.standardDefaults = settings;
        open(std::move(again));
        settle();
        QApplication::processEvents();
        for (auto* box : window_->findChildren<QMessageBox*>()) EXPECT_FALSE(box->isVisible());
        window_.reset();
        settle();
    }
}

TEST_F(LoomcutTest, PicturesOfTheWindow) {
    struct Case {
        QString file;
        bool signedIn;
        bool savedSession;
        std::string fileName;  // a chosen file of this name, when not empty
    };
    // The last name is 296 + 4 = 300 characters, longer than common file systems allow. It is
    // therefore given only as the AudioFile's name, while its path stays the short interview.wav
    // that exists on disk.
    const std::vector<Case> cases{
        {QStringLiteral("loomcut-signed-out.png"), false, false, ""},
        {QStringLiteral("loomcut-signed-in.png"), true, false, ""},
        {QStringLiteral("loomcut-saved-session.png"), false, true, ""},
        {QStringLiteral("loomcut-long-file-name.png"), false, false, std::string(296, 'n') + ".wav"},
    };
    for (const auto& row : cases) {
        Harness harness;
        if (row.signedIn) harness.signIn(backend_->tokenFor(1));
        const fs::path media = harness.root.path() / "interview.wav";
        std::ofstream(media) << "audio";
        if (row.savedSession) {
            SavedSession session;
            session.selectedFileName = "interview.wav";
            session.selectedFileURL = media;
            SavedSession::store(session, *harness.defaults);
        }
        window_.reset();
        auto services = harness.controller();
        // As in the first-load test, the window has to run on the executor that settle() waits
        // for, here by way of savePicture.
        services.rootApp.mainExecutor = harness_.main;
        auto& controller = open(std::move(services));
        if (!row.fileName.empty()) {
            controller.myView()->store()->dispatch(unaflow::Actions::UpdateFormField(
                SelectFileFormFields::selectedFile(), std::optional<AudioFile>(AudioFile{row.fileName, media})));
        }
        savePicture(row.file);
        window_.reset();
    }
}

}  // namespace
}  // namespace tessaloom
