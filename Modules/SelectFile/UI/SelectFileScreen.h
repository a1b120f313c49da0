#pragma once

#include <memory>

#include <QWidget>

#include "Modules/Root/AppStore.h"
#include "Modules/SelectFile/UI/SelectFileContrainer.h"

namespace tessaloom {

// The select-file screen on the application's store, as the captions routing shows it.
inline std::unique_ptr<QWidget> makeSelectFileScreen() { return std::make_unique<SelectFileContrainer>(appStore()); }

}  // namespace tessaloom
