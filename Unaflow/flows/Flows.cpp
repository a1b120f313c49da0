/*
 * Renders a flow identifier as text, its value through textForm().
 */
#include "Unaflow/flows/Flows.h"

#include "UnaflowCore/store/TextForm.h"

namespace Flows {

std::string Id::description() const { return "Id(value: " + unaflow::textForm(value) + ")"; }

}  // namespace Flows
