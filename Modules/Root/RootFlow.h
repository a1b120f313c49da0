#pragma once

#include "Unaflow/flows/IdentifiableFlow.h"
#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// The root window's flow. Its identifier, Flows::Id{"RootFlow"}, is where window-wide errors and
// alerts are addressed (the deep-link loader, the user loader). Nothing moves it to `loading` yet;
// an error addressed to it returns it to `none`.
struct RootFlow : unaflow::IdentifiableFlow<RootFlow> {
    enum class Case { none, loading };

    Case value = Case::none;

    static RootFlow initial() { return {}; }
    static RootFlow none() { return {}; }
    static RootFlow loading() {
        RootFlow flow;
        flow.value = Case::loading;
        return flow;
    }

    void reduce(const unaflow::AnyAction& action);

    friend bool operator==(const RootFlow&, const RootFlow&) = default;
};

}  // namespace tessaloom
