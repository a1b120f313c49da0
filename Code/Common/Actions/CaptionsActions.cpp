/*
 * Turns the conversion kinds into text and builds the description of ConvertSRT.
 */
#include "Code/Common/Actions/CaptionsActions.h"

namespace tessaloom::Actions {

// The spelling drops the enumerator's underscore: export_ gives "export".
std::string_view rawValue(ConvertSRT::ActionType type) {
    switch (type) {
    case ConvertSRT::ActionType::open: return "open";
    case ConvertSRT::ActionType::export_: return "export";
    case ConvertSRT::ActionType::exportSRT: return "exportSRT";
    }
    // Reached only by a value outside the three enumerators, which reads as "open".
    return "open";
}

std::string describe(ConvertSRT::ActionType type) { return std::string(rawValue(type)); }

// All three members are printed, including an absent fileUrl.
std::string ConvertSRT::description() const {
    return unaflow::RecordDescription("ConvertSRT")
        .field("fileUrl", fileUrl)
        .field("actionType", actionType)
        .field("isFirstTimeOpeningInFCP", isFirstTimeOpeningInFCP)
        .str();
}

}  // namespace tessaloom::Actions
