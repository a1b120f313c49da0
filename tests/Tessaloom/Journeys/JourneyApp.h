#pragma once

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <source_location>
#include <string>
#include <utility>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "API/transport/APIConfiguration.h"
#include "AccessibilityIds/AccessibilityId.h"
#include "BaseKit/InMemorySafetyStorage.h"
#include "Platform/BundleInfo.h"
#include "Platform/DeepLinkClient.h"
#include "Platform/PlatformPaths.h"
#include "Tessaloom/MainWindow.h"
#include "Tessaloom/TessaloomApp.h"
#include "Unaflow/Qt/QtMainExecutor.h"
#include "UnaflowCore/runtime/TaskPool.h"
#include "UnaflowCore/runtime/ThreadPool.h"
#include "tests/Tessaloom/QuietServices.h"
#include "tests/support/Settle.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/backend/TestBackend.h"

// The whole application in this process, as a user meets it: the production start-up, store,
// middlewares and window (offscreen), against the loopback backend over HTTPS, in a private home
// whose folders are redirected under a temporary directory, with in-memory keychain and defaults.
// The helpers find what is on screen by the identifiers the screens give their widgets, click and
// type as a person does, and wait on conditions, never on time.
namespace tessaloom::journey {

// The backend's fixture account; its library holds Glitch Title, Film Burn and Soft Zoom
// (tests/support/backend/fixtures/users.json).
inline constexpr const char* annEmail = "ann@example.com";
inline constexpr const char* annPassword = "correct horse";
inline constexpr std::int64_t captionsPluginId = 7;

template <class E>
QString idOf(E control) {
    return QString::fromStdString(AccessibilityIds::elementValue(control));
}

class JourneyApp {
public:
    // `backendUp`: false starts the application with the backend's address taken but nothing
    // answering there yet (startBackend() brings it up later, on the same address).
    explicit JourneyApp(bool backendUp = true) {
        platform::PlatformPaths::redirectForTesting(home_.path());
        if (backendUp) {
            backend_ = std::make_unique<testsupport::TestBackend>();
        } else {
            // A port that was free a moment ago; the backend takes it when the test starts it.
            port_ = testsupport::TestBackend().port();
        }
        configure();
        app_ = std::make_unique<TessaloomApp>(services(), TessaloomApp::Launch{});
        window_ = &app_->showWindow();
        window_->resize(1280, 860);
        window_->show();
    }

    ~JourneyApp() {
        app_.reset();
        (void)testsupport::settle(main_);
        // The application's requests run as tasks of the shared pool and may outlive it by a moment.
        // With the backend gone they end at once; waiting for them keeps a worker that used OpenSSL
        // from ending while the process exits and OpenSSL tears itself down under it.
        backend_.reset();
        unaflow::TaskPool::shared().waitForAll();
        platform::BundleInfo::resetMain();
        api::setTrustedCertificateAuthorityFile(std::nullopt);
        platform::PlatformPaths::resetRedirection();
    }

    void startBackend() {
        testsupport::TestBackend::Options options;
        options.port = port_;
        backend_ = std::make_unique<testsupport::TestBackend>(options);
        // The authority of the backend now answering, where the application reads it (the same file
        // a hand-run points at).
        std::filesystem::copy_file(backend_->certificateAuthorityFile(), authorityFile(),
                                   std::filesystem::copy_options::overwrite_existing);
    }

    testsupport::TestBackend& backend() { return *backend_; }
    TessaloomApp::Store& store() { return *app_->store(); }
    MainWindow& window() { return *window_; }
    const std::shared_ptr<unaflow::QtMainExecutor>& main() const { return main_; }

    // Turns the event loop until `done` holds (fails after a safety limit).
    ::testing::AssertionResult until(const std::function<bool()>& done,
                                     std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        return testsupport::runEventsUntil(done, main_, limit);
    }
    ::testing::AssertionResult settle() { return testsupport::settle(main_); }

