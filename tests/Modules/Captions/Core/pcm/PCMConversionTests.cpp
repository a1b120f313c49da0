// The converter against FFmpeg's own command-line resampling, on media made at test time.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <stop_token>
#include <string>
#include <vector>

#include "Modules/Captions/Core/PCMAudioFile.h"
#include "TestMedia.h"
#include "tests/support/LocalizedErrorAssertions.h"
#include "tests/support/TemporaryDirectory.h"

using namespace captions;

namespace {

namespace fs = std::filesystem;

// Reads a raw sample file, which has no header: bytes pair up from offset 0, low byte first, so
// 0x2C 0x01 becomes 300. The halved size drops an odd last byte. The casts to unsigned char keep a
// byte of 0x80 or more from being sign-extended into the other half.
std::vector<std::int16_t> pcmSamples(const fs::path& file) {
    const std::vector<char> bytes = testmedia::readAll(file);
    std::vector<std::int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                                                          static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    }
    return samples;
}

// Signal-to-noise ratio of `actual` against `expected` in dB, at the lag (within ±4 ms) where they
// agree best, over the part both cover.
double alignedSNR(const std::vector<std::int16_t>& expected, const std::vector<std::int16_t>& actual) {
    // Stays at this value when no lag gives a usable ratio, as with an all-zero reference, so a
    // lower bound on the result then fails instead of passing by accident.
    double best = -1e9;
    // At 16000 samples a second, 64 samples are 4 ms. The search is needed because a start shifted
    // by a few samples sounds the same yet would count almost wholly as noise when compared index
    // by index.
    for (int lag = -64; lag <= 64; ++lag) {
        double signal = 0, noise = 0;
        for (size_t i = 0; i < expected.size(); ++i) {
            const auto j = static_cast<std::int64_t>(i) + lag;
            // A sample without a partner at this lag is left out of both sums, so the overhang at
            // either end counts neither as signal nor as noise.
            if (j < 0 || j >= static_cast<std::int64_t>(actual.size())) continue;
            const double e = expected[i];
            const double difference = e - actual[static_cast<size_t>(j)];
            signal += e * e;
            noise += difference * difference;
        }
        // With no signal the ratio would be 0/0 or the logarithm of zero, so this lag is passed
        // over.
        if (signal == 0) continue;
        // Identical samples would divide by zero; 200 dB stands for a perfect match. Otherwise
        // noise at 1/10000 of the signal's power gives 10 * log10(10000) = 40 dB.
        best = std::max(best, noise == 0 ? 200.0 : 10 * std::log10(signal / noise));
    }
    return best;
}

