#pragma once

#include <memory>

#include <QWidget>

#include "Modules/Root/UI/StandInScreen.h"

namespace tessaloom {

// STAND-IN until the select-file screen is built: a labelled placeholder where the captions tool
// starts.
inline std::unique_ptr<QWidget> makeSelectFileScreen() {
    return std::make_unique<StandInScreen>(QStringLiteral("Select a file"),
                                           QStringLiteral("Choosing the media file to caption comes here."));
}

}  // namespace tessaloom
