/*
 * Drives an AlertModifier between a bound status, which says what should be shown, and the item it
 * currently shows. Calling reconcile compares the two and either changes the item at once or posts
 * a turn, which runs when the manual executor is drained. In the other direction setItem changes
 * the item and writes to the binding when something really changed. Recorded writes, pending turns
 * and counted item changes let the tests tell these paths apart.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Unaflow/alerts/AlertModifier.h"
#include "UnaflowCore/runtime/ManualExecutor.h"

namespace {

using unaflow::AlertBuilder;
using unaflow::AlertModifier;
using AlertStatus = AlertBuilder::AlertStatus;
using AlertStyle = AlertBuilder::AlertStyle;

// The form's alert field as the store would hold it; writes are recorded and, unless `applyWrites`
// is off (a store that has not applied them yet), stored.
struct BoundAlert {
    AlertStatus value;
    std::vector<AlertStatus> writes;
    bool applyWrites = true;

    // Both functions hold a pointer to this object, so it must stay at its address for as long as
    // the binding is used.
    unaflow::Binding<AlertStatus> binding() {
        return unaflow::Binding<AlertStatus>([this] { return value; },
                                             [this](const AlertStatus& status) {
                                                 // The write is recorded even when it is not applied,
                                                 // so tests can see it while the old value remains
                                                 // bound.
                                                 writes.push_back(status);
                                                 if (applyWrites) value = status;
                                             });
    }
};

// The modifier's callbacks point into this object, so a fixture must not be moved. The modifier is
// declared last and is therefore destroyed first, while the members it refers to still exist.
struct Fixture {
    BoundAlert bound;
    std::shared_ptr<unaflow::ManualExecutor> main = std::make_shared<unaflow::ManualExecutor>();
    int itemChanges = 0;
    std::unique_ptr<AlertModifier> modifier;

    explicit Fixture(AlertStatus initial = AlertStatus()) {
        // Must come before the modifier is created, because the modifier takes a presented status
        // from the binding during construction.
        bound.value = std::move(initial);
        modifier = std::make_unique<AlertModifier>(bound.binding(), main, [this] { ++itemChanges; });
    }
};

TEST(AlertModifier, AStatusPresentedAtCreationShowsAtOnce) {
    const AlertStatus shown = AlertStatus::error("Failed");
    Fixture presented(shown);
    EXPECT_EQ(presented.modifier->item(), shown);
    // The item is set within the constructor, so no turn is left waiting.
    EXPECT_EQ(presented.main->pendingCount(), 0U);

    Fixture dismissed;
    // A dismissed status at creation gives no item at all, not an item holding a dismissed status.
    EXPECT_EQ(dismissed.modifier->item(), std::nullopt);
}

// Goes through combinations of shown item and bound status. Each row states what happens inside
// reconcile itself, whether a turn is posted, and what is shown once the turn has run.
TEST(AlertModifier, ReconcilesTheShownItemWithTheBoundStatus) {
    // An item can be absent, hold a dismissed status, or hold the presented status called first.
    // The first two differ: with a dismissed item a new alert shows at once, with no item it waits
    // for the next turn.
    enum class Item { none, dismissed, first };
    struct Case {
        const char* name;
        Item before;
        bool boundPresented;  // else dismissed; a presented bound status is `second` unless sameAsShown
        bool sameAsShown;
        bool changesAtOnce;
        bool posts;
        bool shownAfterTurnIsBound;  // else empty
    };
    const std::vector<Case> cases = {
        {"none, dismissed: nothing", Item::none, false, false, false, false, false},
        {"none, presented: shown on the next turn", Item::none, true, false, false, true, true},
        {"presented, dismissed: removed on the next turn", Item::first, false, false, false, true, false},
        {"dismissed item, dismissed: emptied on the next turn", Item::dismissed, false, false, false, true, false},
        {"dismissed item, presented: shown at once", Item::dismissed, true, false, true, false, true},
        {"presented, another presented: replaced on the next turn", Item::first, true, false, false, true, true},
        {"presented, the same: nothing", Item::first, true, true, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AlertStatus first = AlertStatus::error("first");
        const AlertStatus second = AlertStatus::error("second");
        Fixture f(c.before == Item::first ? first : AlertStatus());
        if (c.before == Item::dismissed) {
            // The store withdrew a status before its turn came: the turn takes the dismissed status.
            f.bound.value = first;
            // Posts a turn while first is bound. The binding is changed before the drain, so the
            // turn finds the dismissed status and stores it as the item.
            f.modifier->reconcile();
            f.bound.value = AlertStatus::dismissed();
            f.main->drain();
            // Without these two checks a failed setup would silently test the row for an absent
            // item instead.
            ASSERT_TRUE(f.modifier->item().has_value());
            ASSERT_FALSE(f.modifier->item()->isPresented());
        }
        const std::optional<AlertStatus> before = f.modifier->item();
        f.bound.value = c.boundPresented ? (c.sameAsShown ? first : second) : AlertStatus::dismissed();
        // Taken after the setup, which for a dismissed item has already changed the item once.
        const int changesBefore = f.itemChanges;

        f.modifier->reconcile();
        // Checked before the drain, to separate an immediate change from one made by the posted
        // turn.
        EXPECT_EQ(f.modifier->item() != before, c.changesAtOnce);
        EXPECT_EQ(f.main->pendingCount() > 0, c.posts);
        f.main->drain();

        if (c.shownAfterTurnIsBound) {
            EXPECT_EQ(f.modifier->item(), f.bound.value);
        } else {
            EXPECT_EQ(f.modifier->item(), std::nullopt);
        }
        // The change callback must have run exactly in those rows where the item ends up
        // different.
        EXPECT_EQ(f.itemChanges > changesBefore, f.modifier->item() != before);
        // Reconciling only reads the binding; writing back is left to setItem.
        EXPECT_TRUE(f.bound.writes.empty());
    }
}

TEST(AlertModifier, TheTurnReadsTheNewestBoundStatus) {
    Fixture f;
    f.bound.value = AlertStatus::error("first");
    f.modifier->reconcile();
    const AlertStatus newest = AlertStatus::error("newest");
    f.bound.value = newest;
    // Both calls happen before any turn runs. A turn that kept the status seen when it was posted
    // could show "first" here.
    f.modifier->reconcile();
    f.main->drain();
    EXPECT_EQ(f.modifier->item(), newest);
}

TEST(AlertModifier, ClosingWritesOneFreshDismissedStatus) {
    const AlertStatus shown = AlertStatus::error("Failed");
    Fixture f(shown);
    f.modifier->setItem(std::nullopt);
    ASSERT_EQ(f.bound.writes.size(), 1U);
    EXPECT_FALSE(f.bound.writes[0].isPresented());
    // The written status has its own id instead of reusing that of the closed alert.
    EXPECT_NE(f.bound.writes[0].id, shown.id);
    // The closed status stays available after the item has been emptied.
    EXPECT_EQ(f.modifier->alertToDissmiss(), shown);
    EXPECT_EQ(f.modifier->item(), std::nullopt);

    // Closing again (nothing shown) writes nothing.
    f.modifier->setItem(std::nullopt);
    EXPECT_EQ(f.bound.writes.size(), 1U);
}

TEST(AlertModifier, ClosingADismissedItemWritesNothing) {
    Fixture f;
    f.bound.value = AlertStatus::error("x");
    f.modifier->reconcile();
    f.bound.value = AlertStatus::dismissed();
    f.main->drain();
    ASSERT_TRUE(f.modifier->item().has_value());

    // A dismissed item does not count as a shown alert, so emptying it neither writes to the
    // binding nor leaves a closed status behind.
    f.modifier->setItem(std::nullopt);
    EXPECT_TRUE(f.bound.writes.empty());
    EXPECT_EQ(f.modifier->alertToDissmiss(), std::nullopt);
}

TEST(AlertModifier, AClosedStatusIsNotShownAgainButANewOneIs) {
    const AlertStatus closed = AlertStatus::error("Failed");
    Fixture f(closed);
    f.bound.applyWrites = false;  // the store has not applied the write-back yet
    f.modifier->setItem(std::nullopt);

    // The item is empty and a presented status is still bound, which would normally post a turn.
    // None is posted because the bound status is the one just closed; otherwise the alert would
    // reappear until the store caught up.
    f.modifier->reconcile();
    EXPECT_EQ(f.main->pendingCount(), 0U);
    f.main->drain();
    EXPECT_EQ(f.modifier->item(), std::nullopt);

    // The text is the same but the id is new, so this counts as another alert and is shown.
    const AlertStatus fresh = AlertStatus::error("Failed");
    f.bound.value = fresh;
    f.modifier->reconcile();
    f.main->drain();
    EXPECT_EQ(f.modifier->item(), fresh);
}

TEST(AlertModifier, ThePlatformsWritesReachTheBindingOnlyWhenTheyChangeSomething) {
    const AlertStatus shown = AlertStatus::error("Failed");
    Fixture f(shown);
    // Setting the item that is already shown changes nothing, so there is no write.
    f.modifier->setItem(shown);
    EXPECT_TRUE(f.bound.writes.empty());

    const AlertStatus other = AlertStatus::message("Other");
    // A different status reaches both the binding and the item at once, without a turn.
    f.modifier->setItem(other);
    ASSERT_EQ(f.bound.writes.size(), 1U);
    EXPECT_EQ(f.bound.writes[0], other);
    EXPECT_EQ(f.modifier->item(), other);
}

TEST(AlertModifier, ATurnAfterTheModifierIsGoneDoesNothing) {
    Fixture f;
    f.bound.value = AlertStatus::error("x");
    f.modifier->reconcile();
    f.modifier.reset();
    // The posted turn outlives the modifier and is still run, hence the count of 1, but it must
    // not touch the destroyed object or report a change.
    EXPECT_EQ(f.main->drain(), 1U);
    EXPECT_EQ(f.itemChanges, 0);
}

TEST(AlertModifier, ContentOfAnItem) {
    const auto presented = AlertModifier::alertContent(AlertStatus(AlertStyle::messageTitle("Title", "Body")));
    EXPECT_EQ(presented.title, "Title");
    EXPECT_EQ(presented.message, "Body");
    EXPECT_EQ(presented.buttons.size(), 1U);

    // A dismissed status can be the current item for a while, so its content has to be defined:
    // empty title, no message, no buttons.
    const auto dismissed = AlertModifier::alertContent(AlertStatus());
    EXPECT_EQ(dismissed.title, "");
    EXPECT_EQ(dismissed.message, std::nullopt);
    EXPECT_TRUE(dismissed.buttons.empty());
}

}  // namespace
