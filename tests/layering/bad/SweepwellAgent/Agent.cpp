#include "SweepwellAgent/Agent.h"
#include <filesystem>
#  include "Platform/PlatformPaths.h"