    // Every visible widget of type W named `name`, in every window.
    template <class W = QWidget>
    static std::vector<W*> visible(const QString& name) {
        std::vector<W*> found;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible()) continue;
            if (top->objectName() == name) {
                if (auto* typed = qobject_cast<W*>(top)) found.push_back(typed);
            }
            for (W* widget : top->findChildren<W*>(name)) {
                if (widget->isVisible()) found.push_back(widget);
            }
        }
        return found;
    }

    template <class W = QWidget>
    static W* first(const QString& name) {
        const auto found = visible<W>(name);
        return found.empty() ? nullptr : found.front();
    }

    // The visible widget named `name` that holds a visible label reading `text` (a card and its name).
    static QWidget* holding(const QString& name, const QString& text) {
        for (QWidget* candidate : visible(name)) {
            for (QLabel* label : candidate->findChildren<QLabel*>()) {
                if (label->isVisible() && label->text() == text) return candidate;
            }
        }
        return nullptr;
    }

    // Whether any visible label in any window reads `text`.
    static bool showsText(const QString& text) {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible()) continue;
            for (QLabel* label : top->findChildren<QLabel*>()) {
                if (label->isVisible() && label->text() == text) return true;
            }
        }
        return false;
    }

    static void click(QWidget* widget, std::source_location where = std::source_location::current()) {
        ASSERT_NE(widget, nullptr) << "nothing to click at line " << where.line();
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    }

    // The visible message box, if one is shown.
    static QMessageBox* messageBox() {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible()) return box;
        }
        return nullptr;
    }

    // Types into the sign-in form the sheet shows and submits it.
    void signInThroughSheet() {
        ASSERT_TRUE(until([] { return field("signIn_emailTextField") && field("signIn_passwordTextField"); }));
        QTest::keyClicks(field("signIn_emailTextField"), QString::fromUtf8(annEmail));
        QTest::keyClicks(field("signIn_passwordTextField"), QString::fromUtf8(annPassword));
        click(first<QAbstractButton>(QStringLiteral("signIn_buttonForSignIn")));
        ASSERT_TRUE(until([this] { return store().state()->userForm.isSignedIn() && !field("signIn_emailTextField"); }));
    }

    static std::filesystem::path templates() {
        return platform::PlatformPaths::movies() / "Motion Templates.localized";
    }

private:
    static QLineEdit* field(const char* holder) {
        QWidget* found = first(QString::fromLatin1(holder));
        return found ? found->findChild<QLineEdit*>(QStringLiteral("authTextFieldInput")) : nullptr;
    }

    std::filesystem::path authorityFile() const { return home_.path() / "backend-ca.pem"; }

    // The build's settings with the backend's addresses in place of the configured ones.
    void configure() {
        const std::string host = "127.0.0.1:" + std::to_string(backend_ ? backend_->port() : port_);
        platform::InfoValue::Dictionary entries = platform::BundleInfo::embedded().entries();
        const auto put = [&entries](const std::string& key, platform::InfoValue value) {
            std::erase_if(entries, [&key](const auto& entry) { return entry.first == key; });
            entries.emplace_back(key, std::move(value));
        };
        put("BASE_API_KEY", host);
        put("BASE_CDN_KEY", host + "/cdn");
        put("BASE_S3_BUCKET_NAME", std::string("tessaloom-test-media"));
        put("CAPTIONS_PLAGIN_ID", captionsPluginId);
        platform::BundleInfo::setMain(platform::BundleInfo(std::move(entries)));
        if (backend_) {
            api::setTrustedCertificateAuthorityFile(backend_->certificateAuthorityFile());
        } else {
            api::setTrustedCertificateAuthorityFile(authorityFile());
        }
    }

    TessaloomApp::Services services() {
        TessaloomApp::Services services = testing::quietServices(deepLinkClient_, keychain_, groupDefaults_);
        services.mainExecutor = main_;
        services.pool = std::make_shared<unaflow::ThreadPool>(4);
        return services;
    }

    testsupport::TemporaryDirectory home_;
    int port_ = 0;
    std::unique_ptr<testsupport::TestBackend> backend_;
    std::shared_ptr<basekit::InMemorySafetyStorage> keychain_ = std::make_shared<basekit::InMemorySafetyStorage>();
    std::shared_ptr<basekit::InMemorySafetyStorage> groupDefaults_ = std::make_shared<basekit::InMemorySafetyStorage>();
    std::shared_ptr<unaflow::QtMainExecutor> main_ = unaflow::QtMainExecutor::create();
    platform::DeepLinkClient deepLinkClient_;
    std::unique_ptr<TessaloomApp> app_;
    MainWindow* window_ = nullptr;
};

}  // namespace tessaloom::journey
