#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "UnaflowCore/store/ActionDescriptor.h"
#include "UnaflowCore/store/ActionFilter.h"
#include "UnaflowCore/store/ActionLogger.h"

namespace unaflow {

// The store's console logger: writes every action the store hands it to standard output as
//
//     Reduce<TAB><TAB><SPACE><description>
//     <171 hyphens>
//
// with the description exactly as the store made it (line breaks included). It does not look at the
// action: redaction of passwords and tokens is the descriptions' job, done before the text gets here.
class ConsoleDebugLogger final : public ActionLogger {
public:
    // Receives each finished text; the default writes it to standard output.
    using Output = std::function<void(std::string_view)>;

    ConsoleDebugLogger(std::vector<std::shared_ptr<const ActionFilter>> filters,
                       std::shared_ptr<const ActionDescriptor> descriptor, Output output = {});

    std::vector<std::shared_ptr<const ActionFilter>> actionFilters() const override;
    std::shared_ptr<const ActionDescriptor> actionDescriptor() const override;
    void setActionFilters(std::vector<std::shared_ptr<const ActionFilter>> filters);
    void setActionDescriptor(std::shared_ptr<const ActionDescriptor> descriptor);

    void log(const LoggingAction& action, const std::string& description) override;

    // The two lines written for `description`, final line break included.
    static std::string text(std::string_view description);

    // The ready-made loggers, each with a StringDescribingActionDescriptor, writing to standard output.
    // consoleDebug: ActionFilter::defaultFilter(). consoleDebugVerbose: ActionFilter::verbose().
    // consoleDebugOnlyErrors: an ErrorOnlyActionFilter. consoleDebug(extraFilters): a
    // DebugOnlyActionFilter followed by `extraFilters` in their order.
    static std::shared_ptr<ConsoleDebugLogger> consoleDebug();
    static std::shared_ptr<ConsoleDebugLogger> consoleDebugVerbose();
    static std::shared_ptr<ConsoleDebugLogger> consoleDebugOnlyErrors();
    static std::shared_ptr<ConsoleDebugLogger> consoleDebug(std::vector<std::shared_ptr<const ActionFilter>> extraFilters);

private:
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<const ActionFilter>> filters_;  // under mutex_
    std::shared_ptr<const ActionDescriptor> descriptor_;        // under mutex_
    const Output output_;
};

}  // namespace unaflow
