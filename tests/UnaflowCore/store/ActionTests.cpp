/*
 * Checks the value types from which a store's actions are built: erased actions, groups of them,
 * paths to form fields, the update action that writes through such a path, bindings and a
 * copy-on-write holder. An action keeps its exact type after erasure, which decides matching,
 * equality and description. A field path carries a getter, a setter, a name and a secrecy mark,
 * and the update action relies on all four for reading, writing, comparing and logging. The tests
 * run on one thread and share no state.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "UnaflowCore/store/ActionGroup.h"
#include "UnaflowCore/store/AnyAction.h"
#include "UnaflowCore/store/Binding.h"
#include "UnaflowCore/store/CopyOnWrite.h"
#include "UnaflowCore/store/FieldPath.h"
#include "UnaflowCore/store/UpdateFormField.h"
#include "unaflow/StoreFixtures.h"

namespace {

using storetest::Increment;
using storetest::Rename;
using storetest::RootForm;

// Has the same content as Category, so nothing but the type can tell lists of the two apart.
struct Plugin {
    friend bool operator==(const Plugin&, const Plugin&) = default;
};
struct Category {
    friend bool operator==(const Category&, const Category&) = default;
};
// A generic action, used to show that the template argument counts as part of the action's type
// and of its printed name.
template <class Item>
struct DidLoadItems {
    std::vector<Item> items;
    friend bool operator==(const DidLoadItems&, const DidLoadItems&) = default;
};
// Adds nothing to its base, so a match against Increment could come from the inheritance alone.
struct DerivedIncrement : Increment {};

TEST(AnyAction, MatchesOnlyTheExactType) {
    const unaflow::AnyAction plugins = DidLoadItems<Plugin>{{Plugin{}}};
    EXPECT_NE(plugins.as<DidLoadItems<Plugin>>(), nullptr);
    EXPECT_EQ(plugins.as<DidLoadItems<Category>>(), nullptr);
    EXPECT_EQ(plugins.typeName(), "DidLoadItems<Plugin>");

    const unaflow::AnyAction derived = DerivedIncrement{};
    // A lookup that accepted base classes would succeed here. Code that handles Increment
    // therefore does not see actions derived from it.
    EXPECT_EQ(derived.as<Increment>(), nullptr);
    EXPECT_FALSE(derived.is<Increment>());
}

TEST(AnyAction, EqualByTypeAndValue) {
    EXPECT_EQ(unaflow::AnyAction(Increment{2}), unaflow::AnyAction(Increment{2}));
    EXPECT_NE(unaflow::AnyAction(Increment{2}), unaflow::AnyAction(Increment{3}));
    // Both lists are empty, so the inequality comes from the item type alone.
    EXPECT_NE(unaflow::AnyAction(DidLoadItems<Plugin>{}), unaflow::AnyAction(DidLoadItems<Category>{}));
}

TEST(AnyAction, DescriptionWithoutOwnTextIsTheTypeNameOnly) {
    // The stored text stays out of the description. A type without a description of its own shows
    // its name, so its values do not slip into logs.
    EXPECT_EQ(unaflow::AnyAction(Rename{"hunter2"}).description(), "Rename");
    EXPECT_EQ(unaflow::AnyAction(storetest::SignIn{"a@b.c", "hunter2"}).description(),
              "SignIn(email: <redacted>, password: <redacted>)");
}

TEST(ActionGroup, KeepsOrderSkipsAbsentMembersAndSplicesGroups) {
    const bool signedIn = false;
    const unaflow::ActionGroup inner{Increment{10}, Increment{11}};
    // The braces give 1, nothing for the empty optional, 10 and 11 from the inner group, and "x".
    // The calls below drop 99, append 2 and "y", and add nothing for the last empty optional.
    unaflow::ActionGroup group{Increment{1}, std::optional<Increment>{}, inner, Rename{"x"}};
    group.addIf(signedIn, Increment{99});
    group.addIf(!signedIn, Increment{2});
    group.add(std::optional<Rename>{Rename{"y"}});
    group.add(std::optional<Rename>{});

    std::vector<unaflow::AnyAction> actions;
    // Members pair an action with the position where it was added. Only the actions are collected,
    // since the positions are not part of this comparison.
    for (const auto& member : group.members()) actions.push_back(member.action);
    const std::vector<unaflow::AnyAction> expected{Increment{1}, Increment{10}, Increment{11}, Rename{"x"}, Increment{2},
                                                   Rename{"y"}};
    EXPECT_EQ(actions, expected);
    EXPECT_TRUE(unaflow::ActionGroup{}.empty());
}

TEST(ActionGroup, MembersRecordWhereTheyWereAdded) {
    // clang-format off
    unaflow::ActionGroup group{Increment{1}, Increment{2}}; const int listLine = __LINE__;
    // The constant has to stay on the same line as the call, because the recorded position is
    // compared with it.
    group.add(Increment{3}); const int addLine = __LINE__;
    // clang-format on
    ASSERT_EQ(group.size(), 3u);
    EXPECT_EQ(group.members()[0].position.line, listLine);
    EXPECT_EQ(group.members()[1].position.line, listLine);
    EXPECT_EQ(group.members()[2].position.line, addLine);
    // The recorded path may start with directories that depend on the build, so the test looks for
    // the file name inside it.
    EXPECT_NE(group.members()[2].position.file.find("ActionTests.cpp"), std::string::npos);
}

TEST(ActionGroup, EqualityIgnoresPositions) {
    unaflow::ActionGroup a{Increment{1}};
    unaflow::ActionGroup b;
    // Added on another line than the member of the first group, so the two differ in position but
    // not in content.
    b.add(Increment{1});
    EXPECT_EQ(a, b);
    b.add(Increment{2});
    EXPECT_NE(a, b);
}

TEST(FieldPath, MemberPathReadsAndWrites) {
    const auto email = UNAFLOW_FIELD(RootForm, email);
    RootForm form;
    email.set(form, "a@b.c");
    EXPECT_EQ(email.get(form), "a@b.c");
    EXPECT_EQ(email.name(), "email");
    EXPECT_TRUE(email.isSecret());  // personal data, kept out of the logs as secrets are
    EXPECT_FALSE(RootForm::selectedMenuItemPath().isSecret());
    EXPECT_TRUE(UNAFLOW_FIELD(RootForm, password).isSecret());
    // The field is secret already, and marking it explicitly keeps it so.
    EXPECT_TRUE(UNAFLOW_FIELD(RootForm, email).secret().isSecret());
}

struct Outline {
    double width = 1;
    friend bool operator==(const Outline&, const Outline&) = default;
};
// The counter is raised by the custom setter in the test below and not by plain assignments, so it
// shows which way a write went.
struct TitlesForm {
    Outline outlineEffect;
    int outlineWrites = 0;
    friend bool operator==(const TitlesForm&, const TitlesForm&) = default;
};

TEST(FieldPath, NestedPathWritesThroughTheOuterSetter) {
    const auto outline = UNAFLOW_FIELD(TitlesForm, outlineEffect).withSetter([](TitlesForm& form, Outline value) {
        form.outlineEffect = value;
        ++form.outlineWrites;
    });
    // Setting the inner field has to take the current outline, change its width and pass the whole
    // outline to the outer setter. Writing 3.5 straight into the member would leave the write
    // count at 0.
    const auto width = outline.then(UNAFLOW_FIELD(Outline, width));
    TitlesForm form;
    width.set(form, 3.5);
    EXPECT_EQ(form.outlineEffect.width, 3.5);
    EXPECT_EQ(form.outlineWrites, 1);
    EXPECT_EQ(width.name(), "outlineEffect.width");
    EXPECT_EQ(width.get(form), 3.5);
}

TEST(FieldPath, DidSetObservesTheOldValue) {
    // Starts at a value the form does not take in this test, so a missed callback cannot look like
    // a correct one.
    int previous = -1;
    const auto path = UNAFLOW_FIELD(RootForm, selectedMenuItem).didSet([&previous](RootForm& form, const int& old) {
        previous = old;
        form.reservedMenuItem = old;
    });
    RootForm form;
    form.selectedMenuItem = 4;
    // The field goes from 4 to 7 and the observer is handed 4, which it stores outside and also
    // writes into the same form.
    path.set(form, 7);
    EXPECT_EQ(form.selectedMenuItem, 7);
    EXPECT_EQ(previous, 4);
    EXPECT_EQ(form.reservedMenuItem, 4);
}

TEST(UpdateFormField, AppliesThroughTheCustomSetterAndIsInspectable) {
    const unaflow::Actions::UpdateFormField update(RootForm::selectedMenuItemPath(), 3);
    RootForm form;
    update.apply(form);
    EXPECT_EQ(form.selectedMenuItem, 3);
    // The path's own setter fills this second field too. A plain assignment to the member would
    // have left it untouched.
    EXPECT_EQ(form.reservedMenuItem, 3);
    // Applying an update writes the field directly and does not run the form's reducer.
    EXPECT_EQ(form.reduceCalls, 0);

    const unaflow::AnyAction action = update;
    // Gives access to path name, form type and value without knowing the template arguments.
    // Actions that are not field updates give null, so the result has to be checked first.
    const unaflow::FieldUpdate* view = action.fieldUpdate();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->pathName(), "selectedMenuItem");
    EXPECT_EQ(view->formType(), typeid(RootForm));
    EXPECT_EQ(view->erasedValue(), unaflow::AnyEquatable(3));
    // The erased value compares its type as well: an int 3 and a long 3 are different.
    EXPECT_NE(view->erasedValue(), unaflow::AnyEquatable(3L));
    EXPECT_EQ(unaflow::AnyAction(Increment{}).fieldUpdate(), nullptr);
}

TEST(UpdateFormField, EqualByPathNameAndValue) {
    const auto email = UNAFLOW_FIELD(RootForm, email);
    EXPECT_EQ(unaflow::Actions::UpdateFormField(email, std::string("a")), unaflow::Actions::UpdateFormField(email, std::string("a")));
    EXPECT_NE(unaflow::Actions::UpdateFormField(email, std::string("a")), unaflow::Actions::UpdateFormField(email, std::string("b")));
    // Form type and value are the same here, so the path name alone makes the difference.
    EXPECT_NE(unaflow::AnyAction(unaflow::Actions::UpdateFormField(email, std::string("a"))),
              unaflow::AnyAction(unaflow::Actions::UpdateFormField(UNAFLOW_FIELD(RootForm, password), std::string("a"))));
}

TEST(UpdateFormField, DescriptionRedactsSecretPaths) {
    struct Case {
        unaflow::AnyAction action;
        std::string expected;
    };
    // Redaction follows the secrecy of the path and not the content: the three secret paths hide
    // their text, while the menu item shows its 2. The path name stays readable in all of them.
    const std::vector<Case> cases = {
        {unaflow::Actions::UpdateFormField(UNAFLOW_FIELD(RootForm, email), std::string("a@b.c")),
         "UpdateFormField(keyPath: \\RootForm.email, value: <redacted>)"},
        {unaflow::Actions::UpdateFormField(UNAFLOW_FIELD(RootForm, password), std::string("hunter2")),
         "UpdateFormField(keyPath: \\RootForm.password, value: <redacted>)"},
        {unaflow::Actions::UpdateFormField(UNAFLOW_FIELD(RootForm, email).secret(), std::string("a@b.c")),
         "UpdateFormField(keyPath: \\RootForm.email, value: <redacted>)"},
        {unaflow::Actions::UpdateFormField(RootForm::selectedMenuItemPath(), 2),
         "UpdateFormField(keyPath: \\RootForm.selectedMenuItem, value: 2)"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.action.description(), c.expected);
}

TEST(Binding, ReadsAndWritesThroughItsFunctions) {
    int stored = 1;
    // The binding stores the two functions and no value of its own, so the variable they refer to
    // has to outlive it.
    const unaflow::Binding<int> binding([&stored] { return stored; }, [&stored](const int& value) { stored = value; });
    binding.set(5);
    EXPECT_EQ(binding.get(), 5);

    const auto constant = unaflow::Binding<int>::constant(7);
    // Accepted and ignored: a constant binding has nowhere to write.
    constant.set(9);
    EXPECT_EQ(constant.get(), 7);

    int first = 0;
    int second = 0;
    bool useSecond = false;
    // The function is asked again at each access, not once at creation. That is why 1 goes to the
    // first variable and, after the switch, 2 goes to the second.
    const auto deferred = unaflow::Binding<int>::deferred([&]() -> unaflow::Binding<int> {
        // The inner lambdas refer to the chosen int and not to this local name, so they stay valid
        // after the function has returned.
        int& target = useSecond ? second : first;
        return unaflow::Binding<int>([&target] { return target; }, [&target](const int& v) { target = v; });
    });
    deferred.set(1);
    useSecond = true;
    deferred.set(2);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(deferred.get(), 2);
}

TEST(CopyOnWrite, CopiesShareUntilTheFirstWrite) {
    unaflow::CopyOnWrite<std::vector<int>> original(std::vector<int>{1, 2, 3});
    auto copy = original;
    EXPECT_TRUE(copy.sharesBufferWith(original));
    // The buffer has two owners at this point, so asking for write access first gives the copy a
    // buffer of its own.
    copy.mutate().push_back(4);
    EXPECT_FALSE(copy.sharesBufferWith(original));
    EXPECT_EQ(*original, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(*copy, (std::vector<int>{1, 2, 3, 4}));

    // A sole owner writes in place.
    const auto* before = &copy.get();
    copy.mutate().push_back(5);
    // Compares the address of the vector object, not of its elements, which push_back is free to
    // move.
    EXPECT_EQ(&copy.get(), before);
}

TEST(CopyOnWrite, DefaultValuesShareOneEmptyBufferThatIsNeverWritten) {
    unaflow::CopyOnWrite<std::vector<int>> a;
    unaflow::CopyOnWrite<std::vector<int>> b;
    EXPECT_TRUE(a.sharesBufferWith(b));
    // The default buffer belongs to all default values of this type, so even the first write has
    // to detach from it. Writing in place would make the 1 show up in the other value and in those
    // created later.
    a.mutate().push_back(1);
    EXPECT_TRUE(b->empty());
    EXPECT_TRUE(unaflow::CopyOnWrite<std::vector<int>>()->empty());
}

TEST(CopyOnWrite, EqualityComparesValues) {
    unaflow::CopyOnWrite<std::vector<int>> a(std::vector<int>{1});
    // A separate buffer with the same content, so equality cannot rest on sharing.
    unaflow::CopyOnWrite<std::vector<int>> b(std::vector<int>{1});
    EXPECT_EQ(a, b);
    b.update([](std::vector<int>& values) { values.push_back(2); });
    EXPECT_NE(a, b);
}

}  // namespace
