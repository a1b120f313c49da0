#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace AccessibilityIds {

// One row of an enumeration's name table: a case and its raw value.
template <class E>
struct Case {
    E value;
    std::string_view rawValue;
};

// The name table of E, specialised right after the enumeration. It is the one place that pairs the
// cases with their raw values; rawValue(), allCases() and fromRawValue() all read it:
//
//     enum class SignIn { buttonForSignIn, emailTextField };
//     template <>
//     struct Cases<SignIn> {
//         static constexpr std::array table{
//             Case<SignIn>{SignIn::buttonForSignIn, "buttonForSignIn"},
//             Case<SignIn>{SignIn::emailTextField, "emailTextField"},
//         };
//     };
template <class E>
struct Cases;

template <class E>
concept NamedEnumeration = requires { Cases<E>::table; };

namespace detail {

// Row i must hold the case whose value is i, so a case cannot be skipped, repeated or moved.
template <class E>
constexpr bool tableFollowsDeclarationOrder() {
    const auto& table = Cases<E>::table;
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (static_cast<std::size_t>(table[i].value) != i) return false;
    }
    return true;
}

template <class E>
constexpr auto valuesOf() {
    static_assert(tableFollowsDeclarationOrder<E>(),
                  "The name table in Cases<E> must list every case of E once, in the order the enumeration "
                  "declares them (row i holds the case whose value is i).");
    std::array<E, Cases<E>::table.size()> values{};
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = Cases<E>::table[i].value;
    return values;
}

template <class E>
inline constexpr auto allValues = valuesOf<E>();

}  // namespace detail

// Every case of E, in declaration order.
template <NamedEnumeration E>
constexpr const auto& allCases() {
    return detail::allValues<E>;
}

// The case's raw value, as UI automation reads it; empty for a value that is no case.
template <NamedEnumeration E>
constexpr std::string_view rawValue(E value) {
    static_assert(detail::tableFollowsDeclarationOrder<E>(),
                  "The name table in Cases<E> must list every case of E once, in declaration order.");
    const auto index = static_cast<std::size_t>(value);
    return index < Cases<E>::table.size() ? Cases<E>::table[index].rawValue : std::string_view();
}

// The case whose raw value is exactly `text` (case-sensitive); nothing when none is.
template <NamedEnumeration E>
constexpr std::optional<E> fromRawValue(std::string_view text) {
    for (const auto& row : Cases<E>::table) {
        if (row.rawValue == text) return row.value;
    }
    return std::nullopt;
}

}  // namespace AccessibilityIds
