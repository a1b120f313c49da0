/*
 * Connects the edit-titles screen to the store in both directions. Mapping turns the form into
 * props: two-way bindings for the switches and the alert, plain values for the header, and
 * callbacks for the buttons. A pressed button comes back through one of those callbacks into a
 * method here, which dispatches an action or, for a conversion without an export file, prints a
 * report. The cues passed to the constructor are held until the container has loaded and are then
 * offered to the form.
 */
#include "Modules/EditTitles/UI/EditTitlesContainer.h"

#include <iostream>
#include <utility>

#include "Modules/EditTitles/EditTitlesForm.h"

namespace tessaloom {
namespace {

// The path is a fixed literal, so positions made here differ only by the function name passed in.
// Keep that name in step with the method that dispatches.
unaflow::SourcePos editTitlesPosition(const char* function) {
    return unaflow::SourcePos("Modules/EditTitles/View/EditTitlesContainer", function, 0);
}

}  // namespace

EditTitlesContainer::EditTitlesContainer(std::shared_ptr<Store> store, CaptionsInfo captions, QWidget* parent)
    : Container(std::move(store), parent), captions_(std::move(captions)) {}

// Changes in these two parts of the state lead to a new mapping. A value that map() reads from
// elsewhere can stay stale until one of them changes.
unaflow::Scope<AppState> EditTitlesContainer::scope() const {
    return unaflow::Scope<AppState>::of(&AppState::editTitlesForm, &AppState::generateCaptionsForm);
}

EditTitlesContainer::Props EditTitlesContainer::map(const AppState& state) const {
    const EditTitlesForm& form = state.editTitlesForm;
    Props props;
    props.resetPreferencesIntent = store()->binding(&AppState::editTitlesForm, EditTitlesFormFields::resetPreferencesIntent());
    props.selectedResolution = store()->binding(&AppState::editTitlesForm, EditTitlesFormFields::selectedResolution());
    props.preferredFrameRate = store()->binding(&AppState::editTitlesForm, EditTitlesFormFields::preferredFrameRate());
    props.alert = store()->binding(&AppState::editTitlesForm, EditTitlesFormFields::alert());
    // Read at every mapping, though a new file alone does not map again: the screen leaves with a new file.
    if (state.selectFileForm.selectedFile) props.selectedFileName = state.selectFileForm.selectedFile->name;
    props.language = state.generateCaptionsForm.selectedLanguage;
    props.canExport = EditTitlesCommands::exportFileURL(form).has_value();
    // Props equality ignores the bindings, callbacks and router, so these copies are what lets a
    // changed intent, resolution, frame rate or alert be noticed. A new binding needs its value
    // added here as well.
    props.values = {form.resetPreferencesIntent, form.selectedResolution, form.preferredFrameRate, form.alert};
    props.router = unaflow::Router<EditTitlesRoutingViews>(EditTitlesRoutingViews{store()});
    props.main = store()->runtime().main;

    // Each action holds the screen weakly: a button pressed after the screen went does nothing.
    const QPointer<const EditTitlesContainer> self(this);
    // Takes a pointer to a const method because the QPointer refers to a const container. The
    // QPointer turns null when the widget is destroyed, which the check relies on.
    const auto run = [self](void (EditTitlesContainer::*command)() const) {
        return [self, command] {
            if (self) (self->*command)();
        };
    };
    const auto conversion = [self](EditTitlesCommands::Conversion which) {
        return [self, which] {
            if (self) self->convert(which);
        };
    };
    props.resetPreferences = run(&EditTitlesContainer::resetPreferences);
    props.startNewGeneration = run(&EditTitlesContainer::startNewGeneration);
    props.regenerateCaptions = run(&EditTitlesContainer::regenerateCaptions);
    props.openInFinalCutPro = conversion(EditTitlesCommands::Conversion::openInFinalCutPro);
    props.exportFCPXML = conversion(EditTitlesCommands::Conversion::exportFCPXML);
    props.exportSRT = conversion(EditTitlesCommands::Conversion::exportSRT);
    return props;
}

void EditTitlesContainer::onContainerDidLoad(Store& store) {
    // An empty result means there is nothing to load, and then no action is dispatched.
    if (auto load = EditTitlesCommands::loadCaptions(store.state()->editTitlesForm, captions_)) {
        store.dispatch(std::move(*load), unaflow::ActionPriority::Default,
                       editTitlesPosition("onContainerDidLoad(store:)"));
    }
}

void EditTitlesContainer::resetPreferences() const {
    store()->dispatch(unaflow::AnyAction(EditTitlesCommands::resetPreferences()), unaflow::ActionPriority::Default,
                      editTitlesPosition("resetPreferences()"));
}

void EditTitlesContainer::startNewGeneration() const {
    store()->dispatch(Actions::ResetCaptions{}, unaflow::ActionPriority::Default, editTitlesPosition("startNewGeneration()"));
}

void EditTitlesContainer::regenerateCaptions() const {
    store()->dispatch(Actions::GoToStartCaptions{}, unaflow::ActionPriority::Default,
                      editTitlesPosition("regenerateCaptions()"));
}

void EditTitlesContainer::convert(EditTitlesCommands::Conversion conversion) const {
    // The form is read at the press, not at the mapping, so the request reflects the current state
    // even if the button was enabled from older props.
    const EditTitlesForm& form = store()->state()->editTitlesForm;
    if (auto request = EditTitlesCommands::conversionRequest(form, conversion)) {
        // The name only labels the dispatch. For exportFCPXML the first test fails and the second
        // matches, giving "exportFCPXML()"; whatever matches neither is labelled "exportSRT()".
        const char* function = conversion == EditTitlesCommands::Conversion::openInFinalCutPro ? "openInFinalCutPro()"
                               : conversion == EditTitlesCommands::Conversion::exportFCPXML  ? "exportFCPXML()"
                                                                                              : "exportSRT()";
        store()->dispatch(std::move(*request), unaflow::ActionPriority::Default, editTitlesPosition(function));
        return;
    }
    reportSilentNoOp(EditTitlesCommands::noExportFileReason(conversion));
}

void EditTitlesContainer::reportSilentNoOp(const std::string& reason) const {
    // One write, so lines from elsewhere do not interleave with the report.
    std::cout << (EditTitlesCommands::silentNoOpReport(reason, store()->state()->editTitlesForm) + "\n") << std::flush;
}

}  // namespace tessaloom
