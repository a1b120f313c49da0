#include "Modules/Captions/Core/SRTConverter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <string_view>
#include <system_error>
#include <utility>

#include "BaseKit/CustomError.h"
#include "Modules/Captions/Core/SubtitlesText.h"
#include "Platform/PlatformPaths.h"
#include "UnaflowCore/errors/LocalizedError.h"

namespace captions {

namespace {

constexpr const char* folderName = "srt_files";
constexpr const char* noApplicationSupport = "There isn't access to Application Support Directory";

std::uint64_t nonNegative(std::int64_t milliseconds) {
    return milliseconds < 0 ? 0 : static_cast<std::uint64_t>(milliseconds);
}

[[noreturn]] void throwFileError(const std::string& what, const std::filesystem::path& path, int error) {
    throw unaflow::LocalizedError(what + " \u201C" + path.string() + "\u201D: " + std::strerror(error) + ".");
}

void writeAll(int fd, std::span<const std::byte> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            throw std::system_error(errno, std::generic_category());
        }
        bytes = bytes.subspan(static_cast<size_t>(written));
    }
}

std::mutex writeStepMutex;
SRTConverter::WriteStep& writeStepOverride() {
    static SRTConverter::WriteStep step;
    return step;
}

SRTConverter::WriteStep currentWriteStep() {
    std::lock_guard lock(writeStepMutex);
    return writeStepOverride() ? writeStepOverride() : SRTConverter::WriteStep(writeAll);
}

// A file name must name a file inside the folder: no separator, no NUL.
void checkFileName(const std::string& fileName) {
    if (fileName.find('/') != std::string::npos || fileName.find('\0') != std::string::npos) {
        throw unaflow::LocalizedError("The captions file name \u201C" + SubtitlesText::validUTF8(fileName) +
                                      "\u201D cannot be used: it must not contain \u201C/\u201D.");
    }
}

// Temporary file in the target's folder, flushed to disk, renamed over the target. On any failure
// the temporary file goes and the target keeps its earlier bytes.
void replaceFile(const std::filesystem::path& target, std::span<const std::byte> bytes) {
    // A short hidden name, so that a target name near the length limit still gets its temporary file.
    std::string temporary = (target.parent_path() / ".saving-XXXXXX").string();
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) throwFileError("Could not save the captions file", target, errno);
    try {
        ::fchmod(fd, 0644);
        currentWriteStep()(fd, bytes);
        if (::fsync(fd) != 0) throw std::system_error(errno, std::generic_category());
    } catch (const std::system_error& error) {
        ::close(fd);
        ::unlink(temporary.c_str());
        throwFileError("Could not save the captions file", target, error.code().value());
    } catch (...) {
        ::close(fd);
        ::unlink(temporary.c_str());
        throw;
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        throwFileError("Could not save the captions file", target, error);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        throwFileError("Could not save the captions file", target, error);
    }
    // Make the rename itself durable; a failure here leaves a complete file either way.
    const int folder = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

std::filesystem::path save(const std::string& fileName, std::span<const std::byte> bytes) {
    checkFileName(fileName);
    const std::filesystem::path folder = SRTConverter::srtFilesDirectory();
    const std::filesystem::path file = folder / (fileName + ".srt");
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) throwFileError("Could not create the captions folder", folder, error.value());
    replaceFile(file, bytes);
    return file;
}

}  // namespace

Subtitles::Time SRTConverter::time(std::uint64_t milliseconds) {
    return Subtitles::Time::fromFields(milliseconds / 3600000, (milliseconds % 3600000) / 60000,
                                       (milliseconds % 60000) / 1000, milliseconds % 1000);
}

Subtitles SRTConverter::subtitles(const std::vector<whisper::Segment>& segments) {
    Subtitles result;
    result.cues.reserve(segments.size());
    std::int64_t position = 1;
    for (const whisper::Segment& segment : segments) {
        Subtitles::Cue cue;
        cue.position = position++;
        cue.startTime = time(nonNegative(segment.startTime));
        cue.endTime = time(nonNegative(segment.endTime));
        // The recogniser's texts can end inside a character; the model holds valid text only.
        cue.text = SubtitlesText::validUTF8(segment.text);
        cue.tokens.reserve(segment.tokens.size());
        for (const whisper::Token& token : segment.tokens) {
            cue.tokens.push_back(SubtitleToken{SubtitlesText::validUTF8(token.text), token.startTime, token.endTime,
                                               token.probability, token.logProbability, token.timestampProbability,
                                               token.timestampSumProbability, token.voiceLength});
        }
        result.cues.push_back(std::move(cue));
    }
    Subtitles::sortCuesByStartTime(result.cues);
    return result;
}

std::string SRTConverter::srtText(const Subtitles& subtitles) {
    const Subtitles::Coder coder;
    std::string text;
    for (const Subtitles::Cue& cue : subtitles.cues) {
        text += coder.encode(cue);
        text += "\n\n";
    }
    return std::string(SubtitlesText::trimmingWhitespaceAndNewlines(text));
}

std::filesystem::path SRTConverter::saveSRT(const std::string& fileName, const std::string& content) {
    const std::string text = SubtitlesText::validUTF8(content);
    return save(fileName, std::as_bytes(std::span(text.data(), text.size())));
}

std::filesystem::path SRTConverter::saveSRT(const std::string& fileName, const std::vector<std::byte>& data) {
    return save(fileName, std::span(data.data(), data.size()));
}

std::filesystem::path SRTConverter::srtFilesDirectory() {
    const std::filesystem::path applicationSupport = platform::PlatformPaths::applicationSupport();
    if (applicationSupport.empty()) throw basekit::CustomError(std::string(noApplicationSupport));
    return applicationSupport / folderName;
}

SRTConverter::ScopedWriteStepForTesting::ScopedWriteStepForTesting(WriteStep step) {
    std::lock_guard lock(writeStepMutex);
    writeStepOverride() = std::move(step);
}

SRTConverter::ScopedWriteStepForTesting::~ScopedWriteStepForTesting() {
    std::lock_guard lock(writeStepMutex);
    writeStepOverride() = nullptr;
}

}  // namespace captions
