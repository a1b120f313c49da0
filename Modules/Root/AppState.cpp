/*
 * Constructs the state from the services and lists its member names from the macro that also
 * declares them.
 */
#include "Modules/Root/AppState.h"

#include "Platform/FatalError.h"

namespace tessaloom {

namespace {

// Returns its argument so the check can sit inside an initialiser. allPlugins is declared before
// userForm, so checking there comes before either is built.
const AppServices& requireGroupDefaults(const AppServices& services) {
    if (!services.groupDefaults) {
        platform::FatalError::raise("The application group's defaults could not be opened.");
    }
    return services;
}

}  // namespace

AppState::AppState(const AppServices& services)
    : allPlugins(requireGroupDefaults(services).keychain, services.launchAgent, services.removeItem),
      userForm(services.keychain, services.groupDefaults) {}

const std::array<std::string_view, AppState::memberCount>& AppState::memberNames() {
#define TESSALOOM_APP_STATE_NAME(Type, name) #name,
    static const std::array<std::string_view, memberCount> names{TESSALOOM_APP_STATE_MEMBERS(TESSALOOM_APP_STATE_NAME)};
#undef TESSALOOM_APP_STATE_NAME
    return names;
}

}  // namespace tessaloom
