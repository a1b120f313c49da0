// QtNetwork is loaded by the first picture the memory cache cannot answer, not at start-up. Each
// suite runs in a process of its own, so this one sees a process that has fetched nothing yet.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <QTest>
#include <QUrl>

#include "Code/Common/UI/RemoteImageLoader.h"

namespace tessaloom {
namespace {

bool networkLibraryIsMapped(const std::string& name) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find(name) != std::string::npos) return true;
    }
    return false;
}

TEST(RemoteImageOnDemand, QtNetworkIsMappedFromTheFirstFetchOn) {
    EXPECT_FALSE(networkLibraryIsMapped("/libQt6Network.so"));
    RemoteImageLoader loader{std::filesystem::path()};

    // An address that is refused never needs the network.
    std::optional<bool> refused;
    auto plain = loader.load(QUrl(QStringLiteral("http://pictures.invalid/a.png")),
                             [&](std::optional<LoadedImage> result) { refused = !result.has_value(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return refused.has_value(); }, 20000));
    EXPECT_TRUE(*refused);
    EXPECT_FALSE(networkLibraryIsMapped("/libQt6Network.so"));

    // One that nothing answers at (a closed loopback port) fails, once the library is there.
    std::optional<bool> failed;
    auto closed = loader.load(QUrl(QStringLiteral("https://127.0.0.1:9/a.png")),
                              [&](std::optional<LoadedImage> result) { failed = !result.has_value(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return failed.has_value(); }, 20000));
    EXPECT_TRUE(*failed);
    EXPECT_TRUE(networkLibraryIsMapped("/libtessaloom-image-network.so"));
    EXPECT_TRUE(networkLibraryIsMapped("/libQt6Network.so"));
}

}  // namespace
}  // namespace tessaloom
