#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Code/Common/Installation/FilesManager.h"
#include "Code/Common/Models/Plugin.h"
#include "Modules/Root/AppState.h"
#include "UnaflowCore/store/Store.h"

namespace tessaloom::plugintest {

// The store as a screen holds it, keeping every dispatch as it was made (a group stays one entry).
class RecordingDispatcher final : public unaflow::Store<AppState> {
public:
    explicit RecordingDispatcher(std::shared_ptr<unaflow::Store<AppState>> inner) : inner_(std::move(inner)) {}
    std::shared_ptr<const AppState> state() const override { return inner_->state(); }
    void dispatchAction(unaflow::AnyAction action, unaflow::ActionPriority priority, unaflow::SourcePos position) override {
        dispatched.push_back(action);
        inner_->dispatchAction(std::move(action), priority, std::move(position));
    }
    std::vector<unaflow::AnyAction> dispatched;

private:
    std::shared_ptr<unaflow::Store<AppState>> inner_;
};

// A file under the Motion Templates folder, written now.
inline std::filesystem::path installedFile(const std::string& name) {
    const std::filesystem::path path = FilesManager::templatesRoot() / "Titles.localized" / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << "template";
    return path;
}

// "Plugin <id>" with the given installed files.
inline Plugin pluginWithFiles(std::int64_t id, std::vector<std::filesystem::path> files = {}) {
    Plugin made;
    made.id = Plugin::Id{id};
    made.name = "Plugin " + std::to_string(id);
    made.fileURLs = std::move(files);
    return made;
}

}  // namespace tessaloom::plugintest
