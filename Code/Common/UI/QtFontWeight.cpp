#include "Code/Common/UI/QtFontWeight.h"

#include "Code/Common/UIKit/Typography.h"

namespace tessaloom {

QFont::Weight qtFontWeight(std::string_view name) {
    // Qt 6 defines its weights on the same 100-900 scale, and fontWeight only yields those nine values.
    return static_cast<QFont::Weight>(fontWeight(name));
}

}  // namespace tessaloom
