// Every screen and sheet of Tessaloom at the window's minimum and default sizes, signed out and
// signed in, with the forms' messages shown: nothing a user acts on is cut off, nothing is drawn
// over something else, no text field is lower than its text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMenuBar>
#include <QScreen>
#include <QTest>

#include "AccessibilityIds/EditPassword.h"
#include "AccessibilityIds/Header.h"
#include "AccessibilityIds/SideBar.h"
#include "AccessibilityIds/SignIn.h"
#include "AccessibilityIds/SignUp.h"
#include "AccessibilityIds/UserProfile.h"
#include "Modules/Root/UI/RootComponent.h"
#include "tests/Tessaloom/RunningTessaloom.h"
#include "tests/support/app/LayoutFaults.h"

namespace tessaloom {
namespace {

using testing::control;
using testing::RunningTessaloom;

constexpr QSize defaultSize(1280, 800);

// The offscreen platform's screen is 800 x 600 unless a file describes another, smaller than the
// window's minimum: a window on it gets a minimum of the screen's size instead and opens smaller than
// its default. This program's screen is 1920 x 1200, described before main makes the application
// (where a person chose another platform to watch the run, that one stays).
const bool screenLargeEnough = [] {
    const char* chosen = std::getenv("QT_QPA_PLATFORM");
    if (chosen && std::string_view(chosen) != "offscreen") return false;
    const std::string file = TESSALOOM_BINARY_DIR "/layout-screen.json";
    std::ofstream(file) << R"({"screens": [{"name": "layout", "x": 0, "y": 0, "width": 1920, "height": 1200, )"
                           R"("logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    return ::setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + file).c_str(), 1) == 0;
}();

class WindowLayout : public ::testing::Test {
protected:
    static void SetUpTestSuite() { backend_ = std::make_unique<testsupport::TestBackend>(); }
    static void TearDownTestSuite() { backend_.reset(); }

    static inline std::unique_ptr<testsupport::TestBackend> backend_;
};

// One thing to look at: how to get there from the window, and what to look at (the window or a sheet).
struct Scene {
    std::string name;
    std::function<QWidget*(RunningTessaloom&, QWidget& window)> open;
};

QDialog* openSheet(RunningTessaloom& running, QWidget& window) {
    QDialog* sheet = nullptr;
    running.until([&] {
        for (QDialog* dialog : window.findChildren<QDialog*>()) {
            if (dialog->isVisible()) sheet = dialog;
        }
        return sheet != nullptr;
    });
    running.settle();
    return sheet;
}

template <class Id>
bool click(RunningTessaloom& running, QWidget& root, Id id) {
    QAbstractButton* button = nullptr;
    if (!running.until([&] {
            button = control<QAbstractButton>(root, id);
            return button && button->isVisible();
        })) {
        ADD_FAILURE() << "no " << AccessibilityIds::elementValue(id) << " to click";
        return false;
    }
    QTest::mouseClick(button, Qt::LeftButton);
    running.settle();
    return true;
}

// Every sheet goes before the next scene.
void closeSheets(RunningTessaloom& running, QWidget& window) {
    for (QDialog* dialog : window.findChildren<QDialog*>()) {
        if (dialog->isVisible()) dialog->reject();
    }
    running.settle();
}

std::vector<std::string> check(QWidget& root, const std::string& where) {
    std::vector<std::string> found;
    for (const auto& fault : testsupport::layoutFaults(root)) found.push_back(where + ": " + fault);
    return found;
}

