/*
 * Maps auth screen ids to their texts and back by scanning one shared table, so the two directions
 * cannot disagree.
 */
#include "Modules/Auth/AuthRouting.h"

#include <array>
#include <utility>

namespace tessaloom {

namespace {

constexpr std::array<std::pair<AuthRouting::Route::Id, std::string_view>, 3> authRouteNames{{
    {AuthRouting::Route::Id::signIn, "signIn"},
    {AuthRouting::Route::Id::signUp, "signUp"},
    {AuthRouting::Route::Id::forgotPassword, "forgotPassword"},
}};

}  // namespace

std::optional<AuthRouting::Route::Id> AuthRouting::Route::idFromRawValue(std::string_view text) {
    for (const auto& [id, name] : authRouteNames) {
        if (name == text) return id;
    }
    return std::nullopt;
}

std::string AuthRouting::Route::rawValue(Id id) {
    for (const auto& [known, name] : authRouteNames) {
        if (known == id) return std::string(name);
    }
    // Reached only by a value outside the enum's three names; the caller gets an empty string.
    return {};
}

}  // namespace tessaloom
