#pragma once

#include "Unaflow/flows/IdentifiableFlow.h"
#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// Whether the plugin page is fetching a page of its media sections. It follows the section pages the
// way every paged list's flow does: loading on the page's LoadPage, none again on that page's sections
// or on an error for the page, so that the next-page rule never asks for a page while one is on its way.
// Its identifier ("PluginDetailsFlow") addresses everything that concerns the page alone.
struct PluginDetailsFlow : unaflow::IdentifiableFlow<PluginDetailsFlow> {
    enum class Value { none, loading };

    Value value = Value::none;

    static PluginDetailsFlow initial() { return {}; }
    static PluginDetailsFlow loading() { return PluginDetailsFlow{{}, Value::loading}; }

    bool isNone() const { return value == Value::none; }

    void reduce(const unaflow::AnyAction& action);

    friend bool operator==(const PluginDetailsFlow&, const PluginDetailsFlow&) = default;
};

}  // namespace tessaloom
