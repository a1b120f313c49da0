// The copy out of the converted WAV file, the duration and the windows of the raw sample file.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "Modules/Captions/Core/PCMAudioFile.h"
#include "Platform/PlatformPaths.h"
#include "tests/support/LocalizedErrorAssertions.h"
#include "tests/support/TemporaryDirectory.h"

using namespace captions;

namespace {

namespace fs = std::filesystem;

// The test data in the layout of the sample file, low byte first whatever the host's byte order:
// -2 becomes FE FF. Going through the unsigned type makes the shift yield the plain upper byte for
// negative samples too.
std::string samplesBytes(const std::vector<std::int16_t>& samples) {
    std::string bytes;
    for (std::int16_t sample : samples) {
        const auto value = static_cast<std::uint16_t>(sample);
        bytes += static_cast<char>(value & 0xFF);
        bytes += static_cast<char>(value >> 8);
    }
    return bytes;
}

fs::path writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// What the completion callback saw. The defaults describe a callback that never ran, so `calls`
// has to be checked to tell that from a success.
struct CopyResult {
    int calls = 0;
    std::exception_ptr error;
    bool failed = false;
    // Taken inside the callback, because the WAV file may be gone by the time the copy returns.
    bool wavExistedDuringCompletion = false;
};

// The callback writes to a local by reference, so this helper relies on copyPCMData completing
// before it returns; a later completion would write to a dead object.
CopyResult copy(std::exception_ptr converterError, const fs::path& wav, std::ostream& pcm, std::size_t bufferSize = 4096) {
    CopyResult result;
    PCMAudioFile::copyPCMData(converterError, wav, pcm, bufferSize, [&](std::exception_ptr error, bool failed) {
        ++result.calls;
        result.error = error;
        result.failed = failed;
        result.wavExistedDuringCompletion = fs::exists(wav);
    });
    return result;
}

// A failed ASSERT leaves only this helper, not the calling test. An exception of another type is
// not caught here and fails the test by escaping.
void expectError(const std::exception_ptr& error, const std::string& domain, int code, const std::string& text) {
    ASSERT_TRUE(error);
    try {
        std::rethrow_exception(error);
    } catch (const PCMAudioFileError& e) {
        EXPECT_EQ(e.domain(), domain);
        EXPECT_EQ(e.code(), code);
        EXPECT_EQ(e.localizedDescription(), text);
    }
}

TEST(PCMCopy, SkipsTheHeaderCopiesTheRestAndDeletesTheWAVAfterCompleting) {
    testsupport::TemporaryDirectory folder;
    const std::string header(44, 'H');
    // Five samples and four more bytes make 14, which the buffer of 3 does not divide: four full
    // pieces and one of 2 bytes, with samples split between pieces. A copy that wrote whole
    // buffers or whole samples only would show.
    const std::string samples = samplesBytes({1, -2, 300, -32768, 32767}) + "tail";
    const fs::path wav = writeFile(folder.path() / "converted", header + samples);
    std::ostringstream pcm;
    const CopyResult result = copy(nullptr, wav, pcm, 3);  // a buffer smaller than the data
    EXPECT_EQ(result.calls, 1);
    EXPECT_FALSE(result.failed);
    EXPECT_FALSE(result.error);
    EXPECT_TRUE(result.wavExistedDuringCompletion);
    EXPECT_FALSE(fs::exists(wav));
    EXPECT_EQ(pcm.str(), samples);

    // A header with nothing after it is a success with no samples, not a read failure.
    const fs::path headerOnly = writeFile(folder.path() / "empty", header);
    std::ostringstream empty;
    EXPECT_FALSE(copy(nullptr, headerOnly, empty).failed);
    EXPECT_EQ(empty.str(), "");
}

TEST(PCMCopy, Failures) {
    testsupport::TemporaryDirectory folder;
    const fs::path wav = writeFile(folder.path() / "converted", std::string(44, 'H') + "data");

    // The converter's error goes on as it is, and its output is left alone.
    const auto converterError = std::make_exception_ptr(PCMAudioFileError("AudioConversion", 2, "no audio"));
    std::ostringstream pcm;
    CopyResult result = copy(converterError, wav, pcm);
    EXPECT_TRUE(result.failed);
    // Exception pointers are equal only when they refer to the same exception object, so a
    // rewrapped or copied error would not pass.
    EXPECT_EQ(result.error, converterError);
    EXPECT_TRUE(fs::exists(wav));

    result = copy(nullptr, folder.path() / "missing", pcm);
    EXPECT_TRUE(result.failed);
    expectError(result.error, "PCMConversion", -1, "Failed to create input stream");

    // A folder opens but cannot be read.
    fs::create_directory(folder.path() / "folder");
    result = copy(nullptr, folder.path() / "folder", pcm);
    EXPECT_TRUE(result.failed);
    expectError(result.error, "PCMConversion", -2, "Failed to read stream");

    // A sample file that takes no bytes (a full disk) fails the copy instead of shortening the audio.
    struct FullDisk : std::streambuf {
        // Both ways into the buffer refuse: single characters arrive at overflow, blocks at
        // xsputn. The failure therefore shows however the copy writes.
        int_type overflow(int_type) override { return traits_type::eof(); }
        std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
    } fullDisk;
    std::ostream full(&fullDisk);
    // Needs the WAV file that the converter-error case above left in place.
    result = copy(nullptr, wav, full);
    EXPECT_EQ(result.calls, 1);
    EXPECT_TRUE(result.failed);
    expectError(result.error, "PCMConversion", -3, "Failed to write PCM data");
}

// 8-4-4-4-12 upper-case hexadecimal digits, as the platform writes a UUID.
bool isUppercaseUUID(const std::string& text) {
    // 32 digits and 4 dashes. Checking the length first makes the fixed dash positions below
    // meaningful.
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const char c = text[i];
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    }
    return true;
}

