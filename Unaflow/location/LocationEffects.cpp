/*
 * Turns the callbacks of a location provider into streams of actions, one for access and one for
 * positions. For each subscription, upstream() makes a provider and a subscription object around
 * it, installs the callbacks with attach() and then sets things going with request(). The handler
 * in the returned Cancellable keeps the subscription object alive, while provider callbacks and
 * queued blocks refer to it only weakly. Both kinds send through a SubscriberSlot, which cancel()
 * empties.
 */
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "Platform/Location.h"
#include "Unaflow/location/DidUpdateLocationAccess.h"
#include "Unaflow/location/DidUpdateUserLocation.h"
#include "Unaflow/location/LocationAccessEffect.h"
#include "Unaflow/location/LocationMonitoringEffect.h"
#include "UnaflowCore/runtime/Cancellable.h"
#include "UnaflowCore/runtime/GlobalQueue.h"

namespace unaflow::detail {

namespace {

using ActionSink = std::shared_ptr<Sink<AnyAction, Never>>;

// The subscriber of a location subscription, cleared by cancel(). Deliveries hold their own lock, so
// two of them never overlap (the access answers come from a concurrent queue), while cancel() only
// takes the short one and may come from inside a delivery.
class SubscriberSlot {
public:
    explicit SubscriberSlot(ActionSink sink) : sink_(std::move(sink)) {}

    // Holds deliveryMutex_ throughout the delivery but mutex_ only inside current(), so clear()
    // can run during receive(). The receiver must not cause another send() to the same slot on its
    // own thread: deliveryMutex_ is not recursive.
    void send(const AnyAction& action) {
        std::lock_guard delivering(deliveryMutex_);
        if (auto sink = current()) sink->receive(action);
    }
    // Does not wait for a delivery under way: one that already has its copy of the sink completes,
    // later ones find null and do nothing.
    void clear() {
        std::lock_guard lock(mutex_);
        sink_.reset();
    }

private:
    // Returns a copy, so the sink stays alive through a delivery even if clear() drops the slot's
    // own reference meanwhile.
    ActionSink current() {
        std::lock_guard lock(mutex_);
        return sink_;
    }
    std::mutex deliveryMutex_;
    std::mutex mutex_;
    ActionSink sink_;
};

class LocationSubscription : public std::enable_shared_from_this<LocationSubscription> {
public:
    LocationSubscription(ActionSink sink, std::shared_ptr<platform::LocationProvider> provider)
        : subscriber_(std::move(sink)), provider_(std::move(provider)) {}

    // Kept out of the constructor because weak_from_this() yields an empty pointer until a
    // shared_ptr owns the object.
    void attach() {
        platform::LocationProvider::Callbacks callbacks;
        // A strong capture would make the provider's callbacks and this subscription keep each
        // other alive.
        callbacks.didChangeAuthorization = [weak = weak_from_this()](platform::LocationProvider& provider) {
            if (auto self = weak.lock()) self->sendAccess(provider.authorizationStatus(), provider.accuracyAuthorization());
        };
        provider_->setCallbacks(std::move(callbacks));
    }

    // Gives the first answer from the provider's present values, without waiting for a change.
    void request() { sendAccess(provider_->authorizationStatus(), provider_->accuracyAuthorization()); }

    // The provider is not stopped: it was never started.
    void cancel() { subscriber_.clear(); }

private:
    void sendAccess(platform::LocationAuthorizationStatus status, platform::LocationAccuracyAuthorization accuracy) {
        globalQueue()->async([weak = weak_from_this(), status, accuracy] {
            // A released subscription ends the block here; a cancelled one that is still alive
            // gets further, and its emptied slot swallows the action.
            auto self = weak.lock();
            if (!self) return;
            const bool enabled = self->provider_->locationServicesEnabled();
            self->subscriber_.send(Actions::DidUpdateLocationAccess{enabled, status, accuracy});
        });
    }

