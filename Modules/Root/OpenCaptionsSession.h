#pragma once

#include <memory>

#include "Modules/Root/AppState.h"
#include "UnaflowCore/store/EnvironmentStore.h"

namespace basekit {
class UserDefaults;
}

namespace tessaloom {

// Loomcut's part in the captions session that Tessaloom resumes: it keeps the open captions when its
// view goes away, and offers a kept session when its view comes back.
struct OpenCaptionsSession {
    using Store = unaflow::EnvironmentStore<AppState>;

    // Saves the session of `store`'s state (SavedSession::save) only while generated captions are
    // open: the generation's stage is `finished` and a file is selected. Nothing without a store, in
    // any other stage, or without a file; a refused write keeps the session saved before. Answers
    // whether a session was handed to the defaults.
    static bool saveIfOpen(const std::shared_ptr<Store>& store, basekit::UserDefaults& defaults);

    // Sets SelectFileForm::hasSavedSession when SavedSession::load yields a session (load itself
    // drops one that does not decode or whose file is gone); dispatches nothing otherwise.
    static void offerSavedSession(Store& store, basekit::UserDefaults& defaults);
};

}  // namespace tessaloom
