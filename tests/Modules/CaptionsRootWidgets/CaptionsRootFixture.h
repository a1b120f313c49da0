/*
 * Gives widget tests a running application store and the small tools they need around it. A test
 * may adjust the starting state through a callback, builds its widgets on the store, and then
 * pumps events until a condition holds instead of waiting a fixed time. Other helpers find
 * controls by accessibility identifier or C++ type, and save pictures of the result.
 */
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>

#include "BaseKit/InMemoryUserDefaults.h"
#include "Code/Common/UI/KitColor.h"
#include "Modules/Root/AppStore.h"
#include "Platform/PlatformPaths.h"
#include "Unaflow/Qt/QtMainExecutor.h"
#include "Unaflow/middleware/MiddlewareRegistration.h"
#include "UnaflowCore/runtime/ThreadPool.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/app/FakeServices.h"
#include "tests/support/app/PumpMainUntil.h"
#include "tests/support/app/RecordingAppMiddleware.h"
#include "tests/support/Settle.h"

namespace tessaloom::captionsroottest {

// A live store of AppState (the Qt main executor, a pool) set as the application's store, with a
// recorder, support and home folders in a temporary directory, and in-memory standard defaults.
struct LiveCaptionsStore {
    testsupport::TemporaryDirectory root;
    roottest::FakeServices services;
    std::shared_ptr<basekit::InMemoryUserDefaults> defaults = std::make_shared<basekit::InMemoryUserDefaults>();
    std::shared_ptr<unaflow::QtMainExecutor> main = unaflow::QtMainExecutor::create();
    std::shared_ptr<testsupport::TrackedPool> pool = std::make_shared<testsupport::TrackedPool>(2);
    std::shared_ptr<unaflow::EnvironmentStore<AppState>> store;
    std::shared_ptr<testing::RecordingAppMiddleware> recorder;

    // The paths are redirected before the state is made, so lookups from here on resolve inside
    // root. The callback edits the state before the store takes it over, so those edits are
    // starting values and never reach the recorder as actions.
    explicit LiveCaptionsStore(const std::function<void(AppState&)>& prepare = {}) {
        platform::PlatformPaths::redirectForTesting(root.path());
        AppState state(services.services());
        if (prepare) prepare(state);
        store = unaflow::EnvironmentStore<AppState>::create(std::move(state), {}, unaflow::StoreRuntime{main, pool, nullptr});
        setAppStore(store);
        recorder = unaflow::subscribe<testing::RecordingAppMiddleware>(*store);
    }
    ~LiveCaptionsStore() { platform::PlatformPaths::resetRedirection(); }

    ::testing::AssertionResult pumpUntil(const std::function<bool()>& done) {
        return testsupport::runEventsUntil(done, {main, pool});
    }
};

template <class W = QWidget, class Id>
W* captionsControl(const QWidget& root, Id id) {
    // The identifier's string is matched against the Qt object name at any depth. The result is
    // null when no such widget of type W exists, which tests also use to prove a control is
    // absent.
    return root.findChild<W*>(QString::fromStdString(AccessibilityIds::elementValue(id)));
}

// The first descendant of type T (a widget class without its own meta-object, which findChild
// cannot tell apart).
template <class T>
T* descendantOfType(const QWidget& root) {
    // Only descendants are searched, so a root that is itself a T is not returned.
    for (QWidget* child : root.findChildren<QWidget*>()) {
        if (auto* found = dynamic_cast<T*>(child)) return found;
    }
    return nullptr;
}

// Saves `view` as <build>/screens/<name>.png, on the application's dark background.
inline void saveCaptionsScreen(QWidget& view, const QString& name) {
    const QString folder = QStringLiteral(TESSALOOM_BINARY_DIR "/screens");
    QDir().mkpath(folder);
    // Lets pending layout and update events run first, so that the picture shows the current
    // state.
    QApplication::processEvents();
    const QImage image = view.grab().toImage();
    // A picture that can't be written marks the test as failed but does not stop it.
    if (!image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"))) ADD_FAILURE() << name.toStdString();
}

inline void darkBackground(QWidget& view) {
    // Without this, Qt does not fill a child widget with its palette's Window colour.
    view.setAutoFillBackground(true);
    QPalette palette = view.palette();
    palette.setColor(QPalette::Window, qColor("tlBackground"));
    palette.setColor(QPalette::WindowText, qColor("grey70"));
    view.setPalette(palette);
}

}  // namespace tessaloom::captionsroottest
