/*
 * Names the controls of the captions screens and builds their identifier strings. The enumeration
 * supplies the cases, the Cases specialization pairs each with its text, and elementValue puts a
 * fixed prefix before the text that rawValue returns. A new control therefore needs both an
 * enumerator and a table row.
 */
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "AccessibilityIds/Cases.h"

namespace AccessibilityIds {

// The controls of the captions screens, which have no screen of their own in Screens; identifiers
// read "captions_<case>".
enum class Captions {
    // The enumerators number themselves from 0, and the table below lists its rows in the same
    // order. Insert a new case at the same place in both, so that position and value keep
    // agreeing.
    titlesSettingsToggle,
    titlesSettingsTitle,
    titlesSettingsHint,
    titlesSettingsChevron,
    titlesSettingsSliders,
    titlesSettingsWordsSlider,
    titlesSettingsLinesSlider,
    titlesSettingsLinesLabel,
    titlesPreviewCanvas,
    titlesPreviewPicture,
    titlesPreviewPrevious,
    titlesPreviewNext,
    titlesPreviewCueList,
    subtitlesList,
    subtitlesListVeil,
    editTitlesFileName,
    editTitlesLanguageRow,
    editTitlesRestart,
    editTitlesFrameRate,
    editTitlesEditors,
    editTitlesOpenInFCP,
    editTitlesExportFCPXML,
    editTitlesExportSRT,
    editTitlesResolutionLandscape,
    editTitlesResolutionVertical,
    editTitlesResetConfirmation,
    editTitlesStartNewGeneration,
};

// A specialization has to be declared before anything uses Cases<Captions> in a way that would
// instantiate the primary template, so it sits right behind the enumeration.
template <>
struct Cases<Captions> {
    // The array's length is deduced from its rows, so leaving a row out still compiles and just
    // gives a shorter table. Deduction also needs rows of one type, which is why each spells out
    // Case<Captions>. As a static constexpr member the table is implicitly inline, and the header
    // can be included in many source files.
    static constexpr std::array table{
        Case<Captions>{Captions::titlesSettingsToggle, "titlesSettingsToggle"},
        Case<Captions>{Captions::titlesSettingsTitle, "titlesSettingsTitle"},
        Case<Captions>{Captions::titlesSettingsHint, "titlesSettingsHint"},
        Case<Captions>{Captions::titlesSettingsChevron, "titlesSettingsChevron"},
        Case<Captions>{Captions::titlesSettingsSliders, "titlesSettingsSliders"},
        Case<Captions>{Captions::titlesSettingsWordsSlider, "titlesSettingsWordsSlider"},
        Case<Captions>{Captions::titlesSettingsLinesSlider, "titlesSettingsLinesSlider"},
        Case<Captions>{Captions::titlesSettingsLinesLabel, "titlesSettingsLinesLabel"},
        Case<Captions>{Captions::titlesPreviewCanvas, "titlesPreviewCanvas"},
        Case<Captions>{Captions::titlesPreviewPicture, "titlesPreviewPicture"},
        Case<Captions>{Captions::titlesPreviewPrevious, "titlesPreviewPrevious"},
        Case<Captions>{Captions::titlesPreviewNext, "titlesPreviewNext"},
        Case<Captions>{Captions::titlesPreviewCueList, "titlesPreviewCueList"},
        Case<Captions>{Captions::subtitlesList, "subtitlesList"},
        Case<Captions>{Captions::subtitlesListVeil, "subtitlesListVeil"},
        Case<Captions>{Captions::editTitlesFileName, "editTitlesFileName"},
        Case<Captions>{Captions::editTitlesLanguageRow, "editTitlesLanguageRow"},
        Case<Captions>{Captions::editTitlesRestart, "editTitlesRestart"},
        Case<Captions>{Captions::editTitlesFrameRate, "editTitlesFrameRate"},
        Case<Captions>{Captions::editTitlesEditors, "editTitlesEditors"},
        Case<Captions>{Captions::editTitlesOpenInFCP, "editTitlesOpenInFCP"},
        Case<Captions>{Captions::editTitlesExportFCPXML, "editTitlesExportFCPXML"},
        Case<Captions>{Captions::editTitlesExportSRT, "editTitlesExportSRT"},
        Case<Captions>{Captions::editTitlesResolutionLandscape, "editTitlesResolutionLandscape"},
        Case<Captions>{Captions::editTitlesResolutionVertical, "editTitlesResolutionVertical"},
        Case<Captions>{Captions::editTitlesResetConfirmation, "editTitlesResetConfirmation"},
        Case<Captions>{Captions::editTitlesStartNewGeneration, "editTitlesStartNewGeneration"},
    };
};

// Takes the place of the generic elementValue, which asks screenName for the prefix; here the
// prefix is fixed. Captions::subtitlesList gives "captions_subtitlesList". Renaming a table text
// changes the identifier, so whatever looks a control up by that string must change with it.
inline std::string elementValue(Captions value) { return "captions_" + std::string(rawValue(value)); }

}  // namespace AccessibilityIds
