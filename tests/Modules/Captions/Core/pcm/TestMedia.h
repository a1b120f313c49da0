#pragma once

// Media for the conversion tests, made with the ffmpeg command at test time (never committed) and
// kept in the build folder, so that later runs and the other test processes reuse them.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace testmedia {

namespace fs = std::filesystem;

inline fs::path folder() {
    const fs::path path = fs::path(TESSALOOM_BINARY_DIR) / "media";
    fs::create_directories(path);
    return path;
}

// Runs `command` with "{out}" replaced by a temporary name, then renames that to `name`: parallel
// test processes never see half a file.
inline fs::path make(const std::string& name, std::string command) {
    const fs::path target = folder() / name;
    if (fs::exists(target)) return target;
    const fs::path partial = folder() / (std::to_string(::getpid()) + "-" + name);
    const std::string placeholder = "{out}";
    command.replace(command.find(placeholder), placeholder.size(), "'" + partial.string() + "'");
    if (std::system(command.c_str()) != 0) {
        std::error_code ignored;
        fs::remove(partial, ignored);
        if (fs::exists(target)) return target;
        throw std::runtime_error("could not make " + name + " with: " + command);
    }
    fs::rename(partial, target);
    return target;
}

// ffmpeg with `arguments`, writing `name` (the output file comes last on its command line).
inline fs::path ffmpeg(const std::string& name, const std::string& arguments) {
    return make(name, "ffmpeg -v error -nostdin -y " + arguments + " {out}");
}

// A stereo tone: 440 Hz left, 660 Hz right.
inline std::string toneSource(int rate, double seconds) {
    return "-f lavfi -i \"aevalsrc=exprs='0.5*sin(2*PI*440*t)|0.4*sin(2*PI*660*t)':s=" + std::to_string(rate) +
           ":d=" + std::to_string(seconds) + "\"";
}

// Something like a voice: a gliding fundamental near 170 Hz with two harmonics, a syllable rhythm,
// a fricative-like band and a little noise; the right channel differs so that the down-mix matters.
inline std::string speechSource(int rate, double seconds) {
    const std::string voice =
        "(0.6+0.4*sin(2*PI*3.3*t))*(sin(2*PI*170*t+3*sin(2*PI*0.9*t))+0.6*sin(2*PI*340*t+6*sin(2*PI*0.9*t))"
        "+0.35*sin(2*PI*510*t+9*sin(2*PI*0.9*t))+0.2*sin(2*PI*2400*t)*sin(2*PI*7*t))";
    return "-f lavfi -i \"aevalsrc=exprs='0.3*" + voice + "+0.02*(random(0)-0.5)|0.24*" + voice +
           "+0.05*sin(2*PI*3100*t)+0.02*(random(1)-0.5)':s=" + std::to_string(rate) + ":d=" + std::to_string(seconds) +
           "\"";
}

inline std::vector<char> readAll(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// The 16-bit samples of the "data" chunk of a mono WAV file written by ffmpeg (whose header may hold
// more chunks than the canonical one).
inline std::vector<std::int16_t> wavSamples(const fs::path& file) {
    const std::vector<char> bytes = readAll(file);
    auto le32 = [&](size_t at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
    };
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string id(bytes.data() + at, 4);
        const size_t size = le32(at + 4);
        if (id == "data") {
            const size_t available = std::min(size, bytes.size() - at - 8);
            std::vector<std::int16_t> samples(available / 2);
            for (size_t i = 0; i < samples.size(); ++i) {
                samples[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(
                    static_cast<unsigned char>(bytes[at + 8 + 2 * i]) |
                    static_cast<unsigned char>(bytes[at + 9 + 2 * i]) << 8));
            }
            return samples;
        }
        at += 8 + size + (size % 2);
    }
    throw std::runtime_error("no data chunk in " + file.string());
}

// The same media resampled by FFmpeg's command-line tool, for comparison.
inline fs::path reference(const fs::path& media) {
    return ffmpeg(media.filename().string() + ".reference.wav",
                  "-i '" + media.string() + "' -ar 16000 -ac 1 -f wav");
}

}  // namespace testmedia
