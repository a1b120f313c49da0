#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "Unaflow/actions/DidLoadItems.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/actions/LoadPage.h"
#include "Unaflow/middleware/EffectStream.h"
#include "Unaflow/middleware/Effectable.h"
#include "Unaflow/paginator/Paginator.h"
#include "UnaflowCore/runtime/Cancellable.h"
#include "UnaflowCore/runtime/Clock.h"
#include "UnaflowCore/runtime/DispatchQueue.h"
#include "UnaflowCore/runtime/WorkItem.h"
#include "UnaflowCore/store/AnyAction.h"
#include "UnaflowCore/store/AnyHashable.h"

namespace unaflow {

// The paging rules every paged list shares: which page to ask for next, how the screen's flow follows
// a request, and how a middleware runs the requests so that a stale answer never reaches the store.
//
// Why: the Paginator cannot tell a stale page after a restart, because deliveries carry no page number
// (a page 2 arriving after a new sort would land on the new first page). So the middleware drops it:
// every request carries a key (the list's flow id, the page, and the list's parameters as they stood
// when it started), and each action the request produces is dispatched only while the state still
// matches that key. The flow or the paginator therefore never sees a stale page or a stale error.
//
// The rules, for a list whose paginator holds `perPage` items a page (every catalog list states 25):
//   - flow: LoadPage of the list -> loading(n); its DidLoadItems or its Error -> none (pageFlowAfter);
//   - next page: n + 1 only when the paginator is not on its last page and the flow is none (nextPage);
//   - requests (PageRequestRunner): a request for the initial page (which a new type, query, sort,
//     category or section always asks for) cancels the list's running request and starts anew, even
//     when the flow value does not change; a later page while a request runs starts nothing;
//   - failures (PageRequestRunner): after a list's request failed, the list's next request for a
//     later page with the same parameters goes out only once a waiting time has passed since the
//     failure, 1 s after the first failure and twice as long after each further one, at most 30 s.
//     Screens ask for the next page whenever the list is idle and its end is in view, which after a
//     failure it at once is again: without the wait a failing backend is asked as fast as it
//     answers. Meanwhile the list stays loading (its request is running, only later). A request for
//     the initial page is a new start the user asked for (opening the screen, a new sort or query, a
//     retry control) and goes at once. An answer, or other parameters, forget the failures.

// A list's own flow: none, or loading one page.
struct PageFlow {
    std::optional<int> loadingPage;

    static PageFlow none() { return {}; }
    static PageFlow loading(int page) { return PageFlow{page}; }
    bool isNone() const { return !loadingPage.has_value(); }

    friend bool operator==(const PageFlow&, const PageFlow&) = default;
};

// The flow after `action` for the list addressed by `listId`; other actions leave it as it is.
template <class Item>
PageFlow pageFlowAfter(const PageFlow& flow, const AnyAction& action, const AnyHashable& listId) {
    if (const auto* load = action.as<Actions::LoadPage>()) {
        if (load->id == listId) return PageFlow::loading(load->pageNumber);
    } else if (const auto* loaded = action.as<Actions::DidLoadItems<Item>>()) {
        if (loaded->id == listId) return PageFlow::none();
    } else if (const auto* error = action.as<Actions::Error>()) {
        if (error->id == listId) return PageFlow::none();
    }
    return flow;
}

// The page to ask for when the user reaches the end of the list, or none.
template <class Item, class FlowId>
std::optional<int> nextPage(const Paginator<Item, FlowId>& paginator, const PageFlow& flow) {
    if (!flow.isNone() || paginator.page().isLastPage()) return std::nullopt;
    return paginator.page().pageNumber() + 1;
}

// The waiting time before the list's next request after `failures` failures in a row.
inline Clock::duration retryDelayAfter(int failures) {
    using std::chrono::seconds;
    if (failures <= 0) return Clock::duration::zero();
    constexpr Clock::duration longest = seconds(30);
    Clock::duration delay = seconds(1);
    for (int i = 1; i < failures && delay < longest; ++i) delay *= 2;
    return std::min<Clock::duration>(delay, longest);
}

namespace detail {

// Subscribes to `upstream` only once `queue`'s clock reaches `due`; cancelling before that sends
// nothing at all.
inline EffectStream startingAt(EffectStream upstream, Clock::time_point due, std::shared_ptr<DispatchQueue> queue) {
    return EffectStream::create([upstream = std::move(upstream), due, queue = std::move(queue)](EffectStream::SinkPtr sink) {
        // The timer's entry holds this state alone, and a cancel empties it: an entry that waits past
        // its cancel keeps no sink (whose queue owns the timer) alive.
        struct Start {
            std::mutex mutex;
            std::optional<EffectStream> upstream;
            EffectStream::SinkPtr sink;
            std::optional<Cancellable> running;
            bool cancelled = false;
        };
        auto start = std::make_shared<Start>();
        start->upstream = upstream;
        start->sink = std::move(sink);
        auto item = queue->asyncAfter(due, [start] {
            std::optional<EffectStream> source;
            EffectStream::SinkPtr to;
            {
                const std::lock_guard lock(start->mutex);
                source.swap(start->upstream);
                to = std::move(start->sink);
            }
            if (!source || !to) return;  // cancelled
            Cancellable handle = source->subscribe(std::move(to));
            std::unique_lock lock(start->mutex);
            if (start->cancelled) {
                lock.unlock();
                handle.cancel();
                return;
            }
            start->running.emplace(std::move(handle));
        });
        return Cancellable([start, item] {
            item->cancel();
            std::optional<Cancellable> running;
            {
                const std::lock_guard lock(start->mutex);
                start->cancelled = true;
                start->upstream.reset();
                start->sink.reset();
                running.swap(start->running);
            }
            if (running) running->cancel();
        });
    });
}

}  // namespace detail

// Runs a list's page requests for a reducible middleware: call handle() from reduce(action, state)
// with every action; it reacts to the list's LoadPage only. Call it on the middleware's queue.
template <class State, class Parameters>
class PageRequestRunner {
public:
    // What a request was started for; the effect maker receives it.
    struct Key {
        AnyHashable flowId;
        int page = 0;
        Parameters parameters;
        friend bool operator==(const Key&, const Key&) = default;
    };
    // The list's parameters (type, query, sort, category, section…) as the state holds them.
    using ReadParameters = std::function<Parameters(const State&)>;
    // The page the list's paginator is loading, or none when it is not loading.
    using ReadLoadingPage = std::function<std::optional<int>(const State&)>;

