#pragma once

namespace unaflow::Actions {

// The system asked the application to free memory. Nothing in the applications sends or reads it.
struct ApplicationDidReceiveMemoryWarning {
    friend bool operator==(const ApplicationDidReceiveMemoryWarning&, const ApplicationDidReceiveMemoryWarning&) {
        return true;
    }
};

}  // namespace unaflow::Actions
