#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "API/transport/APIConfiguration.h"
#include "AccessibilityIds/AccessibilityId.h"
#include "Code/Common/Models/User.h"
#include "Modules/Root/AppState.h"
#include "Platform/BundleInfo.h"
#include "Platform/PlatformPaths.h"
#include "Tessaloom/MainWindow.h"
#include "Tessaloom/TessaloomApp.h"
#include "Unaflow/Qt/QtMainExecutor.h"
#include "tests/Tessaloom/QuietServices.h"
#include "tests/Tessaloom/StoredPlugins.h"
#include "tests/support/Settle.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/TrackedPool.h"
#include "tests/support/backend/TestBackend.h"

namespace tessaloom::testing {

// Tessaloom as a user starts it, in process: the production start-up and middlewares, talking to the
// loopback backend over HTTPS, in a private home, its stored state in memory. `user` signs a fixture
// user in before the start; `libraryPlugins` keeps that many plugins (the first installed).
class RunningTessaloom {
public:
    RunningTessaloom(testsupport::TestBackend& backend, std::optional<std::int64_t> user, std::size_t libraryPlugins) {
        platform::PlatformPaths::redirectForTesting(home_.path());
        auto entries = platform::BundleInfo::embedded().entries();
        entries.emplace_back("BASE_API_KEY", platform::InfoValue(backend.apiHost()));
        entries.emplace_back("BASE_CDN_KEY", platform::InfoValue(backend.cdnHost()));
        entries.emplace_back("BASE_S3_BUCKET_NAME", platform::InfoValue(backend.bucketName()));
        platform::BundleInfo::setMain(platform::BundleInfo(std::move(entries)));
        api::setTrustedCertificateAuthorityFile(backend.certificateAuthorityFile());
        if (user) {
            AppState state(AppServices{keychain_, groupDefaults_, std::make_shared<QuietAgent>(), [](const std::filesystem::path&) {}});
            state.userForm.save(User(backend.tokenFor(*user), User::Id{*user}, "Ann", {}));
        }
        if (libraryPlugins > 0) storePlugins(*keychain_, libraryPlugins, 1);

        auto services = quietServices(deepLinkClient_, keychain_, groupDefaults_);
        services.mainExecutor = main_;
        services.pool = pool_;
        app_ = std::make_unique<TessaloomApp>(std::move(services), TessaloomApp::Launch{});
    }

    ~RunningTessaloom() {
        app_.reset();
        EXPECT_TRUE(testsupport::settle({main_, pool_}));
        platform::BundleInfo::resetMain();
        platform::PlatformPaths::resetRedirection();
    }

    // Shows the window at `size` (none: at the size it opens at) and waits until the root screen is in
    // it and the first loads ended.
    MainWindow& show(std::optional<QSize> size) {
        MainWindow& window = app_->showWindow();
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_TRUE(testsupport::runEventsUntil([&] { return app_->isStarted(); }, {main_, pool_}));
        settle();
        if (size) window.resize(*size);
        settle();
        return window;
    }

    // Shows the window made as small as it lets itself be made, as a user dragging its corner finds
    // it; on a screen smaller than that minimum the window has another, the screen's.
    MainWindow& showSmallest() {
        MainWindow& window = show(std::nullopt);
        window.resize(1, 1);
        settle();
        return window;
    }

    void settle() {
        EXPECT_TRUE(testsupport::settle({main_, pool_}));
        QApplication::processEvents();
    }

    ::testing::AssertionResult until(const std::function<bool()>& done) {
        return testsupport::runEventsUntil(done, {main_, pool_});
    }

    TessaloomApp& app() { return *app_; }
    const std::shared_ptr<unaflow::QtMainExecutor>& main() const { return main_; }

private:
    testsupport::TemporaryDirectory home_;
    std::shared_ptr<basekit::InMemorySafetyStorage> keychain_ = std::make_shared<basekit::InMemorySafetyStorage>();
    std::shared_ptr<basekit::InMemorySafetyStorage> groupDefaults_ = std::make_shared<basekit::InMemorySafetyStorage>();
    std::shared_ptr<unaflow::QtMainExecutor> main_ = unaflow::QtMainExecutor::create();
    std::shared_ptr<testsupport::TrackedPool> pool_ = std::make_shared<testsupport::TrackedPool>(4);
    platform::DeepLinkClient deepLinkClient_;
    std::unique_ptr<TessaloomApp> app_;
};

// The control named `name` (its accessibility identifier) under `root`, or null.
template <class W = QWidget, class Id>
W* control(const QWidget& root, Id id) {
    return root.findChild<W*>(QString::fromStdString(AccessibilityIds::elementValue(id)));
}

}  // namespace tessaloom::testing
