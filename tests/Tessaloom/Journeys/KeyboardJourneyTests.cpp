// The main window driven from the keyboard, as a user who does not reach for the mouse drives it:
// Tab visits the controls and each one shows that it has the keyboard; Return on a confirmation that
// deletes something takes the safe choice and deletes nothing.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "AccessibilityIds/CatalogPages.h"
#include "AccessibilityIds/Header.h"
#include "AccessibilityIds/PluginRow.h"
#include "AccessibilityIds/SideBar.h"
#include "AccessibilityIds/UserLibrary.h"
#include "AccessibilityIds/UserProfile.h"
#include "tests/Tessaloom/RunningTessaloom.h"

namespace tessaloom {
namespace {

using testing::control;
using testing::RunningTessaloom;

class KeyboardJourney : public ::testing::Test {
protected:
    static void SetUpTestSuite() { backend_ = std::make_unique<testsupport::TestBackend>(); }
    static void TearDownTestSuite() { backend_.reset(); }
    void SetUp() override { backend_->clearRequests(); }

    static std::size_t requests(const std::string& method, const std::string& prefix) {
        std::size_t found = 0;
        for (const auto& request : backend_->requests()) found += request.method == method && request.path.starts_with(prefix);
        return found;
    }

    static constexpr std::int64_t ann = 1;
    static inline std::unique_ptr<testsupport::TestBackend> backend_;
};

// What the window shows around `widget` (a few pixels beyond it, where a ring may stand).
QImage around(QWidget& window, const QWidget& widget) {
    QApplication::processEvents();
    const QRect area = QRect(widget.mapTo(&window, QPoint(0, 0)), widget.size()).adjusted(-6, -6, 6, 6).intersected(window.rect());
    return window.grab(area).toImage();
}

// Whether the window looks different while `widget` has the keyboard than without it.
bool showsItsFocus(QWidget& window, QWidget& widget) {
    const QImage focused = around(window, widget);
    widget.clearFocus();
    const QImage plain = around(window, widget);
    widget.setFocus(Qt::TabFocusReason);
    return focused != plain;
}

QWidget* pressTab(QWidget& window) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
    QTest::keyClick(target, Qt::Key_Tab);
    QApplication::processEvents();
    return QApplication::focusWidget();
}

std::string nameOf(const QWidget* widget) {
    if (!widget) return "nothing";
    const QString name = widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className()) : widget->objectName();
    return name.toStdString();
}

TEST_F(KeyboardJourney, TabVisitsTheSideBarAndTheHeaderAndEveryStopShowsTheKeyboard) {
    RunningTessaloom running(*backend_, ann, 0);
    MainWindow& window = running.show(QSize(1280, 800));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    std::vector<QWidget*> stops;
    std::set<std::string> names;
    for (int step = 0; step < 40; ++step) {
        QWidget* now = pressTab(window);
        ASSERT_NE(now, nullptr) << "Tab left the window after " << step << " stops";
        if (!stops.empty() && now == stops.front()) break;  // round once
        stops.push_back(now);
        names.insert(nameOf(now));
        EXPECT_TRUE(now->isVisible()) << nameOf(now);
        EXPECT_TRUE(showsItsFocus(window, *now)) << nameOf(now) << " has the keyboard and shows nothing of it";
    }
    // Every entry of the side bar is a stop, and so are the header's search field and profile button.
    for (const auto entry : {AccessibilityIds::SideBar::buttonForMainCatalog, AccessibilityIds::SideBar::buttonForMyLibrary,
                             AccessibilityIds::SideBar::buttonForInformation}) {
        EXPECT_TRUE(names.contains(AccessibilityIds::elementValue(entry))) << AccessibilityIds::elementValue(entry);
    }
    EXPECT_TRUE(names.contains(AccessibilityIds::elementValue(AccessibilityIds::Header::searchTextField)));
    EXPECT_TRUE(names.contains(AccessibilityIds::elementValue(AccessibilityIds::Header::buttonToProfile)));

    // A plugin card of the catalog is a stop too, ringed while it has the keyboard.
    QWidget* card = nullptr;
    ASSERT_TRUE(running.until([&] {
        card = control(window, AccessibilityIds::PluginRow::pluginCard);
        return card && card->isVisible();
    })) << "the catalog shows no plugin card";
    EXPECT_TRUE(card->focusPolicy() & Qt::TabFocus);
    card->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(showsItsFocus(window, *card)) << "a card has the keyboard and shows nothing of it";

    // So is a category card, and Return on it opens the category's page.
    // Its section lies below the first screenful, where cards are made only once scrolled to.
    QWidget* categoryCard = nullptr;
    ASSERT_TRUE(running.until([&] {
        categoryCard = control(window, AccessibilityIds::PluginRow::categoryCard);
        if (categoryCard && categoryCard->isVisible()) return true;
        for (QScrollArea* page : window.findChildren<QScrollArea*>()) {
            if (page->isVisible()) page->verticalScrollBar()->setValue(page->verticalScrollBar()->value() + 100);
        }
        return false;
    })) << "the catalog shows no category card";
    EXPECT_TRUE(categoryCard->focusPolicy() & Qt::TabFocus);
    categoryCard->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(showsItsFocus(window, *categoryCard)) << "a category card has the keyboard and shows nothing of it";
    running.settle();
    window.grab().save(QStringLiteral(TESSALOOM_BINARY_DIR "/journey-focused-card.png"));
    QTest::keyClick(categoryCard, Qt::Key_Return);
    EXPECT_TRUE(running.until([&] {
        QWidget* page = control(window, AccessibilityIds::CatalogPages::categoryPage);
        return page && page->isVisible();
    })) << "Return on a category card opened no category page";
}

