/*
 * Tests reduceWrapped, which takes a part out of its holder with reducer(), lets it reduce the
 * action and hands it back through setReducer. Holder returns a copy, so the count can grow only
 * if the write-back happens.
 */
#include <gtest/gtest.h>

#include <string>

#include "UnaflowCore/store/AnyAction.h"
#include "UnaflowCore/store/WrappedReducer.h"

namespace {

struct CountUp {
    friend bool operator==(const CountUp&, const CountUp&) = default;
};

struct Counter {
    int count = 0;
    void reduce(const unaflow::AnyAction& action) {
        if (action.is<CountUp>()) ++count;
    }
    friend bool operator==(const Counter&, const Counter&) = default;
};

// Has no reduce of its own, yet setReducer accepts it as a part; it also serves as an action that
// Counter ignores.
struct Label {
    std::string text = "other";
    friend bool operator==(const Label&, const Label&) = default;
};

// Holds a Counter and records what reaches its setter.
struct Holder {
    Counter held;
    int writes = 0;

    Counter reducer() const { return held; }
    template <unaflow::Reducing P>
    void setReducer(P part) {
        ++writes;
        // A part of another type still counts as a write but is not stored.
        if constexpr (std::same_as<P, Counter>) held = std::move(part);
    }
};

static_assert(unaflow::WrappedReducer<Holder>);
static_assert(!unaflow::WrappedReducer<Counter>);

TEST(WrappedReducer, ReducesTheHeldPartAndWritesItBackEvenWhenUnchanged) {
    Holder holder;
    unaflow::reduceWrapped(holder, CountUp{});
    unaflow::reduceWrapped(holder, CountUp{});
    EXPECT_EQ(holder.held.count, 2);
    // Nothing changes in the counter here, but the part is written back all the same, for the
    // third time.
    unaflow::reduceWrapped(holder, Label{});
    EXPECT_EQ(holder.held.count, 2);
    EXPECT_EQ(holder.writes, 3);
}

TEST(WrappedReducer, APartOfAnotherTypeIsDropped) {
    Holder holder;
    holder.held.count = 5;
    holder.setReducer(Label{"x"});
    EXPECT_EQ(holder.held.count, 5);
}

}  // namespace
