#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <typeindex>
#include <type_traits>
#include <utility>
#include <vector>

#include "UnaflowCore/store/Reducing.h"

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
//
// Given the store's change set, a member slice of an unchanged part is not compared at all, and one
// that is a whole part counts as changed with its part (when the set is exact), without comparing it
// again. A projection is
// always compared: what it reads may depend on other parts.
template <class State>
class Scope {
public:
    Scope() = default;

    static Scope none() { return Scope(); }
    // The whole state: changes whenever the state is unequal.
    static Scope whole() {
        Scope scope;
        scope.add(std::make_shared<Slice>([](const State& a, const State& b) { return a == b; }, Kind::whole));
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
        auto slice = std::make_shared<Slice>([field](const State& a, const State& b) { return a.*field == b.*field; },
                                             Kind::member);
        slice->locate = [field](const State& state) { return detail::partHolding(state, &(state.*field), sizeof(Member)); };
        slice->isWholePart = [field](const State& state, int part) {
            const auto& place = detail::partPlaces(state)[static_cast<std::size_t>(part)];
            return place.type == typeid(Member) &&
                   reinterpret_cast<const char*>(&(state.*field)) - reinterpret_cast<const char*>(&state) == place.offset;
        };
        return add(std::move(slice));
    }

    // `projection(state)` returns the slice (preferably a const reference into the state).
    template <class Projection>
        requires std::is_invocable_v<const Projection&, const State&>
    Scope& slice(Projection projection) {
        return add(std::make_shared<Slice>(
            [projection = std::move(projection)](const State& a, const State& b) { return projection(a) == projection(b); },
            Kind::projection));
    }

    bool isNone() const { return !slices_ || slices_->empty(); }

    // True when any slice differs between `before` and `after`.
    bool changed(const State& before, const State& after) const { return changed(before, after, StateChanges{}); }

    // The same, skipping what `changes` (the parts that differ between the two) rules out.
    bool changed(const State& before, const State& after, const StateChanges& changes) const {
        if (!slices_ || &before == &after) return false;
        for (const auto& slice : *slices_) {
            if (changes.isKnown()) {
                if (slice->kind == Kind::whole) {
                    if (!changes.any()) continue;
                    if (changes.isExact()) return true;
                }
                if (slice->kind == Kind::member) {
                    const int place = slice->place(after);
                    if (place >= 0) {
                        if (!changes.part(static_cast<std::size_t>(place >> 1))) continue;
                        if ((place & 1) && changes.isExact()) return true;
                    }
                }
            }
            if (!slice->equal(before, after)) return true;
        }
        return false;
    }

private:
    using Equal = std::function<bool(const State&, const State&)>;
    enum class Kind { whole, member, projection };

    struct Slice {
        Slice(Equal e, Kind k) : equal(std::move(e)), kind(k) {}
        Equal equal;
        Kind kind;
        std::function<int(const State&)> locate;
        std::function<bool(const State&, int)> isWholePart;

        // (part << 1) | (1 when the slice is that whole part), or -1 outside every part. A member's
        // place is the same in every value of State, so it is found once.
        int place(const State& sample) const {
            int known = resolved.load(std::memory_order_acquire);
            if (known != unresolved) return known;
            const int part = locate(sample);
            known = part < 0 ? -1 : (part << 1) | (isWholePart(sample, part) ? 1 : 0);
            resolved.store(known, std::memory_order_release);
            return known;
        }
        static constexpr int unresolved = -2;
        mutable std::atomic<int> resolved{unresolved};
    };

    Scope& add(std::shared_ptr<const Slice> slice) {
        auto next = slices_ ? std::make_shared<std::vector<std::shared_ptr<const Slice>>>(*slices_)
                            : std::make_shared<std::vector<std::shared_ptr<const Slice>>>();
        next->push_back(std::move(slice));
        slices_ = std::move(next);
        return *this;
    }

    std::shared_ptr<const std::vector<std::shared_ptr<const Slice>>> slices_;
};

}  // namespace unaflow
