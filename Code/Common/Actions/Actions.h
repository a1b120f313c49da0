#pragma once

// Every action of the application, for the places that handle many of them (the registry of
// middlewares, the tests of their names).
#include "Code/Common/Actions/AccountActions.h"
#include "Code/Common/Actions/AnalyticsActions.h"
#include "Code/Common/Actions/CaptionsActions.h"
#include "Code/Common/Actions/NavigationActions.h"
#include "Code/Common/Actions/PluginActions.h"
