#pragma once

#include <memory>
#include <optional>

#include "Modules/Root/AppState.h"
#include "Modules/SelectFile/UI/SelectFileComponent.h"
#include "Unaflow/Qt/Container.h"

namespace basekit {
class UserDefaults;
}

namespace tessaloom {

// Binds the select-file screen to the select-file form: the selection goes through recordSelection
// (file, then size), the restart flag through its field, and the resume offer's answers act on the
// standard user defaults' saved session.
class SelectFileContrainer final : public unaflow::Container<AppState, SelectFileComponent> {
public:
    explicit SelectFileContrainer(std::shared_ptr<Store> store, QWidget* parent = nullptr);

    // The open panel every select-file screen uses from now on (QFileDialog unless set; none sets it back).
    static void setFileDialogs(std::shared_ptr<platform::FileDialogs> dialogs);
    // The defaults the saved session lives in (the edit-titles environment's unless set).
    void setStandardDefaults(std::shared_ptr<basekit::UserDefaults> defaults) { defaults_ = std::move(defaults); }

    Props mapState(const AppState& state) const { return map(state); }

protected:
    unaflow::Scope<AppState> scope() const override;
    Props map(const AppState& state) const override;

private:
    std::shared_ptr<basekit::UserDefaults> standardDefaults() const;

    std::shared_ptr<MediaCopyQueue> copies_;
    std::shared_ptr<basekit::UserDefaults> defaults_;
};

}  // namespace tessaloom
