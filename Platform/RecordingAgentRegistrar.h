#pragma once

#include <string>
#include <vector>

#include "Platform/AgentRegistrar.h"

namespace platform {

// The registrar for tests of the features that register the agent: it records each call by name
// and answers with the values set on it.
class RecordingAgentRegistrar final : public AgentRegistrar {
public:
    bool isAvailable() const override { return available; }
    bool isInstalledBuild() const override { return installed; }
    std::filesystem::path registrationFile() const override { return file; }
    bool writeRegistration(const AgentFiles& files) override {
        calls.push_back("writeRegistration " + files.agent.string());
        return succeeds;
    }
    bool load() override {
        calls.push_back("load");
        loaded = succeeds || loaded;
        return succeeds;
    }
    bool unload() override {
        calls.push_back("unload");
        if (succeeds) loaded = false;
        return succeeds;
    }
    bool isLoaded() override {
        calls.push_back("isLoaded");
        return loaded;
    }
    void removeRegistration() override { calls.push_back("removeRegistration"); }

    bool available = true;
    bool installed = true;
    bool succeeds = true;
    bool loaded = false;
    std::filesystem::path file = "/tmp/com.tessaloom.Sweepwell.path";
    std::vector<std::string> calls;
};

}  // namespace platform
