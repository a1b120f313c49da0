// The media library of the captions core: FFmpeg's decoding and resampling of a media file into a
// 16 kHz mono WAV file, behind the plain C interface of MediaConverterInterface.h. It is loaded on the
// first conversion only, so that the application's start-up never maps FFmpeg and its codec stack.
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

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "Modules/Captions/Core/Media/MediaConverterInterface.h"

namespace captions::media {

namespace fs = std::filesystem;

namespace {

constexpr int sampleRate = 16000;

// How a conversion ends early; turned into a Status at the interface.
struct Failure {
    Status status;
    int systemError = 0;
};

// FFmpeg's warnings (a doubtful format guess, a damaged frame it skips) are not the user's
// concern; its errors still reach the log.
void quietenFFmpeg() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_ERROR); });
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
    putLE32(header, 24, sampleRate);
    putLE32(header, 28, sampleRate * 2);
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
        if (file_ == nullptr) throw Failure{cannotCreateWAV, errno};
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
        if (std::fclose(file) != 0) throw Failure{cannotWriteWAV, errno};
    }

private:
    void write(const void* data, size_t size) {
        if (std::fwrite(data, 1, size, file_) != size) fail();
    }

    [[noreturn]] void fail() { throw Failure{cannotWriteWAV, errno != 0 ? errno : EIO}; }

    fs::path path_;
    std::FILE* file_ = nullptr;
    std::uint64_t dataSize_ = 0;
};

// --- decoding and resampling ---

class Conversion {
public:
    Conversion(const fs::path& media, const fs::path& wav, StopRequested stopRequested, void* stopContext)
        : media_(media), stopRequested_(stopRequested), stopContext_(stopContext) {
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
            if (stopRequested_ != nullptr && stopRequested_(stopContext_) != 0) throw Failure{cancelled};
            const int result = av_read_frame(format_.get(), packet.get());
            if (result == AVERROR_EOF) break;
            if (result < 0) throw Failure{damaged};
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
        if (::stat(media.c_str(), &status) != 0) throw Failure{cannotReadMedia, errno};
        if (!S_ISREG(status.st_mode)) throw Failure{notAFile};
        const int fd = ::open(media.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (fd < 0) throw Failure{cannotReadMedia, errno};
        if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
            ::close(fd);
            throw Failure{notAFile};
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
        if (opened < 0) throw Failure{notMedia};
        format_.reset(format);
        if (avformat_find_stream_info(format_.get(), nullptr) < 0) throw Failure{notMedia};

        const AVCodec* decoder = nullptr;
        streamIndex_ = av_find_best_stream(format_.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
        if (streamIndex_ == AVERROR_DECODER_NOT_FOUND) throw Failure{undecodable};
        if (streamIndex_ < 0) throw Failure{noAudio};
        // Packets of the other streams are not needed at all.
        for (unsigned i = 0; i < format_->nb_streams; ++i) {
            if (static_cast<int>(i) != streamIndex_) format_->streams[i]->discard = AVDISCARD_ALL;
        }

        const AVStream* stream = format_->streams[streamIndex_];
        decoder_.reset(avcodec_alloc_context3(decoder));
        if (!decoder_) throw std::bad_alloc();
        if (avcodec_parameters_to_context(decoder_.get(), stream->codecpar) < 0) {
            throw Failure{undecodable};
        }
        decoder_->pkt_timebase = stream->time_base;
        if (avcodec_open2(decoder_.get(), decoder, nullptr) < 0) throw Failure{undecodable};
    }

    void decode(const AVPacket* packet) {
        const int sent = avcodec_send_packet(decoder_.get(), packet);
        // A damaged packet is skipped, as FFmpeg's own tools do; the rest of the audio still counts.
        if (sent == AVERROR_INVALIDDATA) return;
        if (sent < 0 && sent != AVERROR_EOF) throw Failure{undecodable};
        for (;;) {
            const int received = avcodec_receive_frame(decoder_.get(), frame_.get());
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return;
            if (received == AVERROR_INVALIDDATA) continue;
            if (received < 0) throw Failure{undecodable};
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
                swr_alloc_set_opts2(&context, &mono, AV_SAMPLE_FMT_S16, sampleRate, &layout, format,
                                    rate, 0, nullptr) < 0) {
                av_channel_layout_uninit(&layout);
                throw Failure{notResampled};
            }
            resampler_.reset(context);
            if (swr_init(resampler_.get()) < 0) {
                av_channel_layout_uninit(&layout);
                throw Failure{notResampled};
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
        if (capacity < 0) throw Failure{notResampled};
        if (capacity == 0) return;
        buffer_.resize(static_cast<size_t>(capacity));
        std::uint8_t* output[1] = {reinterpret_cast<std::uint8_t*>(buffer_.data())};
        const int converted = swr_convert(resampler_.get(), output, capacity, input, count);
        if (converted < 0) throw Failure{notResampled};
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
            if (converted < 0) throw Failure{notResampled};
            if (converted == 0) return;
            writer_->samples(buffer_.data(), converted);
        }
    }

    fs::path media_;
    StopRequested stopRequested_;
    void* stopContext_;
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

}  // namespace

}  // namespace captions::media

extern "C" {

__attribute__((visibility("default"))) int tessaloom_media_interface_version() { return captions::media::interfaceVersion; }

__attribute__((visibility("default"))) int tessaloom_media_convert_to_wav(const char* media, const char* wav,
                                                                          captions::media::StopRequested stopRequested,
                                                                          void* stopContext, int* systemError) {
    using namespace captions::media;
    int ignored = 0;
    int& error = systemError != nullptr ? *systemError : ignored;
    error = 0;
    try {
        Conversion conversion(media, wav, stopRequested, stopContext);
        conversion.run();
        return ok;
    } catch (const Failure& failure) {
        error = failure.systemError;
        return failure.status;
    } catch (const std::bad_alloc&) {
        return outOfMemory;
    } catch (...) {
        // Nothing else is thrown on purpose; whatever is must not cross the C interface.
        return undecodable;
    }
}

}  // extern "C"
