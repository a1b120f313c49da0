#pragma once

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "BaseKit/JSONDecoder.h"
#include "BaseKit/UnwrapContainer.h"
#include "BaseKit/UnwrapDecoder.h"
#include "UnaflowCore/runtime/Publisher.h"

namespace basekit {

// Decoding backend answers whose payload sits under one member of a JSON object.
//
// The stream operations turn a publisher of answer bodies into a publisher of payloads: each body
// yields one payload; a body that does not decode ends the stream with its DecodingError (nothing is
// emitted for it); an upstream failure is passed on. The member name is stored on the decoder once,
// when the stream is built, and stays there: the decoder is shared with the caller, so make a new one
// for each request.

// Stores a non-empty member name in the decoder's user information under kUnwrapKey, replacing an
// earlier entry. An empty name stores nothing and leaves an earlier entry in place.
template <UnwrapDecoder D>
void storeUnwrapKey(D& decoder, std::string_view unwrapBy) {
    if (!unwrapBy.empty()) decoder.userInfo[CodingUserInfoKey{kUnwrapKey}] = std::string(unwrapBy);
}

// One answer body decoded as UnwrapContainer<T> with `decoder`, and its payload.
template <class T, UnwrapDecoder D>
T decodeUnwrapped(const D& decoder, const typename D::Input& input) {
    return decoder.template decode<UnwrapContainer<T>>(input).value;
}

// Both steps for one answer, for blocking callers: the member name is stored on `decoder` first.
template <class T, UnwrapDecoder D>
T decodePayload(D& decoder, const typename D::Input& input, std::string_view unwrapBy) {
    storeUnwrapKey(decoder, unwrapBy);
    return decodeUnwrapped<T>(decoder, input);
}

// The decoder the byte-buffer forms create: ISO 8601 dates (strict, no fractional seconds),
// every other setting the default.
inline std::shared_ptr<JSONDecoder> makeISO8601Decoder() {
    auto decoder = std::make_shared<JSONDecoder>();
    decoder->dateDecodingStrategy = DateDecodingStrategy::iso8601;
    return decoder;
}

namespace payload_detail {

template <class E>
std::exception_ptr asExceptionPointer(E failure) {
    if constexpr (std::is_same_v<E, std::exception_ptr>) return failure;
    else return std::make_exception_ptr(std::move(failure));
}

// Decodes each body; the first failure ends the stream and cancels the upstream.
template <class T, class D, class E>
class DecodeSink final : public unaflow::Sink<typename D::Input, E> {
public:
    DecodeSink(std::shared_ptr<unaflow::Sink<T, std::exception_ptr>> down, std::shared_ptr<D> decoder)
        : down_(std::move(down)), decoder_(std::move(decoder)) {}

    void receive(typename D::Input input) override {
        if (done_.load(std::memory_order_acquire)) return;
        std::optional<T> payload;
        try {
            payload.emplace(decodeUnwrapped<T>(*decoder_, input));
        } catch (...) {
            fail(std::current_exception());
            return;
        }
        down_->receive(std::move(*payload));
    }

    void receiveCompletion(std::optional<E> failure) override {
        if (done_.exchange(true, std::memory_order_acq_rel)) return;
        if constexpr (std::is_same_v<E, unaflow::Never>) {
            down_->receiveCompletion(std::nullopt);
        } else {
            if (failure) down_->receiveCompletion(asExceptionPointer(std::move(*failure)));
            else down_->receiveCompletion(std::nullopt);
        }
    }

    // The upstream's handle, known only once its subscribe call has returned.
    void attach(unaflow::Cancellable upstream) {
        std::unique_lock lock(mutex_);
        if (done_.load(std::memory_order_acquire)) {
            lock.unlock();
            upstream.cancel();
            return;
        }
        upstream_ = std::move(upstream);
    }

    void cancel() {
        std::unique_lock lock(mutex_);
        done_.store(true, std::memory_order_release);
        unaflow::Cancellable upstream = std::move(upstream_);
        lock.unlock();
        upstream.cancel();
    }

private:
    void fail(std::exception_ptr error) {
        if (done_.exchange(true, std::memory_order_acq_rel)) return;
        down_->receiveCompletion(std::move(error));
        std::unique_lock lock(mutex_);
        unaflow::Cancellable upstream = std::move(upstream_);
        lock.unlock();
        upstream.cancel();
    }

    std::shared_ptr<unaflow::Sink<T, std::exception_ptr>> down_;
    std::shared_ptr<D> decoder_;
    std::atomic<bool> done_{false};
    std::mutex mutex_;
    unaflow::Cancellable upstream_;
};

}  // namespace payload_detail

// decode(type:decoder:unwrapBy:): the upstream's bodies decoded with `decoder` as the payload under
// the member `unwrapBy` (see storeUnwrapKey for the empty name).
template <class T, UnwrapDecoder D, class E>
unaflow::Publisher<T, std::exception_ptr> decode(const unaflow::Publisher<typename D::Input, E>& upstream,
                                                 std::shared_ptr<D> decoder, std::string_view unwrapBy) {
    storeUnwrapKey(*decoder, unwrapBy);
    return unaflow::Publisher<T, std::exception_ptr>::create(
        [upstream, decoder](std::shared_ptr<unaflow::Sink<T, std::exception_ptr>> sink) {
            auto stage = std::make_shared<payload_detail::DecodeSink<T, D, E>>(std::move(sink), decoder);
            stage->attach(upstream.subscribe(stage));
            return unaflow::Cancellable([stage] { stage->cancel(); });
        });
}

// decode(type:unwrapBy:): the same with a new decoder that reads ISO 8601 dates.
template <class T, class E>
unaflow::Publisher<T, std::exception_ptr> decode(const unaflow::Publisher<Bytes, E>& upstream, std::string_view unwrapBy) {
    return decode<T>(upstream, makeISO8601Decoder(), unwrapBy);
}

// decodeUnwrap(type:decoder:) and decodeUnwrap(type:): no member name.
template <class T, UnwrapDecoder D, class E>
unaflow::Publisher<T, std::exception_ptr> decodeUnwrap(const unaflow::Publisher<typename D::Input, E>& upstream,
                                                       std::shared_ptr<D> decoder) {
    return decode<T>(upstream, std::move(decoder), std::string_view{});
}

template <class T, class E>
unaflow::Publisher<T, std::exception_ptr> decodeUnwrap(const unaflow::Publisher<Bytes, E>& upstream) {
    return decode<T>(upstream, makeISO8601Decoder(), std::string_view{});
}

}  // namespace basekit
