#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tessaloom {

// How one sign-in method of the user signs in.
enum class AuthProvider { email, apple, facebook, google };

inline constexpr std::array<AuthProvider, 4> allAuthProviders{AuthProvider::email, AuthProvider::apple,
                                                              AuthProvider::facebook, AuthProvider::google};

std::string_view rawValue(AuthProvider provider);
// Exact match, letter case included; none for anything else.
std::optional<AuthProvider> authProviderFromRawValue(std::string_view raw);
std::string describe(AuthProvider provider);

}  // namespace tessaloom
