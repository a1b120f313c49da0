#pragma once

namespace basekit {

// Whether a sheet or pushed page is on screen, as a value a screen can hold in its state and bind to.
// dismiss() only changes the value; whoever presents reacts to it.
struct PresentationMode {
    bool isPresented = true;
    void dismiss() { isPresented = false; }
    friend bool operator==(const PresentationMode&, const PresentationMode&) = default;
};

}  // namespace basekit
