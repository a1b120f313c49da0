/*
 * Renders a download's fraction and sizes as a named record, with the fields in the order the
 * struct declares them.
 */
#include "Code/Common/Captions/DownloadProgress.h"

#include "UnaflowCore/store/RecordDescription.h"

namespace tessaloom {

std::string DownloadProgress::description() const {
    return unaflow::RecordDescription("DownloadProgress")
        .field("progress", progress)
        .field("downloadedMb", downloadedMb)
        .field("fileSizeMb", fileSizeMb)
        .str();
}

}  // namespace tessaloom
