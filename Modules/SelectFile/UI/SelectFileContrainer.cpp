/*
 * Supplies the select-file screen with props made from the form and carries its answers back to
 * the store. The closures in the props hold the store weakly, so a screen that lives on does not
 * keep it alive, and they do nothing once it is gone. The copy queue belongs to the container,
 * while the file dialogs are shared by the whole process behind a lock.
 */
#include "Modules/SelectFile/UI/SelectFileContrainer.h"

#include <mutex>

#include "BaseKit/UserDefaults.h"
#include "Code/Common/Actions/CaptionsActions.h"
#include "Modules/EditTitles/EditTitlesEnvironment.h"
#include "Modules/SelectFile/SelectFileForm.h"
#include "Modules/SelectFile/SelectFileSelection.h"
#include "Platform/Widgets/QtFileDialogs.h"

namespace tessaloom {

namespace {

// Guards the shared pointer below. The accessor returns a reference, so callers must hold this
// lock while they read or replace it.
std::mutex selectFileDialogsLock;
std::shared_ptr<platform::FileDialogs>& selectFileDialogs() {
    static std::shared_ptr<platform::FileDialogs> dialogs = std::make_shared<platform::QtFileDialogs>();
    return dialogs;
}

}  // namespace

SelectFileContrainer::SelectFileContrainer(std::shared_ptr<Store> store, QWidget* parent)
    : Container(std::move(store), parent) {
    setObjectName(QStringLiteral("selectFile"));
    const auto& runtime = this->store()->runtime();
    // Made once and handed out with every map call: props compare `copies` by pointer, so a new
    // queue per call would make equal props look different.
    copies_ = std::make_shared<MediaCopyQueue>(runtime.pool, runtime.main);
}

void SelectFileContrainer::setFileDialogs(std::shared_ptr<platform::FileDialogs> dialogs) {
    std::lock_guard lock(selectFileDialogsLock);
    selectFileDialogs() = dialogs ? std::move(dialogs) : std::make_shared<platform::QtFileDialogs>();
}

std::shared_ptr<basekit::UserDefaults> SelectFileContrainer::standardDefaults() const {
    return defaults_ ? defaults_ : EditTitlesEnvironment::shared().standardDefaults;
}

unaflow::Scope<AppState> SelectFileContrainer::scope() const {
    return unaflow::Scope<AppState>::of(&AppState::selectFileForm);
}

SelectFileContrainer::Props SelectFileContrainer::map(const AppState& state) const {
    std::weak_ptr<Store> weak = store();
    Props props;
    props.selectedFile = unaflow::Binding<std::optional<AudioFile>>(
        [weak] {
            auto strong = weak.lock();
            // With the store gone the binding reads as no file.
            return strong ? strong->state()->selectFileForm.selectedFile : std::nullopt;
        },
        [weak](const std::optional<AudioFile>& file) {
            if (auto strong = weak.lock()) recordSelection(*strong, file);
        });
    props.shouldPresentRestartDialogue =
        store()->binding(&AppState::selectFileForm, SelectFileFormFields::shouldPresentRestartDialogue());
    props.hasSavedSession = state.selectFileForm.hasSavedSession;
    // Looked up once per map call and captured, so both answers act on the same defaults. Defaults
    // set later reach the screen with the next map call.
    const auto defaults = standardDefaults();
    props.onResumeSession = [weak, defaults] {
        auto strong = weak.lock();
        if (strong && defaults) resumeSavedSession(*strong, *defaults);
    };
    props.onStartNew = [weak, defaults] {
        auto strong = weak.lock();
        if (strong && defaults) startNewSession(*strong, *defaults);
    };
    props.onSetSessionAside = [weak] {
        if (auto strong = weak.lock()) strong->dispatch(Actions::DismissSavedSession{});
    };
    props.copies = copies_;
    {
        std::lock_guard lock(selectFileDialogsLock);
        // The pointer is copied under the lock, so a later setFileDialogs does not pull the panel
        // away from props already made.
        props.dialogs = selectFileDialogs();
    }
    // The bindings read the live store, so they cannot show what has changed. These copies from
    // `state` are what the props comparison goes by.
    props.selectedFileValue = state.selectFileForm.selectedFile;
    props.shouldPresentRestartDialogueValue = state.selectFileForm.shouldPresentRestartDialogue;
    return props;
}

}  // namespace tessaloom
