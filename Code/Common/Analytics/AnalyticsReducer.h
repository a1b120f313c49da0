#pragma once

#include <memory>

#include "BaseKit/EquatableNoop.h"
#include "Code/Common/Analytics/AnalyticsComposite.h"
#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// The analytics part of the application state. It never changes and any two compare equal, so no
// observer ever sees a change in it; analytics events reach no back-end.
struct AnalyticsReducer {
    basekit::EquatableNoop<AnalyticsComposite> composite{
        AnalyticsComposite{{std::make_shared<AnalyticsCrashReporter>(), std::make_shared<AnalyticsEventClient>()}}};

    void reduce(const unaflow::AnyAction&) {}

    friend bool operator==(const AnalyticsReducer&, const AnalyticsReducer&) = default;
};

}  // namespace tessaloom
