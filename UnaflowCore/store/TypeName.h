#pragma once

#include <concepts>
#include <string>
#include <string_view>

namespace unaflow {

// Gives a type a fixed printed name. Specialise it (or use UNAFLOW_TYPE_NAME at global scope) when
// the compiler's spelling is not the name the rest of the system expects:
//
//     template <> struct unaflow::TypeNameOverride<MyType> {
//         static constexpr std::string_view value = "MyType";
//     };
//
// The override replaces both the own and the qualified name of that exact type.
template <class T>
struct TypeNameOverride {};

namespace detail {

template <class T>
concept HasTypeNameOverride = requires {
    { TypeNameOverride<T>::value } -> std::convertible_to<std::string_view>;
};

// The compiler's spelling of T, cut out of the signature of this very function.
template <class T>
constexpr std::string_view compilerTypeName() {
    std::string_view signature = __PRETTY_FUNCTION__;
    const std::string_view marker = "T = ";
    const auto start = signature.find(marker);
    if (start == std::string_view::npos) return signature;
    signature.remove_prefix(start + marker.size());
    // g++ ends the binding with ';' (other bindings follow) or ']'; clang with ']'.
    std::size_t depth = 0;
    std::size_t end = 0;
    for (; end < signature.size(); ++end) {
        const char c = signature[end];
        if (c == '<' || c == '(' || c == '[' || c == '{') ++depth;
        else if ((c == '>' || c == ')' || c == '}') && depth > 0) --depth;
        else if (c == ']' && depth == 0) break;
        else if (c == ']') --depth;
        else if (c == ';' && depth == 0) break;
    }
    return signature.substr(0, end);
}

// Drops every namespace and enclosing scope, at every level of template arguments:
// "Actions::DidLoadItems<Catalog::Plugin>" -> "DidLoadItems<Plugin>".
std::string ownTypeName(std::string_view qualified);

}  // namespace detail

// The type's name with namespaces and enclosing types, as the compiler spells it
// ("Category::Id", "Actions::DidLoadItems<Plugin>"), or its override.
template <class T>
const std::string& qualifiedTypeName() {
    static const std::string name = [] {
        if constexpr (detail::HasTypeNameOverride<T>) return std::string(TypeNameOverride<T>::value);
        else return std::string(detail::compilerTypeName<T>());
    }();
    return name;
}

// The type's own name, without namespaces or enclosing types, template arguments included and
// shortened the same way ("DidLoadItems<Plugin>", "RootFlow", "Id"), or its override. Flow
// identifiers and middleware queue labels are made from it, so these names are contracts: keep type
// names letter for letter as the rest of the system spells them.
template <class T>
const std::string& typeName() {
    static const std::string name = [] {
        if constexpr (detail::HasTypeNameOverride<T>) return std::string(TypeNameOverride<T>::value);
        else return detail::ownTypeName(detail::compilerTypeName<T>());
    }();
    return name;
}

}  // namespace unaflow

// Declares the printed name of `Type`; use at global scope.
#define UNAFLOW_TYPE_NAME(Type, name)                                      \
    template <>                                                             \
    struct unaflow::TypeNameOverride<Type> {                                \
        static constexpr std::string_view value = name;                     \
    }
