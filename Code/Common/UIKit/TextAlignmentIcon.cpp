/*
 * Picks a fixed icon name for each title alignment in one switch; the views returned point at
 * string literals, so they stay valid for the whole run.
 */
#include "Code/Common/UIKit/TextAlignmentIcon.h"

namespace tessaloom {

std::string_view icon(captions::TextStyle::TextAlignment alignment) {
    using enum captions::TextStyle::TextAlignment;
    switch (alignment) {
        case left: return "iconTextAlignLeft";
        case center: return "iconTextAlignCenter";
        case right: return "iconTextAlignRight";
        case justifyRight: return "iconTextAlignJustifyRight";
        case justifyLeft: return "iconTextAlignJustifyLeft";
        case justifyFull: return "iconTextAlignJustifyFull";
    }
    // Reached only by a value that matches no case above, which then shows as left.
    return "iconTextAlignLeft";
}

}  // namespace tessaloom
