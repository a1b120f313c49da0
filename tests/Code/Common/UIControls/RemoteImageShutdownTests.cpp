// The shared picture loader at the end of the application. This program makes and destroys its own
// QCoreApplication, so it runs apart from the widget tests (which keep one for the whole run).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QUrl>

#include "API/transport/APIConfiguration.h"
#include "Code/Common/UI/RemoteImageLoader.h"
#include "Platform/BundleInfo.h"
#include "Platform/PlatformPaths.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/backend/TestBackend.h"

namespace tessaloom {
namespace {

// The threads QtNetwork runs its transfers on ("QNetworkAccessManager thread", cut by the kernel).
std::vector<std::string> networkThreads() {
    std::vector<std::string> found;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name.starts_with("QNetworkAccess")) found.push_back(task.path().filename().string() + " " + name);
    }
    return found;
}

// A thread that has ended may stay listed for a moment after it was joined.
std::vector<std::string> networkThreadsSettled() {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);  // a safety net
    auto found = networkThreads();
    while (!found.empty() && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        found = networkThreads();
    }
    return found;
}

// QtNetwork's thread outliving the application ran on into exit(), where Qt's and OpenSSL's globals
// were destroyed under it: now and then a program crashed after its last test had passed.
TEST(RemoteImageShutdown, TheSharedLoadersNetworkThreadEndsWithTheApplication) {
    testsupport::TestBackend backend;
    testsupport::TemporaryDirectory home;
    platform::PlatformPaths::redirectForTesting(home.path());
    platform::BundleInfo::setMain(platform::BundleInfo({{"CFBundleIdentifier", platform::InfoValue(std::string("com.example.Shutdown"))}}));
    api::setTrustedCertificateAuthorityFile(backend.certificateAuthorityFile());
    {
        int argc = 1;
        char name[] = "RemoteImageShutdown_tests";
        char* argv[] = {name, nullptr};
        QCoreApplication application(argc, argv);

        std::optional<bool> arrived;
        const auto ticket = RemoteImageLoader::shared().load(
            QUrl(QString::fromStdString(backend.origin() + "/files/media/plugins/1/cover.png")),
            [&](std::optional<LoadedImage> image) { arrived = image.has_value(); });
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);  // a safety net
        while (!arrived && std::chrono::steady_clock::now() < giveUp) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        ASSERT_TRUE(arrived.has_value()) << "the picture never came";
        EXPECT_TRUE(*arrived);
        ASSERT_FALSE(networkThreads().empty()) << "the transfer did not run on QtNetwork's thread";
    }
    EXPECT_EQ(networkThreadsSettled(), std::vector<std::string>{});

    api::setTrustedCertificateAuthorityFile(std::nullopt);
    platform::BundleInfo::resetMain();
    platform::PlatformPaths::resetRedirection();
}

}  // namespace
}  // namespace tessaloom
