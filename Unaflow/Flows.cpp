/*
 * Renders an Id as text, its value formatted by textForm().
 */
#include "Unaflow/Flows.h"

#include "UnaflowCore/TextForm.h"

namespace Flows {

std::string Id::description() const { return "Id(value: " + unaflow::textForm(value) + ")"; }

}  // namespace Flows
