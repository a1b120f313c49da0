/*
 * Maps the two alignment enums to their stored strings and back. The lookups compare against
 * rawValue for each listed case, so a spelling is written once, in its switch. A new case needs
 * both a switch entry and a place in the header's array, or it cannot be read back.
 */
#include "Modules/Captions/Core/TextStyle.h"

namespace captions {

std::string_view rawValue(TextStyle::TextAlignment alignment) {
    using A = TextStyle::TextAlignment;
    switch (alignment) {
    case A::left: return "left";
    case A::center: return "center";
    case A::right: return "right";
    case A::justifyRight: return "justify-right";
    case A::justifyLeft: return "justify-left";
    case A::justifyFull: return "justify-full";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "left";
}

std::string_view rawValue(TextStyle::VerticaAlignment alignment) {
    using A = TextStyle::VerticaAlignment;
    switch (alignment) {
    case A::top: return "Top";
    case A::middle: return "Center";
    case A::bottom: return "Bottom";
    }
    return "Center";
}

std::optional<TextStyle::TextAlignment> TextStyle::textAlignmentFromRawValue(std::string_view raw) {
    for (TextAlignment alignment : allTextAlignments) {
        if (rawValue(alignment) == raw) return alignment;
    }
    return std::nullopt;
}

std::optional<TextStyle::VerticaAlignment> TextStyle::verticaAlignmentFromRawValue(std::string_view raw) {
    for (VerticaAlignment alignment : allVerticaAlignments) {
        if (rawValue(alignment) == raw) return alignment;
    }
    return std::nullopt;
}

}  // namespace captions
