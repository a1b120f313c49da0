/*
 * Holds two stateless filters and hands out one shared instance of each, created on the first call
 * under C++'s thread-safe static initialisation.
 */
#include "UnaflowCore/store/ActionFilter.h"

namespace unaflow {

namespace {

class DefaultActionFilter final : public ActionFilter {
public:
    // The flag reads false for an action type that does not declare it, so such actions pass.
    bool include(const LoggingAction& action) const override { return !action.value.isLoggedOnlyWhenVerbose(); }
};

class VerboseActionFilter final : public ActionFilter {
public:
    bool include(const LoggingAction&) const override { return true; }
};

}  // namespace

std::shared_ptr<const ActionFilter> ActionFilter::defaultFilter() {
    static const std::shared_ptr<const ActionFilter> filter = std::make_shared<DefaultActionFilter>();
    return filter;
}

std::shared_ptr<const ActionFilter> ActionFilter::verbose() {
    static const std::shared_ptr<const ActionFilter> filter = std::make_shared<VerboseActionFilter>();
    return filter;
}

}  // namespace unaflow
