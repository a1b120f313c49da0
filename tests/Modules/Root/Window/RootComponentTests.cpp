/*
 * Exercises RootComponent as a widget driven by props, with a plain Model in place of the
 * application's store. A test changes the model, hands over fresh props, and pumps the main
 * executor, because selection and alert changes reach the widgets on a later turn. User input
 * travels the other way: the component writes through the bindings into the model, and the test
 * reads it there. Only the captions test needs a real store, since that tool draws from it.
 */
#include <memory>
#include <optional>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "Modules/Root/AppStore.h"
#include "Modules/Root/UI/DarkPalette.h"
#include "Modules/Root/UI/RootComponent.h"
#include "Unaflow/Qt/AlertPresenter.h"
#include "Unaflow/Qt/QtMainExecutor.h"
#include "tests/support/app/FakeServices.h"
#include "tests/support/Settle.h"

namespace tessaloom {
namespace {

using Route = RootRouting::Route;
using AlertStatus = RootComponent::AlertStatus;

// The state a component's bindings read and write, without a store.
struct Model {
    // Each test starts on the main catalog unless it changes this before the first setProps().
    std::optional<MenuItem::Id> selected = MenuItem::Id{Route::mainCatalog()};
    bool captions = false;
    AlertStatus alert;
    // The queue on which the component defers its work. Nothing in it runs until the test pumps
    // events, which lets a test look at the state in between.
    std::shared_ptr<unaflow::QtMainExecutor> main = unaflow::QtMainExecutor::create();

