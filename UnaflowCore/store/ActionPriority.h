#pragma once

namespace unaflow {

// The priority a dispatch carries. Every dispatch of the applications uses Default; the store passes
// the priority on to the loggers and otherwise treats all actions alike, in dispatch order.
enum class ActionPriority { Default };

}  // namespace unaflow
