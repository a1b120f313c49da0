#pragma once

#include <string>

#include "Code/Common/Models/Axis.h"
#include "Modules/EditTitles/EditTitlesForm.h"
#include "Modules/TextEffects/FontStyles.h"
#include "UnaflowCore/store/ActionGroup.h"

namespace tessaloom {

// What the text preferences panel dispatches, built without a store or widgets so that the rules are
// tested alone. Every action names the container's file and the function it stands for.
namespace TextPreferencesRequests {

inline constexpr const char* containerFile = "Modules/TextPreferences/TextPreferencesContainer";

// A new family: the family, then, only when the family has styles, the style list and its first
// style. A family without styles (one the machine lacks) changes the family alone; the list and the
// style keep their values.
unaflow::ActionGroup fontFamilyChanged(const FontCatalogue& catalogue, const std::string& family);

// On load: the style list of the form's family, or nothing when it has no styles. The style stays.
unaflow::ActionGroup stylesAtLoad(const FontCatalogue& catalogue, const EditTitlesForm& form);

// One coordinate of the position, or, for Axis::all, the whole position set to 0, 0, 0 (the value is
// then ignored).
unaflow::ActionGroup positionChanged(Axis axis, double value);

// Only the flag that asks the edit-titles screen to confirm and reset the title style.
unaflow::ActionGroup resetAllRequested();

}  // namespace TextPreferencesRequests

}  // namespace tessaloom
