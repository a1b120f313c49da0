/*
 * Renders the information and licences screens to image files for a person to look at. Each test
 * registers the fonts and the dark appearance, lays a screen out at 900 by 640, lets it come to
 * rest and grabs it. The checks are few: that an image exists and was saved, that the failure
 * alert is present, and that the licences page was pushed. How the pictures look is not compared
 * with anything.
 */
#include <functional>
#include <string>
#include <vector>

#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include "Code/Common/UI/RegisterFonts.h"
#include "InformationFixtures.h"
#include "Modules/Licenses/UI/LicensesComponent.h"
#include "Modules/Root/UI/DarkPalette.h"
#include "Unaflow/Qt/AlertPresenter.h"
#include "tests/support/app/ScreenPicture.h"
#include "tests/support/Settle.h"

namespace tessaloom {
namespace {

using informationtest::link;
using informationtest::Model;

// Uses EXPECT, not ASSERT, so one picture that can't be saved fails the test without stopping
// those after it.
void saveShot(const QImage& image, const QString& name) {
    EXPECT_FALSE(image.isNull());
    const QString path = QStringLiteral(TESSALOOM_BINARY_DIR "/%1.png").arg(name);
    EXPECT_TRUE(image.save(path)) << path.toStdString();
}

// The information screen in each state a person should look at, to information-<state>.png in the
// test's build folder.
TEST(InformationRender, TheScreenInEveryStateToAPicture) {
    struct Shot {
        const char* name;
        std::function<void(Model&)> arrange;
    };
    const std::vector<Shot> shots{
        {"loading", [](Model& m) { m.isFirstLoading = true; }},
        {"no-links", [](Model&) {}},
        {"filled",
         [](Model& m) {
             m.links = {link(1, "Help centre"), link(2, "Terms of use"), link(3, "Privacy policy"), link(4, "Contact us")};
         }},
        {"failure-alert",
         [](Model& m) {
             m.links = {link(1, "Help centre"), link(2, "Terms of use")};
             m.alert = InformationComponent::AlertStatus::error(std::string("The server is not available right now."));
         }},
        {"long-name", [](Model& m) { m.links = {link(1, std::string(300, 'W')), link(2, "Terms of use")}; }},
    };
    // Done before the screens are created, so that they are laid out and drawn with the
    // application's fonts and palette.
    registerFonts();
    applyDarkAppearance();
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        // A fresh model per shot, so the links or the alert of one state don't leak into the next
        // picture.
        Model model;
        shot.arrange(model);
        InformationComponent screen;
        screen.resize(900, 640);
        screen.setProps(model.props());
        screen.show();
        ASSERT_TRUE(testsupport::settleForPicture(model.main, std::chrono::milliseconds(150)));
        // The presenter or its message box may be absent. Null is passed on to the picture then,
        // and only the failure state insists on a box.
        const auto* box = screen.alertPresenter() ? screen.alertPresenter()->messageBox() : nullptr;
        if (std::string(shot.name) == "failure-alert") {
            EXPECT_NE(box, nullptr) << "the failure is presented";
        }
        saveShot(testsupport::screenPicture(screen, box), QStringLiteral("information-%1").arg(QString::fromLatin1(shot.name)));
    }
}

// The licences at their top and scrolled to the end, to licenses-top.png and licenses-end.png.
TEST(InformationRender, TheLicencesAtTheirTopAndScrolledToTheEnd) {
    registerFonts();
    applyDarkAppearance();
    LicensesComponent screen;
    screen.resize(900, 640);
    screen.show();
    // Runs the event loop for a short real time, so that layout and painting are done before the
    // grab.
    QTest::qWait(30);
    saveShot(screen.grab().toImage(), QStringLiteral("licenses-top"));
    auto* bar = screen.text()->verticalScrollBar();
    // The maximum is known only once the text is laid out, hence the wait before this point.
    bar->setValue(bar->maximum());
    QTest::qWait(30);
    saveShot(screen.grab().toImage(), QStringLiteral("licenses-end"));
}

// The licences pushed over the information list, with the stack's back control, to
// information-licenses-pushed.png.
TEST(InformationRender, TheLicencesPushedOverTheList) {
    registerFonts();
    applyDarkAppearance();
    Model model;
    model.links = {link(1, "Help centre")};
    auto props = model.props();
    // Routes straight to a bare licences component, so this test needs no live application store
    // for the pushed page.
    props.router = unaflow::Router<InformationRoutingViews>(
        InformationRoutingViews{}, [](const InformationRoutingViews::Route&) { return std::make_unique<LicensesComponent>(); });
    InformationComponent screen;
    // Without the transition the page stands at its final place at once; otherwise the grab could
    // catch it halfway.
    screen.stack()->setAnimated(false);
    screen.resize(900, 640);
    screen.setProps(props);
    screen.show();
    screen.present(InformationRouting::Route::licenses);
    EXPECT_TRUE(testsupport::runEventsUntil(
        [&] { return dynamic_cast<LicensesComponent*>(screen.stack()->pageContent()) != nullptr; }));
    // The wait above only records a failure and goes on; this stops the test before a picture of
    // the wrong page is saved.
    ASSERT_NE(dynamic_cast<LicensesComponent*>(screen.stack()->pageContent()), nullptr);
    saveShot(screen.grab().toImage(), QStringLiteral("information-licenses-pushed"));
}

}  // namespace
}  // namespace tessaloom
