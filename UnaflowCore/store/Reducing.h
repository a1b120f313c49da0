#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "UnaflowCore/store/AnyAction.h"
#include "UnaflowCore/store/FieldUpdate.h"
#include "UnaflowCore/store/TypeName.h"

namespace unaflow {

// A type that reduces actions: `void reduce(const AnyAction&)` changes the value in place.
template <class S>
concept HasReducer = requires(S& state, const AnyAction& action) { state.reduce(action); };

// A state part: a plain value with an initial value (its default constructor) and equality. It
// reduces every dispatched action with its reduce(); a part without one keeps its value (the default
// reducer). Reducers are called under the store's lock: keep them quick, hand slow I/O to a writer.
template <class S>
concept Reducing = std::default_initializable<S> && std::copy_constructible<S> && std::equality_comparable<S>;

// A form holds what a screen shows and edits; a flow says where the screen is in its work. Both are
// state parts and ask nothing more; the names document intent. A form reduces its nested parts (its
// paginator, say) with reducePart before its own cases, so its own cases see them updated.
template <class S>
concept Form = Reducing<S>;
template <class S>
concept Flow = Reducing<S>;

// The root state of a store. It lists its parts once, in declaration order:
//
//     template <class Visitor> void forEachPart(Visitor&& visit) { visit(signInForm); visit(signInFlow); ... }
//
// and the store reduces each listed part (reducePart). A root state without forEachPart is reduced
// as one part.
template <class S>
concept HasParts = requires(S& state) { state.forEachPart([](auto&) {}); };

template <class S>
concept AppReducer = Reducing<S>;

// Reduces one action into one part: a field update addressed to the part's type is applied through
// its path's setter and the part's reducer is not called; any other action goes to the part's
// reducer, if it has one.
template <class P>
void reducePart(P& part, const AnyAction& action) {
    if (const FieldUpdate* update = action.fieldUpdate()) {
        if (const auto* addressed = dynamic_cast<const FieldUpdateBase<P>*>(update)) {
            addressed->apply(part);
            return;
        }
    }
    if constexpr (HasReducer<P>) part.reduce(action);
}

// Reduces one action into a whole root state, part by part in the order forEachPart lists them.
template <class S>
void reduceState(S& state, const AnyAction& action) {
    if constexpr (HasParts<S>) {
        state.forEachPart([&action](auto& part) { reducePart(part, action); });
    } else {
        reducePart(state, action);
    }
}

// Which parts of a root state (by their place in forEachPart; a state without parts is one part)
// differ between two snapshots. Each part carries a stamp; a part was changed when its stamp is newer
// than `since`. One reduction stamps its changed parts 1 against 0; the store keeps running stamps
// so that an observer can ask what changed since the snapshot it last saw. A part not changed is
// equal in both snapshots. A changed part differs for sure only when the set is exact (one reduction
// apart); across several reductions it may have changed back. A default value knows nothing: every
// part counts as changed, none for sure.
class StateChanges {
public:
    StateChanges() = default;
    StateChanges(std::shared_ptr<const std::vector<std::uint64_t>> stamps, std::uint64_t since, bool exact)
        : stamps_(std::move(stamps)), since_(since), exact_(exact) {}

    bool isKnown() const { return stamps_ != nullptr; }
    bool isExact() const { return stamps_ && exact_; }
    bool part(std::size_t index) const { return !stamps_ || index >= stamps_->size() || (*stamps_)[index] > since_; }
    bool any() const {
        if (!stamps_) return true;
        for (const auto stamp : *stamps_) {
            if (stamp > since_) return true;
        }
        return false;
    }

private:
    std::shared_ptr<const std::vector<std::uint64_t>> stamps_;
    std::uint64_t since_ = 0;
    bool exact_ = false;
};

namespace detail {

// Where each part of a root state lies inside it, in forEachPart order (one entry, the whole state,
// without forEachPart). The same for every value of the type, so it is measured once on any value.
struct PartPlace {
    std::ptrdiff_t offset;
    std::size_t size;
    std::type_index type;
    const std::string* typeName;
};

template <class S>
std::vector<PartPlace> measureParts(const S& sample) {
    std::vector<PartPlace> places;
    const auto* base = reinterpret_cast<const char*>(&sample);
    auto add = [&]<class P>(const P& part) {
        places.push_back(PartPlace{reinterpret_cast<const char*>(&part) - base, sizeof(P), typeid(P), &typeName<P>()});
    };
    if constexpr (HasParts<S>) {
        // forEachPart is written for reducing; visiting only takes the parts' addresses.
        const_cast<S&>(sample).forEachPart([&add](auto& part) { add(std::as_const(part)); });
    } else {
        add(sample);
    }
    return places;
}

template <class S>
const std::vector<PartPlace>& partPlaces(const S& sample) {
    static const std::vector<PartPlace> places = measureParts(sample);
    return places;
}

// The part of `state` that holds the `size` bytes at `address`; -1 when none holds them all.
template <class S>
int partHolding(const S& state, const void* address, std::size_t size) {
    const auto offset = static_cast<const char*>(address) - reinterpret_cast<const char*>(&state);
    const auto& places = partPlaces(state);
    for (std::size_t i = 0; i < places.size(); ++i) {
        const auto& place = places[i];
        if (offset >= place.offset && offset + static_cast<std::ptrdiff_t>(size) <= place.offset + static_cast<std::ptrdiff_t>(place.size)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace detail

// Reduces one action into `state` (a copy of `previous`) as reduceState does, and compares each part
// with its value in `previous`, so that nobody needs to compare an unchanged part again.
template <class S>
StateChanges reduceState(S& state, const AnyAction& action, const S& previous) {
    auto stamps = std::make_shared<std::vector<std::uint64_t>>();
    if constexpr (HasParts<S>) {
        std::vector<const void*> before;
        const_cast<S&>(previous).forEachPart([&before](auto& part) { before.push_back(&part); });
        std::size_t index = 0;
        state.forEachPart([&](auto& part) {
            using Part = std::remove_cvref_t<decltype(part)>;
            reducePart(part, action);
            stamps->push_back(part == *static_cast<const Part*>(before[index++]) ? 0 : 1);
        });
    } else {
        reducePart(state, action);
        stamps->push_back(state == previous ? 0 : 1);
    }
    return StateChanges(std::move(stamps), 0, true);
}

}  // namespace unaflow
