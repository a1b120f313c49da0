/*
 * Turns a generation stage into text by visiting the variant it holds. Cases with a payload become
 * a record named after the case, and cases without one become the bare case name.
 */
#include "Code/Common/Captions/GeneratingStage.h"

#include "UnaflowCore/store/RecordDescription.h"

namespace tessaloom {

std::string GeneratingStage::description() const {
    // One overload for each alternative and no generic fallback: a case added to the variant stops
    // the build at the visit below until its text is written here.
    struct Text {
        std::string operator()(const DownloadingModel& stage) const {
            return unaflow::RecordDescription("downloadingModel").field("type", stage.type).field("progress", stage.progress).str();
        }
        std::string operator()(const DownloadingEncoder& stage) const {
            return unaflow::RecordDescription("downloadingEncoder").field("type", stage.type).field("progress", stage.progress).str();
        }
        std::string operator()(const PreparingModel& stage) const {
            return unaflow::RecordDescription("preparingModel").field("progress", stage.progress).str();
        }
        std::string operator()(const GeneratingCaptions& stage) const {
            return unaflow::RecordDescription("generatingCaptions").field("progress", stage.progress).str();
        }
        std::string operator()(const Finished& stage) const {
            return unaflow::RecordDescription("finished").field("captions", stage.captions).str();
        }
        std::string operator()(const None&) const { return "none"; }
        std::string operator()(const ProcessingAudio&) const { return "processingAudio"; }
        std::string operator()(const GeneratingAssembly&) const { return "generatingAssembly"; }
    };
    // The visit picks the overload by the case currently held, so no tag is compared by hand.
    return std::visit(Text{}, value_);
}

}  // namespace tessaloom