TEST(PCMFile, NamesAreNewUUIDsInTheTemporaryFolder) {
    const fs::path first = PCMAudioFile::newPCMFilePath();
    const fs::path second = PCMAudioFile::newPCMFilePath();
    EXPECT_NE(first, second);
    EXPECT_EQ(first.parent_path(), platform::PlatformPaths::temporary());
    const std::string name = first.filename().string();
    EXPECT_TRUE(isUppercaseUUID(name.substr(0, 36))) << name;
    EXPECT_EQ(name.substr(36), "-pcm-data.tmp");
    // The WAV name is the bare UUID, without the suffix that the sample file carries.
    EXPECT_TRUE(isUppercaseUUID(PCMAudioFile::newWAVFilePath("/x").filename().string()));
}

// One second is 16000 samples of 2 bytes, so 64000 bytes last 2 seconds. The odd size is counted
// to the byte, not rounded down to a whole sample.
TEST(PCMFile, DurationIsSizeOver32000) {
    testsupport::TemporaryDirectory folder;
    EXPECT_EQ(PCMAudioFile::pcmDuration(writeFile(folder.path() / "empty", "")), 0.0);
    EXPECT_EQ(PCMAudioFile::pcmDuration(writeFile(folder.path() / "two", std::string(64000, '\0'))), 2.0);
    EXPECT_EQ(PCMAudioFile::pcmDuration(writeFile(folder.path() / "odd", std::string(16001, '\0'))), 16001 / 32000.0);
    EXPECT_THROW(PCMAudioFile::pcmDuration(folder.path() / "missing"), PCMAudioFileError);
}

TEST(PCMChunk, SamplesAsFloats) {
    testsupport::TemporaryDirectory folder;
    const fs::path file = writeFile(folder.path() / "pcm", samplesBytes({0, 32767, -32768, 16384, -1}));
    // The end lies far beyond the 10 bytes of the file; the window is cut to what is there instead
    // of being refused.
    const std::vector<float> samples = PCMAudioFile::readPCMChunk(file, 0, 1);
    ASSERT_EQ(samples.size(), 5u);
    EXPECT_EQ(samples[0], 0.0f);
    EXPECT_EQ(samples[1], 1.0f);
    // Scaling divides by 32767, which makes the largest sample exactly 1.0 and lets -32768 fall
    // slightly below -1, to about -1.00003. Callers must not count on a strict -1 to 1 range.
    EXPECT_LT(samples[2], -1.0f);
    EXPECT_EQ(samples[2], -32768.0f / 32767.0f);
    EXPECT_EQ(samples[3], 16384.0f / 32767.0f);
    EXPECT_EQ(samples[4], -1.0f / 32767.0f);
}

