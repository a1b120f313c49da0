/*
 * Converts fill types to their stored text and back; the reverse lookup compares against rawValue,
 * so both directions share one set of spellings.
 */
#include "Modules/Captions/Core/FillType.h"

namespace captions {

std::string_view rawValue(FillType fillType) {
    switch (fillType) {
    case FillType::color: return "Color";
    case FillType::gradient: return "Gradient";
    }
    return "Color";
}

std::optional<FillType> fillTypeFromRawValue(std::string_view raw) {
    for (FillType fillType : allFillTypes) {
        if (rawValue(fillType) == raw) return fillType;
    }
    return std::nullopt;
}

}  // namespace captions
