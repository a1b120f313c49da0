#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "Modules/Captions/Core/Color.h"
#include "Modules/Captions/Core/DropShadowEffect.h"
#include "Modules/Captions/Core/FaceEffect.h"
#include "Modules/Captions/Core/GlowEffect.h"
#include "Modules/Captions/Core/OutlineEffect.h"
#include "Modules/Captions/Core/Position.h"
#include "Modules/Captions/Core/Resolution.h"
#include "Modules/Captions/Core/Subtitles.h"
#include "Modules/Captions/Core/TextStyle.h"

namespace tessaloom {

// What the titles preview shows, as its container fills it from the edit-titles form. The router
// builds widgets, so its type comes from the widget layer (TitlesPreviewComponent::Props); everything
// else is plain values. Two props are equal when their values are: the action and the router are
// made anew with every set of props and take no part.
template <class Router>
struct TitlesPreviewProps {
    std::optional<captions::Subtitles> subtitles;  // the shown cues; none while no captions are loaded
    std::int64_t selectedCuePosition = 1;           // a place in `subtitles`, counted from 1
    captions::Resolution selectedResolution = captions::Resolution::ultraHD;
    std::string fontFamily;
    std::string fontWeight;
    double fontSize = 0;
    captions::TextStyle::TextAlignment textAlignment = captions::TextStyle::TextAlignment::center;
    double lineSpacing = 0;
    double tracking = 0;
    double baseline = 0;
    captions::Color textColor{};                          // the face's colour while the face is on
    std::optional<captions::Color> textBackgroundColor;  // none while the box is off
    double textBackgroundWidth = 0;
    double textBackgroundHeight = 0;
    double textBackgroundCornerRadius = 0;
    captions::Position position{};
    captions::OutlineEffect outlineEffect{};
    captions::FaceEffect faceEffect{};
    captions::GlowEffect glowEffect{};
    captions::DropShadowEffect dropShadowEffect{};
    std::function<void(bool next)> changeSelectedCue;
    Router router;

    friend bool operator==(const TitlesPreviewProps& a, const TitlesPreviewProps& b) {
        return a.subtitles == b.subtitles && a.selectedCuePosition == b.selectedCuePosition &&
               a.selectedResolution == b.selectedResolution && a.fontFamily == b.fontFamily &&
               a.fontWeight == b.fontWeight && a.fontSize == b.fontSize && a.textAlignment == b.textAlignment &&
               a.lineSpacing == b.lineSpacing && a.tracking == b.tracking && a.baseline == b.baseline &&
               a.textColor == b.textColor && a.textBackgroundColor == b.textBackgroundColor &&
               a.textBackgroundWidth == b.textBackgroundWidth && a.textBackgroundHeight == b.textBackgroundHeight &&
               a.textBackgroundCornerRadius == b.textBackgroundCornerRadius && a.position == b.position &&
               a.outlineEffect == b.outlineEffect && a.faceEffect == b.faceEffect && a.glowEffect == b.glowEffect &&
               a.dropShadowEffect == b.dropShadowEffect;
    }
};

}  // namespace tessaloom
