#include "Modules/Captions/Core/fcpxmlTextBackgroundParams.h"

#include <string_view>

#include "BaseKit/DecimalText.h"
#include "Modules/Captions/Core/FCPXMLText.h"

namespace captions {

namespace {

// The last piece of `text` split at every single blank, empty pieces kept ("a b " ends with "").
std::string_view lastBlankSeparatedPiece(std::string_view text) {
    const auto blank = text.rfind(' ');
    return blank == std::string_view::npos ? text : text.substr(blank + 1);
}

}  // namespace

std::string fcpxmlTextBackgroundParams(const TextStyle& style) {
    const std::string& color = style.textBackgroundColor;
    std::string block;
    appendFCPXMLParam(block, "Color", "9999/3331026837/3331026838/2/353/113/111", color, "");
    block += '\n';
    appendFCPXMLParam(block, "Opacity", "9999/3331026837/3331026838/2/353/113/141", lastBlankSeparatedPiece(color), "");
    block += '\n';
    appendFCPXMLParam(block, "Roundness", "9999/3331026837/3331026810/2/353/144",
                basekit::shortestDecimalText(style.textBackgroundCornerRadius), "");
    return block;
}

}  // namespace captions
