#include "Modules/Captions/Core/PCMAudioFile.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
}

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
#include <mutex>
#include <string>

#include "Platform/PlatformPaths.h"
#include "Platform/RandomUUID.h"
#include "UnaflowCore/errors/LocalizedError.h"

namespace captions {

namespace fs = std::filesystem;

namespace {

// --- names ---

// FFmpeg's warnings (a doubtful format guess, a damaged frame it skips) are not the user's
// concern; its errors still reach the log.
void quietenFFmpeg() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_ERROR); });
}

// --- converter errors ---

enum ConversionCode { notMedia = 1, noAudio = 2, undecodable = 3, damaged = 4, notResampled = 5, notAFile = 6 };

PCMAudioFileError conversionError(ConversionCode code, const fs::path& media) {
    const std::string name = "\u201C" + media.filename().string() + "\u201D";
    switch (code) {
    case notAFile:
        return {"AudioConversion", code, "\u201C" + media.string() + "\u201D is not a file."};
    case notMedia:
        return {"AudioConversion", code, "The file " + name + " is not an audio or video file that can be read."};
    case noAudio:
        return {"AudioConversion", code, "The file " + name + " has no audio."};
    case undecodable:
        return {"AudioConversion", code, "The audio of the file " + name + " cannot be decoded."};
    case damaged:
        return {"AudioConversion", code, "The file " + name + " ends early or is damaged; its audio could not be read."};
    case notResampled:
        break;
    }
    return {"AudioConversion", notResampled, "The audio of the file " + name + " could not be converted to 16 kHz."};
}

// --- FFmpeg ownership ---

struct FormatCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CodecFreer {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameFreer {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct ResamplerFreer {
    void operator()(SwrContext* context) const { swr_free(&context); }
};

// --- the WAV file ---

void putLE16(std::array<unsigned char, 44>& header, size_t at, std::uint16_t value) {
    header[at] = static_cast<unsigned char>(value & 0xFF);
    header[at + 1] = static_cast<unsigned char>(value >> 8);
}

void putLE32(std::array<unsigned char, 44>& header, size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) header[at + static_cast<size_t>(i)] = static_cast<unsigned char>((value >> (8 * i)) & 0xFF);
}

// The canonical 44-byte header: RIFF, one "fmt " chunk of 16 bytes (PCM, mono, 16 kHz, 16 bits),
// then the "data" chunk. Sizes beyond 4 GiB (37 hours) do not fit and are written as the largest.
std::array<unsigned char, 44> wavHeader(std::uint64_t dataSize) {
    constexpr std::uint64_t largest = std::numeric_limits<std::uint32_t>::max();
    const auto dataField = static_cast<std::uint32_t>(std::min<std::uint64_t>(dataSize, largest - 36));
    std::array<unsigned char, 44> header{};
    auto put = [&](size_t at, const char* text) {
        for (size_t i = 0; i < 4; ++i) header[at + i] = static_cast<unsigned char>(text[i]);
    };
    put(0, "RIFF");
    putLE32(header, 4, 36 + dataField);
    put(8, "WAVE");
    put(12, "fmt ");
    putLE32(header, 16, 16);
    putLE16(header, 20, 1);  // PCM
    putLE16(header, 22, 1);  // mono
    putLE32(header, 24, PCMAudioFile::sampleRate);
    putLE32(header, 28, PCMAudioFile::sampleRate * 2);
    putLE16(header, 32, 2);   // bytes per sample frame
    putLE16(header, 34, 16);  // bits per sample
    put(36, "data");
    putLE32(header, 40, dataField);
    return header;
}

// Buffered little-endian sample writer; the header is written first as a placeholder and completed
// by finish().
class WAVWriter {
public:
    explicit WAVWriter(const fs::path& path) : path_(path) {
        file_ = std::fopen(path.c_str(), "wb");
        if (file_ == nullptr) throw PCMAudioFileError::fileSystem("create", path.string(), errno);
        const auto header = wavHeader(0);
        write(header.data(), header.size());
    }

    ~WAVWriter() {
        if (file_ != nullptr) std::fclose(file_);
    }

    WAVWriter(const WAVWriter&) = delete;
    WAVWriter& operator=(const WAVWriter&) = delete;

    void samples(const std::int16_t* samples, int count) {
        if (count <= 0) return;
        if constexpr (std::endian::native == std::endian::little) {
            write(samples, static_cast<size_t>(count) * 2);
        } else {
            for (int i = 0; i < count; ++i) {
                const auto value = static_cast<std::uint16_t>(samples[i]);
                const unsigned char bytes[2] = {static_cast<unsigned char>(value & 0xFF),
                                                static_cast<unsigned char>(value >> 8)};
                write(bytes, 2);
            }
        }
        dataSize_ += static_cast<std::uint64_t>(count) * 2;
    }

