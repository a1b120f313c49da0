#pragma once

#include "Modules/EditTitles/EditTitlesForm.h"
#include "Modules/SubtitlesList/SubtitlesListRules.h"
#include "Modules/TitlesPreview/TitlesPreviewProps.h"

namespace tessaloom {

// Fills the preview's values from the edit-titles form; the action and the router are the
// container's. The preview sees the shown cues and the selection already clamped to them, the face's
// colour while the face is on (it stands for the text colour) and no box colour while the box is off.
template <class Router>
void fillTitlesPreviewValues(const EditTitlesForm& form, TitlesPreviewProps<Router>& props) {
    props.subtitles = SubtitlesListRules::shownSubtitles(form);
    props.selectedCuePosition =
        SubtitlesListRules::clampedPlace(form.selectedCuePosition, SubtitlesListRules::cueCount(props.subtitles));
    props.selectedResolution = form.selectedResolution;
    props.fontFamily = form.fontFamily;
    props.fontWeight = form.fontWeight;
    props.fontSize = form.fontSize;
    props.textAlignment = form.textAlignment;
    props.lineSpacing = form.lineSpacing;
    props.tracking = form.tracking;
    props.baseline = form.baseline;
    props.textColor = form.faceEffect.isEnabled ? form.faceEffect.color : form.textColor;
    props.textBackgroundColor =
        form.isTextBackgroundEnabled ? std::optional<captions::Color>(form.textBackgroundColor) : std::nullopt;
    props.textBackgroundWidth = form.textBackgroundWidth;
    props.textBackgroundHeight = form.textBackgroundHeight;
    props.textBackgroundCornerRadius = form.textBackgroundCornerRadius;
    props.position = form.position;
    props.outlineEffect = form.outlineEffect;
    props.faceEffect = form.faceEffect;
    props.glowEffect = form.glowEffect;
    props.dropShadowEffect = form.dropShadowEffect;
}

}  // namespace tessaloom
