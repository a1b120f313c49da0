/*
 * Tests how the information screen's links are loaded, from a dispatched action through the
 * middleware and a loopback backend into the application state. A test may first inject an answer
 * for the links path, then displays the screen, settles, and reads the form, the flow and the
 * requests the backend saw. The order matters: an injected answer has to be in place before the
 * display that should receive it, and results are read only after settling.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Modules/Information/InformationMiddleware.h"
#include "Modules/Root/AppState.h"
#include "Unaflow/actions/LoadPage.h"
#include "Unaflow/actions/ResetForm.h"
#include "Unaflow/alerts/UpdateAlertStatus.h"
#include "tests/Modules/Catalog/CatalogScreenTest.h"

namespace tessaloom {
namespace {

using unaflow::AnyAction;
using json = nlohmann::json;

constexpr const char* settingsLinksPath = "/api/v1/settings_links";

// An answer of `count` links numbered from `from`, in that order.
std::string settingsLinksBody(int count, std::int64_t from) {
    // Starts as an explicit array, so a count of 0 gives an empty list and not null. A count of 3
    // from 900 gives the ids 900, 901 and 902.
    json list = json::array();
    for (int i = 0; i < count; ++i) {
        list.push_back({{"id", from + i}, {"name", "Link " + std::to_string(from + i)}, {"body", "https://example.com/"}});
    }
    return json{{"settings_links", list}}.dump();
}

// The information screen's loading against a fresh loopback backend whose fixture holds four links,
// 1 to 4, in that order.
class InformationTest : public catalogtest::CatalogScreenTest<InformationMiddleware> {
protected:
    // Stands in for opening the screen: it dispatches the load of page 1 under the flow's id and
    // returns without waiting for the answer.
    void display() { test->dispatch(AnyAction(unaflow::Actions::LoadPage(1, InformationFlow::id()))); }
    void answerNext(int status, std::string body) {
        backend.injectFault("GET", settingsLinksPath, testsupport::BackendFault::answer(status, std::move(body)));
    }

    const InformationForm& form() const { return state().informationForm; }
    // Lists the ids in the paginator's order, so comparisons check the order as well as the
    // content.
    std::vector<std::int64_t> shown() const {
        std::vector<std::int64_t> ids;
        for (const auto& id : form().paginator.items()) ids.push_back(id.value);
        return ids;
    }
    // Gives one entry per request to the links path, in the order received. A request without the
    // parameter yields "?", so the length still counts requests.
    std::vector<std::string> asked(const char* parameter) const {
        std::vector<std::string> values;
        for (const auto& request : backend.requests()) {
            if (request.path == settingsLinksPath) values.push_back(request.queryValue(parameter).value_or("?"));
        }
        return values;
    }
};

TEST_F(InformationTest, EachDisplayAsksForPageOneOfTwentyFiveAndShowsTheLinksInTheAnswersOrder) {
    display();
    // Read before settling: the flow must already be loading when dispatch returns.
    EXPECT_EQ(state().informationFlow, InformationFlow::loading(1));
    settle();
    EXPECT_EQ(shown(), (std::vector<std::int64_t>{1, 2, 3, 4}));
    EXPECT_EQ(state().informationFlow, InformationFlow::none());
    EXPECT_EQ(state().allSettingsLinks.byId.at(SettingsLink::Id{4}).body, "http://www.example.com/contact");
    EXPECT_EQ(asked("page"), (std::vector<std::string>{"1"}));
    EXPECT_EQ(asked("per_page"), (std::vector<std::string>{"25"}));

    // A full page, newest first: the order is the backend's, not the identifiers'.
    json reversed = json::array();
    // Counts from 125 down to 101, which is 25 links, as many as one page asks for.
    for (int id = 125; id > 100; --id) reversed.push_back({{"id", id}, {"name", "L"}, {"body", "https://example.com/"}});
    answerNext(200, json{{"settings_links", reversed}}.dump());
    display();
    settle();
    ASSERT_EQ(asked("page"), (std::vector<std::string>{"1", "1"})) << "one request per display";
    std::vector<std::int64_t> expected;
    for (int id = 125; id > 100; --id) expected.push_back(id);
    EXPECT_EQ(shown(), expected) << "page 1 again replaces what an earlier visit loaded";
    EXPECT_FALSE(form().alert.isPresented());
}

TEST_F(InformationTest, NoLinksLeavesTheListEmpty) {
    answerNext(200, settingsLinksBody(0, 1));
    display();
    settle();
    EXPECT_TRUE(shown().empty());
    EXPECT_FALSE(form().alert.isPresented());
}

TEST_F(InformationTest, AFailedRequestKeepsTheRowsAndPresentsTheAlert) {
    display();
    settle();
    const struct {
        int status;
        const char* body;
    } failures[] = {{500, R"({"error":"down"})"}, {401, R"({"error":"unauthorized"})"}, {200, "not json"}};
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.status);
        answerNext(failure.status, failure.body);
        display();
        settle();
        EXPECT_EQ(shown(), (std::vector<std::int64_t>{1, 2, 3, 4}));
        EXPECT_TRUE(form().alert.isPresented());
        EXPECT_EQ(state().informationFlow, InformationFlow::none());
        // Dismissed before the next round; otherwise an alert left from this failure would satisfy
        // the next round's check by itself.
        test->dispatch(AnyAction(unaflow::Actions::UpdateAlertStatus(unaflow::AlertBuilder::AlertStatus::dismissed(),
                                                                     InformationFlow::id())));
        EXPECT_FALSE(form().alert.isPresented());
    }
}

TEST_F(InformationTest, ASignedInUsersTokenIsSentAndAResetEmptiesTheForm) {
    start("token-42");
    display();
    settle();
    const auto requests = backend.requests();
    ASSERT_EQ(requests.size(), 1u);
    bool carriesToken = false;
    // Looks for the token in the value of any header, so the test doesn't depend on which header
    // carries it.
    for (const auto& [name, value] : requests[0].headers) carriesToken = carriesToken || value.find("token-42") != std::string::npos;
    EXPECT_TRUE(carriesToken);
    // An alert has to be up here, or the check after the reset would pass without the reset doing
    // anything.
    ASSERT_TRUE(form().alert.isPresented()) << "the fixture backend does not know this token";
    test->dispatch(AnyAction(unaflow::Actions::ResetForm<InformationForm>{}));
    EXPECT_FALSE(form().alert.isPresented());
    EXPECT_EQ(form().paginator, InformationForm::initial().paginator);
}

// A display while an earlier request is held: the held answer never lands, the new one does.
TEST_F(InformationTest, AHeldAnswerOfAnEarlierDisplayIsDropped) {
    // The held answer carries the ids 900 to 902, which the fixture doesn't have, so it would be
    // recognisable if it landed.
    backend.injectFault("GET", settingsLinksPath, testsupport::BackendFault::stall(settingsLinksBody(3, 900), 1));
    display();
    settleIntoStall();
    display();
    settle();
    // Released only after the second display has finished, so the old answer arrives last and
    // would overwrite the newer rows if it were accepted.
    backend.releaseStalls();
    settle();
    EXPECT_EQ(shown(), (std::vector<std::int64_t>{1, 2, 3, 4}));
    EXPECT_FALSE(form().alert.isPresented());
}

}  // namespace
}  // namespace tessaloom
