#pragma once

#include <filesystem>
#include <string>

#include "Platform/AgentFiles.h"

namespace platform {

// The launchd property list of the original system, byte for byte (keys sorted, "<true/>", XML
// escaping). Not written on Linux; kept so the contract with the agent stays tested.
std::string renderLaunchdPropertyList(const AgentFiles& files, const std::filesystem::path& plist,
                                      const std::filesystem::path& home);

}  // namespace platform
