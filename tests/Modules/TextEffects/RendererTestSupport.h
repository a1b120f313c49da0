#pragma once

#include <string>

#include <QImage>
#include <QPointF>
#include <QRect>

#include "Modules/TextEffects/Renderer/UI/TextEffectsRenderer.h"

namespace tessaloom::testing {

// The kit's Source Sans Pro when its files were registered, else DejaVu Sans (installed with Qt).
std::string testFontFamily();

// A title drawn by the face alone, in white at full opacity, centred, at 100 frame units.
TextEffectsRenderer::Props faceOnly(const std::string& text);
// The same with every effect off.
TextEffectsRenderer::Props nothingOn(const std::string& text);

// One renderer for the tests of a program, so each picture is drawn after whatever the one before it
// left in the renderer's keeping.
TextEffectsRenderer& sharedRenderer();

struct AlphaStats {
    double total = 0;         // sum of alpha
    QPointF centroid;         // alpha-weighted
    QRect bounds;             // of every pixel with alpha above 0; null when none
};
AlphaStats alphaStats(const QImage& image);

}  // namespace tessaloom::testing