    void finish() {
        const auto header = wavHeader(dataSize_);
        if (std::fseek(file_, 0, SEEK_SET) != 0) fail();
        write(header.data(), header.size());
        std::FILE* file = file_;
        file_ = nullptr;
        if (std::fclose(file) != 0) throw PCMAudioFileError::fileSystem("write", path_.string(), errno);
    }

private:
    void write(const void* data, size_t size) {
        if (std::fwrite(data, 1, size, file_) != size) fail();
    }

    [[noreturn]] void fail() { throw PCMAudioFileError::fileSystem("write", path_.string(), errno != 0 ? errno : EIO); }

    fs::path path_;
    std::FILE* file_ = nullptr;
    std::uint64_t dataSize_ = 0;
};

// --- decoding and resampling ---

class Conversion {
public:
    Conversion(const fs::path& media, const fs::path& wav, std::stop_token stop)
        : media_(media), stop_(std::move(stop)) {
        quietenFFmpeg();
        open();
        writer_ = std::make_unique<WAVWriter>(wav);
    }

    ~Conversion() { av_channel_layout_uninit(&inputLayout_); }
    Conversion(const Conversion&) = delete;
    Conversion& operator=(const Conversion&) = delete;

    void run() {
        std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
        frame_.reset(av_frame_alloc());
        if (!packet || !frame_) throw std::bad_alloc();
        for (;;) {
            // Cancellation is checked between packets: a long file stops within one packet.
            if (stop_.stop_requested()) throw unaflow::CancellationError();
            const int result = av_read_frame(format_.get(), packet.get());
            if (result == AVERROR_EOF) break;
            if (result < 0) throw conversionError(damaged, media_);
            if (packet->stream_index == streamIndex_) decode(packet.get());
            av_packet_unref(packet.get());
        }
        decode(nullptr);
        flushResampler();
        writer_->finish();
    }

private:
    // Only a regular file is handed to FFmpeg: a FIFO without a writer would block its open for
    // ever (beyond the reach of a stop request) and a device never ends. The path is checked first
    // so that a missing file and a folder get their own errors, then opened without blocking and
    // checked again, and FFmpeg reads that very file through the descriptor's name, so a path
    // swapped for a FIFO in between cannot reach it either.
    static int openRegularFile(const fs::path& media) {
        struct stat status {};
        if (::stat(media.c_str(), &status) != 0) throw PCMAudioFileError::fileSystem("read", media.string(), errno);
        if (!S_ISREG(status.st_mode)) throw conversionError(notAFile, media);
        const int fd = ::open(media.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (fd < 0) throw PCMAudioFileError::fileSystem("read", media.string(), errno);
        if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
            ::close(fd);
            throw conversionError(notAFile, media);
        }
        return fd;
    }

