/*
 * Drives a view that shows a root widget and, while an optional route is set, a page built for
 * that route. The route lives in the test's own state and reaches the stack through a binding, so
 * a test changes the field and then calls refresh() for the stack to notice. Going back runs the
 * other way: a click on the back button clears the route through the binding, or runs a supplied
 * action instead. A stack that is not shown finishes its pushes and pops within the call, while a
 * shown one slides. The closing tests cover the bar that supplies trailing items and the large
 * title bar.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include "Code/Common/UI/LargeNavBar.h"
#include "Code/Common/UI/StackNavigationSubview.h"
#include "Code/Common/UI/StackNavigationView.h"
#include "Code/Common/UI/TrailingNavigationBar.h"

namespace tessaloom {
namespace {

enum class Page { fonts, colours };

struct PageRouting {
    using Route = Page;
    using Destination = std::unique_ptr<QWidget>;
    Destination view(const Route& route) const {
        auto label = std::make_unique<QLabel>(route == Page::fonts ? QStringLiteral("fonts") : QStringLiteral("colours"));
        label->setObjectName(QStringLiteral("routePage"));
        return label;
    }
};

// The owner's state: the presented route, and how often the root was built.
struct Owner {
    std::optional<Page> route;
    int rootsBuilt = 0;
    // Both lambdas capture this, so the binding reads and writes this very object. A copy of the
    // owner would not be seen by a stack bound to the first one.
    unaflow::Binding<std::optional<Page>> binding() {
        return unaflow::Binding<std::optional<Page>>([this] { return route; }, [this](const std::optional<Page>& value) { route = value; });
    }
    std::function<QWidget*()> root() {
        return [this] {
            ++rootsBuilt;
            auto* label = new QLabel(QStringLiteral("root"));
            label->setObjectName(QStringLiteral("rootView"));
            return label;
        };
    }
};

using Stack = StackNavigationView<PageRouting>;

// The cast gives null both for no content and for content that is not a label, so either case
// reads as an empty string.
QString pageText(const Stack& stack) {
    auto* label = qobject_cast<QLabel*>(stack.pageContent());
    return label ? label->text() : QString();
}

// Needs a page on the stack. The assertion leaves only this helper when the button is absent, so
// the calling test carries on to its own checks.
void clickBack(Stack& stack) {
    auto* back = stack.page()->findChild<QAbstractButton*>("stackBackButton");
    ASSERT_NE(back, nullptr);
    QTest::mouseClick(back, Qt::LeftButton);
}

TEST(StackNavigationTest, PushReplaceAndBackWithoutAnAction) {
    Owner owner;
    // The first flag keeps the root under the page, the second allows the back button, and the
    // empty last argument leaves the pop to the stack itself.
    Stack stack(unaflow::Router<PageRouting>{}, owner.binding(), owner.root(), true, true, {});
    stack.resize(600, 400);
    ASSERT_NE(stack.rootView(), nullptr);
    EXPECT_EQ(stack.page(), nullptr);

    owner.route = Page::fonts;
    stack.refresh();
    ASSERT_NE(stack.page(), nullptr);
    EXPECT_EQ(pageText(stack), QStringLiteral("fonts"));
    // QPointer turns null when its widget is deleted. Holding one shows that the root survives the
    // push, and later that the same widget, not a rebuilt one, is back after the pop.
    QPointer<QWidget> root = stack.rootView();
    EXPECT_TRUE(root) << "with domain the root stays under the page";

    QPointer<StackNavigationSubview> page = stack.page();
    owner.route = Page::colours;
    stack.refresh();
    EXPECT_EQ(stack.page(), page.data()) << "page to page keeps the page and rebuilds its content";
    EXPECT_EQ(pageText(stack), QStringLiteral("colours"));

    clickBack(stack);
    EXPECT_EQ(owner.route, std::nullopt);
    EXPECT_EQ(stack.page(), nullptr);
    EXPECT_FALSE(page) << "the popped page is gone";
    EXPECT_EQ(stack.rootView(), root.data());
    EXPECT_EQ(owner.rootsBuilt, 1);
}

TEST(StackNavigationTest, BackWithAnActionLeavesTheRouteToTheAction) {
    Owner owner;
    // Set before the stack is made, so the stack starts with its page and no refresh() is needed
    // before the click.
    owner.route = Page::fonts;
    int backs = 0;
    Stack stack(unaflow::Router<PageRouting>{}, owner.binding(), owner.root(), true, true, [&backs] { ++backs; });
    stack.resize(600, 400);
    clickBack(stack);
    EXPECT_EQ(backs, 1);
    // With an action supplied the click must not clear the route; the page stays until the owner
    // changes the route and refreshes.
    EXPECT_EQ(owner.route, Page::fonts);
    EXPECT_NE(stack.page(), nullptr);
}

TEST(StackNavigationTest, WithoutDomainThePageReplacesTheRootWhichIsRebuiltOnPop) {
    Owner owner;
    Stack stack(unaflow::Router<PageRouting>{}, owner.binding(), owner.root(), false, true, {});
    stack.resize(600, 400);
    ASSERT_NE(stack.rootView(), nullptr);
    EXPECT_EQ(stack.rootView()->geometry().top(), 45) << "a 45-pixel band above the root";

    owner.route = Page::colours;
    stack.refresh();
    EXPECT_EQ(stack.rootView(), nullptr);
    // findChild searches the whole tree below the stack, so this also rules out a root that
    // rootView() no longer reports but that is still a child.
    EXPECT_EQ(stack.findChild<QWidget*>("rootView"), nullptr);

    owner.route.reset();
    stack.refresh();
    ASSERT_NE(stack.rootView(), nullptr);
    EXPECT_EQ(owner.rootsBuilt, 2) << "the root is built anew, its state starting afresh";
}

// On screen, pages slide; a change that arrives while a page slides completes that slide first.
TEST(StackNavigationTest, OnScreenThePageSlidesInAndAChangeMidSlideLeavesNothingHalfWay) {
    Owner owner;
    Stack stack(unaflow::Router<PageRouting>{}, owner.binding(), owner.root(), false, true, {});
    stack.resize(600, 400);
    stack.show();
    owner.route = Page::fonts;
    // No event-loop turn runs after this push, so the slide is caught at its start: in a stack 600
    // wide the page's left edge is still at x = 600.
    stack.refresh();
    ASSERT_NE(stack.page(), nullptr);
    EXPECT_EQ(stack.page()->pos().x(), 600) << "the page enters from the trailing edge";
    EXPECT_NE(stack.rootView(), nullptr) << "the root goes once the page has covered it";

    // Pops while the push is still under way. The first root counts 1; completing the push drops
    // it, and the pop builds another, which makes 2. A count of 1 would mean that the old root had
    // been kept.
    owner.route.reset();
    stack.refresh();
    EXPECT_EQ(stack.page(), nullptr);
    ASSERT_NE(stack.rootView(), nullptr);
    EXPECT_EQ(owner.rootsBuilt, 2) << "the push completed (root removed) before the pop rebuilt it";
    // A root left behind by the interrupted push would make this 2.
    EXPECT_EQ(stack.findChildren<QLabel*>("rootView").size(), 1);
}

TEST(StackNavigationTest, TrailingItemsComeFromTheNearestOwnersBarOnlyWhileVisible) {
    QWidget screen;
    TrailingNavigationBar bar;
    // The bar is attached to the screen, not to the stack, so the page has to look up through its
    // parents to find it.
    TrailingNavigationBar::setFor(&screen, &bar);
    Owner owner;
    owner.route = Page::fonts;
    // Made on the heap with the screen as parent: the screen deletes it, and its page can reach
    // the screen's bar.
    auto* stack = new Stack(unaflow::Router<PageRouting>{}, owner.binding(), owner.root(), true, false, {}, &screen);
    stack->resize(600, 400);
    auto* page = stack->page();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->findChild<QAbstractButton*>("stackBackButton"), nullptr) << "back disabled shows no back button";
    EXPECT_EQ(page->trailingItems(), nullptr);

    bar.setContent([] { return new QLabel(QStringLiteral("Done")); });
    EXPECT_EQ(page->trailingItems(), nullptr) << "items are not built while the bar is not visible";
    bar.setVisible(true);
    ASSERT_NE(page->trailingItems(), nullptr);
    // Taken before the offset is set, so the next check is relative: -40 moves the right edge 40
    // pixels to the left, whatever margin the page uses.
    const int right = page->trailingItems()->geometry().right();
    bar.setOffset(-40);
    EXPECT_EQ(page->trailingItems()->geometry().right(), right - 40);
    bar.clear();
    EXPECT_EQ(page->trailingItems(), nullptr);
    EXPECT_EQ(TrailingNavigationBar::of(page), &bar);
}

// Neither this widget nor a parent has a bar, so the lookup falls back to one shared instance. A
// test that makes that instance visible must hide it again, or this one depends on the order of
// the tests.
TEST(StackNavigationTest, AStackWithoutAnOwnersBarSharesTheDefault) {
    QWidget lonely;
    EXPECT_EQ(TrailingNavigationBar::of(&lonely), TrailingNavigationBar::defaultBar());
    EXPECT_FALSE(TrailingNavigationBar::defaultBar()->isVisible());
}

TEST(StackNavigationTest, LargeNavBarShowsItsTitleAsPassed) {
    LargeNavBar bar("Profile & <b>me</b>");
    auto* title = bar.findChild<QLabel*>("largeNavBarTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("Profile & <b>me</b>"));
    // text() returns the raw string in either format, so only this check shows that the tags will
    // appear as typed; by default a label guesses the format and may read them as markup.
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
}

}  // namespace
}  // namespace tessaloom
