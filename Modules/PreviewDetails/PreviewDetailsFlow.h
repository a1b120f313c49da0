#pragma once

#include "Unaflow/flows/IdentifiableFlow.h"
#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// The preview page's flow. The page loads nothing (its preview is already stored), so nothing sets
// `loading`; an error for the page ("PreviewDetailsFlow") brings it back to `none`.
struct PreviewDetailsFlow : unaflow::IdentifiableFlow<PreviewDetailsFlow> {
    enum class Value { none, loading };

    Value value = Value::none;

    static PreviewDetailsFlow initial() { return {}; }
    static PreviewDetailsFlow loading() { return PreviewDetailsFlow{{}, Value::loading}; }

    void reduce(const unaflow::AnyAction& action);

    friend bool operator==(const PreviewDetailsFlow&, const PreviewDetailsFlow&) = default;
};

}  // namespace tessaloom