    SubscriberSlot subscriber_;
    const std::shared_ptr<platform::LocationProvider> provider_;
};

class LocationMonitoringSubscription : public std::enable_shared_from_this<LocationMonitoringSubscription> {
public:
    LocationMonitoringSubscription(ActionSink sink, std::shared_ptr<platform::LocationProvider> provider)
        : subscriber_(std::move(sink)), provider_(std::move(provider)) {}

    void attach() {
        platform::LocationProvider::Callbacks callbacks;
        callbacks.didUpdateLocations = [weak = weak_from_this()](platform::LocationProvider&,
                                                                 const std::vector<platform::Location>& locations) {
            auto self = weak.lock();
            // Testing for empty comes first because back() on an empty vector is undefined. Of
            // positions A, B, C only C is passed on; if C is not valid, nothing is sent and B is
            // not tried instead.
            if (self && !locations.empty()) self->send(locations.back());
        };
        callbacks.didStartMonitoring = [weak = weak_from_this()](platform::LocationProvider& provider) {
            // Offers the position the provider holds when monitoring starts; send() drops it if
            // there is none.
            if (auto self = weak.lock()) self->send(provider.location());
        };
        provider_->setCallbacks(std::move(callbacks));
    }

    void request() { provider_->startUpdatingLocation(); }

    void cancel() {
        // Stops the source first, then empties the slot, so that a callback still on its way finds
        // no subscriber.
        provider_->stopUpdatingLocation();
        subscriber_.clear();
    }

private:
    void send(const std::optional<platform::Location>& location) {
        // The order matters: the optional may be dereferenced only after it is known to hold a
        // position.
        if (!location || !platform::isValidCoordinate(*location)) return;
        subscriber_.send(Actions::DidUpdateUserLocation{*location});
    }

    SubscriberSlot subscriber_;
    const std::shared_ptr<platform::LocationProvider> provider_;
};

}  // namespace

}  // namespace unaflow::detail

namespace unaflow::Effects {

LocationAccessEffect::LocationAccessEffect(unaflow::LocationProviderFactory factory)
    : providerFactory(std::move(factory)) {}

unaflow::EffectStream LocationAccessEffect::upstream() const {
    // Copies the factory into the closure, so the stream does not depend on the effect object
    // still existing when it is subscribed to.
    return unaflow::EffectStream::create([factory = providerFactory](unaflow::detail::ActionSink sink) {
        auto subscription = std::make_shared<unaflow::detail::LocationSubscription>(std::move(sink), factory());
        subscription->attach();
        subscription->request();
        return unaflow::Cancellable([subscription] { subscription->cancel(); });
    });
}

LocationMonitoringEffect::LocationMonitoringEffect(Configure configure, unaflow::LocationProviderFactory factory)
    : providerFactory(std::move(factory)), locationManagerConfigurator(std::move(configure)) {}

LocationMonitoringEffect LocationMonitoringEffect::distanceFilter(double metres, unaflow::LocationProviderFactory factory) {
    return LocationMonitoringEffect([metres](platform::LocationProvider& provider) { provider.setDistanceFilter(metres); },
                                    std::move(factory));
}

unaflow::EffectStream LocationMonitoringEffect::upstream() const {
    return unaflow::EffectStream::create(
        [factory = providerFactory, configure = locationManagerConfigurator](unaflow::detail::ActionSink sink) {
            auto provider = factory();
            // No configuration is allowed, and calling an empty std::function would throw
            // std::bad_function_call.
            if (configure) configure(*provider);
            auto subscription =
                std::make_shared<unaflow::detail::LocationMonitoringSubscription>(std::move(sink), std::move(provider));
            // Callbacks must be in place before request() starts the updates, or early positions
            // would reach nobody.
            subscription->attach();
            subscription->request();
            return unaflow::Cancellable([subscription] { subscription->cancel(); });
        });
}

}  // namespace unaflow::Effects
