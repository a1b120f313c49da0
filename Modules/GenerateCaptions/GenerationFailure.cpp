/*
 * Builds the pair of actions that ends a failed generation; an empty text is replaced by
 * SomeError's description before the error is made, and any other text passes through unchanged.
 */
#include "Modules/GenerateCaptions/GenerationFailure.h"

#include "BaseKit/SomeError.h"
#include "Code/Common/Actions/CaptionsActions.h"
#include "Modules/GenerateCaptions/GenerateCaptionsFlow.h"
#include "Unaflow/actions/Error.h"

namespace tessaloom {

unaflow::ActionGroup generationFailure(const std::string& text) {
    const std::string shown = text.empty() ? basekit::SomeError().localizedDescription() : text;
    return unaflow::ActionGroup{unaflow::Actions::Error(shown, GenerateCaptionsFlow::id()),
                                Actions::UpdateGeneratingProgress{GeneratingStage::none()}};
}

}  // namespace tessaloom
