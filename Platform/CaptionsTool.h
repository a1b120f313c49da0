#pragma once

#include <filesystem>
#include <optional>

namespace platform {

// The program that runs the captions tool on Linux, where it plays the host's part: `loomcut`.
// An installed program finds it beside itself; a program of the build tree also finds the build's
// own, and an installed program never looks there.
struct CaptionsTool {
    static constexpr const char* programName = "loomcut";

    std::filesystem::path runningExecutable;  // the running program, /proc/self/exe when empty
    std::filesystem::path buildFolder;        // the build tree this program was built in
    std::filesystem::path buildProgram;       // loomcut in that build tree

    // Where this build's programs live.
    static CaptionsTool ofThisBuild();

    // The first place that holds an executable loomcut, or nothing.
    std::optional<std::filesystem::path> find() const;
    // Starts it detached from this process, without arguments; false when none is found or it
    // cannot be started.
    bool start() const;
};

}  // namespace platform
