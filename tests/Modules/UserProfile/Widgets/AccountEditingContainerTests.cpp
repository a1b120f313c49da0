/*
 * Runs the sheet and profile containers on a live store with real Qt events and a thread pool. A
 * test dispatches an action or works a widget, then pumps events until a condition holds, because
 * results arrive through the main executor and the pool. Closings are counted by a callback and
 * dispatched actions are kept by a recorder. Where a test must show that nothing more happens, it
 * lets executor and pool settle before it reads the count. The last test opens the sheets as real
 * dialogs and follows them until they are destroyed.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include "Code/Common/Actions/AccountActions.h"
#include "Modules/EditEmail/UI/EditEmailContainer.h"
#include "Modules/EditName/EditNameFlow.h"
#include "Modules/EditName/EditNameMiddleware.h"
#include "Modules/EditName/UI/EditNameContainer.h"
#include "Modules/EditPassword/UI/EditPasswordContainer.h"
#include "Modules/Root/AppState.h"
#include "Modules/UserProfile/UI/UserProfileContainer.h"
#include "Unaflow/Qt/AlertPresenter.h"
#include "Unaflow/Qt/QtMainExecutor.h"
#include "Unaflow/actions/DidUpdateItem.h"
#include "Unaflow/middleware/MiddlewareRegistration.h"
#include "AccountWidgetFixtures.h"
#include "tests/support/app/BackendClients.h"
#include "tests/support/app/FakeServices.h"
#include "tests/support/app/LiveScreens.h"
#include "tests/support/app/RecordingAppMiddleware.h"
#include "tests/support/backend/TestBackend.h"
#include "tests/support/Settle.h"

namespace tessaloom {
namespace {

using testing::RecordingAppMiddleware;
using unaflow::AnyAction;

// A live store (the Qt main executor, a thread pool) with Ann signed in and a recorder; `dismissals`
// counts the closings the sheets ask for.
struct LiveStore {
    // Declared before the store so that it is destroyed after this struct's hold on the store,
    // whose state is built from these services.
    roottest::FakeServices services;
    // The executor and the pool are kept here as well as handed to the store, so that pumping and
    // settling wait on the same two that the store works with.
    std::shared_ptr<unaflow::QtMainExecutor> main = unaflow::QtMainExecutor::create();
    std::shared_ptr<testsupport::TrackedPool> pool = std::make_shared<testsupport::TrackedPool>(4);
    std::shared_ptr<unaflow::EnvironmentStore<AppState>> store;
    std::shared_ptr<RecordingAppMiddleware> recorder;
    // A count, not a flag, so that a sheet asking to close twice is noticed.
    int dismissals = 0;

    // Ann is saved first, then prepare may change the state, and after that the state is moved
    // into the store and out of reach. The default token is enough while no request leaves the
    // process; the backend test passes one issued for user 1, the same id as Ann's.
    explicit LiveStore(const std::function<void(AppState&)>& prepare = {}, std::string token = "token") {
        AppState state(services.services());
        state.userForm.save(User(token, User::Id{1}, "Ann", {Account{Account::Id{11}, "ann@example.com", AuthProvider::email, true}}));
        if (prepare) prepare(state);
        store = unaflow::EnvironmentStore<AppState>::create(std::move(state), {}, unaflow::StoreRuntime{main, pool, nullptr});
        recorder = unaflow::subscribe<RecordingAppMiddleware>(*store);
    }

    // The callback keeps a bare pointer to this object. The LiveStore must therefore outlive the
    // container that holds the callback, which is why the tests declare it first.
    std::function<void()> dismiss() {
        return [this] { ++dismissals; };
    }

    template <class A>
    std::size_t recorded() const {
        return RecordingAppMiddleware::count<A>(recorder->actions());
    }

    ::testing::AssertionResult pumpUntil(const std::function<bool()>& done) {
        return testsupport::runEventsUntil(done, {main, pool});
    }
};

// The only button of the alert the sheet shows.
QAbstractButton* alertButton(unaflow::AlertPresenter* presenter) {
    // A missing presenter, a missing box and a box with another number of buttons all give null.
    // That lets a test poll this while the alert is still on its way, and then click without
    // having to choose a button.
    QMessageBox* box = presenter ? presenter->messageBox() : nullptr;
    return box && box->buttons().size() == 1 ? box->buttons().front() : nullptr;
}

TEST(EditNameContainer, ANewNameIsSavedAgainstTheBackendAndTheSheetClosesItself) {
    testsupport::TestBackend backend;
    // The clients are pointed at the test backend before the store and the middleware exist, so
    // the save started below is sent there.
    testsupport::pointClientsAt(backend);
    LiveStore live({}, backend.tokenFor(1));
    unaflow::subscribe<EditNameMiddleware>(*live.store);
    EditNameContainer container(live.store, live.dismiss());
    container.show();
    EXPECT_EQ(profiletest::inputOf(container, "editName_nameTextField")->text(), "Ann");

    QLineEdit* input = profiletest::inputOf(container, "editName_nameTextField");
    // The field opens with "Ann" in it; selecting it all makes the typing replace the name instead
    // of adding to it.
    input->selectAll();
    QTest::keyClicks(input, QStringLiteral("Bo"));
    QTest::keyClick(input, Qt::Key_Return);
    ASSERT_TRUE(live.pumpUntil([&] { return live.dismissals > 0; }));

    const auto state = live.store->state();
    // This state is read after the closing was asked for, so a flag that is still true would mean
    // the next opening closes at once, as the next test shows.
    EXPECT_FALSE(state->editNameForm.isSuccess) << "the closing step cleared the flag";
    EXPECT_EQ(state->userForm.user().firstName, "Bo");
    EXPECT_FALSE(state->editNameForm.alert.isPresented());
    // A second closing could still be queued when the first is seen. Letting everything finish
    // first makes the count of 1 final.
    ASSERT_TRUE(testsupport::settle({live.main, live.pool}));
    EXPECT_EQ(live.dismissals, 1);
}

TEST(EditNameContainer, ASuccessThatArrivedWhileClosedClosesTheNextOpeningAtOnce) {
    LiveStore live;
    // The success is dispatched while no container exists. The state is read straight after, so
    // the flag must be set by the time dispatch returns.
    live.store->dispatch(AnyAction(unaflow::Actions::DidUpdateItem<User>(live.store->state()->userForm.user(), EditNameFlow::id())));
    ASSERT_TRUE(live.store->state()->editNameForm.isSuccess);

    EditNameContainer container(live.store, live.dismiss());
    container.load();
    // The closing comes later, from the event loop: the count is 0 when load returns and rises
    // once events are pumped. Closing inside load would call back into an owner that is still
    // opening the sheet.
    EXPECT_EQ(live.dismissals, 0) << "never inside its own load";
    ASSERT_TRUE(live.pumpUntil([&] { return live.dismissals > 0; }));
    EXPECT_FALSE(live.store->state()->editNameForm.isSuccess);
}

TEST(EditEmailContainer, TheSuccessAlertsButtonClosesTheSheetAndSignsNobodyOut) {
    LiveStore live;
    EditEmailContainer container(live.store, live.dismiss());
    container.show();
    live.store->dispatch(AnyAction(Actions::DidUpdateUserEmail{}));
    ASSERT_TRUE(live.pumpUntil([&] { return alertButton(container.component()->alertPresenter()) != nullptr; }));
    alertButton(container.component()->alertPresenter())->click();
    ASSERT_TRUE(live.pumpUntil([&] { return live.dismissals > 0; }));
    // Zero sign-outs proves little while work is still pending, so the test settles before it
    // counts.
    ASSERT_TRUE(testsupport::settle({live.main, live.pool}));
    EXPECT_EQ(live.recorded<Actions::Logout>(), 0u);
    EXPECT_TRUE(live.store->state()->userForm.isSignedIn());
}

TEST(EditPasswordContainer, TheSuccessAlertsButtonClosesTheSheetThenSignsOut) {
    LiveStore live;
    EditPasswordContainer container(live.store, live.dismiss());
    container.show();
    live.store->dispatch(AnyAction(Actions::DidUpdateUserPassword{}));
    ASSERT_TRUE(live.pumpUntil([&] { return alertButton(container.component()->alertPresenter()) != nullptr; }));
    // The alert alone must not close the sheet; that waits for the click.
    EXPECT_EQ(live.dismissals, 0);
    alertButton(container.component()->alertPresenter())->click();
    // The wait is for the sign-out, the later of the two effects. Since the sheet closes first,
    // the closing must already be counted when this wait ends.
    ASSERT_TRUE(live.pumpUntil([&] { return !live.store->state()->userForm.isSignedIn(); }));
    EXPECT_EQ(live.dismissals, 1);
    // The recorder is waited for separately, as the state may show the sign-out before the action
    // is recorded. Waiting for at least one and then expecting exactly one also catches a repeated
    // Logout.
    ASSERT_TRUE(live.recorder->waitUntil([](const auto& actions) { return RecordingAppMiddleware::count<Actions::Logout>(actions) > 0; }));
    EXPECT_EQ(live.recorded<Actions::Logout>(), 1u);
}

TEST(UserProfileContainer, EveryLoadAsksForTheUserOnce) {
    LiveStore live;
    // The store and its recorder live across both rounds while the container is rebuilt, so the
    // total is 1 after the first opening and 2 after the second.
    for (int opening = 1; opening <= 2; ++opening) {
        UserProfileContainer container(live.store);
        container.show();
        container.show();  // showing again is no new load
        ASSERT_TRUE(live.recorder->waitUntil(
            [opening](const auto& actions) { return RecordingAppMiddleware::count<Actions::LoadUserInfo>(actions) >= std::size_t(opening); }));
        EXPECT_EQ(live.recorded<Actions::LoadUserInfo>(), std::size_t(opening));
    }
}

// The real routes: each edit button opens its sheet in a dialog, and the sheet's own close button
// closes that dialog; Loomcut's sheets are empty and close with Esc.
TEST(UserProfileContainer, TheSheetsOfEachVariantOpenAndClose) {
    struct Row {
        const char* name;
        UserProfileRoutingViews::Variant variant;
        const char* open;
        const char* sheetClose;  // none: Esc
    };
    using Variant = UserProfileRoutingViews::Variant;
    const std::vector<Row> rows{
        {"edit name", Variant::tessaloom, "headerBar_buttonToEditName", "editName_buttonForDismiss"},
        {"edit e-mail", Variant::tessaloom, "headerBar_buttonToEditEmail", "editEmail_buttonForDismiss"},
        {"edit password", Variant::tessaloom, "headerBar_buttonToEditPassword", "editPassword_buttonForDismiss"},
        {"Loomcut", Variant::loomcut, "headerBar_buttonToEditName", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LiveStore live;
        UserProfileContainer container(live.store, row.variant);
        container.show();
        QTest::mouseClick(profiletest::buttonOf(container, row.open), Qt::LeftButton);
        // QPointer turns null when the dialog is destroyed, which is how the end of this loop can
        // tell that the sheet is gone and not merely hidden.
        QPointer<QDialog> sheet = container.component()->presentedSheet();
        ASSERT_TRUE(sheet);
        live.pumpUntil([] { return true; });
        // The sheet as it opens, to profile-sheet-<route>.png in the test's build folder.
        const QString path = QStringLiteral(TESSALOOM_BINARY_DIR "/profile-sheet-%1.png").arg(QString::fromLatin1(row.name).replace(' ', '-'));
        // Spaces in the row's name become dashes, so "edit e-mail" is saved as
        // profile-sheet-edit-e-mail.png.
        EXPECT_TRUE(sheet->grab().save(path)) << path.toStdString();
        if (row.sheetClose) {
            // The close button is looked up in the dialog, not in the container, because it
            // belongs to the sheet.
            auto* close = profiletest::buttonOf(*sheet, row.sheetClose);
            ASSERT_NE(close, nullptr);
            QTest::mouseClick(close, Qt::LeftButton);
        } else {
            EXPECT_TRUE(sheet->findChildren<QAbstractButton*>().isEmpty()) << "an empty sheet";
            QTest::keyClick(sheet, Qt::Key_Escape);
        }
        // A deleteLater is carried out by a posted DeferredDelete event. It is delivered here by
        // hand, since otherwise the pointer could still be set when it is checked.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(sheet) << "the sheet closed";
        // The route must be cleared along with the dialog, or the screen would still count the
        // sheet as presented.
        EXPECT_EQ(container.component()->presentRoute(), std::nullopt);
    }
}

}  // namespace
}  // namespace tessaloom
