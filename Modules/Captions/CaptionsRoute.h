#pragma once

#include <optional>
#include <string>

#include "Code/Common/Captions/CaptionsInfo.h"

namespace tessaloom {

// The places of the captions tool: choosing a file, generating its captions, and editing the titles
// made from a result (which the route carries).
struct CaptionsRoute {
    enum class Kind { editTitles, selectFile, generateCaptions };
    Kind kind = Kind::selectFile;
    std::optional<CaptionsInfo> captions;

    static CaptionsRoute editTitles(CaptionsInfo captions) { return {Kind::editTitles, std::move(captions)}; }
    static CaptionsRoute selectFile() { return {Kind::selectFile, std::nullopt}; }
    static CaptionsRoute generateCaptions() { return {Kind::generateCaptions, std::nullopt}; }

    friend bool operator==(const CaptionsRoute&, const CaptionsRoute&) = default;
};

}  // namespace tessaloom