    // The bindings capture this, so the model has to outlive the component; the tests declare it
    // first, and it is therefore destroyed last. The ...Value fields are snapshots taken at the
    // call, whereas the bindings read the model live, so props must be built anew after each
    // change.
    RootComponent::Props props() {
        return RootComponent::Props{
            .router = unaflow::Router<RootRoutingViews>(),
            .selectedMenuItem = {[this] { return selected; }, [this](const std::optional<MenuItem::Id>& value) { selected = value; }},
            .isUserLoggedIn = false,
            .isCaptionsPresented = {[this] { return captions; }, [this](const bool& value) { captions = value; }},
            .alertStatus = {[this] { return alert; }, [this](const AlertStatus& value) { alert = value; }},
            .main = main,
            .selectedMenuItemValue = selected,
            .isCaptionsPresentedValue = captions,
            .alertStatusValue = alert,
        };
    }
};

// The first setProps() shows the selected screen at once, without pumping; only later changes wait
// for a turn.
TEST(RootComponent, LaysOutSideBarHeaderAndTheSelectedScreenAtTheMinimumSizes) {
    Model model;
    RootComponent component;
    component.setProps(model.props());
    EXPECT_EQ(component.minimumSize(), QSize(1110, 680));
    ASSERT_NE(component.contentArea(), nullptr);
    EXPECT_EQ(component.contentArea()->minimumSize(), QSize(820, 680));
    ASSERT_NE(component.sideBarView(), nullptr);
    ASSERT_NE(component.headerBarView(), nullptr);
    ASSERT_NE(component.contentView(), nullptr);
    EXPECT_EQ(component.contentView()->objectName(), QStringLiteral("mainCatalog"));
    EXPECT_EQ(component.captionsView(), nullptr);
}

TEST(RootComponent, TheContentFollowsTheSelectionOneMainLoopTurnLater) {
    Model model;
    RootComponent component;
    component.setProps(model.props());

    // The props say settings, but the model moves on to help before the turn comes. The component
    // reads the binding at that moment, so help is shown and settings never appears.
    model.selected = MenuItem::Id{Route::settings()};
    component.setProps(model.props());
    EXPECT_EQ(component.shownMenuItem(), MenuItem::Id{Route::mainCatalog()});  // not yet
    EXPECT_EQ(component.contentView()->objectName(), QStringLiteral("mainCatalog"));
    // What the binding reads when the turn comes is what shows.
    model.selected = MenuItem::Id{Route::help()};
    unaflow::pumpEvents(model.main.get());
    EXPECT_EQ(component.shownMenuItem(), MenuItem::Id{Route::help()});
    ASSERT_NE(component.contentView(), nullptr);
    EXPECT_EQ(component.contentView()->objectName(), QStringLiteral("help"));
    // The accessible name follows the route as well, not just the object name.
    EXPECT_EQ(component.contentView()->accessibleName(), QStringLiteral("help"));

    model.selected = std::nullopt;  // no selection: the background alone
    component.setProps(model.props());
    unaflow::pumpEvents(model.main.get());
    EXPECT_EQ(component.contentView(), nullptr);
}

TEST(RootComponent, TheCaptionsToolReplacesTheWindowAndItsBackActionRestoresIt) {
    Model model;
    model.selected = MenuItem::Id{Route::myLibrary()};
    RootComponent component;
    component.setProps(model.props());
    unaflow::pumpEvents(model.main.get());
    // A selection other than the default, so that the return from the tool at the end proves it
    // was remembered and not reset to the main catalog.
    ASSERT_EQ(component.contentView()->objectName(), QStringLiteral("myLibrary"));

    // The tool draws from the application's store, which exists before the tool is built.
    roottest::FakeServices services;
    const auto pool = std::make_shared<testsupport::TrackedPool>(1);
    auto store = unaflow::EnvironmentStore<AppState>::create(AppState(services.services()), {},
                                                             unaflow::StoreRuntime{model.main, pool, nullptr});
    setAppStore(store);
    model.captions = true;
    component.setProps(model.props());
    // The tool brings in work on the pool besides the main queue, so pumping the main executor
    // alone is not enough; settle() covers both.
    ASSERT_TRUE(testsupport::settle({model.main, pool}));
    ASSERT_NE(component.captionsView(), nullptr);
    EXPECT_EQ(component.sideBarView(), nullptr);
    EXPECT_EQ(component.headerBarView(), nullptr);
    EXPECT_EQ(component.contentView(), nullptr);

    component.resize(1280, 800);
    component.show();
    QAbstractButton* back = nullptr;
    // The button may not exist yet right after the tool is shown, so events are run until it can
    // be found.
    EXPECT_TRUE(testsupport::runEventsUntil(
        [&] {
            // The assignment is intended: it keeps the button for the click below, and its pointer
            // value, converted to bool, ends the wait once it is not null.
            return (back = component.captionsView()->findChild<QAbstractButton*>(QStringLiteral("captionsRoot_backToAppButton")));
        },
        {model.main, pool}));
    ASSERT_NE(back, nullptr);
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_FALSE(model.captions);  // written through the binding
    // The click changed only the model. The component leaves the tool when it receives props that
    // carry the new value.
    component.setProps(model.props());
    ASSERT_TRUE(testsupport::settle({model.main, pool}));
    EXPECT_EQ(component.captionsView(), nullptr);
    ASSERT_NE(component.contentView(), nullptr);
    EXPECT_EQ(component.contentView()->objectName(), QStringLiteral("myLibrary"));  // the previous selection
}

TEST(RootComponent, TheWindowAlertIsPresentedOverTheContentAndItsDismissalWrittenBack) {
    Model model;
    RootComponent component;
    component.resize(1200, 720);
    // Shown before the alert is raised, so that the box has a visible window to appear over.
    component.show();
    component.setProps(model.props());
    EXPECT_EQ(component.alertPresenter()->messageBox(), nullptr);

    model.alert = AlertStatus::error(std::string("plugin id: 42\nNetwork"));
    component.setProps(model.props());
    unaflow::pumpEvents(model.main.get());
    QMessageBox* box = component.alertPresenter()->messageBox();
    // The checks that follow dereference the box, hence the assertion instead of an expectation;
    // the same goes for its parent and its button list.
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    ASSERT_NE(box->parentWidget(), nullptr);
    EXPECT_EQ(box->parentWidget()->window(), component.window());  // over the whole window
    ASSERT_FALSE(box->buttons().isEmpty());
    // The test accepts the message in either of the box's two text fields and does not fix how it
    // is divided between them.
    EXPECT_TRUE(box->text().contains(QStringLiteral("Network")) || box->informativeText().contains(QStringLiteral("Network")));

    // Closing the box writes back through the alert binding, so after the turn the model itself no
    // longer holds a presented alert.
    box->buttons().front()->click();
    unaflow::pumpEvents(model.main.get());
    EXPECT_FALSE(model.alert.isPresented());
}

TEST(RootComponent, AClickOnTheWindowEndsTextEditing) {
    Model model;
    RootComponent component;
    component.setProps(model.props());
    // The content view owns the field as its parent, so it is not deleted here. It has to be added
    // before show(): a child added to a visible widget stays hidden until shown itself, and a
    // hidden field cannot have focus.
    auto* field = new QLineEdit(component.contentView());
    component.resize(1200, 720);
    component.show();
    field->setFocus();
    // A widget only has keyboard focus while its window is active, so the window is activated and
    // events are run before the focus is checked.
    QApplication::setActiveWindow(&component);
    unaflow::pumpEvents();
    ASSERT_TRUE(field->hasFocus());
    // The point lies well away from the field, which sits in the top left corner of the content
    // view, so the click lands on the background.
    QTest::mouseClick(component.contentView(), Qt::LeftButton, {}, QPoint(400, 400));
    unaflow::pumpEvents();
    EXPECT_FALSE(field->hasFocus());
}

TEST(RootComponent, RendersToAPicture) {
    Model model;
    model.selected = MenuItem::Id{Route::titles()};
    RootComponent component;
    // The component is not shown in this test: grab() renders a widget off screen, so the palette
    // and the size have to be set beforehand.
    component.setPalette(darkPalette());
    component.resize(1280, 800);
    component.setProps(model.props());
    unaflow::pumpEvents(model.main.get());
    ASSERT_EQ(component.contentView()->objectName(), QStringLiteral("titles"));
    const QPixmap picture = component.grab();
    ASSERT_FALSE(picture.isNull());
    // The macro is a string literal joined to the file name at compile time, so the picture ends
    // up in the build directory.
    EXPECT_TRUE(picture.save(QStringLiteral(TESSALOOM_BINARY_DIR "/root-component.png")));
}

}  // namespace
}  // namespace tessaloom
