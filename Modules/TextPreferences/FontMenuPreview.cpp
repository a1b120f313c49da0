#include "Modules/TextPreferences/FontMenuPreview.h"

namespace tessaloom {

void FontMenuPreview::formChanged(const std::string& current) {
    if (!open_) remembered_ = current;
}

void FontMenuPreview::opened() {
    open_ = true;
    tried_.reset();
}

std::optional<std::string> FontMenuPreview::entered(const std::string& item) {
    // The item the form already holds needs no try-out; writing it again would, for a family, put
    // back its first style in place of the one the user set.
    if (tried_ == item || (!tried_ && item == remembered_)) return std::nullopt;
    tried_ = item;
    return item;
}

std::optional<std::string> FontMenuPreview::left() {
    if (!tried_) return std::nullopt;
    tried_.reset();
    return remembered_;
}

std::string FontMenuPreview::chosen(const std::string& item) {
    tried_.reset();
    remembered_ = item;
    return item;
}

std::optional<std::string> FontMenuPreview::closed(const std::string& current) {
    open_ = false;
    tried_.reset();
    if (current == remembered_) return std::nullopt;
    return remembered_;
}

}  // namespace tessaloom
