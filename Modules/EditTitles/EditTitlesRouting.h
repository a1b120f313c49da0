#pragma once

namespace tessaloom {

// The edit-titles screen's routes: its settings panels, the titles preview and the cue list. Their
// views come from UI/EditTitlesRoutingViews.
struct EditTitlesRouting {
    enum class Route {
        textPreferences,
        textBackground,
        titlesSettings,
        titlesPreview,
        subtitlesList,
        outlineEffect,
        faceEffect,
        glowEffect,
        dropShadowEffect,
    };
};

}  // namespace tessaloom
