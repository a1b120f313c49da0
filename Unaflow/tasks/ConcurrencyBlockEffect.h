#pragma once

#include <concepts>
#include <functional>
#include <source_location>
#include <stop_token>
#include <string>
#include <type_traits>
#include <utility>

#include "UnaflowCore/store/AnyAction.h"
#include "UnaflowCore/store/AnyHashable.h"
#include "UnaflowCore/store/SourcePos.h"

namespace unaflow {

// A plain blocking function run as a task effect: perform() calls `block` with `id` and the stop
// token, and returns its action or lets its exception through. It carries the position of whoever
// made it, so its outcome is dispatched with that position.
template <Hashable IdType>
struct ConcurrencyBlockEffect {
    using Id = IdType;
    using Block = std::function<AnyAction(const Id&, std::stop_token)>;

    ConcurrencyBlockEffect(Id identifier, Block work, SourcePos position = std::source_location::current())
        : id(std::move(identifier)),
          block(std::move(work)),
          fileName(std::move(position.file)),
          functionName(std::move(position.function)),
          lineNumber(position.line) {}

    Id id;
    Block block;
    std::string fileName;
    std::string functionName;
    int lineNumber = 0;

    AnyAction perform(std::stop_token stop) const { return block(id, std::move(stop)); }
};

}  // namespace unaflow
