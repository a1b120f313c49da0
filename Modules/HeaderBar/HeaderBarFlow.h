#pragma once

#include <string>

#include "Unaflow/flows/IdentifiableFlow.h"
#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// The header bar's flow ("HeaderBarFlow"). Nothing starts loading here; an error addressed to this
// flow returns it to none, every other action leaves it as it is.
struct HeaderBarFlow : unaflow::IdentifiableFlow<HeaderBarFlow> {
    enum class Value { none, loading };
    Value value = Value::none;

    static HeaderBarFlow initial() { return {}; }
    static HeaderBarFlow of(Value value) { return HeaderBarFlow{{}, value}; }
    void reduce(const unaflow::AnyAction& action);
    std::string description() const { return value == Value::loading ? "loading" : "none"; }

    friend bool operator==(const HeaderBarFlow&, const HeaderBarFlow&) = default;
};

}  // namespace tessaloom
