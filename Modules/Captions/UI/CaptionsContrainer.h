#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "Modules/Captions/SupportFolderCleaner.h"
#include "Modules/Captions/UI/CaptionsComponent.h"
#include "Modules/Root/AppState.h"
#include "Unaflow/Qt/Container.h"

namespace basekit {
class UserDefaults;
}

namespace tessaloom {

class LaunchAgentService;

// Binds the captions tool's frame to the store: the version label, whether a file is chosen, whether
// back works at the generation's stage, the back step and the clearing of the support folder, after
// which `launchAgent` (the application's one service) keeps the plugins' clean-up in order.
// `backToAppAction` is the way back to the application's window; none when the tool is all there is.
class CaptionsContrainer final : public unaflow::Container<AppState, CaptionsComponent> {
public:
    CaptionsContrainer(std::shared_ptr<Store> store, std::optional<std::function<void()>> backToAppAction,
                       std::shared_ptr<LaunchAgentService> launchAgent, QWidget* parent = nullptr);

    // For tests: the file system the clearing uses, and the defaults the saved session lives in
    // (the edit-titles environment's unless set).
    void setFileOperations(SupportFolderCleaner::FileOperations operations) { *operations_ = std::move(operations); }
    void setStandardDefaults(std::shared_ptr<basekit::UserDefaults> defaults) { defaults_ = std::move(defaults); }

    Props mapState(const AppState& state) const { return map(state); }

protected:
    unaflow::Scope<AppState> scope() const override;
    Props map(const AppState& state) const override;

private:
    std::optional<std::function<void()>> backToAppAction_;
    std::shared_ptr<LaunchAgentService> launchAgent_;
    // Shared with the mapped clearing, which reads it when the user confirms.
    std::shared_ptr<SupportFolderCleaner::FileOperations> operations_ =
        std::make_shared<SupportFolderCleaner::FileOperations>(SupportFolderCleaner::FileOperations::system());
    std::shared_ptr<basekit::UserDefaults> defaults_;
};

}  // namespace tessaloom
