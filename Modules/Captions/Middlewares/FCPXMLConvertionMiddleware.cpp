/*
 * Carries out a ConvertSRT action from start to end. The edited captions are first written as a
 * document, whatever the delivery; then the document is handed to Final Cut Pro after a delay, or
 * a save dialog is posted to the main executor for it or for the SRT text. A failure up to that
 * point dispatches an error and returns early, which keeps the saved session; otherwise the
 * session is dropped and the finish is dispatched. Posted work refers to the middleware weakly and
 * reports its own failures.
 */
#include "Modules/Captions/Middlewares/FCPXMLConvertionMiddleware.h"

#include <exception>
#include <iostream>
#include <stdexcept>
#include <utility>

#include "Modules/Captions/Middlewares/FCPXMLConversion.h"
#include "Modules/Captions/Middlewares/FCPXMLConvertionFlow.h"
#include "Modules/EditTitles/EditTitlesEnvironment.h"
#include "Modules/EditTitles/EditTitlesForm.h"
#include "Modules/EditTitles/SavedSession.h"
#include "Platform/Localizer.h"
#include "Unaflow/actions/Error.h"
#include "UnaflowCore/errors/LocalizedError.h"
#include "UnaflowCore/store/UpdateFormField.h"

namespace tessaloom {

namespace fs = std::filesystem;

FCPXMLConvertionEnvironment FCPXMLConvertionEnvironment::live(std::shared_ptr<unaflow::MainExecutor> mainExecutor) {
    FCPXMLConvertionEnvironment environment;
    environment.workspace = platform::Workspace::current();
    // The dialog is fetched once, here, so SaveDialog::install has to run before this call; one
    // installed later does not reach this environment.
    environment.saveDialog = SaveDialog::installed();
    environment.mainExecutor = std::move(mainExecutor);
    environment.standardDefaults = EditTitlesEnvironment::shared().standardDefaults;
    return environment;
}

const std::vector<std::string>& FCPXMLConvertionMiddleware::finalCutProIdentifiers() {
    static const std::vector<std::string> identifiers{"com.apple.FinalCutApp", "com.apple.FinalCut",
                                                      "com.apple.FinalCutTrial"};
    return identifiers;
}

FCPXMLConvertionMiddleware::Environment FCPXMLConvertionMiddleware::buildLiveEnvironment(
    const std::shared_ptr<unaflow::Store<AppState>>&) {
    // Throws rather than return an environment without an executor, because convert dereferences
    // the executor unchecked.
    throw std::logic_error("FCPXMLConvertionMiddleware is registered with its environment: it needs the main executor");
}

FCPXMLConvertionMiddleware::Environment FCPXMLConvertionMiddleware::buildTestEnvironment(
    const std::shared_ptr<unaflow::Store<AppState>>& store) {
    return buildLiveEnvironment(store);
}

std::vector<std::type_index> FCPXMLConvertionMiddleware::actionTypes() const {
    return unaflow::actionTypesOf<Actions::ConvertSRT>();
}

void FCPXMLConvertionMiddleware::reduce(const unaflow::AnyAction& action, const AppState& state) {
    if (const auto* convertAction = action.as<Actions::ConvertSRT>()) convert(*convertAction, state);
}

void FCPXMLConvertionMiddleware::reportError(const std::string& text) {
    // The flow's id on the error is what lets FCPXMLConvertionFlow leave its converting state.
    // Once the store is gone the message is dropped.
    if (const auto store = this->store()) store->dispatch(unaflow::Actions::Error(text, unaflow::AnyHashable(FCPXMLConvertionFlow::id())));
}

void FCPXMLConvertionMiddleware::convert(const Actions::ConvertSRT& action, const AppState& state) {
    // The environment is dereferenced unchecked, so it must be set before the first ConvertSRT
    // arrives.
    const Environment& services = *environment;
    fs::path document;
    try {
        // Runs for the SRT export too, so a failed conversion ends that job before its dialog.
        document = convertSRTToFCPXML(action.fileUrl, state.editTitlesForm, services.documentEnvironment(),
                                      services.fileOperations);
    } catch (...) {
        reportError(unaflow::localizedDescription(std::current_exception()));
        return;
    }

    const auto& selected = state.selectFileForm.selectedFile;
    switch (action.actionType) {
        case Actions::ConvertSRT::ActionType::open:
            if (!openInFCP(document, action.isFirstTimeOpeningInFCP)) {
                // Nothing was delivered: the session and the document stay for another try.
                reportError(platform::Localizer::localized("common_fcp_not_found"));
                return;
            }
            break;
        case Actions::ConvertSRT::ActionType::export_:
            // The name falls back to "test" without a selected file: a file named "talk" is
            // proposed as "talk.fcpxml", no file as "test.fcpxml". The weak pointer turns the task
            // into a no-op if the middleware is gone by the time it runs.
            services.mainExecutor->post(
                [weak = weak_from_this(), name = (selected ? selected->name : "test") + ".fcpxml", document] {
                    if (const auto alive = std::static_pointer_cast<FCPXMLConvertionMiddleware>(weak.lock())) {
                        alive->showFCPXMLExportPanel(name, document);
                    }
                });
            break;
        case Actions::ConvertSRT::ActionType::exportSRT: {
            // Without a source file there is no text to offer, so the job ends with no dialog.
            if (!action.fileUrl) break;
            std::string srt;
            try {
                // The text is read before the dialog is posted, so that a read failure can still
                // return early and leave the session in place.
                srt = exportedSRTText(*action.fileUrl);
            } catch (...) {
                reportError(unaflow::localizedDescription(std::current_exception()));
                return;
            }
            services.mainExecutor->post([weak = weak_from_this(), name = selected ? selected->name : "subtitles",
                                         srt = std::move(srt)]() mutable {
                if (const auto alive = std::static_pointer_cast<FCPXMLConvertionMiddleware>(weak.lock())) {
                    alive->showSRTSavePanel(name, std::move(srt));
                }
            });
            break;
        }
    }

    // The saved session goes before the finish is dispatched, so whoever reacts to the finish no
    // longer finds it. Neither step waits for the user's answer in a posted dialog or for the
    // delayed opening.
    if (services.standardDefaults) services.standardDefaults->removeObject(std::string(SavedSession::storageKey));
    if (const auto store = this->store()) store->dispatch(Actions::DidFinishConvertingSRT{});
}

bool FCPXMLConvertionMiddleware::openInFCP(const fs::path& document, bool isFirstTimeOpeningInFCP) {
    const Environment& services = *environment;
    // The check comes before anything is queued, so false means that no opening will follow and
    // convert can report it.
    if (!services.workspace || !services.workspace->applicationURL(finalCutProIdentifiers())) return false;
    // The workspace is captured strongly and the middleware weakly: the document is still opened
    // if the middleware goes away during the 500 ms, and only the form update is skipped.
    services.mainExecutor->postAfter(openingDelay, [weak = weak_from_this(), workspace = services.workspace, document,
                                                    isFirstTimeOpeningInFCP] {
        workspace->openFile(document);
        if (!isFirstTimeOpeningInFCP) return;
        // The first opening in Final Cut Pro sends the document twice.
        workspace->openFile(document);
        const auto alive = weak.lock();
        if (const auto store = alive ? alive->store() : nullptr) {
            // Clears the flag in the form once the document has been sent twice.
            store->dispatch(unaflow::Actions::UpdateFormField(EditTitlesFormFields::isFirstTimeOpeningInFCP(), false));
        }
    });
    return true;
}

void FCPXMLConvertionMiddleware::showFCPXMLExportPanel(std::string proposedName, fs::path document) {
    const Environment& services = *environment;
    const auto chosen = services.saveDialog->choose({"Export FCPXML", std::move(proposedName), {}});
    if (!chosen) return;  // the document stays in the support folder
    try {
        // A failed export is reported as an error action, since convert has no part in what
        // happens after the choice.
        exportFCPXMLDocument(document, *chosen, services.fileOperations);
    } catch (...) {
        reportError(unaflow::localizedDescription(std::current_exception()));
    }
}

void FCPXMLConvertionMiddleware::showSRTSavePanel(std::string proposedName, std::string srt) {
    const Environment& services = *environment;
    // Here the type is given by the "srt" extension and the name is proposed without one, while
    // the FCPXML dialog puts the extension in the name and allows every file.
    const auto chosen = services.saveDialog->choose(
        {platform::Localizer::localized("text_preferences_save_srt_file"), std::move(proposedName), {"srt"}});
    if (!chosen) return;
    try {
        writeExportedText(*chosen, srt, services.fileOperations);
    } catch (...) {
        reportError(unaflow::localizedDescription(std::current_exception()));
    }
}

}  // namespace tessaloom
