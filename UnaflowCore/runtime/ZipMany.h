#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "UnaflowCore/runtime/Cancellable.h"
#include "UnaflowCore/runtime/Publisher.h"
#include "UnaflowCore/runtime/Sink.h"

namespace unaflow {

namespace detail {

template <class T, class E>
class ZipManyState : public std::enable_shared_from_this<ZipManyState<T, E>> {
public:
    ZipManyState(std::size_t count, SinkPtr<std::vector<T>, E> down) : firsts_(count), down_(std::move(down)) {}

    void receive(std::size_t index, T value) {
        std::vector<T> values;
        {
            std::lock_guard lock(mutex_);
            if (ended_ || firsts_[index]) return;  // only the first value of each upstream counts
            firsts_[index] = std::move(value);
            if (++filled_ < firsts_.size()) return;
            ended_ = true;
            values.reserve(firsts_.size());
            for (auto& first : firsts_) values.push_back(std::move(*first));
        }
        down_->receive(std::move(values));
        down_->receiveCompletion(std::nullopt);
        cancelUpstreams();
    }

    void receiveCompletion(std::size_t index, std::optional<E> failure) {
        {
            std::lock_guard lock(mutex_);
            if (ended_) return;
            // An upstream that finished after its first value changes nothing: the value is kept.
            if (!failure && firsts_[index]) return;
            ended_ = true;
        }
        down_->receiveCompletion(std::move(failure));
        cancelUpstreams();
    }

    // Called with the handles in upstream order as the subscriptions are made; an upstream may end
    // the whole zip while it is being subscribed to, and the later ones are then not subscribed.
    bool addUpstream(Cancellable handle) {
        std::unique_lock lock(mutex_);
        if (ended_) {
            lock.unlock();
            handle.cancel();
            return false;
        }
        upstreams_.push_back(std::move(handle));
        return true;
    }

    void cancel() {
        {
            std::lock_guard lock(mutex_);
            ended_ = true;
        }
        cancelUpstreams();
    }

private:
    void cancelUpstreams() {
        std::vector<Cancellable> upstreams;
        {
            std::lock_guard lock(mutex_);
            upstreams.swap(upstreams_);
        }
        for (auto& upstream : upstreams) upstream.cancel();
    }

    std::mutex mutex_;
    std::vector<std::optional<T>> firsts_;
    std::size_t filled_ = 0;
    bool ended_ = false;
    std::vector<Cancellable> upstreams_;
    SinkPtr<std::vector<T>, E> down_;
};

template <class T, class E>
class ZipManyUpstreamSink final : public Sink<T, E> {
public:
    ZipManyUpstreamSink(std::shared_ptr<ZipManyState<T, E>> state, std::size_t index)
        : state_(std::move(state)), index_(index) {}
    void receive(T value) override { state_->receive(index_, std::move(value)); }
    void receiveCompletion(std::optional<E> failure) override { state_->receiveCompletion(index_, std::move(failure)); }

private:
    std::shared_ptr<ZipManyState<T, E>> state_;
    std::size_t index_;
};

}  // namespace detail

// Waits for the first value of every upstream and delivers them together, in the order of
// `upstreams`, as one array as soon as the last of them has produced its first value; then finishes
// and cancels the upstreams. Later values are not used. Each subscription subscribes to every
// upstream anew, in order. An upstream that fails before the array is out fails the result at once;
// one that finishes without a value finishes the result without a value. No upstreams: one empty
// array, then finished.
//
// (Kept with the publisher layer rather than with the utility modules, because the publisher layer
// needs it and may not depend on them.)
template <class T, class E>
Publisher<std::vector<T>, E> zipMany(std::vector<Publisher<T, E>> upstreams) {
    if (upstreams.empty()) return Publisher<std::vector<T>, E>::just({});
    return Publisher<std::vector<T>, E>::create(
        [upstreams = std::move(upstreams)](detail::SinkPtr<std::vector<T>, E> sink) {
            auto state = std::make_shared<detail::ZipManyState<T, E>>(upstreams.size(), std::move(sink));
            for (std::size_t i = 0; i < upstreams.size(); ++i) {
                auto upstreamSink = std::make_shared<detail::ZipManyUpstreamSink<T, E>>(state, i);
                if (!state->addUpstream(upstreams[i].subscribe(std::move(upstreamSink)))) break;
            }
            return Cancellable([state] { state->cancel(); });
        });
}

}  // namespace unaflow
