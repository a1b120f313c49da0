/*
 * Converts recognised segments to cues, cues to SRT text, and stores text or bytes in the captions
 * folder. Text is repaired to valid UTF-8 both when cues are built and when a string is saved,
 * whereas fetched bytes pass through unchanged. Both ways of saving meet in one helper that checks
 * the name, creates the folder and replaces the file, turning the writer's errors into messages
 * that name the path.
 */
#include "Modules/Captions/Core/SRTConverter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <span>
#include <string_view>
#include <utility>

#include "BaseKit/CustomError.h"
#include "BaseKit/UnicodeText.h"
#include "Platform/AtomicFileWriter.h"
#include "Platform/PlatformPaths.h"
#include "UnaflowCore/errors/LocalizedError.h"

namespace captions {

namespace {

constexpr const char* folderName = "srt_files";
constexpr const char* noApplicationSupport = "There isn't access to Application Support Directory";

// Clamps before the cast, because −1 converted directly to unsigned would become an enormous time.
std::uint64_t nonNegative(std::int64_t milliseconds) {
    return milliseconds < 0 ? 0 : static_cast<std::uint64_t>(milliseconds);
}

[[noreturn]] void throwFileError(const std::string& what, const std::filesystem::path& path, int error) {
    throw unaflow::LocalizedError(what + " \u201C" + path.string() + "\u201D: " + std::strerror(error) + ".");
}

// White space and the line ends of a file at both ends. VT and FF are left: the reader keeps them
// as part of a cue's text, so trimming them would change the last cue.
std::string_view trimmedAsTheReaderTrims(std::string_view text) {
    const auto trimmed = [](std::int32_t c) {
        return basekit::isWhiteSpace(c) || c == '\n' || c == '\r' || c == 0x85 || c == 0x2028 || c == 0x2029;
    };
    std::size_t begin = 0;
    while (begin < text.size()) {
        // Each step moves a copy of the index, so the real bound advances only past a code point
        // that is to be dropped and never splits a multi-byte character.
        std::size_t next = begin;
        if (!trimmed(basekit::nextCodePoint(text, next))) break;
        begin = next;
    }
    std::size_t end = text.size();
    // Stopping at the start bound makes a text of nothing but white space an empty view instead of
    // running past the front.
    while (end > begin) {
        std::size_t previous = end;
        if (!trimmed(basekit::previousCodePoint(text, begin, previous))) break;
        end = previous;
    }
    return text.substr(begin, end - begin);
}

// A file name must name a file inside the folder: no separator, no NUL.
void checkFileName(const std::string& fileName) {
    // A separator would lead into another folder, and a NUL would end the path early when it is
    // handed to the system as a C string.
    if (fileName.find('/') != std::string::npos || fileName.find('\0') != std::string::npos) {
        throw unaflow::LocalizedError("The captions file name \u201C" + basekit::repairedUTF8(fileName) +
                                      "\u201D cannot be used: it must not contain \u201C/\u201D.");
    }
}

std::filesystem::path save(const std::string& fileName, std::span<const std::byte> bytes,
                           platform::FileOperations* operations) {
    // The name is checked first, so a refused name creates no folder. A folder that already exists
    // is not an error below.
    checkFileName(fileName);
    const std::filesystem::path folder = SRTConverter::srtFilesDirectory();
    const std::filesystem::path file = folder / (fileName + ".srt");
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) throwFileError("Could not create the captions folder", folder, error.value());
    try {
        // The owner may write the file and everyone else may only read it.
        platform::AtomicFileWriter::replace(file, bytes, {.permissions = 0644, .operations = operations});
    } catch (const platform::AtomicFileWriter::Error& e) {
        throwFileError("Could not save the captions file", file, e.code().value());
    }
    return file;
}

}  // namespace

// Each remainder removes the larger units first: 3723004 ms gives 1 hour, 2 minutes, 3 seconds and
// 4 milliseconds.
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
        // Numbers follow the order of the input, before the sort. Segments starting at 5000 and
        // 2000 get positions 1 and 2 and come out as 2, 1.
        cue.position = position++;
        cue.startTime = time(nonNegative(segment.startTime));
        cue.endTime = time(nonNegative(segment.endTime));
        // The recogniser's texts can end inside a character; the model holds valid text only.
        cue.text = basekit::repairedUTF8(segment.text);
        cue.tokens.reserve(segment.tokens.size());
        for (const whisper::Token& token : segment.tokens) {
            // The values are matched by place, so their order must follow the fields of
            // SubtitleToken. Token times are copied as they are, without the clamp used for the
            // cue's times.
            cue.tokens.push_back(SubtitleToken{basekit::repairedUTF8(token.text), token.startTime, token.endTime,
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
    // The trimmed view points into the local text, so it has to be copied into a string before
    // that text is destroyed.
    return std::string(trimmedAsTheReaderTrims(text));
}

std::filesystem::path SRTConverter::saveSRT(const std::string& fileName, const std::string& content,
                                            platform::FileOperations* operations) {
    // Held in a local because the byte span passed on only refers to it and must stay valid until
    // the write is done.
    const std::string text = basekit::repairedUTF8(content);
    return save(fileName, std::as_bytes(std::span(text.data(), text.size())), operations);
}

std::filesystem::path SRTConverter::saveSRT(const std::string& fileName, const std::vector<std::byte>& data,
                                            platform::FileOperations* operations) {
    return save(fileName, std::span(data.data(), data.size()), operations);
}

std::filesystem::path SRTConverter::srtFilesDirectory() {
    const std::filesystem::path applicationSupport = platform::PlatformPaths::applicationSupport();
    // Without this check, appending to an empty path would give a relative "srt_files" and
    // captions would land in the current working folder.
    if (applicationSupport.empty()) throw basekit::CustomError(std::string(noApplicationSupport));
    return applicationSupport / folderName;
}

}  // namespace captions
