#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "SweepwellAgent/ProcessRunner.h"

namespace testsupport {

// Records every tool call as one line ("tool arg arg") and answers with scripted statuses
// (0 once they run out).
class RecordingProcessRunner final : public sweepwell::ProcessRunner {
public:
    int run(const std::filesystem::path& tool, const std::vector<std::string>& arguments) override {
        std::string call = tool.string();
        for (const auto& argument : arguments) call += " " + argument;
        calls.push_back(call);
        if (onRun) onRun();
        if (statuses.empty()) return 0;
        const int status = statuses.front();
        statuses.pop_front();
        return status;
    }

    std::deque<int> statuses;
    std::vector<std::string> calls;
    std::function<void()> onRun;
};

}  // namespace testsupport
