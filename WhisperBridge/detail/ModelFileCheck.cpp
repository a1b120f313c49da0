/*
 * Walks a model once from front to back and turns it down at the first value that does not fit.
 * The two public functions differ in the cursor they hand to checkModel(), one over memory and one
 * over a stream. The header is read early because it decides the rest: the weight type, the filter
 * size, the vocabulary limit and, through expectedTensors(), the list of tensors. Each tensor met
 * is struck off that list, so whatever is left at the end is absent from the model. Each step
 * starts where the last one stopped, so no read or skip may be dropped or moved.
 */
#include "WhisperBridge/detail/ModelFileCheck.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

namespace whisper::detail {

namespace {

// The weight types a model file may use: ggml's numbers, with block length and bytes per block.
struct WeightType {
    std::int32_t id;
    std::int64_t blockLength;
    std::int64_t blockBytes;
};
constexpr WeightType typeF32{0, 1, 4};
constexpr WeightType typeF16{1, 1, 2};
// The file types the loader maps onto one weight type (ggml_ftype_to_ggml_type aborts on others).
// All-float files (type 0) load, but give float convolution kernels, which the CPU backend's first
// encoding aborts on; none is published, so they are refused too.
constexpr std::array<std::pair<std::int32_t, WeightType>, 6> fileTypes{{
    {1, typeF16},
    {2, {2, 32, 18}},  // Q4_0
    {3, {3, 32, 20}},  // Q4_1
    {7, {8, 32, 34}},  // Q8_0
    {8, {6, 32, 22}},  // Q5_0
    {9, {7, 32, 24}},  // Q5_1
}};
constexpr std::uint32_t ggmlMagic = 0x67676d6c;
constexpr std::int32_t quantisationVersionFactor = 1000;
constexpr std::int32_t newestQuantisationVersion = 2;
constexpr std::int32_t melBins = 201;  // 1 + the recogniser's 400-point FFT / 2
// Also caps the string made for a name before its bytes are read.
constexpr std::int32_t longestTensorName = 256;

// Unused dimensions are 1, so a tensor written with fewer dimensions compares equal to its
// four-dimensional shape here.
struct Shape {
    std::array<std::int64_t, 4> ne{1, 1, 1, 1};
    WeightType type;
};

// Reads a model from the front, in the file's little-endian order; every read and skip checks the
// bytes that remain first.
class ModelCursor {
public:
    virtual ~ModelCursor() = default;
    virtual std::uint64_t remaining() const = 0;
    virtual bool read(void* into, std::size_t n) = 0;
    virtual bool skip(std::uint64_t n) = 0;

