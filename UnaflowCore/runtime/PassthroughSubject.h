#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "UnaflowCore/runtime/Cancellable.h"
#include "UnaflowCore/runtime/Completion.h"
#include "UnaflowCore/runtime/Never.h"
#include "UnaflowCore/runtime/Publisher.h"
#include "UnaflowCore/runtime/Sink.h"

namespace unaflow {

// A source that code sends into by hand. Copies share one subject. Each value goes to the
// subscribers attached at the moment of the send, in the order they subscribed, and to no later one;
// the completion goes to them too, and a subscriber that comes after it gets the completion at once.
// No lock is held while a subscriber runs, so it may send, subscribe or cancel from inside. Sends
// must not overlap (one thread at a time), as the sink contract asks.
template <class T, class E = Never>
class PassthroughSubject {
public:
    PassthroughSubject() : state_(std::make_shared<State>()) {}

    void send(T value) const {
        for (const auto& sink : subscribers()) sink->receive(value);
    }

    void send(Completion<E> completion) const {
        std::vector<std::shared_ptr<Sink<T, E>>> sinks;
        {
            std::lock_guard lock(state_->mutex);
            if (state_->completion) return;
            state_->completion = completion;
            for (auto& entry : state_->entries) sinks.push_back(std::move(entry.sink));
            state_->entries.clear();
        }
        for (const auto& sink : sinks) sink->receiveCompletion(completion.failure);
    }

    Publisher<T, E> publisher() const {
        return Publisher<T, E>::create([state = state_](std::shared_ptr<Sink<T, E>> sink) {
            std::unique_lock lock(state->mutex);
            if (state->completion) {
                auto failure = state->completion->failure;
                lock.unlock();
                sink->receiveCompletion(std::move(failure));
                return Cancellable();
            }
            const std::uint64_t id = state->nextId++;
            state->entries.push_back({id, std::move(sink)});
            return Cancellable([weak = std::weak_ptr<State>(state), id] {
                if (auto alive = weak.lock()) {
                    std::lock_guard lock(alive->mutex);
                    std::erase_if(alive->entries, [id](const Entry& entry) { return entry.id == id; });
                }
            });
        });
    }

    // An action without arguments that sends the empty value once per call. It holds the subject.
    std::function<void()> sendAction() const
        requires std::same_as<T, std::monostate>
    {
        return [subject = *this] { subject.send(std::monostate{}); };
    }

private:
    struct Entry {
        std::uint64_t id;
        std::shared_ptr<Sink<T, E>> sink;
    };
    struct State {
        std::mutex mutex;
        std::vector<Entry> entries;
        std::optional<Completion<E>> completion;
        std::uint64_t nextId = 0;
    };

    std::vector<std::shared_ptr<Sink<T, E>>> subscribers() const {
        std::lock_guard lock(state_->mutex);
        std::vector<std::shared_ptr<Sink<T, E>>> sinks;
        sinks.reserve(state_->entries.size());
        for (const auto& entry : state_->entries) sinks.push_back(entry.sink);
        return sinks;
    }

    std::shared_ptr<State> state_;
};

}  // namespace unaflow