    void open() {
        const int fd = openRegularFile(media_);
        struct Closer {
            int fd;
            ~Closer() { ::close(fd); }
        } closer{fd};
        // The media is a local file: "file:" keeps a name with a colon from reading as a protocol,
        // and only the file protocol is allowed, so a playlist cannot make FFmpeg fetch anything.
        const fs::path descriptorPath = "/proc/self/fd/" + std::to_string(fd);
        const std::string url = "file:" + (fs::exists(descriptorPath) ? descriptorPath : fs::absolute(media_)).string();
        AVDictionary* options = nullptr;
        av_dict_set(&options, "protocol_whitelist", "file", 0);
        AVFormatContext* format = nullptr;
        const int opened = avformat_open_input(&format, url.c_str(), nullptr, &options);
        av_dict_free(&options);  // what the demuxer did not take
        if (opened < 0) throw conversionError(notMedia, media_);
        format_.reset(format);
        if (avformat_find_stream_info(format_.get(), nullptr) < 0) throw conversionError(notMedia, media_);

        const AVCodec* decoder = nullptr;
        streamIndex_ = av_find_best_stream(format_.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
        if (streamIndex_ == AVERROR_DECODER_NOT_FOUND) throw conversionError(undecodable, media_);
        if (streamIndex_ < 0) throw conversionError(noAudio, media_);
        // Packets of the other streams are not needed at all.
        for (unsigned i = 0; i < format_->nb_streams; ++i) {
            if (static_cast<int>(i) != streamIndex_) format_->streams[i]->discard = AVDISCARD_ALL;
        }

        const AVStream* stream = format_->streams[streamIndex_];
        decoder_.reset(avcodec_alloc_context3(decoder));
        if (!decoder_) throw std::bad_alloc();
        if (avcodec_parameters_to_context(decoder_.get(), stream->codecpar) < 0) {
            throw conversionError(undecodable, media_);
        }
        decoder_->pkt_timebase = stream->time_base;
        if (avcodec_open2(decoder_.get(), decoder, nullptr) < 0) throw conversionError(undecodable, media_);
    }

    void decode(const AVPacket* packet) {
        const int sent = avcodec_send_packet(decoder_.get(), packet);
        // A damaged packet is skipped, as FFmpeg's own tools do; the rest of the audio still counts.
        if (sent == AVERROR_INVALIDDATA) return;
        if (sent < 0 && sent != AVERROR_EOF) throw conversionError(undecodable, media_);
        for (;;) {
            const int received = avcodec_receive_frame(decoder_.get(), frame_.get());
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return;
            if (received == AVERROR_INVALIDDATA) continue;
            if (received < 0) throw conversionError(undecodable, media_);
            resample(frame_.get());
            av_frame_unref(frame_.get());
        }
    }

    void resample(const AVFrame* frame) {
        AVChannelLayout layout{};
        if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || frame->ch_layout.nb_channels == 0) {
            // No layout recorded (raw PCM without a channel mask): the usual one for the count.
            av_channel_layout_default(&layout, frame->ch_layout.nb_channels > 0 ? frame->ch_layout.nb_channels
                                                                                 : decoder_->ch_layout.nb_channels);
        } else if (av_channel_layout_copy(&layout, &frame->ch_layout) < 0) {
            throw std::bad_alloc();
        }
        const int rate = frame->sample_rate > 0 ? frame->sample_rate : decoder_->sample_rate;
        const auto format = static_cast<AVSampleFormat>(frame->format);
        const bool sameInput = resampler_ && rate == inputRate_ && format == inputFormat_ &&
                               av_channel_layout_compare(&layout, &inputLayout_) == 0;
        if (!sameInput) {
            // The stream changed its parameters (or this is the first frame): finish what the old
            // resampler holds, then start one for the new input.
            flushResampler();
            resampler_.reset();
            SwrContext* context = nullptr;
            AVChannelLayout mono{};
            av_channel_layout_default(&mono, 1);
            if (rate <= 0 || layout.nb_channels <= 0 ||
                swr_alloc_set_opts2(&context, &mono, AV_SAMPLE_FMT_S16, PCMAudioFile::sampleRate, &layout, format,
                                    rate, 0, nullptr) < 0) {
                av_channel_layout_uninit(&layout);
                throw conversionError(notResampled, media_);
            }
            resampler_.reset(context);
            if (swr_init(resampler_.get()) < 0) {
                av_channel_layout_uninit(&layout);
                throw conversionError(notResampled, media_);
            }
            av_channel_layout_uninit(&inputLayout_);
            inputLayout_ = layout;
            inputRate_ = rate;
            inputFormat_ = format;
        } else {
            av_channel_layout_uninit(&layout);
        }
        convert(const_cast<const std::uint8_t**>(frame->extended_data), frame->nb_samples);
    }

    void convert(const std::uint8_t** input, int count) {
        const int capacity = swr_get_out_samples(resampler_.get(), count);
        if (capacity < 0) throw conversionError(notResampled, media_);
        if (capacity == 0) return;
        buffer_.resize(static_cast<size_t>(capacity));
        std::uint8_t* output[1] = {reinterpret_cast<std::uint8_t*>(buffer_.data())};
        const int converted = swr_convert(resampler_.get(), output, capacity, input, count);
        if (converted < 0) throw conversionError(notResampled, media_);
        writer_->samples(buffer_.data(), converted);
    }

    void flushResampler() {
        if (!resampler_) return;
        for (;;) {
            const int before = swr_get_out_samples(resampler_.get(), 0);
            if (before <= 0) return;
            buffer_.resize(static_cast<size_t>(before));
            std::uint8_t* output[1] = {reinterpret_cast<std::uint8_t*>(buffer_.data())};
            const int converted = swr_convert(resampler_.get(), output, before, nullptr, 0);
            if (converted < 0) throw conversionError(notResampled, media_);
            if (converted == 0) return;
            writer_->samples(buffer_.data(), converted);
        }
    }

    fs::path media_;
    std::stop_token stop_;
    std::unique_ptr<AVFormatContext, FormatCloser> format_;
    std::unique_ptr<AVCodecContext, CodecFreer> decoder_;
    std::unique_ptr<AVFrame, FrameFreer> frame_;
    std::unique_ptr<SwrContext, ResamplerFreer> resampler_;
    std::unique_ptr<WAVWriter> writer_;
    AVChannelLayout inputLayout_{};
    int inputRate_ = 0;
    AVSampleFormat inputFormat_ = AV_SAMPLE_FMT_NONE;
    int streamIndex_ = -1;
    std::vector<std::int16_t> buffer_;
};

// --- the raw file ---

// A byte offset 2 × ⌊16000 × seconds⌋, kept far from the limits of 64 bits (a huge or infinite time
// just lies past every file).
std::int64_t sampleByteOffset(double seconds) {
    const double samples = std::floor(seconds * PCMAudioFile::sampleRate);
    constexpr double limit = 1e18;
    if (samples >= limit) return static_cast<std::int64_t>(limit) * 2;
    if (samples <= -limit) return -static_cast<std::int64_t>(limit) * 2;
    return static_cast<std::int64_t>(samples) * 2;
}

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
    if (folder.empty()) folder = fs::temp_directory_path();
    return folder / (platform::randomUUIDString() + "-pcm-data.tmp");
}