struct Medium {
    const char* name;
    std::string arguments;  // what ffmpeg makes it from
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages; without it,
// it would print the struct's raw bytes.
void PrintTo(const Medium& medium, std::ostream* out) { *out << medium.name; }

// GoogleTest accepts only letters, digits and underscores in a parameter name, so "tone44k.wav"
// becomes "tone44k_wav". The extension stays in, which keeps the tone44k and speech48k rows apart.
std::string printable(const testing::TestParamInfo<Medium>& info) {
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
}

class ConversionLikeFFmpeg : public testing::TestWithParam<Medium> {};

TEST_P(ConversionLikeFFmpeg, SameLengthAndSignal) {
    // The made file is cached under its name alone, so a name used in several tests must come with
    // the same arguments everywhere; otherwise the result would depend on which test ran first.
    const fs::path media = testmedia::ffmpeg(GetParam().name, GetParam().arguments);
    const std::vector<std::int16_t> expected = testmedia::wavSamples(testmedia::reference(media));

    testsupport::TemporaryDirectory folder;
    const fs::path pcm = folder.path() / "out-pcm-data.tmp";
    PCMAudioFile::makePCMFile(media, pcm);
    const std::vector<std::int16_t> actual = pcmSamples(pcm);

    // Within 5 ms of FFmpeg's length, and the same sound.
    EXPECT_LE(std::abs(static_cast<long>(actual.size()) - static_cast<long>(expected.size())), 80)
        << actual.size() << " samples against " << expected.size();
    const double snr = alignedSNR(expected, actual);
    // Above 40 dB the difference holds less than 1/10000 of the signal's power, about one percent
    // in amplitude. That leaves room for two resamplers to differ, but not for a wrong rate, a
    // lost channel or swapped bytes.
    EXPECT_GT(snr, 40.0);
    RecordProperty("snr_db", std::to_string(snr));
    RecordProperty("length_difference_samples", std::to_string(static_cast<long>(actual.size()) - static_cast<long>(expected.size())));
    // The same 5 ms as the length check, since 80 / 16000 = 0.005, but taken through the duration
    // computed from the file.
    EXPECT_NEAR(PCMAudioFile::pcmDuration(pcm), static_cast<double>(expected.size()) / 16000.0, 0.005);
    // Nothing but the sample file is left.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Media, ConversionLikeFFmpeg,
    testing::Values(
        Medium{"tone44k.wav", testmedia::toneSource(44100, 3) + " -c:a pcm_s16le"},
        Medium{"speech48k.wav", testmedia::speechSource(48000, 4) + " -c:a pcm_s16le"},
        Medium{"tone44k.mp3", testmedia::toneSource(44100, 3) + " -c:a libmp3lame -b:a 128k"},
        Medium{"speech48k.mp3", testmedia::speechSource(48000, 4) + " -c:a libmp3lame -b:a 128k"},
        Medium{"tone44k.mp4", testmedia::toneSource(44100, 3) + " -c:a aac"},
        Medium{"speech48k.m4a", testmedia::speechSource(48000, 4) + " -c:a aac"},
        // A film: the picture is skipped, the sound converted.
        Medium{"film.mp4", "-f lavfi -i testsrc=size=64x48:rate=10:duration=3 " + testmedia::speechSource(44100, 3) +
                               " -c:v mpeg4 -c:a aac -shortest"}),
    printable);

TEST(PCMConversion, WritesTheCanonicalHeader) {
    // Same name and arguments as the tone44k.mp3 row above, so both tests can share one cached
    // file.
    const fs::path media = testmedia::ffmpeg("tone44k.mp3", testmedia::toneSource(44100, 3) + " -c:a libmp3lame -b:a 128k");
    testsupport::TemporaryDirectory folder;
    const fs::path wav = PCMAudioFile::newWAVFilePath(folder.path());
    PCMAudioFile::convertToWAV(media, wav);

    const std::vector<char> bytes = testmedia::readAll(wav);
    // Stops the test here on a short file, since the checks below index into the header without a
    // bound of their own.
    ASSERT_GT(bytes.size(), 44u);
    // Little-endian number of `size` bytes at `at`, built from the highest byte down: 80 3E 00 00
    // gives 0x3E80 = 16000.
    auto le = [&](size_t at, int size) {
        std::uint32_t value = 0;
        for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
        return value;
    };
    EXPECT_EQ(std::string(bytes.data(), 4), "RIFF");
    // The RIFF size leaves out the eight bytes of the tag and of the size field itself.
    EXPECT_EQ(le(4, 4), bytes.size() - 8);
    EXPECT_EQ(std::string(bytes.data() + 8, 8), "WAVEfmt ");
    EXPECT_EQ(le(16, 4), 16u);     // fmt chunk size
    EXPECT_EQ(le(20, 2), 1u);      // PCM
    EXPECT_EQ(le(22, 2), 1u);      // mono
    EXPECT_EQ(le(24, 4), 16000u);  // sample rate
    // 16000 samples of two bytes each per second.
    EXPECT_EQ(le(28, 4), 32000u);  // byte rate
    EXPECT_EQ(le(32, 2), 2u);      // block align
    EXPECT_EQ(le(34, 2), 16u);     // bits
    EXPECT_EQ(std::string(bytes.data() + 36, 4), "data");
    EXPECT_EQ(le(40, 4), bytes.size() - 44);  // the samples begin at byte 44, exactly
    // wavSamples walks the chunks instead of assuming offset 44, so equal counts show that the
    // chunk sizes lead to the same data.
    EXPECT_EQ(testmedia::wavSamples(wav).size(), (bytes.size() - 44) / 2);
}

struct Refused {
    const char* name;
    int code;
    std::string description;
};

TEST(PCMConversion, MediaItCannotUseIsReportedAndLeavesNothing) {
    testsupport::TemporaryDirectory folder;
    // The stream is a temporary that closes at the end of its statement, so the bytes are on disk
    // before the path is returned.
    auto write = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(folder.path() / name, std::ios::binary) << bytes;
        return folder.path() / name;
    };
    write("notes.pdf", "%PDF? no, just words that are not media at all\n");
    write("empty.mp3", "");
    // Cut off before the index that MP4 writes at its end.
    const auto whole = testmedia::readAll(
        testmedia::ffmpeg("tone44k.mp4", testmedia::toneSource(44100, 3) + " -c:a aac"));
    write("truncated.mp4", std::string(whole.data(), whole.size() / 2));
    // A copy, so that the conversion works inside the test's own folder and the cached film stays
    // as it is for other tests.
    fs::copy_file(testmedia::ffmpeg("silent_film.mp4", "-f lavfi -i testsrc=size=64x48:rate=10:duration=1 -c:v mpeg4"),
                  folder.path() / "silent_film.mp4");

