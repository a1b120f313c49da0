/*
 * Tests the header bar at two levels, first as a bare component fed with hand-made props, then as
 * a container on a live store. In the component tests the props carry callbacks that write into
 * the model, and delayed work waits on a manual clock, so time passes only when a test advances
 * it. The container test signs a user in, types and clicks like a user, and reads the outcome from
 * the store's state and from a recorder of actions. Widgets are found by object name throughout,
 * so renaming one in the header breaks the lookups here.
 */
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "Code/Common/Actions/NavigationActions.h"
#include "Code/Common/UI/AssetCatalog.h"
#include "Code/Common/UI/RegisterFonts.h"
#include "Code/Common/UI/StyledButton.h"
#include "Modules/HeaderBar/UI/HeaderBarComponent.h"
#include "Modules/HeaderBar/UI/HeaderBarContainer.h"
#include "Modules/Root/UI/DarkPalette.h"
#include "Unaflow/Qt/QtMainExecutor.h"
#include "Unaflow/middleware/MiddlewareRegistration.h"
#include "UnaflowCore/runtime/ManualClock.h"
#include "UnaflowCore/runtime/ManualExecutor.h"
#include "tests/support/app/FakeServices.h"
#include "tests/support/app/LiveScreens.h"
#include "tests/support/app/RecordingAppMiddleware.h"
#include "tests/support/Settle.h"

namespace tessaloom {
namespace {

using namespace std::chrono_literals;
using Props = HeaderBarComponent::Props;

// Fixture props over a manual clock: what the search wrote and how often the profile was asked for.
struct HeaderModel {
    // The executor on the next line is built from this clock, so the clock has to stay declared
    // first; members are initialised in declaration order.
    std::shared_ptr<unaflow::ManualClock> clock = std::make_shared<unaflow::ManualClock>();
    std::shared_ptr<unaflow::ManualExecutor> main = std::make_shared<unaflow::ManualExecutor>(clock);
    std::vector<std::string> searched;
    int profileOpenings = 0;

    // The callbacks capture this model by pointer, so it must outlive the header that holds the
    // props. The tests declare the model before the header, which destroys the header first.
    Props props(std::optional<std::string> token = std::nullopt, std::string firstName = "Ann") {
        Props props;
        props.router = unaflow::Router<HeaderBarRoutingViews>(HeaderBarRoutingViews{});
        props.searchQuery = [this](const std::string& text) { searched.push_back(text); };
        // Both a missing token and an empty one count as signed out; the presence test comes first
        // so that an absent token is not dereferenced.
        props.isUserLoggedIn = token && !token->empty();
        props.user = User(token, User::Id{1}, std::move(firstName), {});
        props.profileAction = [this] { ++profileOpenings; };
        props.main = main;
        return props;
    }

