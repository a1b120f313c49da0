/*
 * Maps the application state to the props of the captions frame and supplies the closures that the
 * frame calls back. scope() names the forms watched for changes, and map() builds the props from
 * the state it is given. The back step and the clearing run later, when the user asks for them, so
 * they look up the store and its current state at that moment and do not rely on the state that
 * was mapped.
 */
#include "Modules/Captions/UI/CaptionsContrainer.h"

#include <iostream>
#include <utility>

#include "BaseKit/UserDefaults.h"
#include "Modules/Captions/CaptionsRootRules.h"
#include "Modules/EditTitles/EditTitlesEnvironment.h"
#include "Platform/PlatformPaths.h"

namespace tessaloom {

CaptionsContrainer::CaptionsContrainer(std::shared_ptr<Store> store, std::optional<std::function<void()>> backToAppAction,
                                       std::shared_ptr<LaunchAgentService> launchAgent, QWidget* parent)
    : Container(std::move(store), parent),
      backToAppAction_(std::move(backToAppAction)),
      launchAgent_(std::move(launchAgent)) {
    setObjectName(QStringLiteral("captionsRoot"));
}

unaflow::Scope<AppState> CaptionsContrainer::scope() const {
    // The generation's stage decides whether Back is offered, so its form is watched too.
    return unaflow::Scope<AppState>::of(&AppState::selectFileForm, &AppState::userForm, &AppState::editTitlesForm,
                                        &AppState::generateCaptionsForm);
}

CaptionsContrainer::Props CaptionsContrainer::map(const AppState& state) const {
    // The closures hold the store weakly, so props kept by a widget do not prolong its life; once
    // it is gone, back does nothing and clearing returns false.
    std::weak_ptr<Store> weak = store();
    // Resolved on each mapping and captured by the back closure, which keeps the defaults alive; a
    // later setStandardDefaults affects only props mapped after it.
    const auto defaults = defaults_ ? defaults_ : EditTitlesEnvironment::shared().standardDefaults;

    Props props;
    props.versionName = captionsVersionName();
    props.isFileSelected = state.selectFileForm.selectedFile.has_value();
    props.isUserLoggedIn = state.userForm.isSignedIn();
    props.isBackEnabled = isCaptionsBackEnabled(state.generateCaptionsForm.progress);
    props.onBackAction = [weak, defaults] {
        if (auto strong = weak.lock()) captionsBackStep(*strong, defaults.get());
    };
    props.backToAppAction = backToAppAction_;
    props.router = unaflow::Router<CaptionsRouting>();
    // The operations are captured as a shared pointer, and setFileOperations assigns through that
    // pointer, so closures already handed out use the replacement too.
    props.clearCache = [weak, agent = launchAgent_, operations = operations_] {
        auto strong = weak.lock();
        if (!strong) return false;
        return SupportFolderCleaner(agent, *operations)
            .clear(platform::PlatformPaths::applicationSupport(), strong->state()->allPlugins.byId(), std::cout);
    };
    return props;
}

}  // namespace tessaloom
