/*
 * Locates the loomcut program and launches it as a detached process. find() works out the folder
 * of the running program, lists the candidate places in order of preference and returns the first
 * executable file, which start() then launches. The build tree's copy is a candidate only when the
 * running program itself lies inside the build folder.
 */
#include "Platform/CaptionsTool.h"

#include <unistd.h>

#include <system_error>
#include <vector>

#include <QProcess>
#include <QString>
#include <QStringList>

namespace fs = std::filesystem;

namespace platform {

namespace {

// Compares path components rather than characters: for folder /b, /b/bin/x gives bin/x and is
// inside, while /bc/x gives ../bc/x and is not. The disk is not consulted, so symbolic links must
// be resolved beforehand.
bool isWithinFolder(const fs::path& path, const fs::path& folder) {
    if (folder.empty()) return false;
    const auto relative = path.lexically_normal().lexically_relative(folder.lexically_normal());
    return !relative.empty() && *relative.begin() != "..";
}

bool isExecutableFile(const fs::path& path) {
    std::error_code ignored;
    // access() with X_OK also succeeds for a searchable directory, hence the regular file test
    // first.
    return fs::is_regular_file(path, ignored) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

CaptionsTool CaptionsTool::ofThisBuild() {
    CaptionsTool tool;
#ifdef TESSALOOM_BUILD_FOLDER
    tool.buildFolder = TESSALOOM_BUILD_FOLDER;
    tool.buildProgram = TESSALOOM_BUILD_LOOMCUT;
#endif
    return tool;
}

std::optional<fs::path> CaptionsTool::find() const {
    std::error_code error;
    // Both branches resolve symbolic links, so a link to the program elsewhere still leads to the
    // folder of the real file.
    const fs::path program =
        runningExecutable.empty() ? fs::read_symlink("/proc/self/exe", error) : fs::weakly_canonical(runningExecutable, error);
    if (error) return std::nullopt;
    std::vector<fs::path> places{program.parent_path() / programName};
    if (!buildProgram.empty() && isWithinFolder(program, buildFolder)) places.push_back(buildProgram);
    for (const auto& place : places) {
        if (isExecutableFile(place)) return place;
    }
    return std::nullopt;
}

bool CaptionsTool::start() const {
    const auto program = find();
    if (!program) return false;
    return QProcess::startDetached(QString::fromStdString(program->string()), QStringList());
}

}  // namespace platform
