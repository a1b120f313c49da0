#pragma once

#include <cstddef>
#include <string>

#include "Modules/Captions/Core/DropShadowEffect.h"
#include "Modules/Captions/Core/FaceEffect.h"
#include "Modules/Captions/Core/GlowEffect.h"
#include "Modules/Captions/Core/OutlineEffect.h"
#include "Modules/Captions/Core/TextStyle.h"

namespace captions {

// The published parameters of the title templates, as `param` lines of a title: each line is
// <param name="N" key="K" value="V"/> followed by a line feed, without indentation. The keys are the
// parameter paths inside the templates; they are opaque and must stay exactly as written here.
// Numbers are written by shortestDecimalText, blurs by twoDecimalsText (twice, blank-separated).

// Alignment, Justification and Line Spacing for each of the first ten text lines (paragraph keys of
// the template); nothing for left alignment or for text without lines. Lines past the tenth get no
// params.
std::string fcpxmlAlignmentParams(TextStyle::TextAlignment alignment, std::size_t lineCount, double lineSpacing);

// The four effect groups, always all of them, in the order outline, face, glow, drop shadow. A group
// whose effect is off is written from the "off" value (white colour fill, opacity 0, blur 0 and its
// own measures 0), so the template shows nothing of it.
std::string fcpxmlEffectParams(const TextStyle& style);
std::string fcpxmlOutlineParams(const OutlineEffect& effect);
std::string fcpxmlFaceParams(const FaceEffect& effect);
std::string fcpxmlGlowParams(const GlowEffect& effect);
std::string fcpxmlDropShadowParams(const DropShadowEffect& effect);

// The attributes of a title's text-style definition that follow fontColor, each preceded by one
// blank: strokeColor and strokeWidth while the outline is on; shadowColor, shadowOffset and
// shadowBlurRadius while the drop shadow is on; then alignment, lineSpacing, baseline and
// baselineOffset.
std::string fcpxmlTextStyleAttributes(const TextStyle& style);

}  // namespace captions