    // Moves time in 10 ms steps and drains the executor before each one, so that work queued by
    // one step can schedule further work before the next. 590 ms makes 59 steps. A span that is no
    // multiple of 10 is rounded up: 25 ms makes three steps, 30 ms in all.
    void advance(std::chrono::milliseconds step) {
        for (auto left = step; left > 0ms; left -= 10ms) {
            main->drain();
            clock->advance(10ms);
        }
        // Runs what the last step made due; without it a timer that expires exactly at the end of
        // the span would still be waiting when the test looks.
        main->drain();
    }
};

// Searches all descendants, not just direct children, and returns null when the name is absent or
// the widget is not a W. Callers that can't rely on the widget being there check the pointer
// first.
template <class W = QWidget>
W* control(QWidget& root, const char* name) {
    return root.findChild<W*>(QString::fromLatin1(name));
}

TEST(HeaderBarComponent, TheAccountControlsFollowTheToken) {
    struct Row {
        const char* name;
        std::optional<std::string> token;
        bool signedIn;
    };
    // A missing and an empty token are separate rows because they take different paths through the
    // optional, yet must give the same signed-out header.
    const std::vector<Row> rows = {
        {"missing token", std::nullopt, false},
        {"empty token", std::string(), false},
        {"token", std::string("t0k"), true},
    };
    for (const auto& row : rows) {
        HeaderModel model;
        HeaderBarComponent header;
        header.setProps(model.props(row.token, "Ann"));
        // isVisible() is true only when the ancestors are shown too, so without this call the
        // visibility checks below would read false for every control.
        header.show();
        auto* logIn = control(header, "headerBar_buttonToSignIn");
        auto* signUp = control(header, "headerBar_buttonToSignUp");
        auto* profile = control<QAbstractButton>(header, "headerBar_buttonToProfile");
        ASSERT_TRUE(logIn && signUp && profile) << row.name;
        EXPECT_EQ(logIn->isVisible(), !row.signedIn) << row.name;
        EXPECT_EQ(signUp->isVisible(), !row.signedIn) << row.name;
        EXPECT_EQ(profile->isVisible(), row.signedIn) << row.name;
        if (row.signedIn) {
            EXPECT_EQ(profile->text(), QStringLiteral("Ann")) << row.name;
        }
    }
}

// The bar at the width it has beside the side bar in the smallest window, and in a wide one.
TEST(HeaderBarComponent, TheLogoStandsInTheMiddleWhateverTheFirstName) {
    const QSize natural = AssetCatalog::naturalSize("imgLogo");
    for (const int width : {930, 1400}) {
        // Reset for each width: the signed-out placement becomes the reference, and the three
        // signed-in names that follow must land on the same rectangle.
        std::optional<QRect> first;
        for (const auto& [token, name] : std::vector<std::pair<std::optional<std::string>, std::string>>{
                 {std::nullopt, ""}, {"t", "Al"}, {"t", "Maximiliana"}, {"t", std::string(200, 'W')}}) {
            HeaderModel model;
            HeaderBarComponent header;
            header.setProps(model.props(token, name));
            header.resize(width, HeaderBarComponent::height);
            header.show();
            // Lets pending layout and resize events run, since geometry read straight after show()
            // may still be stale.
            QApplication::processEvents();
            auto* logo = control<QLabel>(header, "headerBar_logo");
            ASSERT_NE(logo, nullptr);
            // The name is cut to 12 characters so that a failure with the 200-letter name stays
            // readable.
            const QString where = QStringLiteral("%1 wide, name '%2'").arg(width).arg(QString::fromStdString(name).left(12));
            const QRect placed = logo->geometry();
            if (!first) first = placed;
            EXPECT_EQ(placed, *first) << where.toStdString() << ": the logo moved with the name";
            // Within one pixel, because an odd difference between the two widths can't be halved
            // evenly. At 930 wide the logo's centre may lie from 464 to 466.
            EXPECT_NEAR(placed.x() + placed.width() / 2.0, width / 2.0, 1) << where.toStdString() << ": not in the middle";
            // Fitted in its proportions, never stretched.
            const QSizeF drawn = logo->pixmap().deviceIndependentSize();
            // Measures the pixmap in device-independent pixels and compares only its ratio of
            // width to height, so the logo may be scaled but not distorted.
            EXPECT_NEAR(drawn.width() / drawn.height(), double(natural.width()) / natural.height(), 0.05) << where.toStdString();
            // The search box and the account controls keep 30 clear of it.
            for (const char* neighbour : {"headerBar_searchTextField", "headerBar_buttonToProfile", "headerBar_buttonToSignIn",
                                          "headerBar_buttonToSignUp"}) {
                auto* widget = control(header, neighbour);
                // Which account controls are visible depends on the token, so hidden ones are
                // skipped instead of being measured.
                if (!widget || !widget->isVisible()) continue;
                // A neighbour may sit inside a nested widget, so its corner is mapped into the
                // header's coordinates before the rectangles are compared.
                const QRect around(widget->mapTo(&header, QPoint(0, 0)), widget->size());
                // The logo's rectangle is widened by 30 on the left and right only; a neighbour
                // that reaches into that band fails.
                EXPECT_FALSE(around.intersects(placed.adjusted(-30, 0, 30, 0))) << where.toStdString() << ": " << neighbour;
                EXPECT_TRUE(header.rect().contains(around)) << where.toStdString() << ": " << neighbour << " is cut off";
            }
        }
    }
}

// The button is looked up and read without showing the header, as its text comes from the props
// alone. Null and empty strings compare equal in Qt, so either passes.
TEST(HeaderBarComponent, AUserWithoutFirstNameShowsAnEmptyLabel) {
    HeaderModel model;
    HeaderBarComponent header;
    header.setProps(model.props(std::string("t"), ""));
    EXPECT_EQ(control<QAbstractButton>(header, "headerBar_buttonToProfile")->text(), QString());
}

// Two clicks must give two calls: the header may not swallow the second one as a repeat of the
// first.
TEST(HeaderBarComponent, TheProfileButtonAsksEveryTime) {
    HeaderModel model;
    HeaderBarComponent header;
    header.setProps(model.props(std::string("t")));
    header.show();
    auto* profile = control<QAbstractButton>(header, "headerBar_buttonToProfile");
    QTest::mouseClick(profile, Qt::LeftButton);
    QTest::mouseClick(profile, Qt::LeftButton);
    EXPECT_EQ(model.profileOpenings, 2);
}

TEST(HeaderBarComponent, LogInAndSignUpOpenTheSheetOnTheirScreenAndWriteNothing) {
    struct Row {
        const char* button;
        AuthRouting::Route::Id screen;
    };
    for (const auto& row : {Row{"headerBar_buttonToSignIn", AuthRouting::Route::Id::signIn},
                            Row{"headerBar_buttonToSignUp", AuthRouting::Route::Id::signUp}}) {
        HeaderModel model;
        HeaderBarComponent header;
        // The default props have no token, which is what makes the two sign-in controls visible
        // and clickable.
        header.setProps(model.props());
        header.show();
        QTest::mouseClick(control(header, row.button), Qt::LeftButton);
        ASSERT_TRUE(header.isAuthPresented().has_value()) << row.button;
        EXPECT_EQ(*header.isAuthPresented(), row.screen) << row.button;
        ASSERT_NE(header.presentedSheet(), nullptr) << row.button;
        EXPECT_TRUE(header.presentedSheet()->isVisible()) << row.button;
        // A full second is longer than the pause after which typed text is written, so a search
        // wrongly started by the click would have shown up by now.
        model.advance(1s);
        EXPECT_TRUE(model.searched.empty()) << row.button;
        EXPECT_EQ(model.profileOpenings, 0) << row.button;
        // Closing the sheet must also clear the route, or the header would go on reporting a sheet
        // that is gone. Events are processed first, in case the close is reported through the
        // event loop.
        header.presentedSheet()->close();
        QApplication::processEvents();
        EXPECT_FALSE(header.isAuthPresented().has_value()) << row.button;
    }
}

TEST(HeaderBarComponent, TypingWritesTheNewestTextOncePerPause) {
    HeaderModel model;
    HeaderBarComponent header;
    header.setProps(model.props());
    header.show();
    auto* field = control<QLineEdit>(header, "headerBar_searchTextField");
    ASSERT_NE(field, nullptr);
    // The manual clock stands still between the key presses, so all three letters fall within one
    // pause and must give a single write.
    QTest::keyClicks(field, QStringLiteral("abc"));
    // The two advances bracket the pause: nothing may be written by 590 ms, and the text must be
    // there by 610 ms.
    model.advance(590ms);
    EXPECT_TRUE(model.searched.empty());
    model.advance(20ms);
    EXPECT_EQ(model.searched, (std::vector<std::string>{"abc"}));
    auto* cross = control<QToolButton>(header, "headerBar_clearSearch");
    ASSERT_TRUE(cross && cross->isVisible());
    QTest::mouseClick(cross, Qt::LeftButton);
    EXPECT_EQ(field->text(), QString());
    EXPECT_FALSE(cross->isVisible());
    // Clearing is an edit like any other: after the pause the empty text is written too, so that
    // the search can be taken back.
    model.advance(700ms);
    EXPECT_EQ(model.searched, (std::vector<std::string>{"abc", ""}));
}

TEST(HeaderBarComponent, TheTypedTextSurvivesNewProps) {
    HeaderModel model;
    HeaderBarComponent header;
    header.setProps(model.props());
    header.show();
    auto* field = control<QLineEdit>(header, "headerBar_searchTextField");
    QTest::keyClicks(field, QStringLiteral("ab"));
    // New props arrive while the text is still waiting for its pause. The field must keep the
    // text, and the pending write must still come through exactly once.
    header.setProps(model.props(std::string("t"), "Bo"));
    EXPECT_EQ(field->text(), QStringLiteral("ab"));
    EXPECT_EQ(header.searchText(), "ab");
    model.advance(700ms);
    EXPECT_EQ(model.searched, (std::vector<std::string>{"ab"}));
}

TEST(HeaderBarComponent, TheFieldGivesUpTheWindowsFirstFocusShortlyAfterShowing) {
    HeaderModel model;
    HeaderBarComponent header;
    header.setProps(model.props());
    header.show();
    // A widget has focus only inside the active window, so the header is activated before the
    // field asks for focus.
    QApplication::setActiveWindow(&header);
    auto* field = control<QLineEdit>(header, "headerBar_searchTextField");
    field->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(field->hasFocus());
    // The focus is given up on the manual clock, so it is still there at the assertion above and
    // must be gone after 110 ms.
    model.advance(110ms);
    EXPECT_FALSE(field->hasFocus());
}

// A live store with a signed-in user and a recorder.
struct LiveHeader {
    // The store is built from the services, the executor and the pool, so they are declared before
    // it. Destruction runs in reverse, and the recorder and the store are released first.
    roottest::FakeServices services;
    std::shared_ptr<unaflow::QtMainExecutor> main = unaflow::QtMainExecutor::create();
    std::shared_ptr<testsupport::TrackedPool> pool = std::make_shared<testsupport::TrackedPool>(2);
    std::shared_ptr<unaflow::EnvironmentStore<AppState>> store;
    std::shared_ptr<testing::RecordingAppMiddleware> recorder;

