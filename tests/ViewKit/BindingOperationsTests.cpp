/*
 * Tests the operations that build bindings and actions out of other bindings or plain functions.
 * Source owns a value and hands out a binding to it; with a log attached, its reads and writes are
 * recorded, so the didSet and willSet tests can check the order of reading, storing and calling
 * the handler. The table test covers creation, toggling, presentation and dismissal, and the last
 * test checks that an animation is current only while its work runs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "UnaflowCore/runtime/ManualExecutor.h"
#include "ViewKit/BindingOperations.h"

namespace {

using unaflow::Binding;

// A value owned elsewhere, with a log of what reached it.
template <class T>
struct Source {
    explicit Source(T start) : value(std::move(start)) {}
    T value;
    // Not owned. While it is null nothing is recorded; once set, the log has to outlive the use of
    // the bindings.
    std::vector<std::string>* log = nullptr;
    // Both functions capture this, so the Source must stay where it is and outlive each binding
    // made from it.
    Binding<T> binding() {
        return Binding<T>(
            [this] {
                if (log) log->push_back("get");
                return value;
            },
            [this](const T& next) {
                if (log) log->push_back("set");
                value = next;
            });
    }
};

TEST(BindingOperationsTest, DidSetStoresFirstThenTellsEvenForTheSameValue) {
    std::vector<std::string> log;
    Source<int> source(1);
    source.log = &log;
    // The old value has to be read before the new one is stored, or the first call would report
    // 2/2 and not 2/1. The second write of 2 still reaches the handler, as equal values are not
    // filtered out.
    auto derived = basekit::didSet(source.binding(), [&](const int& now, const int& old) {
        log.push_back("handler " + std::to_string(now) + "/" + std::to_string(old) + " stored " + std::to_string(source.value));
    });
    derived.set(2);
    derived.set(2);
    EXPECT_EQ(log, (std::vector<std::string>{"get", "set", "handler 2/1 stored 2", "get", "set", "handler 2/2 stored 2"}));
}

TEST(BindingOperationsTest, WillSetTellsFirstAndStoresWhatTheHandlerLeft) {
    std::vector<std::string> log;
    Source<int> source(1);
    source.log = &log;
    // The handler gets the new value by non-const reference and can replace it: 5 is written, the
    // handler turns it into 10, and 10 is what the source receives.
    auto derived = basekit::willSet(source.binding(), [&](int& now, const int& old) {
        log.push_back("handler " + std::to_string(now) + "/" + std::to_string(old));
        now = 10;
    });
    derived.set(5);
    EXPECT_EQ(source.value, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"get", "handler 5/1", "set"}));
    // Read only after the log has been compared, because this get adds an entry of its own.
    EXPECT_EQ(derived.get(), 10);
}

TEST(BindingOperationsTest, CreatedBindingsAndActionsAsATable) {
    // One case. run writes down what it observed as strings, so that cases with different value
    // types fit into one table and can be compared alike.
    struct Row {
        const char* name;
        std::function<void(std::vector<std::string>&)> run;
        std::vector<std::string> expected;
    };
    const std::vector<Row> rows = {
        {"action without argument runs on every write",
         [](auto& out) {
             auto binding = basekit::makeBinding<int>([] { return 7; }, [&out] { out.push_back("action"); });
             binding.set(1);
             // 7 is what the getter returns already, yet the action runs again; the written values
             // themselves are ignored.
             binding.set(7);
             out.push_back(std::to_string(binding.get()));
         },
         {"action", "action", "7"}},
        {"action with the value",
         [](auto& out) {
             auto binding = basekit::makeBinding<int>([] { return 0; }, [&out](const int& v) { out.push_back(std::to_string(v)); });
             binding.set(3);
         },
         {"3"}},
        {"read-only ignores writes",
         [](auto& out) {
             auto binding = Binding<int>::readOnly([] { return 4; });
             // The write is dropped without an error and the getter goes on giving 4.
             binding.set(9);
             out.push_back(std::to_string(binding.get()));
         },
         {"4"}},
        {"toggle twice restores",
         [](auto& out) {
             Source<bool> flag(false);
             auto toggle = basekit::toggleAction(flag.binding());
             toggle();
             out.push_back(flag.value ? "on" : "off");
             toggle();
             out.push_back(flag.value ? "on" : "off");
         },
         {"on", "off"}},
        {"isPresented: true leaves empty empty, false clears",
         [](auto& out) {
             Source<std::optional<int>> item(std::nullopt);
             // The derived bool tells whether item holds a value. Writing true cannot make up a
             // value, so an empty item stays empty, while writing false clears it.
             auto presented = basekit::isPresented(item.binding());
             presented.set(true);
             out.push_back(item.value ? "value" : "empty");
             item.value = 3;
             out.push_back(presented.get() ? "true" : "false");
             presented.set(false);
             out.push_back(item.value ? "value" : "empty");
             out.push_back(presented.get() ? "true" : "false");
         },
         {"empty", "true", "empty", "false"}},
        {"dismiss writes the dismissed copy back",
         [](auto& out) {
             Source<basekit::PresentationMode> mode(basekit::PresentationMode{});
             // dismissAction only returns the action; the second pair of brackets runs it.
             basekit::dismissAction(mode.binding())();
             out.push_back(mode.value.isPresented ? "presented" : "dismissed");
         },
         {"dismissed"}},
    };
    for (const auto& row : rows) {
        std::vector<std::string> out;
        row.run(out);
        EXPECT_EQ(out, row.expected) << row.name;
    }
}

TEST(BindingOperationsTest, AnimatedWorkRunsInsideItsAnimationAndOnlyWhenPosted) {
    const auto slow = basekit::Animation::linear(std::chrono::milliseconds(800));
    bool sawAnimation = false;
    Source<bool> flag(false);
    // Built by hand and not with flag.binding(), so that the setter can look at the current
    // animation at the moment of the write.
    auto binding = Binding<bool>([&] { return flag.value; }, [&](const bool& v) {
        sawAnimation = basekit::currentAnimation() == slow;
        flag.value = v;
    });
    basekit::animationToggleAction(binding, slow)();
    EXPECT_TRUE(flag.value);
    EXPECT_TRUE(sawAnimation);
    // The animation must not stay current after the action, or later changes would run inside it
    // too.
    EXPECT_FALSE(basekit::currentAnimation().has_value());

    unaflow::ManualExecutor main;
    std::optional<basekit::Animation> inside;
    // The executor runs posted work only when drained, so inside stays empty until then and
    // afterwards holds the animation that was current during the work.
    basekit::asyncWithAnimation(main, basekit::Animation::defaultAnimation(), [&] { inside = basekit::currentAnimation(); });
    EXPECT_FALSE(inside.has_value()) << "posted, not run";
    main.drain();
    EXPECT_EQ(inside, basekit::Animation::defaultAnimation());
}

}  // namespace
