#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "BaseKit/UserDefaults.h"
#include "Code/Common/Actions/CaptionsActions.h"
#include "Modules/Captions/Core/FCPXMLEnvironment.h"
#include "Modules/Captions/Middlewares/SaveDialog.h"
#include "Modules/Root/AppState.h"
#include "Platform/Workspace.h"
#include "Unaflow/middleware/BaseMiddleware.h"
#include "Unaflow/middleware/EnvironmentMiddleware.h"
#include "UnaflowCore/runtime/MainExecutor.h"
#include "UnaflowCore/store/ReducibleMiddleware.h"

namespace platform {
class FileOperations;
}

namespace tessaloom {

// What the export works with besides the files.
struct FCPXMLConvertionEnvironment {
    std::shared_ptr<platform::Workspace> workspace;
    std::shared_ptr<SaveDialog> saveDialog;
    // The dialogs and the opening in Final Cut Pro run here.
    std::shared_ptr<unaflow::MainExecutor> mainExecutor;
    // Where the editing session is saved ("tcap_saved_session").
    std::shared_ptr<basekit::UserDefaults> standardDefaults;
    // The user name and project identifier of each new document.
    std::function<captions::FCPXMLEnvironment()> documentEnvironment = captions::FCPXMLEnvironment::current;
    // The system calls of every file write; nullptr: the real ones.
    platform::FileOperations* fileOperations = nullptr;

    // The application's: the installed workspace and save dialog, the editing session's defaults.
    static FCPXMLConvertionEnvironment live(std::shared_ptr<unaflow::MainExecutor> mainExecutor);
};

// Ends a captions job: on Actions::ConvertSRT it writes the edited captions as an FCPXML document
// into the support folder, then opens it in Final Cut Pro, offers it through a save dialog, or saves
// the captions as an SRT file; then it drops the saved editing session and reports the end.
// Failures become unaflow::Actions::Error for FCPXMLConvertionFlow, which the edit-titles screen shows; the
// session stays whenever nothing was delivered.
class FCPXMLConvertionMiddleware final : public unaflow::BaseMiddleware<AppState>,
                                         public unaflow::ReducibleMiddleware<AppState>,
                                         public unaflow::EnvironmentMiddleware<AppState, FCPXMLConvertionEnvironment> {
public:
    using StateType = AppState;
    using Environment = FCPXMLConvertionEnvironment;

    // The bundle identifiers of Final Cut Pro, in the order they are looked for.
    static const std::vector<std::string>& finalCutProIdentifiers();
    // How long after the document is written it is handed to Final Cut Pro.
    static constexpr std::chrono::milliseconds openingDelay{500};

    using unaflow::BaseMiddleware<AppState>::BaseMiddleware;

    // It needs the application's main executor, so the registry hands it its environment
    // (FCPXMLConvertionEnvironment::live); these two only say so.
    static Environment buildLiveEnvironment(const std::shared_ptr<unaflow::Store<AppState>>& store);
    static Environment buildTestEnvironment(const std::shared_ptr<unaflow::Store<AppState>>& store);

    void reduce(const unaflow::AnyAction& action, const AppState& state) override;
    std::vector<std::type_index> actionTypes() const override;

private:
    void convert(const Actions::ConvertSRT& action, const AppState& state);
    bool openInFCP(const std::filesystem::path& document, bool isFirstTimeOpeningInFCP);
    void showFCPXMLExportPanel(std::string proposedName, std::filesystem::path document);
    void showSRTSavePanel(std::string proposedName, std::string srt);
    void reportError(const std::string& text);
};

}  // namespace tessaloom
