#pragma once

#include <memory>

#include "Code/Common/Captions/CaptionsInfo.h"
#include "Modules/EditTitles/EditTitlesCommands.h"
#include "Modules/EditTitles/UI/EditTitlesComponent.h"
#include "Modules/Root/AppState.h"
#include "Unaflow/Qt/Container.h"

namespace tessaloom {

// The edit-titles screen for one generation's result: it loads the result's cues into the form
// (once, and only into a form without cues), binds the header, the switches and the alert to the
// form, and turns the buttons into the reset, restart and conversion actions.
class EditTitlesContainer final : public unaflow::Container<AppState, EditTitlesComponent> {
public:
    EditTitlesContainer(std::shared_ptr<Store> store, CaptionsInfo captions, QWidget* parent = nullptr);

    void resetPreferences() const;
    void startNewGeneration() const;
    void regenerateCaptions() const;
    void convert(EditTitlesCommands::Conversion conversion) const;
    // Prints the report of a command that did nothing to standard output; it raises no alert.
    void reportSilentNoOp(const std::string& reason) const;

protected:
    unaflow::Scope<AppState> scope() const override;
    Props map(const AppState& state) const override;
    void onContainerDidLoad(Store& store) override;

private:
    CaptionsInfo captions_;
};

}  // namespace tessaloom
