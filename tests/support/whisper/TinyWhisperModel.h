#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace whisper::testing {

// A speech model of our own for tests and benchmarks: a real ggml whisper file (English vocabulary
// size, 1500 audio and 448 text positions, 80 mel bands) with one encoder and one decoder block, in
// half precision at width 16 (about 2 MB) or quantised to Q8_0 at width 32 (about 2.5 MB). Its weights
// ignore the audio: the decoder's feed-forward layer maps each token of a fixed chain to the next
// one, so every 30-second window of any audio longer than 2.6 s decodes to the same two segments
// (tinyModelScript), and the recogniser then moves on to the next window. Standard library only,
// deterministic, made in a few milliseconds.
enum class TinyModelWeights { f16, q8_0 };
std::vector<std::byte> tinyWhisperModel(TinyModelWeights weights = TinyModelWeights::f16);
void writeTinyWhisperModel(const std::filesystem::path& path, TinyModelWeights weights = TinyModelWeights::f16);

struct TinyModelSegment {
    std::int64_t startMs;
    std::int64_t endMs;
    std::string text;
};
// What the model says for each window, times from the window's start.
std::vector<TinyModelSegment> tinyModelScript();

// Where a few fields sit in the half-precision model's bytes, for tests that damage them.
struct TinyModelLayout {
    static constexpr std::size_t headerVocabularySize = 4;  // int32 after the magic
    static constexpr std::size_t headerFileType = 44;       // the last header field
    static constexpr std::size_t headerEnd = 48;
    std::size_t vocabularyCount;  // the int32 count before the tokens
    std::size_t firstTensor;      // the first tensor's n_dims
    std::size_t firstTensorType;  // the first tensor's ggml type
};
TinyModelLayout tinyModelLayout();

// Copies of the tiny model damaged the ways downloads and disks damage files, each named: a wrong
// magic, header values the library aborts on or allocates without bound for, cuts inside the header,
// the vocabulary and the tensors, a wrong tensor type, an unknown tensor, and trailing bytes.
struct DamagedModel {
    std::string name;
    std::vector<std::byte> bytes;
};
std::vector<DamagedModel> damagedTinyModels();

}  // namespace whisper::testing
