#include "Modules/Root/OpenCaptionsSession.h"

#include "Code/Common/Captions/GeneratingStage.h"
#include "Modules/EditTitles/SavedSession.h"
#include "Modules/SelectFile/SelectFileForm.h"
#include "UnaflowCore/store/UpdateFormField.h"

namespace tessaloom {

bool OpenCaptionsSession::saveIfOpen(const std::shared_ptr<Store>& store, basekit::UserDefaults& defaults) {
    if (!store) return false;
    if (!store->state()->generateCaptionsForm.progress.as<GeneratingStage::Finished>()) return false;
    // Read again: the session is taken from the newest state, as the stage check may be older.
    const auto state = store->state();
    if (!state->selectFileForm.selectedFile) return false;
    SavedSession::save(*state, defaults);
    return true;
}

void OpenCaptionsSession::offerSavedSession(Store& store, basekit::UserDefaults& defaults) {
    if (!SavedSession::load(defaults)) return;
    store.dispatch(unaflow::Actions::UpdateFormField(SelectFileFormFields::hasSavedSession(), true));
}

}  // namespace tessaloom
