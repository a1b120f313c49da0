#include "whisper/TinyWhisperModel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <utility>

namespace whisper::testing {

namespace {

constexpr int audioPositions = 1500;
constexpr int textPositions = 448;
constexpr int melBands = 80;
constexpr int fftBins = 201;
constexpr int vocabularySize = 51864;  // English-only: no language or task tokens

// The English vocabulary's special tokens.
constexpr int endOfText = 50256;
constexpr int startOfTranscript = 50257;
constexpr int firstTimestamp = 50363;  // <|0.00|>; each next one is 20 ms later
constexpr int timestampAt(int ms) { return firstTimestamp + ms / 20; }

// The words this model knows, as the first tokens of its vocabulary (the rest are the loader's
// placeholders); the blank one must exist, since the decoder suppresses it.
const std::array<const char*, 4> words{" ", " Hello", " world", " again"};
constexpr int hello = 1, world = 2, again = 3;

// The chain the decoder follows: each token and the one it predicts. The timestamps come in pairs
// around each segment's text; the last one stands alone before the end, which makes the recogniser
// take the whole window as done.
const std::array<std::pair<int, int>, 8> chain{{
    {startOfTranscript, timestampAt(0)},
    {timestampAt(0), hello},
    {hello, world},
    {world, timestampAt(1000)},
    {timestampAt(1000), timestampAt(1500)},
    {timestampAt(1500), again},
    {again, timestampAt(2500)},
    {timestampAt(2500), endOfText},
}};

// Each token of the chain, and the end, owns one dimension of the state.
int dimensionOf(int token) {
    for (std::size_t i = 0; i < chain.size(); ++i) {
        if (chain[i].first == token) return static_cast<int>(i);
    }
    if (token == endOfText) return static_cast<int>(chain.size());
    return -1;
}

constexpr float embeddingScale = 10.0f;  // the tokens' one-hot embeddings
constexpr float transitionGain = 26.0f;  // how strongly the feed-forward layer writes the next token

// IEEE half precision of the few values this model uses (zero and small whole numbers, all exact).
std::uint16_t toHalf(float v) {
    if (v == 0.0f) return 0;
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    const std::uint32_t sign = (bits >> 16) & 0x8000u;
    const int exponent = static_cast<int>((bits >> 23) & 0xffu) - 127 + 15;
    const std::uint32_t mantissa = (bits >> 13) & 0x3ffu;
    if (exponent <= 0 || exponent >= 31) throw std::logic_error("the test model holds a value a half cannot");
    return static_cast<std::uint16_t>(sign | (static_cast<std::uint32_t>(exponent) << 10) | mantissa);
}

// How a tensor's values are stored: ggml's type numbers.
enum class Encoding : std::int32_t { f32 = 0, f16 = 1, q8_0 = 8 };

class ModelWriter {
public:
    template <class T>
    void value(T v) {
        const auto at = bytes_.size();
        bytes_.resize(at + sizeof v);
        std::memcpy(bytes_.data() + at, &v, sizeof v);
    }
    void text(const std::string& s) {
        for (char c : s) bytes_.push_back(static_cast<std::byte>(c));
    }
    // One tensor: the header the loader reads (dimensions, name length, type, sizes, name), then the
    // values, zero except where `fill` says otherwise.
    template <class Fill>
    void tensor(const std::string& name, std::vector<int> ne, Encoding encoding, Fill fill) {
        value<std::int32_t>(static_cast<std::int32_t>(ne.size()));
        value<std::int32_t>(static_cast<std::int32_t>(name.size()));
        value<std::int32_t>(static_cast<std::int32_t>(encoding));
        std::size_t count = 1;
        for (int n : ne) {
            value<std::int32_t>(n);
            count *= static_cast<std::size_t>(n);
        }
        text(name);
        std::vector<float> values(count, 0.0f);
        fill(values);
        switch (encoding) {
            case Encoding::f32:
                for (float v : values) value(v);
                break;
            case Encoding::f16:
                for (float v : values) value(toHalf(v));
                break;
            case Encoding::q8_0:
                // Blocks of 32 along each row: a half scale, then 32 signed bytes. In this model a
                // block holds zeros and at most one other value, which becomes the scale, so every
                // value is stored exactly.
                for (std::size_t at = 0; at < values.size(); at += 32) {
                    float scale = 0.0f;
                    for (std::size_t i = at; i < at + 32; ++i) scale = std::max(scale, std::abs(values[i]));
                    value(toHalf(scale));
                    for (std::size_t i = at; i < at + 32; ++i) {
                        if (values[i] != 0.0f && std::abs(values[i]) != scale) {
                            throw std::logic_error("the test model's block holds two magnitudes");
                        }
                        value<std::int8_t>(values[i] == 0.0f ? 0 : (values[i] > 0 ? 1 : -1));
                    }
                }
                break;
        }
    }
    void floats(const std::string& name, std::vector<int> ne) {
        tensor(name, std::move(ne), Encoding::f32, [](std::vector<float>&) {});
    }
    void ones(const std::string& name, int n) {
        tensor(name, {n}, Encoding::f32, [](std::vector<float>& v) { v.assign(v.size(), 1.0f); });
    }
    void reserve(std::size_t n) { bytes_.reserve(n); }
    std::size_t size() const { return bytes_.size(); }
    std::vector<std::byte> take() { return std::move(bytes_); }

private:
    std::vector<std::byte> bytes_;
};

// The model's sizes and encodings: the half-precision one at width 16, the quantised one at width 32
// (a Q8_0 block is 32 values along a row).
struct Form {
    int width;
    std::int32_t fileType;
    Encoding matrices;
};
Form formOf(TinyModelWeights weights) {
    return weights == TinyModelWeights::q8_0 ? Form{32, 7, Encoding::q8_0} : Form{16, 1, Encoding::f16};
}

// The blocks' layers that do nothing here: zero weights, unit norms.
void quietBlock(ModelWriter& w, const Form& form, const std::string& p, bool cross) {
    const int n = form.width;
    auto matrix = [&](const std::string& name) { w.tensor(name, {n, n}, form.matrices, [](std::vector<float>&) {}); };
    auto attention = [&](const std::string& a) {
        w.ones(p + a + "_ln.weight", n);
        w.floats(p + a + "_ln.bias", {n});
        matrix(p + a + ".query.weight");
        w.floats(p + a + ".query.bias", {n});
        matrix(p + a + ".key.weight");
        matrix(p + a + ".value.weight");
        w.floats(p + a + ".value.bias", {n});
        matrix(p + a + ".out.weight");
        w.floats(p + a + ".out.bias", {n});
    };
    attention("attn");
    if (cross) attention("cross_attn");
    w.ones(p + "mlp_ln.weight", n);
    w.floats(p + "mlp_ln.bias", {n});
}

std::vector<std::byte> build(TinyModelWeights weights, TinyModelLayout* layout) {
    const Form form = formOf(weights);
    const auto n = static_cast<std::size_t>(form.width);
    const int width = form.width;
    ModelWriter w;
    w.reserve(4u << 20);
    w.value<std::uint32_t>(0x67676d6c);
    for (int v : {vocabularySize, audioPositions, width, 1, 1, textPositions, width, 1, 1, melBands, form.fileType}) {
        w.value<std::int32_t>(v);
    }
    // Mel filters: band m reads FFT bin 2m + 1.
    w.value<std::int32_t>(melBands);
    w.value<std::int32_t>(fftBins);
    for (int m = 0; m < melBands; ++m) {
        for (int k = 0; k < fftBins; ++k) w.value<float>(k == 2 * m + 1 ? 1.0f : 0.0f);
    }
    if (layout) layout->vocabularyCount = w.size();
    w.value<std::int32_t>(static_cast<std::int32_t>(words.size()));
    for (const char* word : words) {
        w.value<std::uint32_t>(static_cast<std::uint32_t>(std::strlen(word)));
        w.text(word);
    }
    if (layout) {
        layout->firstTensor = w.size();
        layout->firstTensorType = w.size() + 8;
    }

    // The encoder's output is zero whatever the audio. Convolution kernels are halves in every
    // encoding, as the loader expects.
    auto none = [](std::vector<float>&) {};
    w.floats("encoder.positional_embedding", {width, audioPositions});
    w.tensor("encoder.conv1.weight", {3, melBands, width}, Encoding::f16, none);
    w.floats("encoder.conv1.bias", {1, width});
    w.tensor("encoder.conv2.weight", {3, width, width}, Encoding::f16, none);
    w.floats("encoder.conv2.bias", {1, width});
    w.ones("encoder.ln_post.weight", width);
    w.floats("encoder.ln_post.bias", {width});
    quietBlock(w, form, "encoder.blocks.0.", false);
    w.tensor("encoder.blocks.0.mlp.0.weight", {width, 4 * width}, form.matrices, none);
    w.floats("encoder.blocks.0.mlp.0.bias", {4 * width});
    w.tensor("encoder.blocks.0.mlp.2.weight", {4 * width, width}, form.matrices, none);
    w.floats("encoder.blocks.0.mlp.2.bias", {width});

    // The decoder: a token enters as its one-hot embedding; attention adds nothing; the feed-forward
    // layer's hidden unit d fires for the token owning dimension d and writes its successor's
    // dimension; the output, scored against the same embeddings, then peaks at the successor.
    w.floats("decoder.positional_embedding", {width, textPositions});
    w.tensor("decoder.token_embedding.weight", {width, vocabularySize}, form.matrices, [n](std::vector<float>& v) {
        auto at = [n](int token) { return static_cast<std::size_t>(token) * n + static_cast<std::size_t>(dimensionOf(token)); };
        for (const auto& link : chain) v[at(link.first)] = embeddingScale;
        v[at(endOfText)] = embeddingScale;
    });
    w.ones("decoder.ln.weight", width);
    w.floats("decoder.ln.bias", {width});
    quietBlock(w, form, "decoder.blocks.0.", true);
    w.tensor("decoder.blocks.0.mlp.0.weight", {width, 4 * width}, form.matrices, [n](std::vector<float>& v) {
        for (std::size_t d = 0; d < chain.size(); ++d) v[d * n + d] = 1.0f;
    });
    w.floats("decoder.blocks.0.mlp.0.bias", {4 * width});
    w.tensor("decoder.blocks.0.mlp.2.weight", {4 * width, width}, form.matrices, [n](std::vector<float>& v) {
        for (std::size_t d = 0; d < chain.size(); ++d) {
            const auto next = static_cast<std::size_t>(dimensionOf(chain[d].second));
            v[next * 4 * n + d] = transitionGain;
        }
    });
    w.floats("decoder.blocks.0.mlp.2.bias", {width});
    return w.take();
}

}  // namespace

std::vector<std::byte> tinyWhisperModel(TinyModelWeights weights) { return build(weights, nullptr); }

void writeTinyWhisperModel(const std::filesystem::path& path, TinyModelWeights weights) {
    const auto bytes = tinyWhisperModel(weights);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write the test model to " + path.string());
}

std::vector<TinyModelSegment> tinyModelScript() { return {{0, 1000, " Hello world"}, {1500, 2500, " again"}}; }

TinyModelLayout tinyModelLayout() {
    TinyModelLayout layout{};
    build(TinyModelWeights::f16, &layout);
    return layout;
}

std::vector<DamagedModel> damagedTinyModels() {
    const auto good = tinyWhisperModel();
    const auto layout = tinyModelLayout();
    auto cut = [&](std::size_t size) { return std::vector<std::byte>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size)); };
    auto with = [&](std::size_t at, std::int32_t v) {
        auto bytes = good;
        std::memcpy(bytes.data() + at, &v, sizeof v);
        return bytes;
    };
    auto renamed = [&](std::size_t at) {
        auto bytes = good;
        bytes[at] = std::byte{'E'};
        return bytes;
    };
    auto trailing = [&](std::size_t n) {
        auto bytes = good;
        bytes.insert(bytes.end(), n, std::byte{0x5a});
        return bytes;
    };
    return {
        {"empty", {}},
        {"bad magic", with(0, 0x67676d6d)},
        {"unknown file type", with(TinyModelLayout::headerFileType, 5)},
        {"file type of a newer quantisation", with(TinyModelLayout::headerFileType, 3001)},
        {"negative file type", with(TinyModelLayout::headerFileType, -1)},
        {"huge vocabulary in the header", with(TinyModelLayout::headerVocabularySize, 0x7fffffff)},
        {"huge vocabulary count", with(layout.vocabularyCount, 0x7fffffff)},
        {"more tokens than the vocabulary", with(layout.vocabularyCount, vocabularySize + 1)},
        {"cut inside the header", cut(20)},
        {"cut inside the mel filters", cut(TinyModelLayout::headerEnd + 100)},
        {"cut inside the vocabulary", cut(layout.vocabularyCount + 10)},
        {"cut inside a tensor header", cut(layout.firstTensor + 6)},
        {"cut inside the tensors", cut(good.size() - 1000)},
        {"cut before the last tensor ends", cut(good.size() - 1)},
        {"wrong tensor type", with(layout.firstTensorType, 1)},
        {"all-float file type", with(TinyModelLayout::headerFileType, 0)},
        {"unknown tensor type", with(layout.firstTensorType, 0x40)},
        {"unknown tensor name", renamed(layout.firstTensor + 20)},
        {"too many tensor dimensions", with(layout.firstTensor, 9)},
        {"huge tensor name", with(layout.firstTensor + 4, 0x7fffffff)},
        {"four trailing bytes", trailing(4)},
        {"trailing garbage", trailing(64)},
    };
}

}  // namespace whisper::testing
