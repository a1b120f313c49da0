/*
 * Names the parts of widgets that several screens share, such as the install button, media cards
 * and video player. Their prefix is fixed by type and does not follow the screen that hosts them:
 * the same widget keeps its "mainCatalog" identifier on the plugin page or in the library. The
 * table gives the rest of the identifier.
 */
#pragma once

#include <array>
#include <string_view>

#include "AccessibilityIds/Cases.h"
#include "AccessibilityIds/Screens.h"

namespace AccessibilityIds {

// The controls of the plugin widgets every catalog, plugin page, gallery and library screen shares
// (install button, media cards and sections, video player and preview, text details); identifiers
// read "mainCatalog_<case>".
enum class PluginWidgets {
    installButton,
    installProgressBar,
    mediaItemRow,
    mediaItemImage,
    mediaItemName,
    mediaItemsGrid,
    mediaSectionName,
    mediaSectionShowMore,
    videoPlayer,
    // The heading, the browser button and the failure text are separate cases from videoPlayer, so
    // a test can look for each of them by itself.
    videoErrorHeading,
    videoOpenInBrowser,
    videoFailureText,
    videoPreviewPicture,
    videoPlayBadge,
    videoPopover,
    textDetailsText,
    textDetailsClose,
};

template <>
struct Cases<PluginWidgets> {
    // Raw values must stay unique within the table, because fromRawValue() returns the first match
    // and a repeated name would hide the later case.
    static constexpr std::array table{
        Case<PluginWidgets>{PluginWidgets::installButton, "installButton"},
        Case<PluginWidgets>{PluginWidgets::installProgressBar, "installProgressBar"},
        Case<PluginWidgets>{PluginWidgets::mediaItemRow, "mediaItemRow"},
        Case<PluginWidgets>{PluginWidgets::mediaItemImage, "mediaItemImage"},
        Case<PluginWidgets>{PluginWidgets::mediaItemName, "mediaItemName"},
        Case<PluginWidgets>{PluginWidgets::mediaItemsGrid, "mediaItemsGrid"},
        Case<PluginWidgets>{PluginWidgets::mediaSectionName, "mediaSectionName"},
        Case<PluginWidgets>{PluginWidgets::mediaSectionShowMore, "mediaSectionShowMore"},
        Case<PluginWidgets>{PluginWidgets::videoPlayer, "videoPlayer"},
        Case<PluginWidgets>{PluginWidgets::videoErrorHeading, "videoErrorHeading"},
        Case<PluginWidgets>{PluginWidgets::videoOpenInBrowser, "videoOpenInBrowser"},
        Case<PluginWidgets>{PluginWidgets::videoFailureText, "videoFailureText"},
        Case<PluginWidgets>{PluginWidgets::videoPreviewPicture, "videoPreviewPicture"},
        Case<PluginWidgets>{PluginWidgets::videoPlayBadge, "videoPlayBadge"},
        Case<PluginWidgets>{PluginWidgets::videoPopover, "videoPopover"},
        Case<PluginWidgets>{PluginWidgets::textDetailsText, "textDetailsText"},
        Case<PluginWidgets>{PluginWidgets::textDetailsClose, "textDetailsClose"},
    };
};

// The argument has no name because only its type matters: it selects this overload, and every case
// gets the same screen.
constexpr Screens screenName(PluginWidgets) { return Screens::mainCatalog; }

}  // namespace AccessibilityIds
