// The window's "My library" entry, end to end: the root routing builds the library on the
// application's store, which loads the signed-in user's templates from the test backend into cards.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <QApplication>

#include "AccessibilityIds/AccessibilityId.h"
#include "AccessibilityIds/UserLibrary.h"
#include "Code/Common/Actions/AccountActions.h"
#include "Code/Common/CustomViews/UI/PluginLibraryRow.h"
#include "Modules/Root/AppStore.h"
#include "Modules/Root/RootRouting.h"
#include "Modules/Root/UI/RootRoutingViews.h"
#include "Modules/Root/UI/StandInScreen.h"
#include "Modules/UserLibrary/UI/UserLibraryContainer.h"
#include "Modules/UserLibrary/UserLibraryMiddleware.h"
#include "Unaflow/Qt/QtMainExecutor.h"
#include "Unaflow/middleware/MiddlewareRegistration.h"
#include "UnaflowCore/runtime/ThreadPool.h"
#include "tests/support/app/BackendClients.h"
#include "tests/support/app/FakeServices.h"
#include "tests/support/app/LiveScreens.h"
#include "tests/support/backend/TestBackend.h"

namespace tessaloom {
namespace {

using AccessibilityIds::UserLibrary;

TEST(UserLibraryRootRoute, TheWindowsLibraryEntryShowsTheUsersTemplatesFromTheBackend) {
    testsupport::TestBackend backend;
    testsupport::pointClientsAt(backend);
    roottest::FakeServices services;
    auto main = unaflow::QtMainExecutor::create();
    auto store = unaflow::EnvironmentStore<AppState>::create(AppState(services.services()), {},
                                                             unaflow::StoreRuntime{main, std::make_shared<unaflow::ThreadPool>(2), nullptr});
    unaflow::subscribe<UserLibraryMiddleware>(*store);
    setAppStore(store);
    User user = User::signedOut();
    user.id = User::Id{1};
    user.token = backend.tokenFor(1);
    store->dispatch(unaflow::AnyAction(Actions::SetUserSignedIn{user}));

    auto view = RootRoutingViews{}.view(RootRouting::Route::myLibrary());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(dynamic_cast<StandInScreen*>(view.get()), nullptr);
    auto* library = dynamic_cast<UserLibraryContainer*>(view.get());
    ASSERT_NE(library, nullptr) << "the library itself, not a stand-in";
    EXPECT_EQ(library->objectName(), QStringLiteral("myLibrary"));
    EXPECT_EQ(library->type(), ScreenType::app);
    view->resize(1280, 900);
    view->show();

    // The fixture's user 1 owns "Glitch Title", "Film Burn" and "Soft Zoom".
    std::set<std::string> names;
    ASSERT_TRUE(testsupport::pumpUntil(main.get(), [&] {
        names.clear();
        // The cards are found by their identifier (they are no meta-object types of their own).
        for (QWidget* card : view->findChildren<QWidget*>(QString::fromStdString(AccessibilityIds::elementValue(UserLibrary::pluginCard)))) {
            if (card->isVisible()) names.insert(static_cast<PluginLibraryRow*>(card)->props().plugin.name);
        }
        return names.size() == 3;
    }));
    EXPECT_EQ(names, (std::set<std::string>{"Glitch Title", "Film Burn", "Soft Zoom"}));
    EXPECT_FALSE(library->component()->props()->isFirstLoading);

    view.reset();
    setAppStore(nullptr);
}

}  // namespace
}  // namespace tessaloom
