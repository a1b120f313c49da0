#pragma once

#include <cstdint>
#include <optional>

#include "Modules/SelectFile/AudioFile.h"
#include "Unaflow/alerts/AlertBuilder.h"
#include "UnaflowCore/store/AnyAction.h"
#include "UnaflowCore/store/FieldPath.h"

namespace tessaloom {

// The captions tool's source: the chosen media file and its size, whether a saved titles session can
// be resumed, whether the select-file screen must ask for a restart, and a copy of the generation's
// alert (the generate screen shows its own; nothing shows this one).
struct SelectFileForm {
    unaflow::AlertBuilder::AlertStatus alert;
    bool shouldPresentRestartDialogue = false;
    std::optional<AudioFile> selectedFile;
    std::optional<std::uint64_t> selectedFileSize;
    bool hasSavedSession = false;

    // No file, no size, both flags off and a dismissed alert of its own (so two fresh forms differ).
    static SelectFileForm initial() { return {}; }

    // Generation failures and alert updates under GenerateCaptionsFlow's identifier set the alert;
    // InstallingAssets asks for the restart dialogue; ResetCaptions drops the file (not its size);
    // RestoreSession takes the session's file and ends the resume offer, as DismissSavedSession does;
    // ResetForm<SelectFileForm> starts over.
    void reduce(const unaflow::AnyAction& action);

    friend bool operator==(const SelectFileForm&, const SelectFileForm&) = default;
};

// The fields the screens write through field updates: the select-file screen its restart flag, file
// and size; the generate screen and the captions root's back step the file and size; Loomcut's
// start-up the resume offer.
namespace SelectFileFormFields {
inline auto shouldPresentRestartDialogue() { return UNAFLOW_FIELD(SelectFileForm, shouldPresentRestartDialogue); }
inline auto selectedFile() { return UNAFLOW_FIELD(SelectFileForm, selectedFile); }
inline auto selectedFileSize() { return UNAFLOW_FIELD(SelectFileForm, selectedFileSize); }
inline auto hasSavedSession() { return UNAFLOW_FIELD(SelectFileForm, hasSavedSession); }
}  // namespace SelectFileFormFields

}  // namespace tessaloom