    // Copies raw bytes over `v`, so T must be trivially copyable, laid out as in the file, and the
    // host little-endian.
    template <class T>
    bool value(T& v) { return read(&v, sizeof v); }
};

class MemoryCursor final : public ModelCursor {
public:
    MemoryCursor(const void* data, std::size_t size) : data_(static_cast<const unsigned char*>(data)), size_(size) {}
    // Cannot wrap: `at_` moves only after a check against what remains, so it never passes
    // `size_`.
    std::uint64_t remaining() const override { return size_ - at_; }
    bool read(void* into, std::size_t n) override {
        if (n > remaining()) return false;
        std::memcpy(into, data_ + at_, n);
        at_ += n;
        return true;
    }
    bool skip(std::uint64_t n) override {
        if (n > remaining()) return false;
        at_ += static_cast<std::size_t>(n);
        return true;
    }

private:
    const unsigned char* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

class FileCursor final : public ModelCursor {
public:
    FileCursor(std::ifstream& in, std::uint64_t size) : in_(in), size_(size) {}
    std::uint64_t remaining() const override { return size_ - at_; }
    bool read(void* into, std::size_t n) override {
        if (n > remaining() || !in_.read(static_cast<char*>(into), static_cast<std::streamsize>(n))) return false;
        at_ += n;
        return true;
    }
    bool skip(std::uint64_t n) override {
        if (n > remaining()) return false;
        at_ += n;
        // Seeking past the end of a file can succeed, so the check against remaining() is what
        // catches data that is cut short.
        return static_cast<bool>(in_.seekg(static_cast<std::streamoff>(at_)));
    }

private:
    std::ifstream& in_;
    std::uint64_t size_;
    std::uint64_t at_ = 0;
};

// Filled by a single read of eleven 32-bit values, 44 bytes without padding. The members must
// therefore stay in file order, with no others among them.
struct Header {
    std::int32_t nVocab, nAudioCtx, nAudioState, nAudioHead, nAudioLayer;
    std::int32_t nTextCtx, nTextState, nTextHead, nTextLayer, nMels, ftype;
};

bool inRange(std::int64_t v, std::int64_t low, std::int64_t high) { return v >= low && v <= high; }

// The range check comes first so that zero heads never reach the division. A state of 384 takes 6
// heads (64 each) but not 7.
bool validHeads(std::int32_t state, std::int32_t heads) { return inRange(heads, 1, state) && state % heads == 0; }

bool validHeader(const Header& h) {
    if (!inRange(h.nVocab, 51864, 51866)) return false;
    if (h.nAudioCtx != 1500 || h.nTextCtx != 448) return false;
    // Equal widths let cross-attention, which joins the decoder to the encoder's output, use the
    // same square shapes as self-attention. The upper limit also bounds the sizes computed later.
    if (h.nAudioState != h.nTextState || !inRange(h.nAudioState, 1, 4096)) return false;
    if (!validHeads(h.nAudioState, h.nAudioHead) || !validHeads(h.nTextState, h.nTextHead)) return false;
    if (!inRange(h.nAudioLayer, 1, 64) || !inRange(h.nTextLayer, 1, 64)) return false;
    if (h.nMels != 80 && h.nMels != 128) return false;
    // The thousands hold the quantisation version and the rest the file type: 2007 is version 2
    // with type 7, while 3007 is refused. Ruling out negatives keeps the later remainder from
    // being negative.
    return h.ftype >= 0 && h.ftype / quantisationVersionFactor <= newestQuantisationVersion;
}

// Every tensor the loader makes for this header, by name, with the shape and type it expects.
std::map<std::string, Shape> expectedTensors(const Header& h, WeightType weights) {
    // Kernels stay half-precision even in a quantised model: their first dimension is 3, which
    // blocks of 32 cannot divide.
    const WeightType conv = typeF16;
    const std::int64_t s = h.nAudioState, t = h.nTextState;
    std::map<std::string, Shape> out;
    auto add = [&](std::string name, WeightType type, std::int64_t ne0, std::int64_t ne1 = 1, std::int64_t ne2 = 1) {
        out.emplace(std::move(name), Shape{{ne0, ne1, ne2, 1}, type});
    };
    add("encoder.positional_embedding", typeF32, s, h.nAudioCtx);
    add("encoder.conv1.weight", conv, 3, h.nMels, s);
    // The convolution biases are stored as 1 by `s`, unlike the other biases, which have their
    // length in the first dimension.
    add("encoder.conv1.bias", typeF32, 1, s);
    add("encoder.conv2.weight", conv, 3, s, s);
    add("encoder.conv2.bias", typeF32, 1, s);
    add("encoder.ln_post.weight", typeF32, s);
    add("encoder.ln_post.bias", typeF32, s);
    // The blocks share their names' tails; the decoder's add cross-attention.
    auto block = [&](const std::string& p, std::int64_t n, bool cross) {
        for (const char* norm : {"mlp_ln", "attn_ln"}) {
            add(p + norm + ".weight", typeF32, n);
            add(p + norm + ".bias", typeF32, n);
        }
        add(p + "mlp.0.weight", weights, n, 4 * n);
        add(p + "mlp.0.bias", typeF32, 4 * n);
        add(p + "mlp.2.weight", weights, 4 * n, n);
        add(p + "mlp.2.bias", typeF32, n);
        auto attention = [&](const std::string& a) {
            for (const char* part : {".query", ".value", ".out"}) {
                add(p + a + part + ".weight", weights, n, n);
                add(p + a + part + ".bias", typeF32, n);
            }
            // The key projection has no bias, so it stays out of the loop above.
            add(p + a + ".key.weight", weights, n, n);
        };
        attention("attn");
        if (cross) {
            attention("cross_attn");
            add(p + "cross_attn_ln.weight", typeF32, n);
            add(p + "cross_attn_ln.bias", typeF32, n);
        }
    };
    for (int i = 0; i < h.nAudioLayer; ++i) block("encoder.blocks." + std::to_string(i) + ".", s, false);
    add("decoder.positional_embedding", typeF32, t, h.nTextCtx);
    add("decoder.token_embedding.weight", weights, t, h.nVocab);
    add("decoder.ln.weight", typeF32, t);
    add("decoder.ln.bias", typeF32, t);
    for (int i = 0; i < h.nTextLayer; ++i) block("decoder.blocks." + std::to_string(i) + ".", t, true);
    return out;
}

bool checkModel(ModelCursor& in) {
    std::uint32_t magic = 0;
    Header h{};
    if (!in.value(magic) || magic != ggmlMagic || !in.value(h) || !validHeader(h)) return false;
    const WeightType* weights = nullptr;
    // Must bind by reference: `weights` keeps the address of the table's own entry, and a copy
    // would be gone after the loop.
    for (const auto& [ftype, type] : fileTypes) {
        if (ftype == h.ftype % quantisationVersionFactor) weights = &type;
    }
    if (!weights) return false;

    std::int32_t nMel = 0, nFft = 0;
    if (!in.value(nMel) || !in.value(nFft) || nMel != h.nMels || nFft != melBins) return false;
    // Both factors are checked by now, so the product is small: 80 bands give 80 × 201 × 4 =
    // 64,320 bytes.
    if (!in.skip(static_cast<std::uint64_t>(nMel) * static_cast<std::uint64_t>(nFft) * sizeof(float))) return false;

    std::int32_t nTokens = 0;
    // The file may list fewer tokens than the header's vocabulary. An empty list passes here but
    // fails below for want of a blank.
    if (!in.value(nTokens) || !inRange(nTokens, 0, h.nVocab)) return false;
    bool hasBlank = false;
    for (std::int32_t i = 0; i < nTokens; ++i) {
        std::uint32_t length = 0;
        if (!in.value(length) || length > in.remaining()) return false;
        // Only one-byte tokens are read, since the blank is a single space; longer ones, and empty
        // ones, are skipped unread.
        if (length == 1) {
            char c = 0;
            if (!in.read(&c, 1)) return false;
            hasBlank = hasBlank || c == ' ';
        } else if (!in.skip(length)) {
            return false;
        }
    }
    if (!hasBlank) return false;

    auto expected = expectedTensors(h, *weights);
    // Ends only when the data runs out exactly after a tensor. Stray bytes are taken for another
    // entry and fail, either on a short read or on a name no longer expected.
    while (in.remaining() > 0) {
        std::int32_t nDims = 0, nameLength = 0, type = 0;
        if (!in.value(nDims) || !in.value(nameLength) || !in.value(type)) return false;
        // These limits come before the values are used: `nDims` indexes `ne`, and `nameLength`
        // sizes a string.
        if (!inRange(nDims, 1, 4) || !inRange(nameLength, 1, longestTensorName)) return false;
        std::array<std::int64_t, 4> ne{1, 1, 1, 1};
        for (std::int32_t d = 0; d < nDims; ++d) {
            std::int32_t n = 0;
            if (!in.value(n) || n < 1) return false;
            ne[static_cast<std::size_t>(d)] = n;
        }
        std::string name(static_cast<std::size_t>(nameLength), '\0');
        if (!in.read(name.data(), name.size())) return false;
        const auto it = expected.find(name);
        if (it == expected.end()) return false;  // unknown, or named twice
        // Copied because erasing the entry destroys the shape that `it` refers to.
        const Shape shape = it->second;
        expected.erase(it);
        // Only the first dimension is cut into blocks, so a quantised model needs a width that is
        // a multiple of 32: 384 gives 12 blocks, 1000 is refused.
        if (ne != shape.ne || type != shape.type.id || shape.ne[0] % shape.type.blockLength != 0) return false;
        // The shape comes from the checked header, so the product stays far below 2^64.
        const std::uint64_t bytes = static_cast<std::uint64_t>(shape.ne[0] / shape.type.blockLength * shape.type.blockBytes *
                                                               shape.ne[1] * shape.ne[2] * shape.ne[3]);
        // A 384 by 1536 Q8_0 weight, for example, skips 12 blocks × 34 bytes × 1536 rows = 626,688
        // bytes.
        if (!in.skip(bytes)) return false;
    }
    return expected.empty();
}

}  // namespace

bool isLoadableModel(const void* data, std::size_t size) noexcept {
    if (!data) return false;
    // Building the names and the map can throw when memory runs out; uncaught, that would end the
    // process, as the function is noexcept.
    try {
        MemoryCursor cursor(data, size);
        return checkModel(cursor);
    } catch (...) {
        return false;
    }
}

bool isLoadableModelFile(const std::filesystem::path& path) noexcept {
    try {
        std::error_code error;
        // Reports a missing or unreadable path through `error`. The size taken here is the limit
        // for the whole walk.
        const auto size = std::filesystem::file_size(path, error);
        if (error) return false;
        std::ifstream in(path, std::ios::binary);
        if (!in) return false;
        FileCursor cursor(in, size);
        return checkModel(cursor);
    } catch (...) {
        return false;
    }
}

}  // namespace whisper::detail
