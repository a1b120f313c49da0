#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "UnaflowCore/store/Binding.h"
#include "UnaflowCore/runtime/Executor.h"
#include "ViewKit/Animation.h"
#include "ViewKit/PresentationMode.h"

namespace basekit {

using unaflow::Binding;

// A binding that reads `source`; a write stores first, then calls handler(new value, old value), on
// every write, also when the value did not change.
template <class T, class Handler>
    requires std::invocable<Handler&, const T&, const T&>
Binding<T> didSet(Binding<T> source, Handler handler) {
    return Binding<T>([source] { return source.get(); },
                      [source, handler = std::move(handler)](const T& value) mutable {
                          T old = source.get();
                          source.set(value);
                          handler(value, old);
                      });
}

// A binding that reads `source`; a write calls handler(new value, old value) first, with the new
// value by reference, and then stores whatever the handler left in it.
template <class T, class Handler>
    requires std::invocable<Handler&, T&, const T&>
Binding<T> willSet(Binding<T> source, Handler handler) {
    return Binding<T>([source] { return source.get(); },
                      [source, handler = std::move(handler)](const T& value) mutable {
                          T copy = value;
                          T old = source.get();
                          handler(copy, old);
                          source.set(copy);
                      });
}

// A binding that reads through `get` and turns every write into `action`: with an action that takes
// no argument the written value is ignored, otherwise it is passed on.
template <class T, class Action>
    requires std::invocable<Action&>
Binding<T> makeBinding(std::function<T()> get, Action action) {
    return Binding<T>(std::move(get), [action = std::move(action)](const T&) mutable { action(); });
}
template <class T, class Action>
    requires std::invocable<Action&, const T&> && (!std::invocable<Action&>)
Binding<T> makeBinding(std::function<T()> get, Action action) {
    return Binding<T>(std::move(get), [action = std::move(action)](const T& value) mutable { action(value); });
}

// Each call reads the value and writes its negation.
inline std::function<void()> toggleAction(Binding<bool> binding) {
    return [binding] { binding.set(!binding.get()); };
}

// The same toggle, made inside withAnimation(animation).
inline std::function<void()> animationToggleAction(Binding<bool> binding, Animation animation) {
    return [binding, animation] { withAnimation(animation, [&] { binding.set(!binding.get()); }); };
}

// Each call reads the mode, dismisses that copy and writes it back.
inline std::function<void()> dismissAction(Binding<PresentationMode> binding) {
    return [binding] {
        PresentationMode mode = binding.get();
        mode.dismiss();
        binding.set(mode);
    };
}

// True while the optional holds a value. Writing false clears it; writing true does nothing (there
// is no value to put in).
template <class T>
Binding<bool> isPresented(Binding<std::optional<T>> source) {
    return Binding<bool>([source] { return source.get().has_value(); },
                         [source](const bool& presented) {
                             if (!presented) source.set(std::nullopt);
                         });
}

// Posts one block that runs `work` inside withAnimation(animation); returns at once.
inline void asyncWithAnimation(unaflow::Executor& queue, Animation animation, std::function<void()> work) {
    queue.post([animation, work = std::move(work)] { withAnimation(animation, work); });
}

}  // namespace basekit