// The message box on screen over `window`, once it has opened.
QMessageBox* openBox(RunningTessaloom& running, QWidget& window) {
    QMessageBox* box = nullptr;
    running.until([&] {
        for (QMessageBox* candidate : window.findChildren<QMessageBox*>()) {
            if (candidate->isVisible()) box = candidate;
        }
        return box != nullptr;
    });
    return box;
}

TEST_F(KeyboardJourney, ReturnOnEveryConfirmationThatDeletesTakesCancel) {
    RunningTessaloom running(*backend_, ann, 0);
    MainWindow& window = running.show(QSize(1280, 800));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // "Delete your account?" from the profile.
    auto* profile = control<QAbstractButton>(window, AccessibilityIds::Header::buttonToProfile);
    ASSERT_NE(profile, nullptr);
    QTest::mouseClick(profile, Qt::LeftButton);
    QAbstractButton* deleteAccount = nullptr;
    ASSERT_TRUE(running.until([&] {
        deleteAccount = control<QAbstractButton>(window, AccessibilityIds::UserProfile::buttonForDeleteAccount);
        return deleteAccount && deleteAccount->isVisible();
    }));
    QTest::mouseClick(deleteAccount, Qt::LeftButton);
    QPointer<QMessageBox> box = openBox(running, window);
    ASSERT_NE(box, nullptr);
    box->grab().save(QStringLiteral(TESSALOOM_BINARY_DIR "/journey-delete-account.png"));
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->window(), box) << "the confirmation takes the keyboard";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(running.until([&] { return !box || !box->isVisible(); }));
    running.settle();
    EXPECT_EQ(requests("DELETE", "/api/v1/users"), 0u) << "Return deleted the account";
    EXPECT_TRUE(running.app().store()->state()->userForm.isSignedIn());

    // "Delete from your library?" on a plugin of the library.
    auto* library = control<QAbstractButton>(window, AccessibilityIds::SideBar::buttonForMyLibrary);
    ASSERT_NE(library, nullptr);
    QTest::mouseClick(library, Qt::LeftButton);
    QAbstractButton* remove = nullptr;
    ASSERT_TRUE(running.until([&] {
        remove = control<QAbstractButton>(window, AccessibilityIds::UserLibrary::pluginDeleteButton);
        return remove && remove->isVisible();
    })) << "the library shows no plugin to delete";
    const auto before = requests("DELETE", "/api/v1/plugins");
    QTest::mouseClick(remove, Qt::LeftButton);
    box = openBox(running, window);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(running.until([&] { return !box || !box->isVisible(); }));
    running.settle();
    EXPECT_EQ(requests("DELETE", "/api/v1/plugins"), before) << "Return deleted the plugin";
    EXPECT_TRUE(control<QAbstractButton>(window, AccessibilityIds::UserLibrary::pluginDeleteButton) != nullptr);
}

}  // namespace
}  // namespace tessaloom
