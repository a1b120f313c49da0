/*
 * Checks that a flow type supplies its own identifier and that this identifier directs actions to
 * the right form. The form compares an action's identifier with that of its flow, so both the text
 * and the type must match. Further tests cover equality, hashing and the JSON form of identifiers,
 * including the errors for malformed input. The screen types here are small models of an
 * application's state, which the test store dispatches actions to.
 */
#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/LocalizedErrorAssertions.h"
#include "Unaflow/alerts/AlertBuilder.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/flows/Flows.h"
#include "Unaflow/flows/IdentifiableFlow.h"
#include "Unaflow/flows/StateDecodingError.h"
#include "Unaflow/alerts/UpdateAlertStatus.h"
#include "UnaflowCore/store/AnyAction.h"
#include "UnaflowCore/store/XCTestStore.h"

namespace screens {

// The flow passes itself to its base, which is how the base can derive the identifier from the
// type's name. Fields such as busy take no part in it.
struct RootFlow : unaflow::IdentifiableFlow<RootFlow> {
    bool busy = false;
    friend bool operator==(const RootFlow&, const RootFlow&) = default;
};

struct FCPXMLConvertionFlow : unaflow::IdentifiableFlow<FCPXMLConvertionFlow> {
    friend bool operator==(const FCPXMLConvertionFlow&, const FCPXMLConvertionFlow&) = default;
};

namespace search {
// Sits in a nested namespace to show that the identifier contains only the type's own name.
struct SearchPluginsFlow : unaflow::IdentifiableFlow<SearchPluginsFlow> {
    friend bool operator==(const SearchPluginsFlow&, const SearchPluginsFlow&) = default;
};
}  // namespace search

// A flow named by another identifier type.
struct LegacyFlow {
    using FlowId = std::string;
    // The identifier does not have to be a Flows::Id; a flow may supply another type, here a
    // string.
    static std::string id() { return "legacy"; }
    friend bool operator==(const LegacyFlow&, const LegacyFlow&) = default;
};

// A screen's form as the features write it: it takes errors and alert actions addressed to its flow.
struct RootForm {
    unaflow::AlertBuilder::AlertStatus alert;
    int errorsSeen = 0;

    // The cast gives null for any other kind of action, and the test of the pointer comes first so
    // that the identifier is read only when the cast succeeded. Actions for other flows leave the
    // form as it was.
    void reduce(const unaflow::AnyAction& action) {
        if (const auto* error = action.as<unaflow::Actions::Error>(); error && error->id == RootFlow::id()) {
            // Counts deliveries separately from the alert, so a test can tell that an error
            // arrived exactly once.
            ++errorsSeen;
            alert = unaflow::AlertBuilder::AlertStatus::error(error->error);
        } else if (const auto* update = action.as<unaflow::Actions::UpdateAlertStatus>(); update && update->id == RootFlow::id()) {
            // Takes the status over as it is, so a dismissed one clears the alert.
            alert = update->status;
        }
    }
    friend bool operator==(const RootForm&, const RootForm&) = default;
};

struct AppState {
    RootForm rootForm;
    RootFlow rootFlow;
    template <class Visit>
    void forEachPart(Visit&& visit) {
        // The parts are passed as lvalues, so a visitor can change them in place. A part added to
        // the state must be added here too, or visitors will not see it.
        visit(rootForm);
        visit(rootFlow);
    }
    friend bool operator==(const AppState&, const AppState&) = default;
};

}  // namespace screens

namespace {

using namespace screens;

TEST(FlowIds, AreTheFlowTypesOwnNames) {
    // Checked while compiling: both the derived flow and the one written by hand satisfy the
    // concept.
    static_assert(unaflow::IdentifiedFlow<RootFlow>);
    static_assert(unaflow::IdentifiedFlow<LegacyFlow>);
    EXPECT_EQ(RootFlow::id(), Flows::Id{"RootFlow"});
    EXPECT_EQ(FCPXMLConvertionFlow::id().value, "FCPXMLConvertionFlow");
    EXPECT_EQ(search::SearchPluginsFlow::id().value, "SearchPluginsFlow");
    EXPECT_EQ(LegacyFlow::id(), "legacy");
}

TEST(FlowIds, CompareAndHashByText) {
    EXPECT_EQ(Flows::Id{"A"}, Flows::Id{"A"});
    EXPECT_NE(Flows::Id{"A"}, Flows::Id{"B"});
    // Equal texts must hash alike for the two "A" entries to collapse into one, leaving 2.
    std::unordered_set<Flows::Id> ids{Flows::Id{"A"}, Flows::Id{"A"}, Flows::Id{"B"}};
    EXPECT_EQ(ids.size(), 2U);
    // As an identifier it keeps its type: never equal to its text.
    EXPECT_NE(unaflow::AnyHashable(Flows::Id{"A"}), unaflow::AnyHashable("A"));
    EXPECT_EQ(Flows::Id{"RootFlow"}.description(), "Id(value: \"RootFlow\")");
}

TEST(FlowIds, HaveAOneKeyJSONForm) {
    const nlohmann::json encoded = Flows::Id{"EditTitlesFlow"};
    EXPECT_EQ(encoded.dump(), R"({"value":"EditTitlesFlow"})");
    // Keys other than "value" are ignored when decoding.
    EXPECT_EQ(nlohmann::json::parse(R"({"value":"X","extra":1})").get<Flows::Id>(), Flows::Id{"X"});

    // A missing key, a value of the wrong type and a document that is not an object each give
    // their own message.
    EXPECT_LOCALIZED_ERROR(nlohmann::json::parse("{}").get<Flows::Id>(), unaflow::StateDecodingError,
                           "Cannot decode Flows::Id: \"value\" is missing");
    EXPECT_LOCALIZED_ERROR(nlohmann::json::parse(R"({"value":3})").get<Flows::Id>(), unaflow::StateDecodingError,
                           "Cannot decode Flows::Id: \"value\" must be a text");
    EXPECT_LOCALIZED_ERROR(nlohmann::json::parse(R"(["RootFlow"])").get<Flows::Id>(), unaflow::StateDecodingError,
                           "Cannot decode Flows::Id: expected an object");
}

TEST(FlowIds, AddressActionsToTheFormComparingWithThem) {
    // Starts from the default state, with no errors counted and a dismissed alert.
    unaflow::XCTestStore<AppState> test;
    // Made by hand with the flow's name: it reaches the form.
    test.dispatch(unaflow::Actions::Error("Offline", Flows::Id{"RootFlow"}));
    EXPECT_EQ(test.state()->rootForm.errorsSeen, 1);
    EXPECT_TRUE(test.state()->rootForm.alert.isPresented());

    // The same name as plain text, or another flow's identifier: nothing happens.
    const auto before = *test.state();
    // The form is compared as a whole below. Its equality includes the alert's id, so even
    // replacing the alert by one with the same text would be noticed.
    test.dispatch(unaflow::Actions::Error("Offline", "RootFlow"));
    test.dispatch(unaflow::Actions::Error("Offline", FCPXMLConvertionFlow::id()));
    test.dispatch(unaflow::Actions::UpdateAlertStatus(unaflow::AlertBuilder::AlertStatus(), "RootFlow"));
    EXPECT_EQ(*test.state(), before);

    // The same kind of action as the ignored one above, now with the matching identifier. It
    // dismisses the alert, so the address was what made the difference.
    test.dispatch(unaflow::Actions::UpdateAlertStatus(unaflow::AlertBuilder::AlertStatus(), RootFlow::id()));
    EXPECT_FALSE(test.state()->rootForm.alert.isPresented());
}

}  // namespace
