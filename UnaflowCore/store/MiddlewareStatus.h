#pragma once

namespace unaflow {

// Whether a middleware takes part: the store hands actions and state changes only to active ones.
enum class MiddlewareStatus { active, inactive };

}  // namespace unaflow
