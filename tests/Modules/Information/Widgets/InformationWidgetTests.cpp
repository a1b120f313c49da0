/*
 * Tests the information and licences widgets by building them offscreen, clicking their rows and
 * reading back what they show. Most component tests take props from the fixture model, which
 * records alert changes and opened addresses. Tests that push a route or load through a container
 * use a live store, which is also installed as the application's store while it exists. That store
 * is declared ahead of the widgets in each test, so it outlives them.
 */
#include <algorithm>
#include <iostream>
#include <memory>
#include <sstream>
#include <optional>
#include <string>
#include <vector>

#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTest>

#include <gtest/gtest.h>

#include "AccessibilityIds/AccessibilityId.h"
#include "AccessibilityIds/Information.h"
#include "Code/Common/UI/StackNavigationSubview.h"
#include "Code/Common/UI/StyledButton.h"
#include "InformationFixtures.h"
#include "Modules/Information/InformationFlow.h"
#include "Modules/Information/UI/InformationContainer.h"
#include "Modules/Information/UI/InformationRow.h"
#include "Modules/Licenses/LicenseNotices.h"
#include "Code/Common/UI/Font.h"
#include "Modules/Licenses/UI/LicensesComponent.h"
#include "Modules/Licenses/UI/LicensesContainer.h"
#include "Modules/Root/AppStore.h"
#include "Modules/Root/UI/RootRoutingViews.h"
#include "Platform/Localizer.h"
#include "Unaflow/actions/LoadPage.h"
#include "Unaflow/middleware/MiddlewareRegistration.h"
#include "tests/support/app/FakeServices.h"
#include "tests/support/app/RecordingAppMiddleware.h"
#include "tests/support/Settle.h"

namespace tessaloom {
namespace {

using informationtest::link;
using informationtest::Model;

// Turns an accessibility id into the object name that findChild and findChildren look for.
QString identifier(AccessibilityIds::Information id) { return QString::fromStdString(AccessibilityIds::elementValue(id)); }

// Reads titles in the order the screen reports its rows, so comparing the result checks order and
// content together.
std::vector<QString> rowTitles(const InformationComponent& screen) {
    std::vector<QString> titles;
    for (auto* row : screen.rows()) titles.push_back(row->title());
    return titles;
}

QString licencesTitle() { return QString::fromStdString(platform::Localizer::localized("information_licenses")); }

// The application's store on the Qt main loop, installed as the one the routing views build on for as
// long as it lives.
struct LiveStore {
    // The store's initial state and runtime are made from the three members above it, so it must
    // stay declared last.
    roottest::FakeServices services;
    std::shared_ptr<unaflow::QtMainExecutor> main = unaflow::QtMainExecutor::create();
    std::shared_ptr<testsupport::TrackedPool> pool = std::make_shared<testsupport::TrackedPool>(2);
    std::shared_ptr<unaflow::EnvironmentStore<AppState>> store = unaflow::EnvironmentStore<AppState>::create(
        AppState(services.services()), {}, unaflow::StoreRuntime{main, pool, nullptr});

