#pragma once

#include <string>

#include "UnaflowCore/store/ActionGroup.h"

namespace tessaloom {

// What the header's debounced search text becomes: one group that sets the search form's query
// (addressed by the plain text RootForm::searchFormId, not a flow identifier), then asks the two
// search flows for their first page, or, for the empty text, resets the search form instead.
unaflow::ActionGroup searchQueryActions(const std::string& text);

}  // namespace tessaloom