    // The requests run under the list's flow id as their cancellation identifier.
    PageRequestRunner(AnyHashable flowId, int initialPage, ReadParameters readParameters, ReadLoadingPage readLoadingPage)
        : PageRequestRunner(flowId, flowId, initialPage, std::move(readParameters), std::move(readLoadingPage)) {}

    // The same under a cancellation identifier of the middleware's own, for a middleware that runs
    // other effects for the same screen and names each of them.
    PageRequestRunner(AnyHashable flowId, AnyHashable cancelation, int initialPage, ReadParameters readParameters,
                      ReadLoadingPage readLoadingPage)
        : flowId_(std::move(flowId)),
          cancelation_(std::move(cancelation)),
          initialPage_(initialPage),
          readParameters_(std::move(readParameters)),
          readLoadingPage_(std::move(readLoadingPage)) {}

    const AnyHashable& cancelation() const { return cancelation_; }

    // Starts makeEffect(key) for the list's LoadPage. Answers whether a request was started.
    template <class Middleware, class MakeEffect>
    bool handle(Middleware& middleware, const AnyAction& action, const State& state, MakeEffect&& makeEffect) {
        const auto* load = action.as<Actions::LoadPage>();
        if (load == nullptr || load->id != flowId_) return false;
        const AnyHashable& cancelation = cancelation_;
        if (load->pageNumber == initialPage_) {
            middleware.cancel(cancelation);
        } else if (middleware.isRunning(cancelation)) {
            return false;
        }
        Key key{flowId_, load->pageNumber, readParameters_(state)};
        auto effect = makeEffect(key);
        const auto queue = middleware.queue();
        auto failures = failures_;
        if (failures->parameters != key.parameters) *failures = Failures{key.parameters};
        auto filter = [key, readParameters = readParameters_, readLoadingPage = readLoadingPage_, failures, queue,
                       flowId = flowId_](const State& now, const AnyAction& action) {
            if (readLoadingPage(now) != key.page || readParameters(now) != key.parameters) return false;
            if (failures->parameters == key.parameters) {
                const auto* error = action.as<Actions::Error>();
                if (error != nullptr && error->id == flowId) {
                    ++failures->count;
                    failures->at = queue ? queue->now() : Clock::time_point{};
                } else {
                    failures->count = 0;
                }
            }
            return true;
        };
        if (failures->count > 0 && queue && key.page != initialPage_) {
            const auto due = failures->at + retryDelayAfter(failures->count);
            if (due > queue->now()) {
                middleware.run(detail::startingAt(effectStreamOf(effect), due, queue), cancelation, {}, std::move(filter));
                return true;
            }
        }
        middleware.run(std::move(effect), cancelation, {}, std::move(filter));
        return true;
    }

    // How many of the list's requests failed in a row with the parameters of the latest one.
    int failuresInARow() const { return failures_->count; }

private:
    // Read and written on the middleware's queue only (requests start there and their actions are
    // filtered there), so it needs no lock.
    struct Failures {
        Parameters parameters{};
        int count = 0;
        Clock::time_point at{};
    };

    AnyHashable flowId_;
    AnyHashable cancelation_;
    int initialPage_;
    ReadParameters readParameters_;
    ReadLoadingPage readLoadingPage_;
    std::shared_ptr<Failures> failures_ = std::make_shared<Failures>();
};

}  // namespace unaflow
