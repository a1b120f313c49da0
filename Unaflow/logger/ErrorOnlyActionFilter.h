#pragma once

#include <memory>

#include "UnaflowCore/store/ActionFilter.h"

namespace unaflow {

// Includes exactly the Actions::Error actions, whatever their fields.
class ErrorOnlyActionFilter final : public ActionFilter {
public:
    bool include(const LoggingAction& action) const override;

    static std::shared_ptr<const ActionFilter> errorOnly() { return std::make_shared<ErrorOnlyActionFilter>(); }
};

}  // namespace unaflow
