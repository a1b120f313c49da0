/*
 * Names the controls of caption generation, from the setup choices to the progress display, for UI
 * automation. Setup and progress share one enumeration and one screen, so an identifier's prefix
 * does not tell which of the two views is showing. The table turns a case into its name and back,
 * and screenName() gives the screen.
 */
#pragma once

#include <array>
#include <string_view>

#include "AccessibilityIds/Cases.h"
#include "AccessibilityIds/Screens.h"

namespace AccessibilityIds {

// The controls of the generate-captions screen, its setup and its progress views; identifiers read
// "generateCaptions_<case>".
enum class GenerateCaptions {
    buttonForCancel,
    buttonForContinue,
    processingTypePicker,
    whisperModelPicker,
    cloudModelPicker,
    languagePicker,
    largeFileNote,
    fileNameText,
    statusText,
    elapsedTimeText,
    progressBar,
    // Kept apart from progressBar, so a test can tell the two indicators by identifier:
    // "generateCaptions_downloadProgress" against "generateCaptions_progressBar".
    downloadProgress,
    spinner,
};

template <>
struct Cases<GenerateCaptions> {
    // fromRawValue() searches these rows for the name without its prefix: "statusText" finds the
    // case with value 8, while "generateCaptions_statusText" finds nothing.
    static constexpr std::array table{
        Case<GenerateCaptions>{GenerateCaptions::buttonForCancel, "buttonForCancel"},
        Case<GenerateCaptions>{GenerateCaptions::buttonForContinue, "buttonForContinue"},
        Case<GenerateCaptions>{GenerateCaptions::processingTypePicker, "processingTypePicker"},
        Case<GenerateCaptions>{GenerateCaptions::whisperModelPicker, "whisperModelPicker"},
        Case<GenerateCaptions>{GenerateCaptions::cloudModelPicker, "cloudModelPicker"},
        Case<GenerateCaptions>{GenerateCaptions::languagePicker, "languagePicker"},
        Case<GenerateCaptions>{GenerateCaptions::largeFileNote, "largeFileNote"},
        Case<GenerateCaptions>{GenerateCaptions::fileNameText, "fileNameText"},
        Case<GenerateCaptions>{GenerateCaptions::statusText, "statusText"},
        Case<GenerateCaptions>{GenerateCaptions::elapsedTimeText, "elapsedTimeText"},
        Case<GenerateCaptions>{GenerateCaptions::progressBar, "progressBar"},
        Case<GenerateCaptions>{GenerateCaptions::downloadProgress, "downloadProgress"},
        Case<GenerateCaptions>{GenerateCaptions::spinner, "spinner"},
    };
};

constexpr Screens screenName(GenerateCaptions) { return Screens::generateCaptions; }

}  // namespace AccessibilityIds
