#include "Code/Common/UIKit/NamedColors.h"

#include <array>
#include <string>
#include <utility>

#include "Code/Common/UIKit/ColorFromHex.h"
#include "UnaflowCore/errors/Fatal.h"

namespace tessaloom {

namespace {

// Dark-appearance values; greyN is N% of the way from the background towards white.
constexpr std::array<std::pair<std::string_view, std::string_view>, 14> palette{{
    {"grey", "8E8E93"},
    {"grey5", "1F1F24"},
    {"grey20", "3A3A40"},
    {"grey50", "7C7C84"},
    {"grey70", "AEAEB4"},
    {"grey90", "E3E3E6"},
    {"white", "FFFFFF"},
    {"quaternary", "2C2C33"},
    {"tetriary", "C9C5FF"},  // the hover and focus accent: it must read on grey20 and tlBackground
    {"warning", "FF5A4F"},
    {"tlBackground", "16161A"},
    {"tlPrimary", "6C63F2"},
    {"tlSecondary", "9A94FF"},
    {"tlYellow", "FFD34D"},
}};

captions::Color required(std::string_view name) {
    const auto color = NamedColors::named(name);
    if (!color) unaflow::fatal("the palette lacks the colour " + std::string(name));
    return *color;
}

}  // namespace

std::optional<captions::Color> NamedColors::named(std::string_view name) {
    for (const auto& [key, hex] : palette) {
        if (key == name) return colorFromHex(hex);
    }
    return std::nullopt;
}

captions::Color NamedColors::grey() { return required("grey"); }
captions::Color NamedColors::grey5() { return required("grey5"); }
captions::Color NamedColors::grey20() { return required("grey20"); }
captions::Color NamedColors::grey50() { return required("grey50"); }
captions::Color NamedColors::grey70() { return required("grey70"); }
captions::Color NamedColors::grey90() { return required("grey90"); }
captions::Color NamedColors::white() { return required("white"); }
captions::Color NamedColors::quaternary() { return required("quaternary"); }
captions::Color NamedColors::tetriary() { return required("tetriary"); }
captions::Color NamedColors::warning() { return required("warning"); }
captions::Color NamedColors::tlBackground() { return required("tlBackground"); }
captions::Color NamedColors::tlPrimary() { return required("tlPrimary"); }
captions::Color NamedColors::tlSecondary() { return required("tlSecondary"); }
captions::Color NamedColors::tlYellow() { return required("tlYellow"); }

}  // namespace tessaloom
