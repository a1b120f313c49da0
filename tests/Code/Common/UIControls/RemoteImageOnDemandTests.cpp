// QtNetwork is loaded by the first picture the memory cache cannot answer, not at start-up. Each
// suite runs in a process of its own, so this one sees a process that has fetched nothing yet.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include <QTest>
#include <QUrl>

#include "Code/Common/UI/RemoteImageLoader.h"
#include "tests/support/MappedLibraries.h"

namespace tessaloom {
namespace {

TEST(RemoteImageOnDemand, QtNetworkIsMappedFromTheFirstFetchOn) {
    EXPECT_FALSE(testsupport::isMapped("/libQt6Network.so"));
    EXPECT_FALSE(testsupport::isMapped("/libtessaloom-image-network.so"));
    RemoteImageLoader loader{std::filesystem::path()};
    // Whether a load of `address` failed, once it completes.
    const auto failedLoad = [&loader](const char* address) {
        std::optional<bool> failed;
        auto ticket = loader.load(QUrl(QString::fromLatin1(address)),
                                  [&](std::optional<LoadedImage> result) { failed = !result.has_value(); });
        EXPECT_TRUE(QTest::qWaitFor([&] { return failed.has_value(); }, 20000)) << address;
        return failed.value_or(false);
    };

    // An address that is refused never needs the network.
    EXPECT_TRUE(failedLoad("http://pictures.invalid/a.png"));
    EXPECT_FALSE(testsupport::isMapped("/libQt6Network.so"));

    // One that nothing answers at (a closed loopback port) fails, once the library is there.
    EXPECT_TRUE(failedLoad("https://127.0.0.1:9/a.png"));
    EXPECT_TRUE(testsupport::isMapped("/libtessaloom-image-network.so"));
    EXPECT_TRUE(testsupport::isMapped("/libQt6Network.so"));
}

}  // namespace
}  // namespace tessaloom
