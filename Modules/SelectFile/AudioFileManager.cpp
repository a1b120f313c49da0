#include "Modules/SelectFile/AudioFileManager.h"

#include <iostream>
#include <system_error>

#include "BaseKit/CustomError.h"
#include "Platform/PlatformPaths.h"
#include "UnaflowCore/errors/LocalizedError.h"

namespace tessaloom {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail(const std::string& what, const fs::path& path, const std::error_code& error) {
    throw unaflow::LocalizedError(what + " \"" + path.string() + "\": " + error.message());
}

// True when `outer` is `inner` or one of its ancestors (both already made absolute and normal).
bool contains(const fs::path& outer, const fs::path& inner) {
    auto o = outer.begin();
    auto i = inner.begin();
    for (; o != outer.end(); ++o, ++i) {
        if (o->empty()) continue;  // a trailing separator
        if (i == inner.end() || *o != *i) return false;
    }
    return true;
}

// The path with its links resolved as far as it exists; the rest is kept as written.
fs::path resolved(const fs::path& path) {
    std::error_code error;
    auto result = fs::weakly_canonical(fs::absolute(path, error), error);
    return error ? fs::absolute(path).lexically_normal() : result;
}

}  // namespace

std::filesystem::path AudioFileManager::cacheDirectory() {
    const auto support = platform::PlatformPaths::applicationSupport();
    if (support.empty()) {
        throw basekit::CustomError("There isn't access to Application Support Directory");
    }
    return support / "audio_files";
}

std::filesystem::path AudioFileManager::copyToCache(const std::filesystem::path& source) {
    std::cout << "Selected file path: " << source.string() << std::endl;
    const fs::path folder = cacheDirectory();

    std::error_code error;
    fs::create_directories(folder, error);
    if (error) fail("The folder couldn't be created", folder, error);

    // A picked folder ends in a separator now and then: its name is the component before it.
    const fs::path name = source.filename().empty() ? source.parent_path().filename() : source.filename();
    const fs::path destination = folder / name;

    if (fs::exists(destination, error) && fs::equivalent(source, destination, error) && !error) {
        // The user picked the copy that is already in the cache: removing it first would lose it.
        return destination;
    }
    const fs::path realSource = resolved(source);
    if (fs::is_directory(realSource, error) && contains(realSource, resolved(folder))) {
        throw basekit::CustomError("The folder \"" + source.string() +
                                   "\" contains the application's own files and can't be used as the media file.");
    }
    if (contains(resolved(destination), realSource)) {
        throw basekit::CustomError("\"" + source.string() + "\" lies inside the earlier copy \"" +
                                   destination.string() + "\", which the new copy would replace.");
    }
    if (!fs::exists(source, error)) {
        fail("The file couldn't be read", source, error ? error : std::make_error_code(std::errc::no_such_file_or_directory));
    }

    if (fs::symlink_status(destination, error).type() != fs::file_type::not_found) {
        fs::remove_all(destination, error);
        if (error) fail("The earlier copy couldn't be removed", destination, error);
    }
    if (fs::is_directory(source, error)) {
        // Links inside the folder stay links: the copy never reaches out of the picked folder.
        fs::copy(source, destination, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
    } else {
        fs::copy_file(source, destination, error);
    }
    if (error) {
        std::error_code ignored;
        fs::remove_all(destination, ignored);  // no half copy that looks like a pick
        fail("The file couldn't be copied to", destination, error);
    }
    return destination;
}

std::string audioFileBaseName(const std::filesystem::path& file) {
    std::string component = file.filename().string();
    if (component.empty()) component = file.parent_path().filename().string();
    return component.substr(0, component.find('.'));
}

}  // namespace tessaloom
