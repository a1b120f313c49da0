#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace unaflow {

// A two-way connection to one value: get() reads it now, set() writes it. Components receive user
// input through bindings and never see where the value lives; the store's bindings read the field
// from the current state and write by dispatching Actions::UpdateFormField, so a read right after a
// write (outside a reduction) sees the new value.
template <class T>
class Binding {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    Binding(Getter getter, Setter setter) : getter_(std::move(getter)), setter_(std::move(setter)) {}

    T get() const { return getter_(); }
    void set(const T& value) const { setter_(value); }

    // A binding whose writes are ignored.
    static Binding readOnly(Getter getter) { return Binding(std::move(getter), [](const T&) {}); }
    // A fixed value; writes are ignored.
    static Binding constant(T value) {
        return readOnly([value = std::move(value)] { return value; });
    }
    // A binding that asks `target` for the binding to use at every read and write, so it follows a
    // target that changes over time.
    static Binding deferred(std::function<Binding()> target) {
        auto shared = std::make_shared<std::function<Binding()>>(std::move(target));
        return Binding([shared] { return (*shared)().get(); }, [shared](const T& value) { (*shared)().set(value); });
    }

private:
    Getter getter_;
    Setter setter_;
};

}  // namespace unaflow
