/*
 * Names the parts of a plugin's page and of the sheets it opens, so that UI automation can find
 * them. Each case indexes its row in the table for the name, and screenName() places them all
 * under Screens::pluginDetails. That separate screen lets this enumeration reuse names found in
 * the catalog's enumerations.
 */
#pragma once

#include <array>
#include <string_view>

#include "AccessibilityIds/Cases.h"
#include "AccessibilityIds/Screens.h"

namespace AccessibilityIds {

// The parts of the plugin page; identifiers read "pluginDetails_<case>".
enum class PluginDetails {
    page,
    pluginImage,
    pluginName,
    pluginShortDescription,
    installArea,
    // PluginWidgets has an installButton too. This one reads "pluginDetails_installButton" and the
    // shared widget's reads "mainCatalog_installButton", so a search must use the full identifier.
    installButton,
    captionsInstalledText,
    openInFCPButton,
    descriptionRow,
    descriptionVideo,
    descriptionTitle,
    descriptionText,
    showMoreButton,
    compatibility,
    userGuideButton,
    contactSupportButton,
    mediaTitle,
    mediaSection,
    tutorialTitle,
    tutorialVideo,
    tutorialShortDescription,
    tutorialText,
    recommended,
    // The sheets are named here under the page's prefix, while the contents of the gallery and
    // preview have their own cases in PluginMedia under "mainCatalog". A test that goes from the
    // sheet to its contents therefore changes prefix.
    signInSheet,
    gallerySheet,
    previewSheet,
    textSheet,
};

template <>
struct Cases<PluginDetails> {
    // Inserting a case in the middle shifts the value of every later one, so its row must go in at
    // the same place. For example, a case added before showMoreButton (12) takes 12 itself and
    // pushes showMoreButton to 13.
    static constexpr std::array table{
        Case<PluginDetails>{PluginDetails::page, "page"},
        Case<PluginDetails>{PluginDetails::pluginImage, "pluginImage"},
        Case<PluginDetails>{PluginDetails::pluginName, "pluginName"},
        Case<PluginDetails>{PluginDetails::pluginShortDescription, "pluginShortDescription"},
        Case<PluginDetails>{PluginDetails::installArea, "installArea"},
        Case<PluginDetails>{PluginDetails::installButton, "installButton"},
        Case<PluginDetails>{PluginDetails::captionsInstalledText, "captionsInstalledText"},
        Case<PluginDetails>{PluginDetails::openInFCPButton, "openInFCPButton"},
        Case<PluginDetails>{PluginDetails::descriptionRow, "descriptionRow"},
        Case<PluginDetails>{PluginDetails::descriptionVideo, "descriptionVideo"},
        Case<PluginDetails>{PluginDetails::descriptionTitle, "descriptionTitle"},
        Case<PluginDetails>{PluginDetails::descriptionText, "descriptionText"},
        Case<PluginDetails>{PluginDetails::showMoreButton, "showMoreButton"},
        Case<PluginDetails>{PluginDetails::compatibility, "compatibility"},
        Case<PluginDetails>{PluginDetails::userGuideButton, "userGuideButton"},
        Case<PluginDetails>{PluginDetails::contactSupportButton, "contactSupportButton"},
        Case<PluginDetails>{PluginDetails::mediaTitle, "mediaTitle"},
        Case<PluginDetails>{PluginDetails::mediaSection, "mediaSection"},
        Case<PluginDetails>{PluginDetails::tutorialTitle, "tutorialTitle"},
        Case<PluginDetails>{PluginDetails::tutorialVideo, "tutorialVideo"},
        Case<PluginDetails>{PluginDetails::tutorialShortDescription, "tutorialShortDescription"},
        Case<PluginDetails>{PluginDetails::tutorialText, "tutorialText"},
        Case<PluginDetails>{PluginDetails::recommended, "recommended"},
        Case<PluginDetails>{PluginDetails::signInSheet, "signInSheet"},
        Case<PluginDetails>{PluginDetails::gallerySheet, "gallerySheet"},
        Case<PluginDetails>{PluginDetails::previewSheet, "previewSheet"},
        Case<PluginDetails>{PluginDetails::textSheet, "textSheet"},
    };
};

constexpr Screens screenName(PluginDetails) { return Screens::pluginDetails; }

}  // namespace AccessibilityIds
