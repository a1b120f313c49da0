/*
 * Formats each description as a two-line text, hands it to an output function, and assembles the
 * ready-made loggers. The filters and the descriptor can be replaced while other threads read
 * them, so one mutex guards both. The output is fixed at construction and is called without that
 * mutex. log() does not consult the filters; they are only kept here for whoever asks.
 */
#include "Unaflow/logger/ConsoleDebugLogger.h"

#include <cstdio>
#include <utility>

#include "Unaflow/logger/DebugOnlyActionFilter.h"
#include "Unaflow/logger/ErrorOnlyActionFilter.h"
#include "UnaflowCore/store/StringDescribingActionDescriptor.h"

namespace unaflow {

namespace {

constexpr std::size_t dashCount = 171;

void writeToStandardOutput(std::string_view text) {
    // One write per action, so the two lines stay together beside other output.
    std::fwrite(text.data(), 1, text.size(), stdout);
    // Pushes the text out at once, so it does not linger in the buffer when standard output is not
    // a terminal.
    std::fflush(stdout);
}

std::shared_ptr<ConsoleDebugLogger> standardLogger(std::vector<std::shared_ptr<const ActionFilter>> filters) {
    return std::make_shared<ConsoleDebugLogger>(std::move(filters), std::make_shared<StringDescribingActionDescriptor>());
}

}  // namespace

// An empty output is replaced by the standard one, so log() can call output_ without testing it.
ConsoleDebugLogger::ConsoleDebugLogger(std::vector<std::shared_ptr<const ActionFilter>> filters,
                                       std::shared_ptr<const ActionDescriptor> descriptor, Output output)
    : filters_(std::move(filters)),
      descriptor_(std::move(descriptor)),
      output_(output ? std::move(output) : Output(writeToStandardOutput)) {}

// Returns a copy, so a caller can go through the filters while setActionFilters() replaces the
// list.
std::vector<std::shared_ptr<const ActionFilter>> ConsoleDebugLogger::actionFilters() const {
    std::lock_guard lock(mutex_);
    return filters_;
}

std::shared_ptr<const ActionDescriptor> ConsoleDebugLogger::actionDescriptor() const {
    std::lock_guard lock(mutex_);
    return descriptor_;
}

void ConsoleDebugLogger::setActionFilters(std::vector<std::shared_ptr<const ActionFilter>> filters) {
    std::lock_guard lock(mutex_);
    filters_ = std::move(filters);
}

void ConsoleDebugLogger::setActionDescriptor(std::shared_ptr<const ActionDescriptor> descriptor) {
    std::lock_guard lock(mutex_);
    descriptor_ = std::move(descriptor);
}

void ConsoleDebugLogger::log(const LoggingAction&, const std::string& description) { output_(text(description)); }

std::string ConsoleDebugLogger::text(std::string_view description) {
    std::string line;
    // The fixed parts take 9 characters before the description and 2 line breaks, so 12 is enough:
    // a description of 20 needs 202 characters and 203 are reserved.
    line.reserve(description.size() + dashCount + 12);
    line += "Reduce\t\t ";
    line += description;
    line += '\n';
    line.append(dashCount, '-');
    line += '\n';
    return line;
}

std::shared_ptr<ConsoleDebugLogger> ConsoleDebugLogger::consoleDebug() { return standardLogger({ActionFilter::defaultFilter()}); }

std::shared_ptr<ConsoleDebugLogger> ConsoleDebugLogger::consoleDebugVerbose() { return standardLogger({ActionFilter::verbose()}); }

std::shared_ptr<ConsoleDebugLogger> ConsoleDebugLogger::consoleDebugOnlyErrors() {
    return standardLogger({ErrorOnlyActionFilter::errorOnly()});
}

std::shared_ptr<ConsoleDebugLogger> ConsoleDebugLogger::consoleDebug(std::vector<std::shared_ptr<const ActionFilter>> extraFilters) {
    // With no extra filters the list holds just this one, which includes nothing.
    std::vector<std::shared_ptr<const ActionFilter>> filters{DebugOnlyActionFilter::debugOnly()};
    filters.insert(filters.end(), extraFilters.begin(), extraFilters.end());
    return standardLogger(std::move(filters));
}

}  // namespace unaflow