    LiveHeader() {
        AppState state(services.services());
        // The user is saved before the state moves into the store, so the store is signed in from
        // its very first state.
        state.userForm.save(User(std::string("token"), User::Id{1}, "Ann", {}));
        store = unaflow::EnvironmentStore<AppState>::create(std::move(state), {}, unaflow::StoreRuntime{main, pool, nullptr});
        recorder = unaflow::subscribe<testing::RecordingAppMiddleware>(*store);
    }
    // Gives the id of the selected menu item, or an empty string when nothing is selected, so that
    // it can be compared inside a waiting predicate without a null check.
    std::string selected() const {
        const auto item = store->state()->rootForm.selectedMenuItem;
        return item ? item->value.id() : std::string();
    }
};

TEST(HeaderBarContainer, TypingOpensTheSearchRouteAndTheProfileButtonSelectsTheProfile) {
    LiveHeader live;
    HeaderBarContainer container(live.store);
    container.show();
    auto* profile = control<QAbstractButton>(container, "headerBar_buttonToProfile");
    // Waits until the signed-in state has reached the widget; the main executor has to be pumped
    // for that.
    ASSERT_TRUE(testsupport::pumpUntil(live.main.get(), [&] { return profile->isVisible(); }));
    QTest::keyClicks(control<QLineEdit>(container, "headerBar_searchTextField"), QStringLiteral("mo"));
    ASSERT_TRUE(testsupport::pumpUntil(live.main.get(), [&] { return live.selected() == "search-mo"; }));
    QTest::mouseClick(profile, Qt::LeftButton);
    ASSERT_TRUE(testsupport::pumpUntil(live.main.get(), [&] { return live.selected() == "Profile"; }));
    // The recorder takes actions on its own queue: the profile's selection may be in the state first.
    ASSERT_TRUE(testsupport::settle({live.main, live.pool}));
    const auto actions = live.recorder->actions();
    // Two letters were typed, but the pause merges them into one query action.
    EXPECT_EQ(testing::RecordingAppMiddleware::count<Actions::UpdateSearchQuery>(actions), 1U);
}

}  // namespace
}  // namespace tessaloom
