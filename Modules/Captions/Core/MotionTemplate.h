#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Modules/Captions/Core/TextStyle.h"

namespace captions {

// The title template every title of a document uses: Final Cut Pro's built-in "Basic Title", or one
// of the two Motion templates the workflow extension installs in the user's Motion Templates folder.
enum class MotionTemplate { textBackgroundBox, textEffectsTitle, basicTitle };

// True when at least one of the style's four effects is on.
bool isAnyEffectEnabled(const TextStyle& style);

// The background box wins; otherwise any effect that is on needs the effects template; a style with
// neither is a plain Basic Title.
MotionTemplate motionTemplate(const TextStyle& style);

// "TextBackgroundBox", "TextEffectsTitle", "Basic Title".
std::string_view motionTemplateName(MotionTemplate motionTemplate);

// The template's identifier in the document ("..." is three full stops).
std::string_view motionTemplateUID(MotionTemplate motionTemplate);

// The address of the application's template for the style, or nothing for Basic Title (which needs
// none). `isAnyEffectEnabled` decides between the two templates when the box is off. The address
// always has the form "file:///Users/<user name>/Movies/Motion%20Templates.localized/...", the place
// where Final Cut Pro finds the templates on the editor's Mac; the user name is escaped for XML
// (fcpxmlEscaped) but not percent-encoded.
std::optional<std::string> motionTemplateSourceURL(const TextStyle& style, bool isAnyEffectEnabled,
                                                   std::string_view userName);

}  // namespace captions
