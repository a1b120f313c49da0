/*
 * Turns a media file into headerless 16-bit samples and reads them back by time window. The media
 * library first writes a WAV file beside the sample file, the copy step then drops its header and
 * appends the rest, and the completion carries the outcome back to the caller. Reading needs no
 * state from that work: each call opens the file again and computes its byte range from the times.
 * Failures travel as exceptions, except inside the copy step, which hands them to its completion.
 */
#include "Modules/Captions/Core/PCMAudioFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <new>
#include <string>

#include "Modules/Captions/Core/Media/MediaConverterInterface.h"
#include "Modules/Captions/Core/MediaLibrary.h"
#include "Platform/PlatformPaths.h"
#include "Platform/RandomUUID.h"
#include "UnaflowCore/errors/LocalizedError.h"

namespace captions {

namespace fs = std::filesystem;

namespace {

// --- converter errors ---

PCMAudioFileError conversionError(int code, const fs::path& file) {
    const std::string name = "\u201C" + file.filename().string() + "\u201D";
    switch (code) {
    case media::notAFile:
        return {"AudioConversion", code, "\u201C" + file.string() + "\u201D is not a file."};
    case media::notMedia:
        return {"AudioConversion", code, "The file " + name + " is not an audio or video file that can be read."};
    case media::noAudio:
        return {"AudioConversion", code, "The file " + name + " has no audio."};
    case media::undecodable:
        return {"AudioConversion", code, "The audio of the file " + name + " cannot be decoded."};
    case media::damaged:
        return {"AudioConversion", code, "The file " + name + " ends early or is damaged; its audio could not be read."};
    default:
        break;
    }
    // A status that has no case of its own also ends here and is reported with the resampling
    // code, so the unknown number itself is lost.
    return {"AudioConversion", media::notResampled, "The audio of the file " + name + " could not be converted to 16 kHz."};
}

// The media library's answers of the stop token.
int pcmStopRequested(void* context) { return static_cast<const std::stop_token*>(context)->stop_requested() ? 1 : 0; }

// --- the raw file ---

// A byte offset 2 × ⌊16000 × seconds⌋, kept far from the limits of 64 bits (a huge or infinite time
// just lies past every file).
std::int64_t sampleByteOffset(double seconds) {
    // Flooring to a whole sample before doubling keeps the offset even: 1.00005 s gives 16000.8,
    // so sample 16000 and byte 32000.
    const double samples = std::floor(seconds * PCMAudioFile::sampleRate);
    // Doubled, the limit is 2e18, and even the distance between the two extremes, 4e18, fits in 64
    // signed bits, so the caller may subtract offsets without overflow.
    constexpr double limit = 1e18;
    if (samples >= limit) return static_cast<std::int64_t>(limit) * 2;
    if (samples <= -limit) return -static_cast<std::int64_t>(limit) * 2;
    return static_cast<std::int64_t>(samples) * 2;
}

// Owns one descriptor and closes it on every way out, exceptions included. Copying is forbidden
// because two owners would close the same number twice. A negative value, from a failed open, is
// held but never closed.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

fs::path PCMAudioFile::newPCMFilePath() {
    fs::path folder = platform::PlatformPaths::temporary();
    // An empty platform folder means there is none to use, so the standard library's choice takes
    // its place.
    if (folder.empty()) folder = fs::temp_directory_path();
    return folder / (platform::randomUUIDString() + "-pcm-data.tmp");
}

fs::path PCMAudioFile::newWAVFilePath(const fs::path& folder) { return folder / platform::randomUUIDString(); }

void PCMAudioFile::convertToWAV(const fs::path& media, const fs::path& wav, std::stop_token stop) {
    try {
        // FFmpeg is loaded here, by the first conversion of the process.
        const media::ConvertToWAV convert = MediaLibrary::convertToWAV();
        int systemError = 0;
        // The address of the local stop token is the context that pcmStopRequested casts back, so
        // the pointer type must stay exactly that of a std::stop_token.
        const int status = convert(media.c_str(), wav.c_str(), &pcmStopRequested, &stop, &systemError);
        switch (status) {
        case media::ok:
            return;
        case media::cancelled:
            throw unaflow::CancellationError();
        case media::cannotReadMedia:
            throw PCMAudioFileError::fileSystem("read", media.string(), systemError);
        case media::cannotCreateWAV:
            throw PCMAudioFileError::fileSystem("create", wav.string(), systemError);
        case media::cannotWriteWAV:
            throw PCMAudioFileError::fileSystem("write", wav.string(), systemError);
        case media::outOfMemory:
            throw std::bad_alloc();
        default:
            throw conversionError(status, media);
        }
    } catch (...) {
        // Never leave half a conversion behind for the copy to mistake for the whole.
        std::error_code ignored;
        // The overload with an error code does not throw, so a failed or needless removal cannot
        // replace the exception that is rethrown next.
        fs::remove(wav, ignored);
        throw;
    }
}

void PCMAudioFile::copyPCMData(std::exception_ptr converterError, const fs::path& wav, std::ostream& pcm,
                               std::size_t bufferSize, const CopyCompletion& completion) {
    // A converter error is passed on before the WAV path is touched, since convertToWAV has
    // already removed what it wrote.
    if (converterError) {
        completion(converterError, true);
        return;
    }
    const FileDescriptor input(::open(wav.c_str(), O_RDONLY | O_CLOEXEC));
    if (input.get() < 0) {
        completion(std::make_exception_ptr(PCMAudioFileError::failedToCreateInputStream()), true);
        return;
    }

    // Repeats a read that a signal interrupted before any byte arrived; other failures come back
    // as a negative count and the end of the file as 0.
    auto readSome = [&](char* buffer, std::size_t size) {
        for (;;) {
            const ssize_t count = ::read(input.get(), buffer, size);
            if (count >= 0 || errno != EINTR) return count;
        }
    };

    std::exception_ptr failure;
    // At least one byte, because reading into an empty buffer returns 0, which the loop below
    // would take for the end of the file and report as success.
    std::vector<char> buffer(std::max<std::size_t>(bufferSize, 1));
    // The header is the canonical 44 bytes the converter writes.
    std::array<char, wavHeaderSize> header{};
    std::size_t skipped = 0;
    // One read may deliver fewer bytes than asked, so the header is gathered until all 44 have
    // passed; otherwise the rest of it would be copied as samples.
    while (skipped < wavHeaderSize && !failure) {
        const ssize_t count = readSome(header.data() + skipped, wavHeaderSize - skipped);
        if (count < 0) failure = std::make_exception_ptr(PCMAudioFileError::failedToReadStream());
        if (count <= 0) break;
        skipped += static_cast<std::size_t>(count);
    }
    while (!failure) {
        const ssize_t count = readSome(buffer.data(), buffer.size());
        if (count < 0) {
            failure = std::make_exception_ptr(PCMAudioFileError::failedToReadStream());
            break;
        }
        if (count == 0) break;
        // A sample file that does not take the bytes would silently shorten the transcription.
        if (!pcm.write(buffer.data(), count)) failure = std::make_exception_ptr(PCMAudioFileError::failedToWritePCMData());
    }
    // Buffered bytes may fail only when they leave the stream, so the flush has to come before
    // success is reported.
    if (!failure && !pcm.flush()) failure = std::make_exception_ptr(PCMAudioFileError::failedToWritePCMData());

    // The completion runs before the removal, so the WAV file still exists while it executes; the
    // removal ignores errors because the outcome has been delivered.
    completion(failure, failure != nullptr);
    std::error_code ignored;
    fs::remove(wav, ignored);
}

void PCMAudioFile::makePCMFile(const fs::path& media, const fs::path& pcm, std::stop_token stop) {
    // Opened before the conversion, so a sample file that cannot be created fails at once instead
    // of after a long decode.
    std::ofstream output(pcm, std::ios::binary | std::ios::trunc);
    // The stream does not promise to set errno, so a general input/output error stands in when it
    // is 0.
    if (!output) throw PCMAudioFileError::fileSystem("create", pcm.string(), errno != 0 ? errno : EIO);

    const fs::path wav = newWAVFilePath(pcm.parent_path());
    std::exception_ptr converterError;
    try {
        convertToWAV(media, wav, std::move(stop));
    } catch (...) {
        // Kept rather than thrown on, so that converter and copy failures both go through the
        // completion, which closes the output.
        converterError = std::current_exception();
    }

    std::exception_ptr result;
    // copyPCMData calls the completion before it returns, so capturing locals by reference is
    // sound and the result is settled when it is tested below.
    copyPCMData(converterError, wav, output, copyBufferSize, [&](std::exception_ptr error, bool failed) {
        output.close();
        if (failed) {
            // The first failure wins; the stream's state after closing matters only when the copy
            // itself succeeded.
            result = error;
        } else if (output.fail()) {
            result = std::make_exception_ptr(PCMAudioFileError::failedToWritePCMData());
        }
    });
    if (result) std::rethrow_exception(result);
}

double PCMAudioFile::pcmDuration(const fs::path& file) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) throw PCMAudioFileError::fileSystem("read the size of", file.string(), errno);
    const auto size = status.st_size > 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
    // A file of 48000 bytes lasts 1.5 seconds.
    return static_cast<double>(size) / bytesPerSecond;
}

