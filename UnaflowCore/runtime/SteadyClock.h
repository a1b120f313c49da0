#pragma once

#include <memory>

#include "UnaflowCore/runtime/Clock.h"

namespace unaflow {

// The monotonic clock of the machine.
class SteadyClock final : public Clock {
public:
    time_point now() const override;

    // One instance is enough for the whole process; it has no state.
    static std::shared_ptr<SteadyClock> shared();
};

}  // namespace unaflow
