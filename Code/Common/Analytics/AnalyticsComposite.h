#pragma once

#include <memory>
#include <vector>

#include "Code/Common/Analytics/Analyst.h"

namespace tessaloom {

// The analytics back-ends an event would go to, in order.
struct AnalyticsComposite {
    std::vector<std::shared_ptr<const Analyst>> components;
};

}  // namespace tessaloom