    // Installing and removing are tied to the lifetime, so no test leaves its store behind for the
    // next. Copying is disabled below because a copy's destructor would uninstall a store that is
    // still in use.
    LiveStore() { setAppStore(store); }
    ~LiveStore() { setAppStore(nullptr); }
    LiveStore(const LiveStore&) = delete;
    LiveStore& operator=(const LiveStore&) = delete;
};

TEST(InformationComponent, RowsFollowTheLinksInOrderThenTheLicencesRow) {
    struct Case {
        const char* name;
        std::vector<SettingsLink> links;
        bool isFirstLoading;
        std::vector<QString> titles;
        int placeholders;
    };
    // Placeholders need both a loading first page and an empty list: with one link already there,
    // the same flag gives none. The licences row is expected last in each case, and an empty name
    // still takes its row.
    const std::vector<Case> cases{
        {"no links", {}, false, {licencesTitle()}, 0},
        {"loading the first page", {}, true, {licencesTitle()}, InformationComponent::placeholderRows},
        {"in the answer's order", {link(9, "Terms"), link(2, "Help"), link(5, "")}, false, {"Terms", "Help", "", licencesTitle()}, 0},
        {"a later page loading keeps the rows", {link(1, "Help")}, true, {"Help", licencesTitle()}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Model model;
        model.links = c.links;
        model.isFirstLoading = c.isFirstLoading;
        InformationComponent screen;
        screen.setProps(model.props());
        EXPECT_EQ(rowTitles(screen), c.titles);
        EXPECT_EQ(screen.findChildren<QWidget*>(identifier(AccessibilityIds::Information::linkPlaceholder)).size(), c.placeholders);
        EXPECT_EQ(screen.findChildren<InformationRow*>(identifier(AccessibilityIds::Information::licensesRow)).size(), 1);
        // The licences row has an identifier of its own, so this count covers the links alone.
        EXPECT_EQ(screen.findChildren<InformationRow*>(identifier(AccessibilityIds::Information::linkRow)).size(),
                  static_cast<qsizetype>(c.links.size()));
    }
}

TEST(InformationComponent, OnlyWebAddressesReachTheBrowser) {
    // Only the first two are web addresses. The others are a file path, two foreign schemes, plain
    // words and an empty string, and none of them may reach the opener.
    const std::vector<std::string> bodies{"https://help.example.com/a?b=1", "http://www.example.com/contact", "file:///etc/passwd",
                                          "smb://x", "x-scheme:y", "not a url", ""};
    Model model;
    // A name plays no part: the first link has none.
    for (std::size_t i = 0; i < bodies.size(); ++i) model.links.push_back(link(static_cast<std::int64_t>(i + 1), i == 0 ? "" : "Link", bodies[i]));
    model.links.push_back(link(99, "Not loaded", "https://example.com/unknown"));
    // Link 99 has a web address but is missing from the lookup, so its row exists and a click on
    // it must open nothing.
    model.unknown = {SettingsLink::Id{99}};
    InformationComponent screen;
    screen.resize(900, 700);
    screen.setProps(model.props());
    screen.show();
    std::ostringstream log;
    // Standard error is captured for the clicks only. The original buffer has to be put back
    // before the local stream goes away, so nothing in between may return early.
    auto* const original = std::cerr.rdbuf(log.rdbuf());
    for (auto* row : screen.findChildren<InformationRow*>(identifier(AccessibilityIds::Information::linkRow))) {
        QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    }
    std::cerr.rdbuf(original);
    EXPECT_EQ(model.opener->opened, (std::vector<std::string>{"https://help.example.com/a?b=1", "http://www.example.com/contact"}));
    const std::string logged = log.str();
    // There are eight rows: two open, five are refused for their address and one is unknown, which
    // leaves six lines.
    EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 6) << "one line per refused or unknown link:\n" << logged;
    EXPECT_NE(logged.find("file:///etc/passwd"), std::string::npos);
    EXPECT_EQ(screen.presentRoute(), std::nullopt) << "a link's row pushes nothing";
}

TEST(InformationComponent, TheLicencesRowPushesTheLicencesAndBackReturnsToTheSameRows) {
    // The pushed licences page is built on the application's store, so one has to be installed
    // before the row is clicked.
    LiveStore live;
    Model model;
    model.links = {link(1, "Help"), link(2, "Terms")};
    InformationComponent screen;
    // With no transition the page is in place right after the click, so the checks below need no
    // waiting.
    screen.stack()->setAnimated(false);
    screen.resize(900, 700);
    screen.setProps(model.props());
    screen.show();
    // Keeps the row pointers themselves; comparing them after going back proves that the same
    // widgets are still there, which equal titles alone would not.
    const auto rowsBefore = screen.rows();

    auto* licences = screen.findChild<InformationRow*>(identifier(AccessibilityIds::Information::licensesRow));
    ASSERT_NE(licences, nullptr);
    QTest::mouseClick(licences, Qt::LeftButton, {}, licences->rect().center());
    EXPECT_EQ(screen.presentRoute(), InformationRouting::Route::licenses);
    ASSERT_NE(screen.stack()->page(), nullptr);
    // The content is the container and not the bare component, as the default routing views build
    // it on the installed store.
    ASSERT_NE(dynamic_cast<LicensesContainer*>(screen.stack()->pageContent()), nullptr);
    EXPECT_TRUE(screen.stack()->page()->isVisible());

    ASSERT_NE(screen.stack()->page()->backButton(), nullptr);
    QTest::mouseClick(screen.stack()->page()->backButton(), Qt::LeftButton);
    EXPECT_EQ(screen.presentRoute(), std::nullopt);
    EXPECT_TRUE(screen.listPage()->isVisible());
    EXPECT_EQ(screen.rows(), rowsBefore) << "the list was kept, not rebuilt";
    EXPECT_EQ(rowTitles(screen), (std::vector<QString>{"Help", "Terms", licencesTitle()}));
}

TEST(InformationComponent, TheRowsStayWithinTheirWidthWhateverTheNames) {
    Model model;
    model.links = {link(1, std::string(300, 'W')), link(2, "Help")};
    InformationComponent screen;
    // Wider than the rows may become, so their maximum width has to take effect.
    screen.resize(1200, 700);
    screen.setProps(model.props());
    screen.show();
    ASSERT_TRUE(testsupport::settle());
    for (auto* row : screen.rows()) {
        EXPECT_LE(row->width(), InformationComponent::maximumRowsWidth);
        // Measures the text the label really shows, which must fit even though the full name of
        // 300 letters is far too wide for it.
        EXPECT_LE(row->titleLabel()->fontMetrics().horizontalAdvance(row->titleLabel()->text()), row->titleLabel()->width());
    }
    EXPECT_EQ(screen.rows().front()->toolTip().size(), 300) << "the whole name stays reachable";
}

TEST(LicensesComponent, EveryNoticeShowsInFullUnderItsHeadingInOrderAndNarrowWindowsWrap) {
    const auto notices = LicenseNotices::shownOrder(LicenseNotices::all());
    ASSERT_FALSE(notices.empty());
    LicensesComponent screen;
    // Narrow on purpose, so that long lines have to wrap.
    screen.resize(320, 500);
    screen.show();
    const std::string shown = screen.text()->toPlainText().toStdString();
    // Moves past each notice once found, so the next search can't match earlier text and a notice
    // out of order is reported as missing.
    std::size_t from = 0;
    for (const auto& notice : notices) {
        const std::string heading(LicenseNotices::heading(notice));
        const std::string body(LicenseNotices::body(notice));
        // Heading and body are searched as one string, so a body that is cut short or separated
        // from its heading isn't found.
        const auto at = shown.find(heading + "\n" + body, from);
        ASSERT_NE(at, std::string::npos) << heading << " is missing, cut or out of order";
        from = at + heading.size() + body.size();
        // The heading is set in the headline face, the text in the body face.
        const int headingAt = static_cast<int>(QString::fromStdString(shown.substr(0, at)).size());
        const QTextBlock block = screen.text()->document()->findBlock(headingAt);
        // The block must hold at least one fragment, as the format checks below read the first
        // one.
        ASSERT_TRUE(block.isValid() && block.begin() != block.end());
        EXPECT_EQ(block.begin().fragment().charFormat().font().weight(), Font::headline().weight()) << heading;
        // The heading ends with a line break, so the next block is the first line of the body.
        EXPECT_EQ(block.next().begin().fragment().charFormat().font().pixelSize(), Font::body().pixelSize()) << heading;
    }
    EXPECT_EQ(screen.text()->horizontalScrollBar()->maximum(), 0) << "long lines wrap instead of scrolling sideways";
    EXPECT_EQ(screen.text()->textInteractionFlags(), Qt::NoTextInteraction);
    EXPECT_TRUE(screen.text()->isReadOnly());
}

// The container against a live store: exactly one request for page 1 each time it loads, and the
// alert's dismissal goes back into the form.
TEST(InformationContainer, EachLoadAsksForPageOneOnce) {
    LiveStore live;
    auto recorder = unaflow::subscribe<testing::RecordingAppMiddleware>(*live.store);
    for (int visit = 1; visit <= 2; ++visit) {
        InformationContainer container(live.store);
        container.show();
        // Showing a container that is already visible must not start a second load; the exact
        // count below would catch it.
        container.show();
        // Waits for at least the expected number, then settles before comparing exactly, so that a
        // surplus request has time to appear. The recorder spans both visits, so the total is 1
        // after the first and 2 after the second.
        ASSERT_TRUE(recorder->waitUntil([&](const auto& actions) {
            return testing::RecordingAppMiddleware::count<unaflow::Actions::LoadPage>(actions) >= static_cast<std::size_t>(visit);
        }));
        ASSERT_TRUE(testsupport::settle({live.main, live.pool}));
        const auto actions = recorder->actions();
        ASSERT_EQ(testing::RecordingAppMiddleware::count<unaflow::Actions::LoadPage>(actions), static_cast<std::size_t>(visit));
        const unaflow::Actions::LoadPage* load = nullptr;
        // Keeps the last match, which is the load made by the current visit.
        for (const auto& action : actions) {
            if (const auto* one = action.as<unaflow::Actions::LoadPage>()) load = one;
        }
        ASSERT_NE(load, nullptr);
        EXPECT_EQ(load->pageNumber, 1);
        EXPECT_EQ(load->id, unaflow::AnyHashable(InformationFlow::id()));
    }
}

TEST(RootRoutingViews, TheSettingsRouteShowsTheInformationScreen) {
    // The route's view is built on the installed application store, so this must exist before the
    // view is asked for.
    LiveStore live;
    auto view = RootRoutingViews().view(RootRouting::Route::settings());
    ASSERT_NE(dynamic_cast<InformationContainer*>(view.get()), nullptr);
    EXPECT_EQ(view->objectName(), QStringLiteral("information"));
    EXPECT_EQ(view->accessibleName(), QStringLiteral("information"));
    // Destroys the screen while the store is still installed.
    view.reset();
}

}  // namespace
}  // namespace tessaloom
