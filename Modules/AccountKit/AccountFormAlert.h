#pragma once

#include "Unaflow/alerts/AlertBuilder.h"
#include "Unaflow/flows/Flows.h"
#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// The alert rule every account form shares. Only actions addressed to the form's own flow count: an
// Actions::Error whose id is `flowId` raises a failure alert with the error's text (an error without
// text leaves a dismissed status), and an Actions::UpdateAlertStatus whose id is `flowId` sets the
// alert. An id of another flow, or the flow's name as plain text, changes nothing. Answers whether the
// action was one of the two for this flow.
bool reduceAccountAlert(unaflow::AlertBuilder::AlertStatus& alert, const unaflow::AnyAction& action, const Flows::Id& flowId);

}  // namespace tessaloom
