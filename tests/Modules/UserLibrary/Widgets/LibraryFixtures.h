/*
 * Gives view tests a process-wide captions identifier, ready-made plugins, widget lookup and
 * clicking, and a plain model that can be turned into the library screen's props. A test changes
 * the model's fields, builds props from them and hands these to a screen; the closures inside read
 * and write the same model, so what the screen did can be read back from its fields. Plain values
 * in the props are copies, so a later change to such a field needs a new call to `props()`. The
 * model must stay at one address while a screen holds its props.
 */
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "AccessibilityIds/UserLibrary.h"

#include "Modules/UserLibrary/UI/UserLibraryComponent.h"
#include "Platform/BundleInfo.h"
#include "Unaflow/Qt/QtMainExecutor.h"

// What the library's view tests share: the captions entry's identifier set to 777 for the test's
// life, plugins made to order, where PNGs go, and the library's props over a plain model that records
// every closure call.
namespace tessaloom::librarytest {

inline constexpr std::int64_t captionsId = 777;

// Sets the bundle's captions identifier while it lives.
struct CaptionsEntry {
    CaptionsEntry() {
        // Starting from the embedded entries keeps the other keys readable next to the added one.
        auto entries = platform::BundleInfo::embedded().entries();
        entries.emplace_back("CAPTIONS_PLAGIN_ID", platform::InfoValue(captionsId));
        platform::BundleInfo::setMain(platform::BundleInfo(std::move(entries)));
    }
    ~CaptionsEntry() { platform::BundleInfo::resetMain(); }
    // A copy's destructor would reset the bundle while the first object still needs the entry.
    CaptionsEntry(const CaptionsEntry&) = delete;
    CaptionsEntry& operator=(const CaptionsEntry&) = delete;
};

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

inline QString idOf(AccessibilityIds::UserLibrary part) { return QString::fromStdString(AccessibilityIds::elementValue(part)); }

// The screen's or the card's part named `which`.
template <class W = QWidget>
W* part(QWidget& view, AccessibilityIds::UserLibrary which) {
    // The search goes through all descendants and gives null when no widget has both the name and
    // the type `W`. Where several share a name, `findChildren` is needed to reach the others.
    return view.findChild<W*>(idOf(which));
}

inline void click(QWidget* widget, QPoint at = {}) {
    // A failed check returns from this helper only: the test is marked failed, but its caller goes
    // on.
    ASSERT_NE(widget, nullptr);
    // A null point, which (0, 0) also is, means the centre, so the exact top left corner cannot be
    // asked for.
    QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
    QApplication::processEvents();
}

inline QString pngPath(const char* name) {
    const QString folder = QStringLiteral(TESSALOOM_BINARY_DIR "/library");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png");
}

// The state the props are made from, and what the screen asked of it.
struct LibraryModel {
    using AlertStatus = UserLibraryComponent::AlertStatus;

    bool isLoggedIn = true;
    bool isFirstLoading = false;
    ScreenType screenType = ScreenType::app;
    std::vector<Plugin> plugins;
    std::set<std::int64_t> installed;
    std::map<std::int64_t, double> progress;
    PluginSortedType sortBy = PluginSortedType::newest;
    AlertStatus alert;
    std::shared_ptr<unaflow::QtMainExecutor> main = unaflow::QtMainExecutor::create();

    std::vector<std::int64_t> installs, deletions;
    int catalogCalls = 0;
    int loadMoreCalls = 0;
    std::vector<UserLibraryRouting::Route> routes;  // every view the router was asked for

    UserLibraryComponent::Props props() {
        UserLibraryComponent::Props made;
        made.isLoggedIn = isLoggedIn;
        // Getter and setter both go to the model, so an order picked on screen is in `sortBy` at
        // once.
        made.sortBy = {[this] { return sortBy; }, [this](const PluginSortedType& order) { sortBy = order; }};
        for (const Plugin& shown : plugins) made.items.push_back(shown.id);
        made.pluginById = [this](const Plugin::Id& id) -> std::optional<Plugin> {
            for (const Plugin& shown : plugins) {
                if (shown.id == id) return shown;
            }
            return std::nullopt;
        };
        made.installPlugin = [this](const Plugin::Id& id) { installs.push_back(id.value); };
        made.isInstalled = [this](const Plugin::Id& id) { return installed.contains(id.value); };
        made.installingProgress = [this](const Plugin::Id& id) -> std::optional<double> {
            const auto found = progress.find(id.value);
            if (found == progress.end()) return std::nullopt;
            return found->second;
        };
        made.downloadFailures = [](const Plugin::Id&) { return 0; };
        made.isFirstLoading = isFirstLoading;
        made.loadMoreAction = [this] { ++loadMoreCalls; };
        made.goToMainCatalog = [this] { ++catalogCalls; };
        made.screenType = screenType;
        made.deletePlugin = [this](const Plugin::Id& id) { deletions.push_back(id.value); };
        made.alertStatus = {[this] { return alert; }, [this](const AlertStatus& status) { alert = status; }};
        // Logs the route, then hands over a label with its description, so a test can check the
        // route and also find a view in whatever shows it.
        made.router = unaflow::Router<UserLibraryRoutingViews>(
            UserLibraryRoutingViews{}, [this](const UserLibraryRouting::Route& route) -> std::unique_ptr<QWidget> {
                routes.push_back(route);
                return std::make_unique<QLabel>(QString::fromStdString(route.description()));
            });
        made.main = main;
        // Values as they are now, beside the bindings above: these do not follow the model.
        made.sortByValue = sortBy;
        made.alertStatusValue = alert;
        made.shownPlugins = plugins;
        return made;
    }
};

}  // namespace tessaloom::librarytest
