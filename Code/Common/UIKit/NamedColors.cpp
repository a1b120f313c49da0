#include "Code/Common/UIKit/NamedColors.h"

#include <array>
#include <string>
#include <utility>

#include "Code/Common/UIKit/ColorFromHex.h"
#include "UnaflowCore/errors/Fatal.h"

namespace tessaloom {

namespace {

// Dark-appearance values, chosen so that the contrast test over the kit's colour pairs passes:
// text at least 4.5:1 on its background, disabled text and the shapes a control needs at least 3:1.
// The greys rise from the background towards white; grey20 is the controls' surface and also the
// disabled label colour, so it sits just far enough from the background to read at 3:1.
constexpr std::array<std::pair<std::string_view, std::string_view>, 14> palette{{
    {"grey", "8E8E93"},
    {"grey5", "1F1F24"},
    {"grey20", "636369"},
    {"grey50", "BBBBC2"},
    {"grey70", "D2D2D8"},
    {"grey90", "EDEDF0"},
    {"white", "FFFFFF"},
    {"quaternary", "BDB8FF"},  // the slider's fill: it must stand out from the grey20 track
    {"tetriary", "E3E1FF"},    // the hover and focus accent: focused field text reads on grey20
    {"warning", "FF5A4F"},
    {"tlBackground", "16161A"},
    {"tlPrimary", "5249D6"},    // white text reads on it, hovered and pressed included
    {"tlSecondary", "ADA8FF"},  // still legible at the pressed 0.7 opacity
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
