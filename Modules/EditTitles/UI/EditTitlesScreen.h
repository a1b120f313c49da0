#pragma once

#include <memory>

#include <QWidget>

#include "Code/Common/Captions/CaptionsInfo.h"
#include "Modules/EditTitles/UI/EditTitlesContainer.h"
#include "Modules/Root/AppStore.h"

namespace tessaloom {

// The edit-titles screen for a generation's result, on the application's store.
inline std::unique_ptr<QWidget> makeEditTitlesScreen(const CaptionsInfo& captions) {
    return std::make_unique<EditTitlesContainer>(appStore(), captions);
}

}  // namespace tessaloom
