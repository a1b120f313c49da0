/*
 * Runs paged loading from a screen's request to its list, with the backend played by sources the
 * test answers by hand. A LoadPage action updates the list's flow and paginator, then reaches the
 * middleware, whose runner starts a request keyed by page and sort. The test answers through the
 * recorded request, and the result returns as an action to the same list. Around this loop the
 * tests check where a list ends, retries after failures, stale answers, and the identifier used
 * for cancelling. Queues and the clock are advanced by hand, so the order of dispatching, draining
 * and answering is part of each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Unaflow/actions/DidLoadItems.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/actions/LoadPage.h"
#include "Unaflow/middleware/BaseMiddleware.h"
#include "Unaflow/paginator/PagedRequests.h"
#include "UnaflowCore/store/ReducibleMiddleware.h"
#include "UnaflowCore/store/XCTestStore.h"
#include "unaflow/ManualSource.h"

namespace {

using unaflow::AnyAction;
using unaflow::AnyHashable;
using unaflow::PageFlow;

struct Row {
    int id = 0;
    friend bool operator==(const Row&, const Row&) = default;
};

struct SetSort {
    std::string sort;
    friend bool operator==(const SetSort&, const SetSort&) = default;
};

// Ties page requests, answers and errors to this one list, and also serves as the default name for
// cancelling its requests.
const AnyHashable listId = std::string("RowsFlow");

// One paged list as a screen's form keeps it: its sort, its flow and its paginator.
struct List {
    std::string sort = "newest";
    PageFlow flow;
    // A page of 25 rows counts as full. The tests therefore answer with 25 rows to keep the list
    // going and with fewer to end it.
    unaflow::Paginator<Row, AnyHashable> paginator{listId, 25, false, 1};

    // Flow and paginator are both given each action. nextPage reads the two together, so leaving
    // one out would let them disagree about whether a page is loading.
    void reduce(const AnyAction& action) {
        if (const auto* set = action.as<SetSort>()) sort = set->sort;
        flow = unaflow::pageFlowAfter<Row>(flow, action, listId);
        paginator.reduce(action);
    }
    friend bool operator==(const List&, const List&) = default;
};

struct State {
    List list;
    template <class Visitor>
    void forEachPart(Visitor&& visit) {
        visit(list);
    }
    friend bool operator==(const State&, const State&) = default;
};

using Source = unaflowtest::ManualSource<AnyAction, unaflow::Never>;

// Gives a source the upstream form in which the runner takes an effect.
struct SourceEffect {
    Source source;
    unaflow::EffectStream upstream() const { return source.publisher(); }
};

using Runner = unaflow::PageRequestRunner<State, std::string>;

// Each request gets its own source, which the test answers in any order.
class RowsMiddleware : public unaflow::BaseMiddleware<State>, public unaflow::ReducibleMiddleware<State> {
public:
    RowsMiddleware(std::shared_ptr<unaflow::Store<State>> store, std::shared_ptr<unaflow::DispatchQueue> queue)
        : BaseMiddleware(std::move(store), std::move(queue)) {}

    // The runner decides whether the action starts a request and calls back only then. The
    // callback can run well before the request is sent: after a failure the request is recorded at
    // once, but its source has no subscription until the wait is over.
    void reduce(const AnyAction& action, const State& state) override {
        runner_.handle(*this, action, state, [this](const Runner::Key& key) {
            requests.push_back({key, Source{}});
            // The runner gets a copy while the tests answer through the recorded one, which works
            // only as long as copies of a source share their subscribers.
            return SourceEffect{requests.back().source};
        });
    }

    struct Request {
        Runner::Key key;
        Source source;
    };
    // Grows by one for each request made, in order, and nothing is removed, so an index keeps
    // naming the same request throughout a test.
    std::vector<Request> requests;

    // The cancellation identifier the requests run under.
    AnyHashable cancelation() const { return runner_.cancelation(); }
    int runnerFailures() const { return runner_.failuresInARow(); }

protected:
    // Lets a derived class name the cancellation identifier. The sort forms the request's
    // parameters, and the page is given only while the paginator is loading.
    explicit RowsMiddleware(std::shared_ptr<unaflow::Store<State>> store, std::shared_ptr<unaflow::DispatchQueue> queue,
                            AnyHashable cancelation)
        : BaseMiddleware(std::move(store), std::move(queue)),
          runner_{listId, std::move(cancelation), 1, [](const State& state) { return state.list.sort; },
                  [](const State& state) -> std::optional<int> {
                      if (!state.list.paginator.isLoading()) return std::nullopt;
                      return state.list.paginator.page().pageNumber();
                  }} {}

private:
    // Used by the public constructor only, because the protected one initialises the runner
    // itself. A change to either function has to be made in both places.
    Runner runner_{listId, 1, [](const State& state) { return state.list.sort; },
                   [](const State& state) -> std::optional<int> {
                       if (!state.list.paginator.isLoading()) return std::nullopt;
                       return state.list.paginator.page().pageNumber();
                   }};
};

// Numbers the rows from the given start, so rows(3, 100) holds 100, 101 and 102. Different starts
// let a test tell which answer a row came from.
std::vector<Row> rows(int count, int from = 0) {
    std::vector<Row> made;
    for (int i = 0; i < count; ++i) made.push_back(Row{from + i});
    return made;
}

AnyAction loaded(int count, int from = 0) { return AnyAction(unaflow::Actions::DidLoadItems<Row>(rows(count, from), listId, true)); }

struct PagedRequestsTest : ::testing::Test {
    unaflow::XCTestStore<State> test;
    // Attached during construction from the store above, which therefore has to be declared first.
    std::shared_ptr<RowsMiddleware> middleware = test.attach<RowsMiddleware>("RowsMiddleware");

    const List& list() const { return test.state()->list; }
    // Drains the queues after dispatching, so a request that the action leads to is already
    // recorded on return. Tests that need work left waiting call the store directly.
    void dispatch(AnyAction action) {
        test.dispatch(std::move(action));
        test.runUntilIdle();
    }
    // Plays the backend for one request: an action, the end, then delivery to the store. An index
    // with no request throws instead of reading past the end.
    void answer(std::size_t request, AnyAction action) {
        middleware->requests.at(request).source.send(action);
        middleware->requests.at(request).source.finish();
        test.runUntilIdle();
    }
    // Acts like a screen whose end of list is in view: it asks for the following page if there is
    // one, and does nothing while a page loads or after the last page.
    void loadNext() {
        if (const auto page = unaflow::nextPage(list().paginator, list().flow)) dispatch(AnyAction(unaflow::Actions::LoadPage(*page, listId)));
    }
};

TEST_F(PagedRequestsTest, FullPagesAskForMoreAndAShortOrEmptyPageEndsTheList) {
    struct Case {
        const char* name;
        std::vector<int> pageSizes;  // answers to pages 1, 2, ...
        unaflow::PaginationPage endsOn;
        std::size_t items;
    };
    // With 25 rows and then 24 the second page is short, so the list ends on page 2 with 49 items.
    // An exact multiple needs one more request, whose empty answer ends the list on page 2 with
    // 25.
    const std::vector<Case> cases{{"full then short", {25, 24}, unaflow::PaginationPage::lastPage(2), 49},
                                  {"short first page", {24}, unaflow::PaginationPage::lastPage(1), 24},
                                  {"empty second page", {25, 0}, unaflow::PaginationPage::lastPage(2), 25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh store in place of the fixture's, so requests and items do not
        // carry over.
        unaflow::XCTestStore<State> store;
        auto runner = store.attach<RowsMiddleware>("RowsMiddleware");
        store.dispatch(AnyAction(unaflow::Actions::LoadPage(1, listId)));
        store.runUntilIdle();
        for (std::size_t i = 0; i < c.pageSizes.size(); ++i) {
            // One request per page is expected before its answer. The loop itself asks for the
            // next page, and after the last answer nextPage gives none.
            ASSERT_EQ(runner->requests.size(), i + 1);
            EXPECT_EQ(runner->requests[i].key.page, static_cast<int>(i + 1));
            // Pages start at 0, 100 and so on, so their identifiers do not overlap and the item
            // count is a true sum.
            runner->requests[i].source.send(loaded(c.pageSizes[i], static_cast<int>(i) * 100));
            runner->requests[i].source.finish();
            store.runUntilIdle();
            const auto& now = store.state()->list;
            if (const auto page = unaflow::nextPage(now.paginator, now.flow)) {
                store.dispatch(AnyAction(unaflow::Actions::LoadPage(*page, listId)));
                store.runUntilIdle();
            }
        }
        EXPECT_EQ(runner->requests.size(), c.pageSizes.size()) << "no request after the last page";
        EXPECT_EQ(store.state()->list.paginator.page(), c.endsOn);
        EXPECT_EQ(store.state()->list.paginator.items().size(), c.items);
        EXPECT_TRUE(store.state()->list.flow.isNone());
    }
}

TEST_F(PagedRequestsTest, AFailedPageStepsBackAndIsAskedForAgain) {
    dispatch(AnyAction(unaflow::Actions::LoadPage(1, listId)));
    answer(0, loaded(25));
    loadNext();
    answer(1, loaded(25, 100));
    loadNext();
    ASSERT_EQ(middleware->requests.size(), 3u);
    // Pages 1 and 2 are loaded and the third fails. The paginator falls back to page 2 and the
    // flow becomes idle, which makes page 3 the next one again.
    answer(2, AnyAction(unaflow::Actions::Error(std::string("offline"), listId)));
    EXPECT_EQ(list().paginator.page(), unaflow::PaginationPage::number(2));
    EXPECT_TRUE(list().flow.isNone());
    loadNext();
    // Counts the request as made, not as sent: after a failure its source may still be waiting for
    // a subscription.
    ASSERT_EQ(middleware->requests.size(), 4u);
    EXPECT_EQ(middleware->requests[3].key.page, 3);
}

TEST_F(PagedRequestsTest, ATriggerWhileLoadingAsksForNothing) {
    dispatch(AnyAction(unaflow::Actions::LoadPage(1, listId)));
    answer(0, loaded(25));
    loadNext();
    EXPECT_EQ(list().flow, PageFlow::loading(2));
    EXPECT_EQ(unaflow::nextPage(list().paginator, list().flow), std::nullopt);
    // A screen that asks again anyway still starts nothing while page 2 runs.
    dispatch(AnyAction(unaflow::Actions::LoadPage(2, listId)));
    EXPECT_EQ(middleware->requests.size(), 2u);
}

TEST_F(PagedRequestsTest, ANewSortDropsTheOldRequestsLateAnswerAndError) {
    for (const bool failLate : {false, true}) {
        SCOPED_TRACE(failLate ? "late error" : "late answer");
        unaflow::XCTestStore<State> store;
        auto runner = store.attach<RowsMiddleware>("RowsMiddleware");
        store.dispatch(AnyAction(unaflow::Actions::LoadPage(1, listId)));
        store.runUntilIdle();
        // The page number stays 1, so only the changed sort tells the two requests apart.
        store.dispatch(AnyAction(SetSort{"oldest"}));
        store.dispatch(AnyAction(unaflow::Actions::LoadPage(1, listId)));
        store.runUntilIdle();
        ASSERT_EQ(runner->requests.size(), 2u);
        EXPECT_EQ(runner->requests[1].key.parameters, "oldest");

        // The source of the replaced request still emits, as a slow backend would, and the result
        // has to be stopped before it reaches the list.
        runner->requests[0].source.send(failLate ? AnyAction(unaflow::Actions::Error(std::string("late"), listId)) : loaded(25, 900));
        store.runUntilIdle();
        EXPECT_EQ(store.state()->list.flow, PageFlow::loading(1)) << "the stale result reached the store";
        EXPECT_TRUE(store.state()->list.paginator.items().empty());

        runner->requests[1].source.send(loaded(3));
        store.runUntilIdle();
        EXPECT_EQ(store.state()->list.paginator.items().size(), 3u);
        // Starting at 0 and not at 900 proves that the rows came from the second request.
        EXPECT_EQ(*store.state()->list.paginator.items().begin(), 0);
    }
}

TEST_F(PagedRequestsTest, AnAnswerQueuedBeforeTheNewRequestIsDropped) {
    dispatch(AnyAction(unaflow::Actions::LoadPage(1, listId)));
    // The old answer's delivery waits on the middleware's queue; the store then takes the new sort and
    // its request, whose reduce block (which would cancel the old request) queues behind the delivery.
    middleware->requests[0].source.send(loaded(25, 900));
    test.dispatch(AnyAction(SetSort{"oldest"}));
    test.dispatch(AnyAction(unaflow::Actions::LoadPage(1, listId)));
    // Drains the main queue alone: the store moves on to the new sort while the old answer is
    // still waiting. Running everything until idle here would lose the order this test is about.
    test.main().drain();
    EXPECT_EQ(list().sort, "oldest");
    test.runUntilIdle();
    ASSERT_EQ(middleware->requests.size(), 2u);
    EXPECT_EQ(list().flow, PageFlow::loading(1));
    EXPECT_TRUE(list().paginator.items().empty()) << "the old sort's page reached the new list";
}

// A backend that fails every page, and a screen that asks for the next page whenever its list is
// idle (its end stays in view), over one simulated minute: the list must not ask as fast as the
// backend answers, only at growing intervals.
TEST_F(PagedRequestsTest, AFailingBackendIsAskedAgainOnlyAtGrowingIntervals) {
    using namespace std::chrono_literals;
    dispatch(AnyAction(unaflow::Actions::LoadPage(1, listId)));
    answer(0, loaded(25));

    std::vector<std::chrono::milliseconds> sent;  // when each later request reached the backend
    // Starts at 1 because the first page's request was answered above.
    std::size_t answered = 1;
    const auto step = 100ms;
    std::chrono::milliseconds now{0};
    for (; now < 60s; now += step) {
        // Asks on every step. While a request is waiting the list counts as loading, so this adds
        // no second one.
        loadNext();
        for (; answered < middleware->requests.size(); ++answered) {
            auto& request = middleware->requests[answered];
            if (request.source.subscriptions() == 0) break;  // not sent yet: it waits for its time
            // The time is noted before the step's advance, so a request that falls due during an
            // advance is seen one step later.
            sent.push_back(now);
            request.source.send(AnyAction(unaflow::Actions::Error(std::string("HTTP 500"), listId)));
            request.source.finish();
            test.runUntilIdle();
        }
        test.advance(step);
    }
    // Sent at 0 s, then 1, 2, 4, 8 and 16 s after each failure: 0, 1, 3, 7, 15, 31 s (the next at 61 s).
    ASSERT_EQ(sent.size(), 6u) << "requests in one minute";
    // The gap before entry i follows i failures in a row. It may not be shorter than the wanted
    // wait, and may exceed it by one step at most because sending is only noticed every 100 ms.
    for (std::size_t i = 1; i < sent.size(); ++i) {
        const auto wanted = std::chrono::duration_cast<std::chrono::milliseconds>(unaflow::retryDelayAfter(static_cast<int>(i)));
        EXPECT_GE(sent[i] - sent[i - 1], wanted) << "request " << i;
        EXPECT_LE(sent[i] - sent[i - 1], wanted + step) << "request " << i;
    }
    EXPECT_TRUE(list().paginator.isLoading()) << "the list waits for its next request, loading";
    EXPECT_EQ(list().paginator.items().size(), 25u) << "the first page stays";

    // A restart is the user's: it goes at once, and it takes the waiting request's place.
    dispatch(AnyAction(unaflow::Actions::LoadPage(1, listId)));
    EXPECT_EQ(middleware->requests.back().source.subscriptions(), 1) << "a restart waited";
    answer(middleware->requests.size() - 1, AnyAction(unaflow::Actions::Error(std::string("HTTP 500"), listId)));
    // Six failures in the simulated minute and this one. A restart skips the wait but does not
    // clear the count.
    EXPECT_EQ(middleware->runnerFailures(), 7);

    // Other parameters are a new list: it is asked for at once, and an answer forgets the failures.
    dispatch(AnyAction(SetSort{"oldest"}));
    dispatch(AnyAction(unaflow::Actions::LoadPage(1, listId)));
    const std::size_t restart = middleware->requests.size() - 1;
    EXPECT_EQ(middleware->requests[restart].source.subscriptions(), 1) << "a new sort waited";
    // Already zero before the new list is answered, so it is the changed sort that clears the
    // count here.
    EXPECT_EQ(middleware->runnerFailures(), 0);
    answer(restart, loaded(25, 500));
    loadNext();
    // Page 1 of the new sort succeeded, so this is the first failure in a row, and the request
    // made next waits one second again and not thirty.
    answer(restart + 1, AnyAction(unaflow::Actions::Error(std::string("HTTP 500"), listId)));
    loadNext();
    EXPECT_EQ(middleware->requests.back().source.subscriptions(), 0);
    test.advance(999ms);
    EXPECT_EQ(middleware->requests.back().source.subscriptions(), 0);
    test.advance(1ms);
    EXPECT_EQ(middleware->requests.back().source.subscriptions(), 1) << "one failure waits one second";
    test.advance(60s);
    // The index still points at the request that was waiting when the loop ended: one first page
    // and six failures put it at 7. The restart took its place, so even a further minute does not
    // send it.
    EXPECT_EQ(middleware->requests[answered].source.subscriptions(), 0) << "the old sort's waiting request went out";
}

TEST(PagedRequestsRetryDelayTest, DoublesFromOneSecondUpToThirtySeconds) {
    using namespace std::chrono_literals;
    // The wait doubles with each failure: 1, 2, 4, 8, 16 s. The sixth would be 32 s and is held at
    // 30, and 1000 failures show that the doubling does not overflow. No failure means no wait.
    const std::vector<std::pair<int, unaflow::Clock::duration>> cases{{0, 0s}, {1, 1s}, {2, 2s}, {3, 4s}, {5, 16s},
                                                                      {6, 30s}, {7, 30s}, {1000, 30s}};
    for (const auto& [failures, delay] : cases) EXPECT_EQ(unaflow::retryDelayAfter(failures), delay) << failures;
}

// A middleware that names its list's requests itself (it runs other effects for the same screen).
enum class RowsCancelation { rows };
// Inherits the whole request handling and changes only the identifier passed to the protected
// constructor.
class NamedRowsMiddleware : public RowsMiddleware {
public:
    NamedRowsMiddleware(std::shared_ptr<unaflow::Store<State>> store, std::shared_ptr<unaflow::DispatchQueue> queue)
        : RowsMiddleware(std::move(store), std::move(queue), RowsCancelation::rows) {}
};

TEST(PagedRequestsCancelationTest, RequestsRunUnderTheGivenIdentifier) {
    unaflow::XCTestStore<State> store;
    auto named = store.attach<NamedRowsMiddleware>("NamedRowsMiddleware");
    EXPECT_EQ(named->cancelation(), AnyHashable(RowsCancelation::rows));
    store.dispatch(AnyAction(unaflow::Actions::LoadPage(1, listId)));
    store.runUntilIdle();
    EXPECT_TRUE(named->isRunning(RowsCancelation::rows));
    // The given identifier replaces the list's own one, so cancelling by the list's identifier
    // would not find this request.
    EXPECT_FALSE(named->isRunning(listId));
    // A restart cancels the request under that identifier too, and the old answer is dropped.
    store.dispatch(AnyAction(unaflow::Actions::LoadPage(1, listId)));
    store.runUntilIdle();
    // Page and sort are the same in both requests, yet asking for page 1 again starts a new one.
    ASSERT_EQ(named->requests.size(), 2u);
    named->requests[0].source.send(loaded(25, 900));
    store.runUntilIdle();
    EXPECT_TRUE(store.state()->list.paginator.items().empty());
}

}  // namespace
