#pragma once

#include <memory>
#include <string_view>

class QTextDocument;

namespace basekit {

// The text read as an HTML document into rich text; null when the bytes are not UTF-8. Nothing the
// document refers to (images, style sheets) is loaded: the result is the text and its styles only.
std::unique_ptr<QTextDocument> convertHtml(std::string_view text);

}  // namespace basekit
