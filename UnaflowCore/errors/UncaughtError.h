#pragma once

#include <exception>
#include <functional>
#include <string_view>

namespace unaflow {

// Where exceptions go that escape a block run by a queue, a pool, an executor or a task. They are
// reported here and never rethrown on another thread. A CancellationError is not reported: it only
// means the work was no longer wanted.
//
// `context` names where the block ran ("queue \"SettingsMiddleware\"", "task"). The default handler
// writes one line to standard error; tests and the application may install their own.
using UncaughtErrorHandler = std::function<void(std::string_view context, const std::exception_ptr& error)>;

// Installs `handler` (an empty one restores the default) and returns the one it replaces.
UncaughtErrorHandler setUncaughtErrorHandler(UncaughtErrorHandler handler);

void reportUncaughtError(std::string_view context, const std::exception_ptr& error) noexcept;

}  // namespace unaflow
