/*
 * Turns the app state into the props of the generate-captions screen, and the screen's actions
 * into store dispatches. map takes plain values from the state it is given, while the bindings
 * reach the store when they are used. The action closures and the alert binding hold the store
 * weakly, so they do not keep it alive and do nothing once it is gone.
 */
#include "Modules/GenerateCaptions/UI/GenerateCaptionsContrainer.h"

#include "AccessibilityIds/GenerateCaptions.h"
#include "AccessibilityIds/ViewIdentifiers.h"
#include "Code/Common/Actions/CaptionsActions.h"
#include "Modules/GenerateCaptions/GenerateCaptionsFlow.h"
#include "Modules/GenerateCaptions/GenerateCaptionsRules.h"
#include "Unaflow/alerts/UpdateAlertStatus.h"

namespace tessaloom {

GenerateCaptionsContrainer::GenerateCaptionsContrainer(std::shared_ptr<Store> store, QWidget* parent)
    : Container(std::move(store), parent) {
    AccessibilityIds::setAccessiblityScreen(*this, AccessibilityIds::Screens::generateCaptions);
}

unaflow::Scope<AppState> GenerateCaptionsContrainer::scope() const {
    // These are the two parts of the state that map reads; a further part read there belongs here
    // too.
    return unaflow::Scope<AppState>::of(&AppState::selectFileForm, &AppState::generateCaptionsForm);
}

GenerateCaptionsContrainer::Props GenerateCaptionsContrainer::map(const AppState& state) const {
    const std::shared_ptr<Store> store = this->store();
    auto file = store->binding(&AppState::selectFileForm, SelectFileFormFields::selectedFile());
    auto size = store->binding(&AppState::selectFileForm, SelectFileFormFields::selectedFileSize());
    std::weak_ptr<Store> weak = store;
    // Writing a file also clears the size, which belonged to the file before. Writing none, as the
    // setup view's cancel button does, goes on to dispatch GoToStartCaptions after both fields are
    // written.
    auto selectedFile = unaflow::Binding<std::optional<AudioFile>>(
        [file] { return file.get(); },
        [file, size, weak](const std::optional<AudioFile>& value) {
            file.set(value);
            size.set(std::nullopt);
            if (value) return;
            if (auto strong = weak.lock()) strong->dispatch(Actions::GoToStartCaptions{});
        });
    auto alertStatus = unaflow::Binding<GenerateCaptionsComponent::AlertStatus>(
        [weak] {
            auto strong = weak.lock();
            return strong ? strong->state()->generateCaptionsForm.alert : GenerateCaptionsComponent::AlertStatus{};
        },
        [weak](const GenerateCaptionsComponent::AlertStatus& status) {
            if (auto strong = weak.lock())
                strong->dispatch(unaflow::Actions::UpdateAlertStatus(status, GenerateCaptionsFlow::id()));
        });

    Props props;
    props.selectedFile = selectedFile;
    props.isLargeFile = isLargeFile(state.selectFileForm.selectedFileSize);
    props.progress = state.generateCaptionsForm.progress;
    props.generateWhisperAction = [weak](WhisperModelType model, const std::filesystem::path& url) {
        if (auto strong = weak.lock()) strong->dispatch(Actions::GenerateWhisperCaptions{model, url});
    };
    props.generateAssemblyAction = [weak](ModelLanguageType language, CloudModelType type,
                                          const std::filesystem::path& url) {
        if (auto strong = weak.lock()) strong->dispatch(Actions::GenerateAssemblyCaptions{language, type, url});
    };
    props.cancelWhisperAction = [weak] {
        if (auto strong = weak.lock()) strong->dispatch(Actions::CancelGenerating{});
    };
    props.alertStatus = alertStatus;
    props.router = unaflow::Router<CaptionsRouting>();
    props.main = store->runtime().main;
    // Props compare by these two copies and not by the bindings; without them a new file or alert
    // alone would look like the same props. They come from the state passed in, as isLargeFile and
    // progress do.
    props.selectedFileValue = state.selectFileForm.selectedFile;
    props.alertStatusValue = state.generateCaptionsForm.alert;
    return props;
}

}  // namespace tessaloom
