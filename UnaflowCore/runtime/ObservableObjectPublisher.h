#pragma once

#include <functional>
#include <variant>

#include "UnaflowCore/runtime/Never.h"
#include "UnaflowCore/runtime/PassthroughSubject.h"
#include "UnaflowCore/runtime/Publisher.h"

namespace unaflow {

// The change notification of an observable object: send() tells every current subscriber that the
// object is about to change. Copies share one publisher.
class ObservableObjectPublisher {
public:
    void send() const { subject_.send(std::monostate{}); }

    Publisher<std::monostate, Never> publisher() const { return subject_.publisher(); }

    // An action without arguments that sends the notification once per call. It holds the publisher.
    std::function<void()> sendAction() const { return subject_.sendAction(); }

private:
    PassthroughSubject<std::monostate, Never> subject_;
};

}  // namespace unaflow
