#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace unaflow {

// The parts of a state that an observer depends on: an observable middleware is called, and a
// container maps its props again, only when one of them differs between the state before and after
// an action. A scope joins any number of slices, each a member of the state or a projection to a
// deeper value; slices are compared with their own equality, by reference into the two states, so
// nothing is copied.
//
//     Scope<AppState>::of(&AppState::editTitlesForm, &AppState::generateCaptionsForm)
//     Scope<AppState>{}.slice([](const AppState& s) -> const auto& { return s.userForm.user; })
//     Scope<AppState>::none()                // never changes
//
// Copies share the slices.
template <class State>
class Scope {
public:
    Scope() = default;

    static Scope none() { return Scope(); }
    // The whole state: changes whenever the state is unequal.
    static Scope whole() {
        Scope scope;
        scope.add([](const State& a, const State& b) { return a == b; });
        return scope;
    }
    template <class... Members>
    static Scope of(Members State::*... members) {
        Scope scope;
        (scope.member(members), ...);
        return scope;
    }

    template <class Member>
    Scope& member(Member State::*field) {
        return add([field](const State& a, const State& b) { return a.*field == b.*field; });
    }

    // `projection(state)` returns the slice (preferably a const reference into the state).
    template <class Projection>
        requires std::is_invocable_v<const Projection&, const State&>
    Scope& slice(Projection projection) {
        return add([projection = std::move(projection)](const State& a, const State& b) {
            return projection(a) == projection(b);
        });
    }

    bool isNone() const { return !slices_ || slices_->empty(); }

    // True when any slice differs between `before` and `after`.
    bool changed(const State& before, const State& after) const {
        if (!slices_ || &before == &after) return false;
        for (const auto& equal : *slices_) {
            if (!equal(before, after)) return true;
        }
        return false;
    }

private:
    using Equal = std::function<bool(const State&, const State&)>;

    Scope& add(Equal equal) {
        auto next = slices_ ? std::make_shared<std::vector<Equal>>(*slices_) : std::make_shared<std::vector<Equal>>();
        next->push_back(std::move(equal));
        slices_ = std::move(next);
        return *this;
    }

    std::shared_ptr<const std::vector<Equal>> slices_;
};

}  // namespace unaflow
