#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include "Modules/SelectFile/AudioFile.h"
#include "Modules/SelectFile/MediaCopyQueue.h"
#include "UnaflowCore/store/Binding.h"

namespace platform {
class FileDialogs;
}

namespace tessaloom {

class CaptionsAlertOverlay;
class SelectFileDropZone;

// The first screen of the captions tool: a dashed drop zone with the select button and the texts; a
// pick from the open panel or a drop is copied into the cache folder (away from the window) and the
// copy becomes the selection. Over it, the restart alert while the form asks for it and the offer to
// resume a saved session while one exists.
class SelectFileComponent final : public QWidget {
public:
    struct Props {
        unaflow::Binding<std::optional<AudioFile>> selectedFile =
            unaflow::Binding<std::optional<AudioFile>>::constant(std::nullopt);
        unaflow::Binding<bool> shouldPresentRestartDialogue = unaflow::Binding<bool>::constant(false);
        bool hasSavedSession = false;
        std::function<void()> onResumeSession;
        std::function<void()> onStartNew;
        // Closes the resume offer and keeps the saved session.
        std::function<void()> onSetSessionAside;
        // Where picks are copied and the panel that offers them; both from the container.
        std::shared_ptr<MediaCopyQueue> copies;
        std::shared_ptr<platform::FileDialogs> dialogs;

        // What the bindings read when the props were made: props are new when these differ.
        std::optional<AudioFile> selectedFileValue;
        bool shouldPresentRestartDialogueValue = false;

        friend bool operator==(const Props& a, const Props& b) {
            return a.selectedFileValue == b.selectedFileValue &&
                   a.shouldPresentRestartDialogueValue == b.shouldPresentRestartDialogueValue &&
                   a.hasSavedSession == b.hasSavedSession && a.copies == b.copies && a.dialogs == b.dialogs;
        }
    };

    static constexpr int dropZoneWidth = 700;
    static constexpr int dropZoneHeight = 400;

    SelectFileComponent();
    ~SelectFileComponent() override;

    void setProps(const Props& props);

    // True while a drag the drop zone accepts hovers over it.
    bool isTargeted() const;
    QWidget* dropZone() const;
    CaptionsAlertOverlay* restartAlert() const { return restartAlert_; }
    CaptionsAlertOverlay* sessionRestore() const { return sessionRestore_; }

    // The select button's work: the open panel, then the copy of the first pick.
    void selectFromPanel();
    // A drop's work: the first item only, copied, and then selected.
    void takeDrop(const std::vector<std::filesystem::path>& items);

private:
    void select(const std::filesystem::path& copy);
    void reconcileRestartAlert();

    std::optional<Props> props_;
    SelectFileDropZone* dropZone_;
    CaptionsAlertOverlay* restartAlert_;
    CaptionsAlertOverlay* sessionRestore_;
};

}  // namespace tessaloom