void lookAtEveryScene(bool signedIn, const std::vector<Scene>& scenes, testsupport::TestBackend& backend) {
    std::vector<std::string> faults;
    // The smallest the window can be made, then the size it opens at.
    for (const bool smallest : {true, false}) {
        RunningTessaloom running(backend, signedIn ? std::optional<std::int64_t>(1) : std::nullopt, signedIn ? 2 : 0);
        MainWindow& window = smallest ? running.showSmallest() : running.show(std::nullopt);
        const QSize screen = window.screen()->availableGeometry().size();
        ASSERT_EQ(screen.expandedTo(defaultSize), screen) << "the test's screen cannot hold the window at its default size";
        const QSize size = window.size();
        if (smallest) {
            // The screens are laid out for 1110 x 680; the menu bar adds its height.
            EXPECT_EQ(size, QSize(RootComponent::minimumWidth, RootComponent::minimumHeight + window.menuBar()->height()))
                << "the window's minimum is not the screens' minimum";
        } else {
            EXPECT_EQ(size, defaultSize) << "the window did not open at its default size";
        }
        for (const auto& scene : scenes) {
            const std::string where = scene.name + " at " + std::to_string(size.width()) + "x" + std::to_string(size.height());
            QWidget* root = scene.open(running, window);
            if (!root) {
                ADD_FAILURE() << where << " did not open";
                continue;
            }
            for (auto& fault : check(*root, where)) faults.push_back(std::move(fault));
            // A sheet stands over its window, whole.
            if (root != &window && !window.frameGeometry().contains(root->frameGeometry())) {
                const QRect sheet = root->frameGeometry();
                faults.push_back(where + ": the sheet (" + std::to_string(sheet.width()) + "x" + std::to_string(sheet.height()) +
                                 ") reaches past its window");
            }
            EXPECT_TRUE(testsupport::settleForPicture({running.main()}));
            root->grab().save(QString::fromStdString(std::string(TESSALOOM_BINARY_DIR "/layout-") + scene.name + "-" +
                                                     std::to_string(size.width()) + ".png"));
            closeSheets(running, window);
        }
    }
    for (const auto& fault : faults) ADD_FAILURE() << fault;
}

TEST_F(WindowLayout, SignedOutScreensAndSheetsHoldAtTheMinimumAndDefaultSizes) {
    using namespace AccessibilityIds;
    const std::vector<Scene> scenes{
        {"catalog", [](RunningTessaloom&, QWidget& window) { return &window; }},
        {"information",
         [](RunningTessaloom& running, QWidget& window) -> QWidget* {
             return click(running, window, SideBar::buttonForInformation) ? &window : nullptr;
         }},
        {"library-signed-out",
         [](RunningTessaloom& running, QWidget& window) -> QWidget* {
             return click(running, window, SideBar::buttonForMyLibrary) ? &window : nullptr;
         }},
        {"sign-in",
         [](RunningTessaloom& running, QWidget& window) -> QWidget* {
             if (!click(running, window, Header::buttonToSignIn)) return nullptr;
             QDialog* sheet = openSheet(running, window);
             // The messages of both fields.
             if (sheet) click(running, *sheet, SignIn::buttonForSignIn);
             return sheet;
         }},
        {"sign-up",
         [](RunningTessaloom& running, QWidget& window) -> QWidget* {
             if (!click(running, window, Header::buttonToSignUp)) return nullptr;
             QDialog* sheet = openSheet(running, window);
             if (sheet) click(running, *sheet, SignUp::buttonForSignUp);
             return sheet;
         }},
        {"forgot-password",
         [](RunningTessaloom& running, QWidget& window) -> QWidget* {
             if (!click(running, window, Header::buttonToSignIn)) return nullptr;
             QDialog* sheet = openSheet(running, window);
             if (sheet) click(running, *sheet, SignIn::buttonToForgotPassword);
             return sheet;
         }},
    };
    lookAtEveryScene(false, scenes, *backend_);
}

TEST_F(WindowLayout, SignedInScreensAndSheetsHoldAtTheMinimumAndDefaultSizes) {
    using namespace AccessibilityIds;
    const auto profileSheet = [](UserProfile opener, std::function<void(RunningTessaloom&, QWidget&)> fill) {
        return [opener, fill](RunningTessaloom& running, QWidget& window) -> QWidget* {
            if (!click(running, window, Header::buttonToProfile) || !click(running, window, opener)) return nullptr;
            QDialog* sheet = openSheet(running, window);
            if (sheet && fill) fill(running, *sheet);
            return sheet;
        };
    };
    const std::vector<Scene> scenes{
        {"catalog-signed-in", [](RunningTessaloom&, QWidget& window) { return &window; }},
        {"library",
         [](RunningTessaloom& running, QWidget& window) -> QWidget* {
             return click(running, window, SideBar::buttonForMyLibrary) ? &window : nullptr;
         }},
        {"profile",
         [](RunningTessaloom& running, QWidget& window) -> QWidget* {
             return click(running, window, Header::buttonToProfile) ? &window : nullptr;
         }},
        {"edit-name", profileSheet(UserProfile::buttonToEditName, {})},
        {"edit-email", profileSheet(UserProfile::buttonToEditEmail, {})},
        {"change-password", profileSheet(UserProfile::buttonToEditPassword,
                                         [](RunningTessaloom& running, QWidget& sheet) {
                                             click(running, sheet, EditPassword::buttonForSaveChanges);
                                         })},
    };
    lookAtEveryScene(true, scenes, *backend_);
}

}  // namespace
}  // namespace tessaloom
