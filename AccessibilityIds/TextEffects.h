/*
 * Builds the identifiers for the title-style panels. With no screen to take a prefix from,
 * elementValue() adds a fixed one to the name that rawValue() finds in the table. Many parts
 * repeat from panel to panel under the same identifier, so a lookup has to go from the outside in:
 * editor, then row, then part.
 */
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "AccessibilityIds/Cases.h"

namespace AccessibilityIds {

// The controls of the title-style panels (the four effect editors, their rows and the text
// background), which have no screen of their own in Screens; identifiers read "textEffects_<case>".
// The parts of a row (slider, field, reset) carry the same names in every row: find the row by its
// own name first, then the part inside it.
enum class TextEffects {
    faceEditor,
    outlineEditor,
    glowEditor,
    dropShadowEditor,
    textBackground,
    // The section parts do not say which editor they belong to. A search for
    // "textEffects_sectionCheckBox" has to start inside one editor, such as faceEditor, to be
    // certain which effect it found.
    sectionCheckBox,
    sectionTitle,
    sectionChevron,
    sectionContent,
    colorRow,
    colorLabel,
    colorWell,
    opacityRow,
    blurRow,
    widthRow,
    radiusRow,
    distanceRow,
    angleRow,
    // These four are the generic parts. The opacity slider, for instance, is reached through
    // "textEffects_opacityRow" and then "textEffects_rowSlider".
    rowLabel,
    rowSlider,
    rowField,
    rowReset,
    fillTypePicker,
    fillTypeColorSegment,
    fillTypeGradientSegment,
    gradientEditor,
    // The two gradient wells have names of their own, so they can be told apart without their
    // position, and neither is mistaken for colorWell.
    gradientStartColorWell,
    gradientEndColorWell,
    gradientMidpointRow,
    gradientAngleRow,
    gradientInterpolationMenu,
};

template <>
struct Cases<TextEffects> {
    // With 31 rows, the valid values run from 0 to 30; gradientInterpolationMenu is the last, at
    // 30.
    static constexpr std::array table{
        Case<TextEffects>{TextEffects::faceEditor, "faceEditor"},
        Case<TextEffects>{TextEffects::outlineEditor, "outlineEditor"},
        Case<TextEffects>{TextEffects::glowEditor, "glowEditor"},
        Case<TextEffects>{TextEffects::dropShadowEditor, "dropShadowEditor"},
        Case<TextEffects>{TextEffects::textBackground, "textBackground"},
        Case<TextEffects>{TextEffects::sectionCheckBox, "sectionCheckBox"},
        Case<TextEffects>{TextEffects::sectionTitle, "sectionTitle"},
        Case<TextEffects>{TextEffects::sectionChevron, "sectionChevron"},
        Case<TextEffects>{TextEffects::sectionContent, "sectionContent"},
        Case<TextEffects>{TextEffects::colorRow, "colorRow"},
        Case<TextEffects>{TextEffects::colorLabel, "colorLabel"},
        Case<TextEffects>{TextEffects::colorWell, "colorWell"},
        Case<TextEffects>{TextEffects::opacityRow, "opacityRow"},
        Case<TextEffects>{TextEffects::blurRow, "blurRow"},
        Case<TextEffects>{TextEffects::widthRow, "widthRow"},
        Case<TextEffects>{TextEffects::radiusRow, "radiusRow"},
        Case<TextEffects>{TextEffects::distanceRow, "distanceRow"},
        Case<TextEffects>{TextEffects::angleRow, "angleRow"},
        Case<TextEffects>{TextEffects::rowLabel, "rowLabel"},
        Case<TextEffects>{TextEffects::rowSlider, "rowSlider"},
        Case<TextEffects>{TextEffects::rowField, "rowField"},
        Case<TextEffects>{TextEffects::rowReset, "rowReset"},
        Case<TextEffects>{TextEffects::fillTypePicker, "fillTypePicker"},
        Case<TextEffects>{TextEffects::fillTypeColorSegment, "fillTypeColorSegment"},
        Case<TextEffects>{TextEffects::fillTypeGradientSegment, "fillTypeGradientSegment"},
        Case<TextEffects>{TextEffects::gradientEditor, "gradientEditor"},
        Case<TextEffects>{TextEffects::gradientStartColorWell, "gradientStartColorWell"},
        Case<TextEffects>{TextEffects::gradientEndColorWell, "gradientEndColorWell"},
        Case<TextEffects>{TextEffects::gradientMidpointRow, "gradientMidpointRow"},
        Case<TextEffects>{TextEffects::gradientAngleRow, "gradientAngleRow"},
        Case<TextEffects>{TextEffects::gradientInterpolationMenu, "gradientInterpolationMenu"},
    };
};

// The view from rawValue() is copied into a std::string first, since the result must own its text
// and a string_view does not convert to one implicitly. For glowEditor, value 2, it returns
// "textEffects_glowEditor"; a value of 31 would return only "textEffects_".
inline std::string elementValue(TextEffects value) { return "textEffects_" + std::string(rawValue(value)); }

}  // namespace AccessibilityIds
