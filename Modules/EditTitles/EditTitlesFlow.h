#pragma once

#include "Unaflow/flows/IdentifiableFlow.h"
#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// The edit-titles screen's flow. The screen does its work through its form and its middlewares, so
// the flow has the one state `none`: it holds no data, ignores every action and is always equal.
// Its identifier addresses the screen's errors.
struct EditTitlesFlow : unaflow::IdentifiableFlow<EditTitlesFlow> {
    static EditTitlesFlow initial() { return {}; }
    static EditTitlesFlow none() { return {}; }

    void reduce(const unaflow::AnyAction&) {}

    friend bool operator==(const EditTitlesFlow&, const EditTitlesFlow&) = default;
};

}  // namespace tessaloom
