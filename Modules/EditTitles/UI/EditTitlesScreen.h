#pragma once

#include <memory>

#include <QWidget>

#include "Code/Common/Captions/CaptionsInfo.h"
#include "Modules/Root/UI/StandInScreen.h"

namespace tessaloom {

// STAND-IN until the edit-titles screen is built: a labelled placeholder for a generation's result.
inline std::unique_ptr<QWidget> makeEditTitlesScreen(const CaptionsInfo& captions) {
    return std::make_unique<StandInScreen>(
        QStringLiteral("Edit titles"),
        QStringLiteral("The titles made from %1 are edited here.")
            .arg(QString::fromStdString(captions.srtFileURL.filename().string())));
}

}  // namespace tessaloom
