#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QWidget>

#include "Code/Common/Actions/AccountActions.h"
#include "Modules/Root/AppState.h"
#include "Platform/BundleInfo.h"
#include "Platform/PlatformPaths.h"
#include "UnaflowCore/store/XCTestStore.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/app/FakeServices.h"

// What the card and grid tests share: a store with the application's state in a temporary home, the
// captions entry's identifier set to 777, plugins and categories made to order, and where PNGs go.
namespace tessaloom::cardtest {

inline constexpr std::int64_t captionsId = 777;

inline AppServices inMemoryServices() {
    AppServices services;
    services.keychain = std::make_shared<basekit::InMemorySafetyStorage>();
    services.groupDefaults = std::make_shared<basekit::InMemorySafetyStorage>();
    services.launchAgent = std::make_shared<roottest::NoLaunchAgent>();
    services.removeItem = [](const std::filesystem::path&) {};
    return services;
}

inline Plugin plugin(std::int64_t id, std::string name = "Glitch Titles",
                     std::string description = "Twelve animated titles with a digital glitch.",
                     std::vector<PluginType> types = {PluginType::title}) {
    Plugin made;
    made.id = Plugin::Id{id};
    made.name = std::move(name);
    made.shortDescription = std::move(description);
    made.type = std::move(types);
    return made;
}

inline Category category(std::int64_t id, std::string name, PluginType type) {
    Category made;
    made.id = Category::Id{id};
    made.name = std::move(name);
    made.type = type;
    return made;
}

// The widgets of type W under `root`; the cards declare no meta-object, so findChildren cannot tell them apart.
template <class W>
std::vector<W*> widgetsOf(const QWidget& root) {
    std::vector<W*> found;
    for (QWidget* widget : root.findChildren<QWidget*>()) {
        if (auto* typed = dynamic_cast<W*>(widget)) found.push_back(typed);
    }
    return found;
}

// A dark page for the PNGs, as the catalog's cards sit on one.
inline void paintDark(QWidget& board) {
    board.setAutoFillBackground(true);
    QPalette palette = board.palette();
    palette.setColor(QPalette::Window, QColor(24, 24, 28));
    board.setPalette(palette);
}

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::PlatformPaths::redirectForTesting(folder_.path() / "root");
        auto entries = platform::BundleInfo::embedded().entries();
        entries.emplace_back("CAPTIONS_PLAGIN_ID", platform::InfoValue(captionsId));
        platform::BundleInfo::setMain(platform::BundleInfo(std::move(entries)));
        test_ = std::make_unique<unaflow::XCTestStore<AppState>>(AppState(inMemoryServices()));
    }
    void TearDown() override {
        test_.reset();
        platform::BundleInfo::resetMain();
        platform::PlatformPaths::resetRedirection();
    }

    void signIn() {
        User user = test_->state()->userForm.user();
        user.token = "token";
        test_->dispatch(Actions::SetUserSignedIn{user});
    }

    static QString pngFolder() {
        const QString folder = QStringLiteral(TESSALOOM_BINARY_DIR "/cards");
        QDir().mkpath(folder);
        return folder;
    }

    testsupport::TemporaryDirectory folder_;
    std::unique_ptr<unaflow::XCTestStore<AppState>> test_;
};

}  // namespace tessaloom::cardtest