    for (const Refused& row : {
             Refused{"notes.pdf", 1, "The file \u201Cnotes.pdf\u201D is not an audio or video file that can be read."},
             Refused{"empty.mp3", 1, "The file \u201Cempty.mp3\u201D is not an audio or video file that can be read."},
             Refused{"truncated.mp4", 1,
                     "The file \u201Ctruncated.mp4\u201D is not an audio or video file that can be read."},
             Refused{"silent_film.mp4", 2, "The file \u201Csilent_film.mp4\u201D has no audio."},
         }) {
        SCOPED_TRACE(row.name);
        const fs::path wav = folder.path() / "converted";
        // Puts a file where the output goes, so the check after the failure shows that old output
        // is removed too, not merely that none was created.
        std::ofstream(wav) << "an earlier conversion";
        try {
            PCMAudioFile::convertToWAV(folder.path() / row.name, wav);
            ADD_FAILURE() << "converted";
        } catch (const PCMAudioFileError& error) {
            EXPECT_EQ(error.domain(), "AudioConversion");
            EXPECT_EQ(error.code(), row.code);
            EXPECT_EQ(error.localizedDescription(), row.description);
        }
        EXPECT_FALSE(fs::exists(wav));
    }
}

// What is not a regular file is refused before anything opens it, so nothing can block or run
// without end, and a missing file is reported as missing, not as a file of the wrong kind.
TEST(PCMConversion, RefusesWhatIsNotAFileAtOnce) {
    testsupport::TemporaryDirectory folder;
    // Opening a pipe for reading normally blocks until a writer comes, so a converter that opened
    // it first would hang this test instead of failing it.
    const fs::path fifo = folder.path() / "pipe.mp3";  // nobody ever writes to it
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(folder.path() / "folder.mp4");
    // The link's target decides: this one leads to a device that never ends, the next to nothing,
    // which gives ENOENT just as a plain missing file does.
    fs::create_symlink("/dev/zero", folder.path() / "zero.wav");
    fs::create_symlink(folder.path() / "gone.mp3", folder.path() / "dangling.mp3");
    struct Row {
        std::string name;
        std::string domain;
        int code;
        std::string description;
    };
    const auto path = [&](const std::string& name) { return (folder.path() / name).string(); };
    // The system's own text for the error, taken at run time because its wording differs between C
    // libraries and locales.
    const std::string missing = std::string(": ") + std::strerror(ENOENT) + ".";
    for (const Row& row : {
             Row{"pipe.mp3", "AudioConversion", 6, "\u201C" + path("pipe.mp3") + "\u201D is not a file."},
             Row{"folder.mp4", "AudioConversion", 6, "\u201C" + path("folder.mp4") + "\u201D is not a file."},
             Row{"zero.wav", "AudioConversion", 6, "\u201C" + path("zero.wav") + "\u201D is not a file."},
             Row{"missing.wav", "POSIX", ENOENT, "Could not read the audio file \u201C" + path("missing.wav") + "\u201D" + missing},
             Row{"dangling.mp3", "POSIX", ENOENT, "Could not read the audio file \u201C" + path("dangling.mp3") + "\u201D" + missing},
         }) {
        SCOPED_TRACE(row.name);
        const fs::path wav = folder.path() / "converted";
        try {
            PCMAudioFile::convertToWAV(folder.path() / row.name, wav);
            ADD_FAILURE() << "converted";
        } catch (const PCMAudioFileError& error) {
            EXPECT_EQ(error.domain(), row.domain);
            EXPECT_EQ(error.code(), row.code);
            EXPECT_EQ(error.localizedDescription(), row.description);
        }
        EXPECT_FALSE(fs::exists(wav));
    }
}

TEST(PCMConversion, ReportsThroughTheCopyAndKeepsTheSampleFileEmpty) {
    testsupport::TemporaryDirectory folder;
    std::ofstream(folder.path() / "clip.mp3") << "not audio";
    const fs::path pcm = folder.path() / "run-pcm-data.tmp";
    std::ofstream(pcm) << "samples of an earlier run";
    // The failed run must also clear what the sample file held before; otherwise the old samples
    // could pass for the result of this run.
    EXPECT_LOCALIZED_ERROR(PCMAudioFile::makePCMFile(folder.path() / "clip.mp3", pcm), PCMAudioFileError,
                           "The file \u201Cclip.mp3\u201D is not an audio or video file that can be read.");
    EXPECT_EQ(fs::file_size(pcm), 0u);
    // Two entries: clip.mp3 and the emptied sample file. A third would be a WAV file left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 2);
}

TEST(PCMConversion, StopsWhenCancelled) {
    const fs::path media = testmedia::ffmpeg("speech48k.mp3", testmedia::speechSource(48000, 4) + " -c:a libmp3lame -b:a 128k");
    testsupport::TemporaryDirectory folder;
    std::stop_source stop;
    // Requested before the call, so the outcome does not hang on how far a conversion gets before
    // another thread stops it.
    stop.request_stop();
    const fs::path pcm = folder.path() / "run-pcm-data.tmp";
    EXPECT_THROW(PCMAudioFile::makePCMFile(media, pcm, stop.get_token()), unaflow::CancellationError);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);  // no WAV left
}

}  // namespace
