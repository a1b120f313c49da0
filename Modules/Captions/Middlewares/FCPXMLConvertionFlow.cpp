/*
 * Tracks whether a caption conversion is running: ConvertSRT sets it to converting, and the finish
 * action or an error carrying this flow's own id sets it back.
 */
#include "Modules/Captions/Middlewares/FCPXMLConvertionFlow.h"

#include "Code/Common/Actions/CaptionsActions.h"
#include "Unaflow/actions/Error.h"

namespace tessaloom {

void FCPXMLConvertionFlow::reduce(const unaflow::AnyAction& action) {
    if (action.as<Actions::ConvertSRT>()) {
        state = State::converting;
    } else if (action.as<Actions::DidFinishConvertingSRT>()) {
        state = State::none;
    } else if (const auto* error = action.as<unaflow::Actions::Error>(); error && error->id == id()) {
        state = State::none;
    }
}

}  // namespace tessaloom
