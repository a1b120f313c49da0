#pragma once

#include "Modules/Captions/Core/DropShadowEffect.h"
#include "Modules/Captions/Core/FaceEffect.h"
#include "Modules/Captions/Core/GlowEffect.h"
#include "Modules/Captions/Core/GradientFill.h"
#include "Modules/Captions/Core/OutlineEffect.h"
#include "Modules/EditTitles/SavedDropShadowEffect.h"
#include "Modules/EditTitles/SavedFaceEffect.h"
#include "Modules/EditTitles/SavedGlowEffect.h"
#include "Modules/EditTitles/SavedGradientFill.h"
#include "Modules/EditTitles/SavedOutlineEffect.h"

namespace tessaloom {

// Effects to and from their saved records. Reading never fails: a fill type other than exactly
// "Gradient" is a colour fill, an interpolation other than 0, 1 or 2 is smooth, and colours go
// through the colour-string reader. Writing turns a colour without a colour string into opaque white.
captions::GradientFill gradientFromSaved(const SavedGradientFill& saved);
captions::FaceEffect effectFromSaved(const SavedFaceEffect& saved);
captions::OutlineEffect effectFromSaved(const SavedOutlineEffect& saved);
captions::GlowEffect effectFromSaved(const SavedGlowEffect& saved);
captions::DropShadowEffect effectFromSaved(const SavedDropShadowEffect& saved);

SavedGradientFill savedFromGradient(const captions::GradientFill& gradient);
SavedFaceEffect savedFromEffect(const captions::FaceEffect& effect);
SavedOutlineEffect savedFromEffect(const captions::OutlineEffect& effect);
SavedGlowEffect savedFromEffect(const captions::GlowEffect& effect);
SavedDropShadowEffect savedFromEffect(const captions::DropShadowEffect& effect);

}  // namespace tessaloom