fs::path PCMAudioFile::newWAVFilePath(const fs::path& folder) { return folder / platform::randomUUIDString(); }

void PCMAudioFile::convertToWAV(const fs::path& media, const fs::path& wav, std::stop_token stop) {
    try {
        Conversion conversion(media, wav, std::move(stop));
        conversion.run();
    } catch (...) {
        // Never leave half a conversion behind for the copy to mistake for the whole.
        std::error_code ignored;
        fs::remove(wav, ignored);
        throw;
    }
}

void PCMAudioFile::copyPCMData(std::exception_ptr converterError, const fs::path& wav, std::ostream& pcm,
                               std::size_t bufferSize, const CopyCompletion& completion) {
    if (converterError) {
        completion(converterError, true);
        return;
    }
    const FileDescriptor input(::open(wav.c_str(), O_RDONLY | O_CLOEXEC));
    if (input.get() < 0) {
        completion(std::make_exception_ptr(PCMAudioFileError::failedToCreateInputStream()), true);
        return;
    }

    auto readSome = [&](char* buffer, std::size_t size) {
        for (;;) {
            const ssize_t count = ::read(input.get(), buffer, size);
            if (count >= 0 || errno != EINTR) return count;
        }
    };

    std::exception_ptr failure;
    std::vector<char> buffer(std::max<std::size_t>(bufferSize, 1));
    // The header is the canonical 44 bytes the converter writes.
    std::array<char, wavHeaderSize> header{};
    std::size_t skipped = 0;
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
    if (!failure && !pcm.flush()) failure = std::make_exception_ptr(PCMAudioFileError::failedToWritePCMData());

    completion(failure, failure != nullptr);
    std::error_code ignored;
    fs::remove(wav, ignored);
}

void PCMAudioFile::makePCMFile(const fs::path& media, const fs::path& pcm, std::stop_token stop) {
    std::ofstream output(pcm, std::ios::binary | std::ios::trunc);
    if (!output) throw PCMAudioFileError::fileSystem("create", pcm.string(), errno != 0 ? errno : EIO);

    const fs::path wav = newWAVFilePath(pcm.parent_path());
    std::exception_ptr converterError;
    try {
        convertToWAV(media, wav, std::move(stop));
    } catch (...) {
        converterError = std::current_exception();
    }

    std::exception_ptr result;
    copyPCMData(converterError, wav, output, copyBufferSize, [&](std::exception_ptr error, bool failed) {
        output.close();
        if (failed) {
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
    return static_cast<double>(size) / bytesPerSecond;
}

std::vector<float> PCMAudioFile::readPCMChunk(const fs::path& file, double startTime, double endTime) {
    // Comparisons with NaN are false, so a window with a NaN end is refused here too.
    if (!(endTime > startTime)) throw PCMAudioFileError::invalidTimeRange();
    const std::int64_t startByte = sampleByteOffset(startTime);
    const std::int64_t endByte = sampleByteOffset(endTime);
    if (endByte - startByte < 1) throw PCMAudioFileError::invalidTimeRange();
    if (startByte < 0) throw PCMAudioFileError::invalidByteRange();

    const FileDescriptor input(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (input.get() < 0) throw PCMAudioFileError::fileSystem("open", file.string(), errno);
    const off_t size = ::lseek(input.get(), 0, SEEK_END);
    if (size < 0) throw PCMAudioFileError::fileSystem("read", file.string(), errno);

    const std::int64_t start = std::min<std::int64_t>(size, startByte);
    const std::int64_t end = std::min<std::int64_t>(size, endByte);
    if (end - start < 1) throw PCMAudioFileError::invalidByteRange();

    std::vector<unsigned char> bytes(static_cast<std::size_t>(end - start));
    std::size_t filled = 0;
    while (filled < bytes.size()) {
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
    if (bytes.size() % 2 != 0) {
        std::cout << "Truncating incomplete sample at the end of the chunk." << std::endl;
        bytes.pop_back();
    }

    std::vector<float> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const auto value = static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8)));
        samples[i] = static_cast<float>(value) / 32767.0f;
    }
    return samples;
}

}  // namespace captions
