/*
 * Maps each sign-in provider to its raw text and back; the reverse lookup compares against the
 * forward mapping, so the two directions cannot drift apart.
 */
#include "Code/Common/Models/AuthProvider.h"

namespace tessaloom {

std::string_view rawValue(AuthProvider provider) {
    switch (provider) {
    case AuthProvider::email: return "email";
    case AuthProvider::apple: return "apple";
    case AuthProvider::facebook: return "facebook";
    case AuthProvider::google: return "google";
    }
    // Reached only by a value outside the four enumerators, such as one cast from an integer.
    return "email";
}

std::optional<AuthProvider> authProviderFromRawValue(std::string_view raw) {
    for (const AuthProvider provider : allAuthProviders) {
        if (rawValue(provider) == raw) return provider;
    }
    return std::nullopt;
}

std::string describe(AuthProvider provider) { return std::string(rawValue(provider)); }

}  // namespace tessaloom