std::vector<float> PCMAudioFile::readPCMChunk(const fs::path& file, double startTime, double endTime) {
    // Comparisons with NaN are false, so a window with a NaN end is refused here too.
    if (!(endTime > startTime)) throw PCMAudioFileError::invalidTimeRange();
    const std::int64_t startByte = sampleByteOffset(startTime);
    const std::int64_t endByte = sampleByteOffset(endTime);
    // Times that differ can still fall into the same sample: 0.00001 s and 0.00002 s both give
    // byte 0, and such an empty window is refused as a time error.
    if (endByte - startByte < 1) throw PCMAudioFileError::invalidTimeRange();
    if (startByte < 0) throw PCMAudioFileError::invalidByteRange();

    const FileDescriptor input(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (input.get() < 0) throw PCMAudioFileError::fileSystem("open", file.string(), errno);
    const off_t size = ::lseek(input.get(), 0, SEEK_END);
    if (size < 0) throw PCMAudioFileError::fileSystem("read", file.string(), errno);

    // For a file of 100000 bytes, the window from 2 s to 4 s is bytes 64000 to 128000, cut to
    // 100000: 36000 bytes or 18000 samples. A start at or past the end leaves nothing and is
    // refused.
    const std::int64_t start = std::min<std::int64_t>(size, startByte);
    const std::int64_t end = std::min<std::int64_t>(size, endByte);
    if (end - start < 1) throw PCMAudioFileError::invalidByteRange();

    std::vector<unsigned char> bytes(static_cast<std::size_t>(end - start));
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        // Reads at an explicit offset, so the position that the seek for the size left at the end
        // of the file does not matter.
        const ssize_t count = ::pread(input.get(), bytes.data() + filled, bytes.size() - filled,
                                      static_cast<off_t>(start + static_cast<std::int64_t>(filled)));
        if (count < 0) {
            if (errno == EINTR) continue;
            throw PCMAudioFileError::fileSystem("read", file.string(), errno);
        }
        if (count == 0) break;  // the file shrank meanwhile: use what is there
        filled += static_cast<std::size_t>(count);
    }
    bytes.resize(filled);
    // The start is always even, so an odd count means the data stopped in the middle of a sample.
    if (bytes.size() % 2 != 0) {
        std::cout << "Truncating incomplete sample at the end of the chunk." << std::endl;
        bytes.pop_back();
    }

    std::vector<float> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // The low byte comes first. Bytes 00 80 make 0x8000, which becomes −32768 as a signed
        // value.
        const auto value = static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8)));
        // Dividing by 32767 maps the largest sample to exactly 1, while −32768 lands just below
        // −1, at about −1.00003.
        samples[i] = static_cast<float>(value) / 32767.0f;
    }
    return samples;
}

}  // namespace captions