TEST(PCMChunk, WindowsStartOnASample) {
    testsupport::TemporaryDirectory folder;
    std::vector<std::int16_t> ramp(32000);
    // Each sample holds its own index, so a value read back tells where the window began. The
    // highest, 31999, still fits 16 bits.
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<std::int16_t>(i);
    const fs::path file = writeFile(folder.path() / "pcm", samplesBytes(ramp));
    // 16000 × 2.3 is a hair below 36800 in floating point; the window still starts on a sample.
    const std::vector<float> window = PCMAudioFile::readPCMChunk(file, 1.5, 1.6);
    // 1.5 s is sample 24000, and the 0.1 s up to 1.6 s is 1600 samples. Starting on an odd byte
    // would join halves of two neighbours and give quite different values.
    ASSERT_EQ(window.size(), 1600u);
    EXPECT_EQ(window.front(), 24000.0f / 32767.0f);
    const std::vector<float> odd = PCMAudioFile::readPCMChunk(file, 0.0000625, 0.0002);  // bytes 2 to 6
    ASSERT_EQ(odd.size(), 2u);
    EXPECT_EQ(odd[0], 1.0f / 32767.0f);
    // The end at 10 s is cut to the two seconds in the file, so the last sample is index 31999.
    const std::vector<float> tail = PCMAudioFile::readPCMChunk(file, 1.9999, 10);
    EXPECT_EQ(tail.back(), 31999.0f / 32767.0f);
}

TEST(PCMChunk, HalfASampleAtTheEndIsDroppedWithAMessage) {
    testsupport::TemporaryDirectory folder;
    // Five bytes: two whole samples and one byte left over.
    const fs::path file = writeFile(folder.path() / "pcm", samplesBytes({100, 200}) + "x");
    testing::internal::CaptureStdout();
    const std::vector<float> samples = PCMAudioFile::readPCMChunk(file, 0, 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Truncating incomplete sample at the end of the chunk.\n");
    EXPECT_EQ(samples, (std::vector<float>{100.0f / 32767.0f, 200.0f / 32767.0f}));
}

TEST(PCMChunk, RangeErrors) {
    testsupport::TemporaryDirectory folder;
    const fs::path file = writeFile(folder.path() / "pcm", std::string(64000, '\0'));  // two seconds
    const fs::path missing = folder.path() / "missing";
    // The time range is checked before the file is opened.
    for (auto [start, end] : {std::pair{0.0, 0.0}, {5.0, 4.0}, {1.0, 1.00003}, {0.0, std::nan("")}}) {
        SCOPED_TRACE(std::to_string(start) + " to " + std::to_string(end));
        // A missing file must still give the time error, which proves the order of the checks. The
        // pair 1.0 to 1.00003 spans about half a sample and counts as empty; NaN compares false
        // with everything, so the check has to reject it as well.
        EXPECT_LOCALIZED_ERROR(PCMAudioFile::readPCMChunk(missing, start, end), PCMAudioFileError,
                               "End time must be greater than start time.");
    }
    for (auto [start, end] : {std::pair{2.0, 3.0}, {2.5, 3.0}, {-1.0, 1.0}, {1e6, std::numeric_limits<double>::infinity()}}) {
        SCOPED_TRACE(std::to_string(start) + " to " + std::to_string(end));
        // A start at 2.0 is already the end of the file, with no byte left to read. The last pair
        // checks that an infinite end is turned into an error and not into a byte offset.
        EXPECT_LOCALIZED_ERROR(PCMAudioFile::readPCMChunk(file, start, end), PCMAudioFileError,
                               "Calculated byte range is invalid or exceeds file size.");
    }
    try {
        PCMAudioFile::readPCMChunk(missing, 0, 1);
        FAIL() << "a missing file was read";
    } catch (const PCMAudioFileError& error) {
        EXPECT_EQ(error.domain(), "POSIX");
        EXPECT_EQ(error.code(), ENOENT);
    }
}

TEST(PCMChunk, LongRecordingWindow) {
    // 3000 seconds of audio as a sparse file: the window [1799, 3000] is bytes 57,568,000 to
    // 96,000,000, that is 19,216,000 samples.
    testsupport::TemporaryDirectory folder;
    const fs::path file = folder.path() / "long";
    {
        // The inner block closes the stream before the file is resized. Seeking past the end and
        // writing leaves a gap that reads as zeros.
        std::ofstream stream(file, std::ios::binary);
        stream.seekp(57568000);
        stream << samplesBytes({1234});
    }
    fs::resize_file(file, 96000000);
    EXPECT_EQ(PCMAudioFile::pcmDuration(file), 3000.0);
    const std::vector<float> window = PCMAudioFile::readPCMChunk(file, 1799, 3000);
    EXPECT_EQ(window.size(), 19216000u);
    // The only nonzero sample sits exactly at the window's first byte, so a start one sample early
    // or late would put a zero here.
    EXPECT_EQ(window.front(), 1234.0f / 32767.0f);
    EXPECT_EQ(window[1], 0.0f);
}

}  // namespace
