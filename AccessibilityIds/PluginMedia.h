#pragma once

#include <array>
#include <string_view>

#include "AccessibilityIds/Cases.h"
#include "AccessibilityIds/Screens.h"

namespace AccessibilityIds {

// The media gallery of a plugin's media section and the preview page of one of its pictures; both open
// in sheets over the catalog's plugin page, so identifiers read "mainCatalog_<case>".
enum class PluginMedia {
    mediaGallery,
    mediaGalleryClose,
    mediaGalleryTitle,
    previewDetails,
    previewDetailsClose,
    previewDetailsPicture,
};

template <>
struct Cases<PluginMedia> {
    static constexpr std::array table{
        Case<PluginMedia>{PluginMedia::mediaGallery, "mediaGallery"},
        Case<PluginMedia>{PluginMedia::mediaGalleryClose, "mediaGalleryClose"},
        Case<PluginMedia>{PluginMedia::mediaGalleryTitle, "mediaGalleryTitle"},
        Case<PluginMedia>{PluginMedia::previewDetails, "previewDetails"},
        Case<PluginMedia>{PluginMedia::previewDetailsClose, "previewDetailsClose"},
        Case<PluginMedia>{PluginMedia::previewDetailsPicture, "previewDetailsPicture"},
    };
};

constexpr Screens screenName(PluginMedia) { return Screens::mainCatalog; }

}  // namespace AccessibilityIds
