#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <optional>
#include <random>
#include <stdexcept>
#include <vector>

namespace basekit {

// A model that can make placeholder values of itself (loading grids, previews, the signed-out user):
//     static Model makeFake();
// Optionally it provides its own `static std::vector<Model> fakeItems(std::size_t count)`; the default
// below calls makeFake() once per element, in order. A placeholder is made by a named factory rather
// than the default constructor, so that no member of another record is a random placeholder by accident.
template <class T>
concept Faking = requires {
    { T::makeFake() } -> std::same_as<T>;
};

// `count` placeholders, each made independently (random fields differ).
template <Faking T>
std::vector<T> fakeItems(std::size_t count) {
    if constexpr (requires { { T::fakeItems(count) } -> std::same_as<std::vector<T>>; }) {
        return T::fakeItems(count);
    } else {
        std::vector<T> items;
        items.reserve(count);
        for (std::size_t i = 0; i < count; ++i) items.push_back(T::makeFake());
        return items;
    }
}

// The first of fakeItems(1).
template <Faking T>
T fakeItem() {
    auto items = fakeItems<T>(1);
    if (items.empty()) throw std::logic_error("fakeItems(1) returned no placeholder");
    return std::move(items.front());
}

// The `fake` family: one value, an always-present optional, ten values, n values, a value for any
// ignored input, and the identifiers of ten values.
template <Faking T>
T fake() {
    return fakeItem<T>();
}

template <Faking T>
std::optional<T> fakeOptional() {
    return fakeItem<T>();
}

template <Faking T>
std::vector<T> fakeArray(std::size_t count = 10) {
    return fakeItems<T>(count);
}

template <Faking T, class Ignored>
T fakeIgnoring(const Ignored&) {
    return fakeItem<T>();
}

template <Faking T>
    requires requires(const T& value) { value.id; }
auto fakeIds() {
    std::vector<std::decay_t<decltype(std::declval<const T&>().id)>> ids;
    for (const auto& item : fakeItems<T>(10)) ids.push_back(item.id);
    return ids;
}

// The do-nothing actions: usable wherever a callback is wanted and nothing should happen.
inline void fakeAction() {}
template <class Ignored>
void fakeAction(const Ignored&) {}

// One case of an enumeration, uniformly at random, from the list of all its cases.
template <class E, std::size_t N>
    requires(N > 0)
E fakeCase(const std::array<E, N>& allCases) {
    std::random_device source;
    std::uniform_int_distribution<std::size_t> pick(0, N - 1);
    return allCases[pick(source)];
}

}  // namespace basekit
