#pragma once

#include <optional>
#include <string>

namespace tessaloom {

// The try-out of one font menu (family or style): resting on an item shows it in the form, leaving
// the item puts the remembered name back, choosing an item makes it the remembered name.
//
// The remembered name follows the form whenever the menu is shut, so a change made elsewhere (the
// row's reset, a reset of the whole style, a restored session) is what a later mouse-over falls back
// to; and shutting the menu without a choice while an item is being tried puts the remembered name
// back. Each step answers the name to write into the form, or nothing.
class FontMenuPreview {
public:
    // The form's current name, for every new set of props: remembered while the menu is shut.
    void formChanged(const std::string& current);

    void opened();
    // Resting on the item the form holds (as the menu opens on it) writes nothing.
    std::optional<std::string> entered(const std::string& item);
    std::optional<std::string> left();
    std::string chosen(const std::string& item);
    // `current` is the form's name when the menu shuts.
    std::optional<std::string> closed(const std::string& current);

    const std::string& remembered() const { return remembered_; }
    // An item is being tried out: the form holds it, not the remembered name.
    bool isTrying() const { return tried_.has_value(); }
    bool isOpen() const { return open_; }

private:
    std::string remembered_;
    std::optional<std::string> tried_;
    bool open_ = false;
};

}  // namespace tessaloom
